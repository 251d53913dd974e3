/*
 * Keeps one settings widget and the options in step. Show copies the option picked by choice into
 * the widget; Changed writes the widget's state back and then shows it again. Without options
 * neither does anything.
 */
#include "access/AccessControl.h"

#include <string>

namespace slidecoop {

void AccessControl::Show() {
    if (!options) return;
    switch (choice) {
        case Choice::TapToMove:
            // Showing the choice is not a change by the player.
            if (toggle) toggle->SetIsOnWithoutNotify(options->tapToMove());
            break;
        case Choice::ReducedMotion:
            if (toggle) toggle->SetIsOnWithoutNotify(options->reducedMotion());
            break;
        case Choice::TextScale:
            if (value) value->text = std::to_string(options->textScale()) + "%";
            break;
    }
}

void AccessControl::Changed() {
    if (!options) return;
    switch (choice) {
        case Choice::TapToMove:
            if (toggle) options->SetTapToMove(toggle->isOn());
            break;
        case Choice::ReducedMotion:
            if (toggle) options->SetReducedMotion(toggle->isOn());
            break;
        case Choice::TextScale:
            options->NextTextScale();
            break;
    }
    // The text size button only advances the option, so its label has to be written anew here.
    Show();
}

}  // namespace slidecoop

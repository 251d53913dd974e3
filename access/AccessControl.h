#pragma once
// One control of the settings for how the game is seen and played: the
// switch for tap to move or for reduced motion, or the text size button with
// the size it shows. It shows the player's choice whenever it is shown and
// hands a change to the options.
#include "access/AccessOptions.h"
#include "platform/Object.h"
#include "platform/Widgets.h"

namespace slidecoop {

class AccessControl : public platform::ComponentOf<AccessControl> {
public:
    enum class Choice { TapToMove, ReducedMotion, TextScale };
    Choice choice = Choice::TapToMove;
    platform::Ref<AccessOptions> options;
    platform::Ref<platform::Toggle> toggle;  // the two switches
    platform::Ref<platform::Text> value;     // the text size, "125 %"

    void OnEnable() override { Show(); }
    // Bound to the switch's change and to the text size button's press.
    void Changed();

private:
    void Show();
};

}  // namespace slidecoop

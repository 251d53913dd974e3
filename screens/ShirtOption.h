#pragma once
// One settings toggle (vibration, sound effects or music): shows the stored
// setting whenever it is enabled and writes it back when the player flips it.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Object.h"
#include "platform/Widgets.h"

namespace slidecoop {

class ShirtOption : public platform::ComponentOf<ShirtOption> {
public:
    enum class Mode : std::int32_t { Vibration = 0, EnableSFX = 1, EnableMusic = 2 };

    // The two sound keys mean "muted"; a toggle whose on-state should mean
    // "plays" shows and writes the opposite.
    bool m_inverting = false;
    Mode m_mode = Mode::EnableSFX;
    // Taken from the toggle's own object when not set.
    platform::Ref<platform::Toggle> m_toggle;

    void OnEnable() override;

    // The toggle state for a stored value.
    bool GetValue(bool value) const { return value != m_inverting; }
    // The value to store for the toggle's current state.
    bool GetValue() const;
    // Bound to the toggle's value-changed event.
    void UpdateValue();

    // The stored key and its default for a mode; nothing for a value outside the three.
    static std::optional<std::string> Key(Mode mode);
    static bool Default(Mode mode) { return mode == Mode::Vibration; }
};

}  // namespace slidecoop

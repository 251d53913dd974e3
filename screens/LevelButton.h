#pragma once
// One button of the level-selection page: the level's number, an icon, the
// completed mark and the mark of a win in par; pressing it starts that level.
#include <array>
#include <functional>
#include <string>

#include "platform/Object.h"
#include "platform/Widgets.h"

namespace slidecoop {

class LevelButton : public platform::ComponentOf<LevelButton> {
public:
    // Set in the template; a copy finds the same parts inside itself when it wakes.
    platform::Ref<platform::Image> m_icon;
    platform::Ref<platform::Text> m_numberText;
    platform::Ref<platform::GameObject> m_completedIcon;
    platform::Ref<platform::GameObject> m_parIcon;
    // Whether a level was won in par (set in the template by the scene; none: no mark).
    std::function<bool(int level)> m_wonInPar;
    platform::Ref<platform::Button> m_button;
    // 0: locked level, 1: open level.
    std::array<std::string, 2> m_icons;
    // The icon of the open level last played (stored "last-level"), when set.
    std::string m_currentIcon;

    // Finds its parts in the copy and binds PlayThisLevel to its button.
    void Awake() override;

    int Number() const { return m_number; }
    // Shows the number and configures the button.
    void SetNumber(int number);
    // Icon, interactivity and completed mark from the stored flags; the
    // level last played shows the current icon.
    void Configure();
    // Bound to the button's press.
    void PlayThisLevel();

private:
    int m_number = 0;
};

}  // namespace slidecoop

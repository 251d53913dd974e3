#pragma once
// One character button: the picture, a status line (available, play the
// challenge, the level that opens it, or selected) and the selected mark.
#include <array>
#include <string>

#include "platform/Object.h"
#include "platform/Widgets.h"

namespace slidecoop {

class SkinButton : public platform::ComponentOf<SkinButton> {
public:
    // Set in the template; a copy finds the same parts inside itself when it wakes.
    platform::Ref<platform::Image> m_image;  // background
    platform::Ref<platform::Image> m_icon;   // the character
    platform::Ref<platform::Text> m_status;
    platform::Ref<platform::GameObject> m_selectedIcon;
    platform::Ref<platform::Button> m_button;
    // Backgrounds by position on the page.
    std::array<std::string, 8> m_images;

    // Finds its parts in the copy and binds SelectThisSkin to its button.
    void Awake() override;

    int ID() const { return m_id; }
    // Configures the button and picks its background.
    void SetID(int id);
    // Status text, icon, interactivity and selected mark.
    void Configure();
    // Bound to the button's press.
    void SelectThisSkin();

    // The challenge whose win gives this character (character c + 3 belongs to challenge c).
    int Challenge() const { return m_id - 3; }

private:
    void BindParts();
    std::string Picture(int picture) const;

    int m_id = 0;
};

}  // namespace slidecoop

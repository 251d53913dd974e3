/*
 * Shows one character as available, open to win through its challenge, or locked, and acts on the
 * press accordingly. SetID stores the id and calls Configure, which reads the save for the state.
 * SelectThisSkin reads the same availability flag again: an available character is put on, and any
 * other press starts the challenge and closes the window.
 */
#include "screens/SkinButton.h"

#include "flow/Manager.h"
#include "input/DirectionSwipe.h"
#include "localization/Localization.h"
#include "platform/Scene.h"
#include "save/SaveData.h"
#include "screens/SkinController.h"
#include "screens/SkinsGenerator.h"
#include "screens/TemplateParts.h"
#include "screens/UIController.h"

namespace slidecoop {

void SkinButton::Awake() {
    BindParts();
    // Every page makes its buttons anew from the template, so each copy binds
    // its own press here.
    if (m_button) {
        platform::Ref<SkinButton> self(std::static_pointer_cast<SkinButton>(shared_from_this()));
        m_button->onClick.push_back([self] {
            if (self) self->SelectThisSkin();
        });
    }
}

void SkinButton::BindParts() {
    screens::RebindToCopy(m_image, gameObject());
    screens::RebindToCopy(m_icon, gameObject());
    screens::RebindToCopy(m_status, gameObject());
    screens::RebindToCopy(m_selectedIcon, gameObject());
    screens::RebindToCopy(m_button, gameObject());
}

std::string SkinButton::Picture(int picture) const {
    // A picture that does not exist leaves the image empty rather than naming a missing file.
    std::string path = CharacterSprite(m_id, picture);
    // With no resource service to ask, the path is returned unchecked.
    platform::IResources* resources = IsAlive() ? scene().services().resources : nullptr;
    return resources && !resources->Exists(path) ? std::string() : path;
}

void SkinButton::SetID(int id) {
    m_id = id;
    Configure();
    // Ids start at 1, so 1 maps to 0, 8 to 7 and 9 to 0 again. Adding 8 before the second
    // remainder keeps the index in range for ids below 1, where C++ gives a negative remainder: id
    // 0 maps to 7.
    const int position = ((id - 1) % 8 + 8) % 8;
    if (m_image) m_image->sprite = m_images[static_cast<std::size_t>(position)];
}

void SkinButton::Configure() {
    SaveData* save = SaveData::Use;
    if (!save) return;
    const Localization& texts = Localization::Use();
    const int frequency = Manager::Use ? Manager::Use->ChallengeFrequency : 10;
    // Character 8 belongs to challenge 5. At a frequency of 10 it opens with the flag
    // "level-unlocked-51", and until then the status names level 50.
    const int challenge = Challenge();

    bool pressable = true;
    std::string status, icon;
    if (save->GetBool("skin-available-" + std::to_string(m_id))) {
        status = texts.Translate("Available-Skin");
        icon = Picture(1);
    } else if (save->GetBool("level-unlocked-" + std::to_string(frequency * challenge + 1))) {
        // The challenge is open once the level after it has been reached.
        status = texts.Translate("Challenge-Skin");
        icon = Picture(1);
    } else {
        status = texts.Translate("Level") + " " + std::to_string(frequency * challenge);
        icon = Picture(3);
        pressable = false;
    }
    const bool selected = m_id == StoredCharacter(0);
    // Being selected replaces only the status text; the icon and whether the button can be pressed
    // still follow from the branches above.
    if (selected) status = texts.Translate("Selected-Skin");

    if (m_button) m_button->interactable = pressable;
    if (m_status) m_status->text = status;
    if (m_icon) m_icon->sprite = icon;
    if (m_selectedIcon) m_selectedIcon->SetActive(selected);
}

void SkinButton::SelectThisSkin() {
    SaveData* save = SaveData::Use;
    if (save && save->GetBool("skin-available-" + std::to_string(m_id))) {
        // SetSkin stores the choice, so it must run before ConfigureAll, which compares each
        // button with the stored character and thereby also clears the old selected mark.
        if (SkinController::Use) SkinController::Use->SetSkin(m_id);
        if (UIController::Use && UIController::Use->SkinsGenerator) UIController::Use->SkinsGenerator->ConfigureAll();
        return;
    }
    if (Manager::Use) Manager::Use->GenerateChallenge(Challenge());
    if (UIController::Use) UIController::Use->OnShowCharactersButtonClick(false);
}

}  // namespace slidecoop

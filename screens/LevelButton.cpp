/*
 * Makes one template copy into a working level button. Awake points the copied fields at the
 * copy's own parts and binds the press, SetNumber gives it a level, and Configure derives its look
 * from the save. A press has the board generator build the level and closes level selection.
 */
#include "screens/LevelButton.h"

#include "board/LevelGenerator.h"
#include "flow/Manager.h"
#include "platform/Scene.h"
#include "save/SaveData.h"
#include "screens/TemplateParts.h"
#include "screens/UIController.h"

namespace slidecoop {

void LevelButton::Awake() {
    // Rebinding comes first: the press below must be added to this copy's button, not the
    // template's.
    screens::RebindToCopy(m_icon, gameObject());
    screens::RebindToCopy(m_numberText, gameObject());
    screens::RebindToCopy(m_completedIcon, gameObject());
    screens::RebindToCopy(m_parIcon, gameObject());
    screens::RebindToCopy(m_button, gameObject());
    // Every page makes its buttons anew from the template, so each copy binds
    // its own press here.
    if (m_button) {
        platform::Ref<LevelButton> self(std::static_pointer_cast<LevelButton>(shared_from_this()));
        m_button->onClick.push_back([self] {
            if (self) self->PlayThisLevel();
        });
    }
}

void LevelButton::SetNumber(int number) {
    m_number = number;
    if (m_numberText) m_numberText->text = std::to_string(number);
    Configure();
}

void LevelButton::Configure() {
    SaveData* save = SaveData::Use;
    const std::string n = std::to_string(m_number);
    // Without a save the level counts as locked, so the button cannot be pressed.
    const bool open = save && save->GetBool("level-unlocked-" + n);
    const bool current = save && !m_currentIcon.empty() && save->GetInt("last-level", 1) == m_number;
    // The current icon needs both conditions; a locked level keeps m_icons[0] even if it is stored
    // as the last one played.
    if (m_icon) m_icon->sprite = open && current ? m_currentIcon : m_icons[open ? 1 : 0];
    if (m_button) m_button->interactable = open;
    if (m_completedIcon) m_completedIcon->SetActive(save && save->GetBool("level-completed-" + n));
    if (m_parIcon) m_parIcon->SetActive(m_wonInPar && m_wonInPar(m_number));
}

void LevelButton::PlayThisLevel() {
    if (Manager* manager = Manager::Use) {
        // Fetching the record makes it the current level and remembers it as the last one played.
        const Level* level = manager->GetLevel(m_number);
        if (level && manager->LevelGenerator)
            StartCoroutine(manager->LevelGenerator->GenerateLevel(*level, m_number, true));
    }
    // The window closes even when no level was found to start.
    if (UIController::Use) UIController::Use->OnShowLevelsButtonClick(false);
}

}  // namespace slidecoop

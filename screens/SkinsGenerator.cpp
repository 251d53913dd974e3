/*
 * Fills the character window one page at a time. Enabling it opens the page of the stored
 * character, and Move steps from there; both set m_currentSection and let GenerateSkins replace
 * the old buttons.
 */
#include "screens/SkinsGenerator.h"

#include "flow/Manager.h"
#include "input/DirectionSwipe.h"
#include "platform/Scene.h"
#include "save/SaveData.h"
#include "screens/SkinButton.h"

namespace slidecoop {

// Ids count from 1, so a multiple of kPageSize is the last on its page and needs the 1 taken off:
// id kPageSize gives page 0, the next id page 1.
int SkinsGenerator::PageOf(int id) { return (id - (id % kPageSize == 0 ? 1 : 0)) / kPageSize; }

void SkinsGenerator::OnEnable() {
    const int current = StoredCharacter();
    m_currentSection = PageOf(current);
    GenerateSkins(m_currentSection);
}

void SkinsGenerator::Move(int step) {
    m_currentSection += step;
    GenerateSkins(m_currentSection);
}

void SkinsGenerator::ConfigureAll() {
    for (auto& button : m_currentGeneratedSkinButtons)
        if (button) button->Configure();
}

void SkinsGenerator::GenerateSkins(int page) {
    // The limits come from m_currentSection, not page, so callers set it first. Move does no
    // clamping of its own and relies on these disabled buttons.
    if (m_previousSectionButton) m_previousSectionButton->interactable = m_currentSection != 0;
    if (m_nextSectionButton) m_nextSectionButton->interactable = m_currentSection != kLastPage;

    m_currentGeneratedSkinButtons.clear();
    if (Manager::Use)
        Manager::Use->ClearChilds(m_generationParent);
    else if (m_generationParent)
        for (int i = 0; i < m_generationParent->childCount(); ++i) scene().Destroy(m_generationParent->GetChild(i));
    if (!m_skinButton || !m_generationParent) return;

    for (int i = 0; i < kPageSize; ++i) {
        auto copy = scene().Instantiate(m_skinButton, m_generationParent);
        copy->localScale = {1, 1, 1};
        auto button = copy->GetComponent<SkinButton>();
        if (!button) continue;
        button->SetID(page * kPageSize + i + 1);
        m_currentGeneratedSkinButtons.push_back(button);
    }
}

}  // namespace slidecoop

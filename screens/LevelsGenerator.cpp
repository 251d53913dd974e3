/*
 * Fills the level window with one page of numbered buttons, starting from the stored last level
 * each time it is enabled. OnEnable and Move set m_currentSection first and then pass it to
 * GenerateLevels, which takes the arrow states and the page size from that field but the numbering
 * from its argument, so the two must agree.
 */
#include "screens/LevelsGenerator.h"

#include <algorithm>

#include "flow/Manager.h"
#include "platform/Scene.h"
#include "save/SaveData.h"
#include "screens/LevelButton.h"

namespace slidecoop {

// A multiple of 21 closes its page: 21 gives 20 / 21 = 0, while 22 gives 1.
int LevelsGenerator::PageOf(int level) { return (level - (level % kPageSize == 0 ? 1 : 0)) / kPageSize; }

void LevelsGenerator::OnEnable() {
    const int last = SaveData::Use ? SaveData::Use->GetInt("last-level", 1) : 1;
    // A stored place beyond the shipped levels (kept while they do not read) opens the nearest page.
    m_currentSection = std::clamp(PageOf(last), 0, kLastPage);
    GenerateLevels(m_currentSection);
}

void LevelsGenerator::Move(int step) {
    // The step is not clamped here: the range holds because GenerateLevels disables previous on
    // page 0 and next on page 10.
    m_currentSection += step;
    GenerateLevels(m_currentSection);
}

void LevelsGenerator::GenerateLevels(int page) {
    if (m_previousSectionButton) m_previousSectionButton->interactable = m_currentSection != 0;
    if (m_nextSectionButton) m_nextSectionButton->interactable = m_currentSection != kLastPage;

    m_currentGeneratedLevelButtons.clear();
    if (Manager::Use)
        Manager::Use->ClearChilds(m_generationParent);
    else if (m_generationParent)
        for (int i = 0; i < m_generationParent->childCount(); ++i) scene().Destroy(m_generationParent->GetChild(i));
    if (!m_levelButton || !m_generationParent) return;

    const int count = m_currentSection == kLastPage ? kLastPageSize : kPageSize;
    for (int i = 0; i < count; ++i) {
        auto copy = scene().Instantiate(m_levelButton, m_generationParent);
        copy->localScale = {1, 1, 1};
        auto button = copy->GetComponent<LevelButton>();
        if (!button) continue;
        button->SetNumber(page * kPageSize + i + 1);
        m_currentGeneratedLevelButtons.push_back(button);
    }
}

}  // namespace slidecoop

#pragma once
// The level-selection pages: 11 pages of 21 levels (the last one of 10), each
// rebuilt from scratch when it is shown.
#include <vector>

#include "platform/Object.h"
#include "platform/Widgets.h"

namespace slidecoop {

class LevelButton;

class LevelsGenerator : public platform::ComponentOf<LevelsGenerator> {
public:
    static constexpr int kPageSize = 21;
    static constexpr int kLastPage = 10;
    static constexpr int kLastPageSize = 10;

    // ---- set in the scene ----
    platform::Ref<platform::GameObject> m_levelButton;  // template carrying a LevelButton
    platform::Ref<platform::GameObject> m_generationParent;
    platform::Ref<platform::Button> m_nextSectionButton;
    platform::Ref<platform::Button> m_previousSectionButton;

    // Opens on the page of the last played level.
    void OnEnable() override;

    void GenerateLevels(int page);
    // Bound to the next (+1) and previous (-1) buttons.
    void Move(int step);

    int CurrentSection() const { return m_currentSection; }
    const std::vector<platform::Ref<LevelButton>>& Buttons() const { return m_currentGeneratedLevelButtons; }

    // The page that holds a level number.
    static int PageOf(int level);

private:
    int m_currentSection = 0;
    std::vector<platform::Ref<LevelButton>> m_currentGeneratedLevelButtons;
};

}  // namespace slidecoop

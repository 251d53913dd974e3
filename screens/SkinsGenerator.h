#pragma once
// The character pages: 3 pages of 8, each rebuilt from scratch when shown.
#include <vector>

#include "platform/Object.h"
#include "platform/Widgets.h"

namespace slidecoop {

class SkinButton;

class SkinsGenerator : public platform::ComponentOf<SkinsGenerator> {
public:
    static constexpr int kPageSize = 8;
    static constexpr int kLastPage = 2;

    // ---- set in the scene ----
    platform::Ref<platform::GameObject> m_skinButton;  // template carrying a SkinButton
    platform::Ref<platform::GameObject> m_generationParent;
    platform::Ref<platform::Button> m_nextSectionButton;
    platform::Ref<platform::Button> m_previousSectionButton;

    // Opens on the page of the chosen character.
    void OnEnable() override;

    void GenerateSkins(int page);
    // Bound to the next (+1) and previous (-1) buttons.
    void Move(int step);
    // Refreshes every button of the page in place.
    void ConfigureAll();

    int CurrentSection() const { return m_currentSection; }
    const std::vector<platform::Ref<SkinButton>>& Buttons() const { return m_currentGeneratedSkinButtons; }

    // The page that holds a character.
    static int PageOf(int id);

private:
    int m_currentSection = 0;
    std::vector<platform::Ref<SkinButton>> m_currentGeneratedSkinButtons;
};

}  // namespace slidecoop

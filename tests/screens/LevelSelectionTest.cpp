// Level selection: the page of the last played level, paging, the completed
// mark, and starting a level from its button.
#include "board/LevelGenerator.h"
#include "screens/LevelButton.h"
#include "screens/LevelsGenerator.h"
#include "tests/screens/ScreensFixture.h"

namespace slidecoop::testing {
namespace {

// One saved level and the page it must open. Pages count from 0 and hold 21 levels, so level 220
// gives 219 / 21 = page 10, which starts at 10 * 21 + 1 = 211 and has 10 levels left.
struct LevelPageCase {
    int lastLevel;
    int page;
    int first;
    int count;
    bool previous;
    bool next;
};

class LevelPages : public ScreensTest, public ::testing::WithParamInterface<LevelPageCase> {
protected:
    LevelsGenerator& pages() { return *ui().LevelsGenerator; }
    // The levels on the page in button order, so comparing the lists checks order and count
    // together.
    std::vector<int> Numbers() {
        std::vector<int> out;
        for (auto& b : pages().Buttons()) out.push_back(b->Number());
        return out;
    }
};

TEST_P(LevelPages, OpensOnThePageOfTheLastPlayedLevel) {
    const auto& c = GetParam();
    // The saved game is a chain of "@key^value" entries; here it holds only the last level.
    Launch(Returning("@last-level^" + std::to_string(c.lastLevel)));
    ui().OnShowLevelsButtonClick(true);
    EXPECT_EQ(pages().CurrentSection(), c.page);
    std::vector<int> expected;
    // A page is an unbroken run of numbers starting at its first level.
    for (int i = 0; i < c.count; ++i) expected.push_back(c.first + i);
    EXPECT_EQ(Numbers(), expected);
    EXPECT_EQ(pages().m_previousSectionButton->interactable, c.previous);
    EXPECT_EQ(pages().m_nextSectionButton->interactable, c.next);
    // Every level is open once the game has started: the open picture, and
    // pressable; the level last played shows the current one.
    for (auto& b : pages().Buttons()) {
        EXPECT_TRUE(b->m_button->interactable) << b->Number();
        EXPECT_EQ(b->m_icon->sprite,
                  b->Number() == c.lastLevel ? "_Sprites/LevelButtonCurrent" : "_Sprites/LevelButtonOpen")
            << b->Number();
        EXPECT_EQ(b->m_numberText->text, std::to_string(b->Number()));
    }
}

// The cases sit on the page edges: 21 is the last level of the first page and 22 the first of the
// second, while 220 lands on the short last page, where Next is off.
INSTANTIATE_TEST_SUITE_P(Pages, LevelPages,
                         ::testing::Values(LevelPageCase{1, 0, 1, 21, false, true},
                                           LevelPageCase{21, 0, 1, 21, false, true},
                                           LevelPageCase{22, 1, 22, 21, true, true},
                                           LevelPageCase{220, 10, 211, 10, true, false}));

TEST_F(ScreensTest, PagingRebuildsThePageFromScratch) {
    Launch(Returning("@last-level^22"));
    ui().OnShowLevelsButtonClick(true);
    auto& pages = *ui().LevelsGenerator;
    auto& grid = *pages.m_generationParent;
    // Level 22 opens page 1, so one step back reaches the first page and switches Previous off.
    ASSERT_TRUE(ButtonAt("LevelsScreen/Window/Previous").Press());
    EXPECT_EQ(pages.CurrentSection(), 0);
    EXPECT_EQ(pages.Buttons().front()->Number(), 1);
    EXPECT_FALSE(pages.m_previousSectionButton->interactable);
    // Buttons() already holds the new page, but the old objects stay under the grid until the
    // frame ends; counting children earlier would include them.
    Frames(1);
    EXPECT_EQ(grid.childCount(), 21) << "the old page's buttons are gone at the end of the frame";
    // Two presses without a frame between them rebuild the page twice in a row. From page 0 they
    // lead to page 2, whose first level is 2 * 21 + 1 = 43.
    ASSERT_TRUE(ButtonAt("LevelsScreen/Window/Next").Press());
    ASSERT_TRUE(ButtonAt("LevelsScreen/Window/Next").Press());
    EXPECT_EQ(pages.Buttons().front()->Number(), 43);
    Frames(1);
    EXPECT_EQ(grid.childCount(), 21);
}

TEST_F(ScreensTest, OnlyACompletedLevelShowsTheCompletedMark) {
    Launch(Returning("@last-level^5@level-completed-5^True"));
    ui().OnShowLevelsButtonClick(true);
    const auto& buttons = ui().LevelsGenerator->Buttons();
    // The page starts at level 1, so index 4 is level 5, the one saved as completed. Index 5 and
    // index 0 check that neither a neighbour nor the first button picks up the mark.
    EXPECT_TRUE(buttons.at(4)->m_completedIcon->activeSelf());
    EXPECT_FALSE(buttons.at(5)->m_completedIcon->activeSelf());
    EXPECT_FALSE(buttons.at(0)->m_completedIcon->activeSelf());
}

TEST_F(ScreensTest, ALevelThatIsNotOpenIsLockedAndCannotBePressed) {
    // With only 21 levels counted, nothing past them has been opened.
    Launch(Returning("@last-level^22"), 21);
    ui().OnShowLevelsButtonClick(true);
    auto& button = *ui().LevelsGenerator->Buttons().at(1);  // level 23
    EXPECT_EQ(button.m_icon->sprite, "_Sprites/LevelButtonLocked");
    // Press reports whether the press was taken, so false shows that the lock is more than a
    // picture.
    EXPECT_FALSE(button.m_button->Press());
    EXPECT_TRUE(ui().LevelsGenerator->Buttons().at(0)->m_button->interactable)
        << "level 22 was opened when its board was built";
}

TEST_F(ScreensTest, PressingALevelBuildsItsBoardClosesTheScreenAndReopensOnItsPage) {
    Launch(Returning("@last-level^22"));
    ui().OnShowLevelsButtonClick(true);
    auto& pages = *ui().LevelsGenerator;
    // Goes back to the first page, so the level pressed is on another page than the one last
    // played.
    ASSERT_TRUE(ButtonAt("LevelsScreen/Window/Previous").Press());
    auto& thirteen = *pages.Buttons().at(12);
    ASSERT_EQ(thirteen.Number(), 13);
    ASSERT_TRUE(thirteen.m_button->Press());
    EXPECT_EQ(manager().LevelGenerator->CurrentLevelIndex(), 13);
    EXPECT_EQ(save().GetInt("last-level"), 13);
    EXPECT_EQ(Find("Hud/TitlePlate/Title").GetComponent<platform::Text>()->text, "Level 13");
    EXPECT_FALSE(Find("LevelsScreen").activeSelf());
    EXPECT_TRUE(manager().IsCanSwipe) << "building the board lets swipes in";
    // Building the board has already let swipes in, which would hide the delayed release from
    // closing the screen. Clearing the flag by hand makes that release visible between 0.2 and
    // 0.27 seconds.
    manager().IsCanSwipe = false;
    Seconds(0.2f);
    EXPECT_FALSE(manager().IsCanSwipe);
    Seconds(0.07f);
    EXPECT_TRUE(manager().IsCanSwipe);

    ui().OnShowLevelsButtonClick(true);
    // The page now follows level 13, since 12 / 21 is 0, and no longer level 22.
    EXPECT_EQ(pages.CurrentSection(), 0);
    EXPECT_EQ(pages.Buttons().at(12)->m_icon->sprite, "_Sprites/LevelButtonCurrent") << "the mark moved with it";
    EXPECT_EQ(pages.Buttons().at(11)->m_icon->sprite, "_Sprites/LevelButtonOpen");
}

}  // namespace
}  // namespace slidecoop::testing

#include "localization/Translate.h"
#include "platform/Widgets.h"
#include "scene/Screens.h"
#include "screens/LevelButton.h"
#include "screens/LevelsGenerator.h"
#include "tests/flow/GameFixture.h"

namespace slidecoop::testing {
namespace {

// Level 2 of the fixture: the key LRUD, par 4.
class Tally : public GameTest {
protected:
    void Move(Direction d) {
        ASSERT_TRUE(AtRest());
        manager().DirectionSwipe->SwipeDirection(d);
        ASSERT_TRUE(AtRest());
    }
    std::string Label(const platform::Ref<Translate>& label) {
        Frames(1);
        return label->gameObject().GetComponent<platform::Text>()->text;
    }
    const scene::ScreenObjects& Screens() { return *scene::FindScreens(scene()); }
    std::string Moves() { return Label(Screens().moves); }
};

TEST_F(Tally, TheCounterFollowsUndoReplayAndTheHintsReset) {
    Launch(TutorialDone("@last-level^2"));
    EXPECT_EQ(Moves(), "Moves 0");
    EXPECT_EQ(Label(Screens().par), "Par 4");

    Move(Direction::Left);
    Move(Direction::Up);  // only turns the character at the board's edge: still a move undo takes back
    EXPECT_EQ(Moves(), "Moves 2");
    generator().OnUndoButtonClick();
    EXPECT_EQ(Moves(), "Moves 1");

    generator().OnReplayLastLevelButtonClick();
    ASSERT_TRUE(AtRest());
    EXPECT_EQ(Moves(), "Moves 0");

    // The hint plays from the start and puts the board back there: the count
    // ends where that reset leaves it.
    Move(Direction::Left);
    manager().SetCurrentReward(static_cast<int>(Reward::Hint));
    manager().GetReward();
    ASSERT_TRUE(Until([&] { return !manager().isForcePlay; }));
    EXPECT_EQ(Moves(), "Moves 0");
    Move(Direction::Right);
    EXPECT_EQ(Moves(), "Moves 1");
}

// Wins of the fixture's level 2 (par 4): the banner's tally, the best kept
// only when lower, the par mark on the level's button; a save of before the
// counter (no best stored, a damaged one) loads and plays as it did.
TEST_F(Tally, TheFewestMovesOfAWinAreKeptAndMarkAWinInPar) {
    struct Case {
        const char* stored;  // level-best-2 before the win
        std::vector<Direction> win;
        const char* line;
        const char* best;  // level-best-2 after it
        bool inPar;        // this win
        bool markedInPar;  // the level's button, from the kept best
    };
    using D = Direction;
    const Case cases[] = {
        {"", {D::Right, D::Right, D::Left, D::Left, D::Down, D::Up}, "Moves 6 · par 4", "6", false, false},
        {"@level-best-2^3",
         {D::Right, D::Right, D::Left, D::Left, D::Down, D::Up},
         "Moves 6 · par 4",
         "3",
         false,
         true},
        {"@level-best-2^5", {D::Right, D::Left, D::Left, D::Down, D::Up}, "Moves 5 · par 4", "5", false, false},
        {"@level-best-2^9", {D::Left, D::Down, D::Up}, "Moves 3 · par 4 · In par!", "3", true, true},
        {"@level-best-2^junk@level-completed-2^True",
         {D::Left, D::Down, D::Up},
         "Moves 3 · par 4 · In par!",
         "3",
         true,
         true},
    };
    for (const Case& c : cases) {
        host.reset();
        Launch(TutorialDone(std::string("@last-level^2") + c.stored));
        for (Direction d : c.win) {
            ASSERT_TRUE(AtRest());
            manager().DirectionSwipe->SwipeDirection(d);
            Frames(1);
        }
        ASSERT_TRUE(Until([&] { return Screens().winTally->gameObject().activeInHierarchy(); })) << c.stored;
        EXPECT_EQ(Screens().winTally->text, c.line) << c.stored;
        EXPECT_EQ(Screens().winInPar->activeSelf(), c.inPar) << c.stored;
        EXPECT_EQ(SaveData::Use->GetString("level-best-2"), c.best) << c.stored;
        Seconds(1.5f);  // the next board
        // The level's button says whether its best is in par.
        manager().PlayNextLevel();
        scene::FindScreens(scene())->levels->Press();
        Frames(2);
        auto& buttons = Screens().levelsGenerator->Buttons();
        ASSERT_GE(buttons.size(), 2u);
        EXPECT_EQ(buttons[1]->m_parIcon->activeSelf(), c.markedInPar) << c.stored;
    }
}

TEST_F(Tally, ARussianHeaderCountsInItsOwnWords) {
    Launch(TutorialDone("@last-level^2@language^ru"));
    Move(Direction::Left);
    EXPECT_EQ(Moves(), "Ходы 1");
    EXPECT_EQ(Label(Screens().par), "Норма 4");
}

}  // namespace
}  // namespace slidecoop::testing

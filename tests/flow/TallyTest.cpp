#include "localization/Translate.h"
#include "platform/Widgets.h"
#include "scene/Screens.h"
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

TEST_F(Tally, ARussianHeaderCountsInItsOwnWords) {
    Launch(TutorialDone("@last-level^2@language^ru"));
    Move(Direction::Left);
    EXPECT_EQ(Moves(), "Ходы 1");
    EXPECT_EQ(Label(Screens().par), "Норма 4");
}

}  // namespace
}  // namespace slidecoop::testing

// The death of the character takes a moment to play out before the failure
// screen covers the board; a hint or the solution asked for in that moment
// must not play its moves over the dead character, or the board ends up
// with no character at all.
#include "screens/UIController.h"
#include "soak/Invariants.h"
#include "tests/reliability/ReliabilityGame.h"

namespace slidecoop::reliability {
namespace {

class HintWhileDying : public ReliabilityGame, public ::testing::WithParamInterface<Reward> {
protected:
    // Asks for the reward under test, lets the death play out to the failure
    // screen, and undoes it from there: the character is back on `cell`.
    void AskAndUndoTheDeath(int cell, const char* where) {
        manager().SetCurrentReward(static_cast<int>(GetParam()));
        manager().GetReward();
        Frames(600);

        EXPECT_FALSE(manager().isForcePlay);
        ASSERT_TRUE(UIController::Use->m_failedScreen->activeSelf()) << "the failure screen comes up";
        UIController::Use->OnFailedUndoButtonClick();
        Frames(2);
        ASSERT_FALSE(manager().IsPlayerDead);
        EXPECT_EQ(soak::BoardProblem(manager(), *generator().LastLevel()), "");
        EXPECT_EQ(manager().PlayerCell, cell) << where;
    }
};

TEST_P(HintWhileDying, TheDeathPlaysOutAndUndoBringsTheCharacterBack) {
    Launch(4);  // the character above an open hole
    ASSERT_TRUE(AtRest());
    manager().DirectionSwipe->SwipeDirection(Direction::Down);
    for (int i = 0; i < 30 && !manager().IsPlayerDead; ++i) Frames(1);
    ASSERT_TRUE(manager().IsPlayerDead);

    AskAndUndoTheDeath(4, "back above the hole");
}

// An automatic play may start where the player left the board (the rules
// refuse to take it back while an enemy's removal plays out) and walk into
// a hole; the death must then play out as any other.
TEST_P(HintWhileDying, ADeathInTheMiddleOfThePlayPlaysOut) {
    Launch(1, "deadly-key", 1);  // its key walks into the hole next to the character
    ASSERT_TRUE(AtRest());
    AskAndUndoTheDeath(0, "back beside the hole");
}

INSTANTIATE_TEST_SUITE_P(Rewards, HintWhileDying, ::testing::Values(Reward::Hint, Reward::Solution),
                         [](const auto& info) { return info.param == Reward::Hint ? "Hint" : "Solution"; });

}  // namespace
}  // namespace slidecoop::reliability

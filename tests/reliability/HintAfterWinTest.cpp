// A level won takes a second before the next board is built; a hint or the
// solution asked for in that second must not go on playing its moves on the
// next board, which then would not start where it should.
#include "soak/Invariants.h"
#include "tests/reliability/ReliabilityGame.h"

namespace slidecoop::reliability {
namespace {

class HintAfterWin : public ReliabilityGame, public ::testing::WithParamInterface<Reward> {};

TEST_P(HintAfterWin, TheNextBoardStartsAtItsStart) {
    // Asked for at every frame of the second, so that one of the moves falls
    // on the frame in which the next board is built.
    for (int wait = 0; wait < 60; wait += 2) {
        Launch(1);
        for (Direction d : {Direction::Right, Direction::Down, Direction::Left}) {
            ASSERT_TRUE(AtRest());
            manager().DirectionSwipe->SwipeDirection(d);
        }
        for (int i = 0; i < 120 && !rules().IsInvoking("GoToNextLevel"); ++i) Frames(1);
        ASSERT_TRUE(rules().IsInvoking("GoToNextLevel")) << "level 1 is won";
        Frames(wait);

        manager().SetCurrentReward(static_cast<int>(GetParam()));
        manager().GetReward();
        Frames(600);

        ASSERT_EQ(generator().CurrentLevelIndex(), 2);
        EXPECT_FALSE(manager().isForcePlay);
        EXPECT_EQ(manager().PlayerCell, 0)
            << "level 2 starts with the character in its corner; asked " << wait << " frames into the second";
        EXPECT_TRUE(manager().SaveCells.empty()) << "and no move made on it; asked " << wait << " frames in";
        EXPECT_EQ(soak::BoardProblem(manager(), *generator().LastLevel()), "");
        host.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Rewards, HintAfterWin, ::testing::Values(Reward::Hint, Reward::Solution),
                         [](const auto& info) { return info.param == Reward::Hint ? "Hint" : "Solution"; });

}  // namespace
}  // namespace slidecoop::reliability

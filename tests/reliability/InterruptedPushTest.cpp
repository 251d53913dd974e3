// A board left while the character is still pushing the block (skipped, or
// another level chosen, in the middle of the slide) must not hand the push
// on to the next board: its first move has to be an ordinary move.
#include "screens/LevelButton.h"
#include "screens/UIController.h"
#include "tests/reliability/ReliabilityGame.h"

namespace slidecoop::reliability {
namespace {

struct Interruption {
    const char* name;
    std::function<void()> leave;  // leaves level 4 for level 1
    friend void PrintTo(const Interruption& i, std::ostream* os) { *os << i.name; }
};

class InterruptedPush : public ReliabilityGame, public ::testing::WithParamInterface<Interruption> {};

TEST_P(InterruptedPush, TheNextBoardMovesAsIfNothingWasPushed) {
    Launch(4);
    ASSERT_EQ(generator().CurrentLevelIndex(), 4);
    ASSERT_TRUE(AtRest());
    ASSERT_EQ(manager().PlayerCell, 4);
    manager().DirectionSwipe->SwipeDirection(Direction::Right);  // against the block
    for (int i = 0; i < 3 && !rules().BlockConnected; ++i) Frames(1);
    ASSERT_TRUE(rules().BlockConnected) << "the push has begun";
    GetParam().leave();
    Frames(2);
    if (UIController::Use->m_finalScreen->activeSelf()) UIController::Use->ShowFinalScreen(false);
    ASSERT_EQ(generator().CurrentLevelIndex(), 1);
    ASSERT_EQ(manager().PlayerCell, 0);

    // Level 1: the character slides right into the zombie and stops before it.
    Move(Direction::Right);
    EXPECT_EQ(manager().PlayerCell, 1);
    EXPECT_TRUE(manager().PlayCells[1]->isPlayer);
    EXPECT_FALSE(manager().PlayCells[0]->isPlayer);
    EXPECT_TRUE(rules().zombies.empty()) << "the zombie was run into";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, InterruptedPush,
    ::testing::Values(Interruption{"Skip",
                                   [] {
                                       Manager::Use->SetCurrentReward(static_cast<int>(Reward::Skip));
                                       Manager::Use->GetReward();
                                   }},
                      Interruption{"LevelChosen",
                                   [] {
                                       UIController::Use->OnShowLevelsButtonClick(true);
                                       auto buttons =
                                           UIController::Use->m_levelsScreen->GetComponentsInChildren<LevelButton>();
                                       for (auto& button : buttons)
                                           if (button->Number() == 1) return button->PlayThisLevel();
                                       FAIL() << "no button for level 1";
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace slidecoop::reliability

// Swiping comes back on timers of its own (a screen closing hands it back a
// quarter of a second later), which may fall in the middle of a slide. A
// swipe then must wait for the slide: cutting it short took the character
// off the board and recorded an undo snapshot without it.
#include "screens/UIController.h"
#include "soak/Invariants.h"
#include "tests/reliability/ReliabilityGame.h"

namespace slidecoop::reliability {
namespace {

class SwipeDuringSlide : public ReliabilityGame {};

TEST_F(SwipeDuringSlide, WaitsForTheSlideAndTheBoardKeepsItsCharacter) {
    Launch(2);
    ASSERT_TRUE(AtRest());
    DirectionSwipe& swipe = *manager().DirectionSwipe;
    swipe.KeyDirection(Direction::Down);  // slides down the first column, three cells
    Frames(1);
    ASSERT_TRUE(host->scene().HasPendingWork(rules())) << "the slide is under way";
    UIController::Use->ActivateSwipes();  // a screen closed a moment before the swipe
    ASSERT_TRUE(manager().IsCanSwipe);
    swipe.KeyDirection(Direction::Right);
    ASSERT_TRUE(AtRest());

    EXPECT_EQ(soak::BoardProblem(manager(), *generator().LastLevel()), "");
    EXPECT_EQ(manager().PlayerCell, 12) << "the slide reached the bottom row";
    ASSERT_EQ(manager().SaveCells.size(), 1u) << "only the first move was made";
    generator().OnUndoButtonClick();
    Frames(1);
    EXPECT_EQ(soak::BoardProblem(manager(), *generator().LastLevel()), "");
    EXPECT_EQ(manager().PlayerCell, 0);
}

}  // namespace
}  // namespace slidecoop::reliability

// Tap to move: with the choice on, a tap beside the character moves it the
// way a swipe into that quadrant would, under the same conditions; a drift
// past a press's travel, a tap on a button or on the character itself, and
// any tap with the choice off move nothing.
#include <cmath>

#include "input/DirectionSwipe.h"
#include "platform/HitTest.h"
#include "scene/BoardScene.h"
#include "scene/Screens.h"
#include "tests/flow/GameFixture.h"

namespace slidecoop::testing {
namespace {

class TapMoveTest : public GameTest {
protected:
    // Where the character's cell is, in the headless screen's pixels (its
    // canvas is the screen, 1080 x 1920, y up, at one pixel a unit).
    platform::Vec2 Character() {
        const auto& o = manager().DirectionSwipe->PlayerImage->gameObject();
        const platform::Vec3 p = o.worldPosition(), s = o.worldScale();
        return {p.x - scene::kPieceOffset.x * std::fabs(s.x) + 540, p.y - scene::kPieceOffset.y * std::fabs(s.y) + 960};
    }
    void Tap(platform::Vec2 at, platform::Vec2 drift = {0, 0}) { Drag(at, {at.x + drift.x, at.y + drift.y}, 3); }
    // The cell a move in that direction from the middle of the board reaches, by a swipe.
    int SwipedTo(Direction d) {
        Swipe(d);
        EXPECT_TRUE(AtRest());
        const int cell = manager().PlayerCell;
        generator().OnUndoButtonClick();
        EXPECT_TRUE(AtRest());
        return cell;
    }
};

TEST_F(TapMoveTest, ATapBesideTheCharacterMovesIntoItsQuadrantLikeASwipe) {
    Launch(TutorialDone("@last-level^2@tap-to-move^True"));  // the character in the middle of a 3 x 3 board
    ASSERT_TRUE(AtRest());
    const struct {
        Direction direction;
        platform::Vec2 offset;  // from the character, on the screen (y up)
    } cases[] = {{Direction::Up, {150, 100}},
                 {Direction::Right, {150, -100}},
                 {Direction::Down, {-150, -100}},
                 {Direction::Left, {-150, 100}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        const int expected = SwipedTo(c.direction);
        ASSERT_NE(expected, 4);
        const int swipes = Sounds("Swipe");
        const platform::Vec2 at = Character();
        Tap({at.x + c.offset.x, at.y + c.offset.y});
        ASSERT_TRUE(AtRest());
        EXPECT_EQ(manager().PlayerCell, expected);
        EXPECT_EQ(Sounds("Swipe"), swipes + 1) << "a tap that moves sounds like a swipe";
        generator().OnUndoButtonClick();
        ASSERT_TRUE(AtRest());
        ASSERT_EQ(manager().PlayerCell, 4);
    }
}

TEST_F(TapMoveTest, OnlyAPlainTapOffTheButtonsAndOffTheCharacterMovesAndOnlyWhenAsked) {
    Launch(TutorialDone("@last-level^2@tap-to-move^True"));
    ASSERT_TRUE(AtRest());
    const platform::Vec2 at = Character();
    const platform::Vec2 lowerRight{at.x + 150, at.y - 100};

    // A finger that drifts past a press's travel is no tap (and too short for a swipe).
    Tap(lowerRight, {10, -10});
    ASSERT_TRUE(AtRest());
    EXPECT_EQ(manager().PlayerCell, 4);

    // On the character itself: no side was tapped.
    Tap({at.x + 20, at.y - 20});
    ASSERT_TRUE(AtRest());
    EXPECT_EQ(manager().PlayerCell, 4);

    // On a button: that is the button's press.
    const auto* screens = scene::FindScreens(scene());
    ASSERT_TRUE(screens);
    const platform::Vec3 undo = screens->undo->gameObject().worldPosition();
    ASSERT_TRUE(platform::PressableAt(scene(), {undo.x, undo.y}));
    Tap({undo.x + 540, undo.y + 960});
    ASSERT_TRUE(AtRest());
    EXPECT_EQ(manager().PlayerCell, 4);

    // While moves are held back (a screen in front), as for a swipe.
    manager().IsCanSwipe = false;
    Tap(lowerRight);
    manager().IsCanSwipe = true;
    Frames(2);
    EXPECT_EQ(manager().PlayerCell, 4);

    Tap(lowerRight);
    ASSERT_TRUE(AtRest());
    EXPECT_NE(manager().PlayerCell, 4) << "a plain tap beside the character moves it";
}

TEST_F(TapMoveTest, TapsMoveNothingWithTheChoiceOffAndSwipesKeepWorkingWithItOn) {
    Launch(TutorialDone("@last-level^2"));
    ASSERT_TRUE(AtRest());
    const platform::Vec2 at = Character();
    Tap({at.x + 150, at.y - 100});
    ASSERT_TRUE(AtRest());
    EXPECT_EQ(manager().PlayerCell, 4);
    EXPECT_EQ(Stored().find("tap-to-move"), std::string::npos) << "a save gains the key only by a choice";

    Launch(TutorialDone("@last-level^2@tap-to-move^True"));
    ASSERT_TRUE(AtRest());
    Swipe(Direction::Left);
    ASSERT_TRUE(AtRest());
    EXPECT_EQ(manager().PlayerCell, 3);
}

}  // namespace
}  // namespace slidecoop::testing

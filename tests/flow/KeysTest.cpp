/*
 * Sends keys through HandleGameKey and checks their effect on the board: an arrow makes one move
 * with one swipe sound, Undo takes it back, and Back closes the level screen. While that screen is
 * open, arrows must not reach the board.
 */
#include "scene/GameScene.h"
#include "screens/UIController.h"
#include "tests/flow/GameFixture.h"

namespace slidecoop::testing {
namespace {

class Keys : public GameTest {};

TEST_F(Keys, ArrowsMoveLikeSwipesAndTheOtherKeysPressTheButtonsInFront) {
    Launch(TutorialDone("@last-level^2"));
    ASSERT_TRUE(AtRest());
    const int swipes = Sounds("Swipe");
    scene::HandleGameKey(scene(), platform::Key::Left);
    ASSERT_TRUE(AtRest());
    EXPECT_EQ(manager().PlayerCell, 3);
    EXPECT_EQ(Sounds("Swipe"), swipes + 1);

    scene::HandleGameKey(scene(), platform::Key::Undo);
    Frames(1);
    EXPECT_EQ(manager().PlayerCell, 4);

    UIController::Use->OnShowLevelsButtonClick(true);
    scene::HandleGameKey(scene(), platform::Key::Down);
    // Gives a wrongly accepted move time to play out before the cell is checked.
    Seconds(1);
    EXPECT_EQ(manager().PlayerCell, 4) << "the level screen is in front";
    scene::HandleGameKey(scene(), platform::Key::Back);
    EXPECT_FALSE(UIController::Use->m_levelsScreen->activeSelf());
    ASSERT_TRUE(AtRest());
    scene::HandleGameKey(scene(), platform::Key::Down);
    ASSERT_TRUE(AtRest());
    EXPECT_EQ(manager().PlayerCell, 7);
}

}  // namespace
}  // namespace slidecoop::testing

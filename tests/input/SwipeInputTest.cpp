/*
 * Puts touches into the platform's input, runs frames and checks what reaches the board: the
 * character's cell, the snapshots, the swipe sound and the tutorial's stage. Touches that must
 * have no effect are shown by a cell and a sound count that stay as they were. The tests wait for
 * the board to rest before a swipe that should be accepted, because a move still running would
 * hold it back. The last test calls the swipe component directly to change the character's
 * pictures.
 */
#include "tests/flow/GameFixture.h"

namespace slidecoop::testing {
namespace {

class SwipeInput : public GameTest {};

TEST_F(SwipeInput, RecognisedSwipeMovesAndSoundsWhileOtherTouchesDoNothing) {
    Launch(TutorialDone("@last-level^2"));  // character in the middle of a 3 x 3 board
    ASSERT_TRUE(AtRest());
    const int swipes = Sounds("Swipe");

    // Two fingers: nothing is observed.
    platform.input.touches = {{0, platform::TouchPhase::Began, {500, 900}},
                              {1, platform::TouchPhase::Began, {600, 900}}};
    Frames(1);
    // Each finger travels 80 right and 60 down, which would be a Right swipe on its own, so the
    // unmoved character shows that the second finger stops it.
    platform.input.touches = {{0, platform::TouchPhase::Ended, {580, 840}},
                              {1, platform::TouchPhase::Ended, {680, 840}}};
    Frames(1);
    platform.input.touches.clear();
    ASSERT_TRUE(AtRest());
    EXPECT_EQ(manager().PlayerCell, 4);
    EXPECT_EQ(Sounds("Swipe"), swipes);

    // Straight up the screen: no move.
    Drag({540, 900}, {540, 1000});
    ASSERT_TRUE(AtRest());
    EXPECT_EQ(manager().PlayerCell, 4);
    EXPECT_EQ(Sounds("Swipe"), swipes);

    Swipe(Direction::Left);
    ASSERT_TRUE(AtRest());
    // On a board three cells wide, one step left from the middle cell 4 ends at 3.
    EXPECT_EQ(manager().PlayerCell, 3);
    EXPECT_EQ(Sounds("Swipe"), swipes + 1);
    EXPECT_EQ(manager().DirectionSwipe->PlayerImage->sprite, "_Skins/Char_1_2") << "Left shows the back";
    // A scale of -1 in x mirrors the picture, so one back picture can serve two directions.
    EXPECT_EQ(manager().DirectionSwipe->PlayerImage->gameObject().localScale.x, -1);
}

// Swipe lengths are points of the screen's size: on a dense phone screen a
// tap that drifts 8 points (24 pixels at 3x) is no swipe, and the same travel
// on any density means the same.
TEST_F(SwipeInput, SwipeLengthIsMeasuredInPointsOnAnyDensity) {
    Launch(TutorialDone("@last-level^2"));
    ASSERT_TRUE(AtRest());
    for (float density : {1.f, 2.f, 3.f}) {
        SCOPED_TRACE(density);
        platform.input.pixelsPerPoint = density;
        const platform::Vec2 c{540, 960};
        // 6 and 5 points make about 7.8 points. At density 3 that is about 23 pixels, which would
        // pass a limit of 15 counted in raw pixels.
        Drag(c, {c.x - 6 * density, c.y + 5 * density});  // upper left, about 8 points
        ASSERT_TRUE(AtRest());
        EXPECT_EQ(manager().PlayerCell, 4) << "a drifting tap moves nothing";
        // 13 points each way make about 18.4 points, over the limit at each of the three
        // densities.
        Drag(c, {c.x - 13 * density, c.y + 13 * density});  // upper left, about 18 points
        ASSERT_TRUE(AtRest());
        EXPECT_EQ(manager().PlayerCell, 3) << "a short swipe moves";
        // Undo brings the character back to cell 4, so the next density starts from the same
        // place.
        generator().OnUndoButtonClick();
        ASSERT_TRUE(AtRest());
        ASSERT_EQ(manager().PlayerCell, 4);
    }
}

TEST_F(SwipeInput, TouchesAreNotObservedWhileSwipingIsHeldBack) {
    Launch(TutorialDone("@last-level^2"));
    ASSERT_TRUE(AtRest());
    manager().IsCanSwipe = false;  // a screen covers the board
    Swipe(Direction::Down);
    // Swipes are allowed again before the frames run, so a touch that had been kept for later
    // would show up as a move.
    manager().IsCanSwipe = true;
    Frames(2);
    EXPECT_EQ(manager().PlayerCell, 4);
    EXPECT_TRUE(manager().SaveCells.empty());
}

TEST_F(SwipeInput, TutorialAsksForRightDownLeftAndRefusesOtherSwipesWithTheirSound) {
    Launch();  // first run, level 1
    ASSERT_TRUE(Tutorial::Use->IsTutorialNow);
    auto& tutorial = *Tutorial::Use;
    ASSERT_TRUE(tutorial.TutorialHand);
    // IsTutorialNow is already true at launch, but IsTutorial turns true only when the stages
    // show.
    EXPECT_FALSE(tutorial.IsTutorial);
    Seconds(0.5f);
    ASSERT_TRUE(tutorial.IsTutorial) << "the stages show half a second after the start";
    EXPECT_TRUE(tutorial.TutorialHand->activeSelf());
    EXPECT_EQ(tutorial.TutorialText->text, "Swipe the way the hand shows");

    const int swipes = Sounds("Swipe");
    Swipe(Direction::Down);  // Stage1 asks for Right
    Frames(2);
    EXPECT_EQ(manager().PlayerCell, 1);
    EXPECT_TRUE(manager().SaveCells.empty()) << "a refused swipe moves nothing";
    EXPECT_EQ(Sounds("Swipe"), swipes + 1) << "but it is heard";
    EXPECT_EQ(tutorial.CurrentStage, TutorialStage::Stage1);

    // Each entry is the swipe the current stage asks for and the stage it leads to. The final Left
    // is made apart because it ends the tutorial instead of leading to another stage.
    const std::pair<Direction, TutorialStage> steps[] = {{Direction::Right, TutorialStage::Stage2},
                                                         {Direction::Down, TutorialStage::Stage3}};
    for (auto [direction, next] : steps) {
        ASSERT_TRUE(AtRest());
        Swipe(direction);
        EXPECT_EQ(tutorial.CurrentStage, next);
        // The animator's latest trigger must bear the new stage's name, so the hand's animation
        // stays in step with CurrentStage.
        EXPECT_EQ(tutorial.m_animator->triggers().back(), StageName(next));
    }
    EXPECT_EQ(tutorial.TutorialText->text, "Great! One more swipe");
    ASSERT_TRUE(AtRest());
    Swipe(Direction::Left);
    EXPECT_FALSE(tutorial.IsTutorial);
    EXPECT_FALSE(tutorial.IsTutorialNow);
    EXPECT_FALSE(tutorial.TutorialHand->activeSelf());
    EXPECT_TRUE(save().GetBool("tutorial"));
    // The three accepted swipes also played level 1 out: it is won.
    ASSERT_TRUE(Until([&] { return generator().CurrentLevelIndex() == 2; }));
    EXPECT_TRUE(save().GetBool("level-completed-1"));
}

TEST_F(SwipeInput, UndoDuringTheTutorialKeepsTheStage) {
    Launch();
    Seconds(0.5f);
    ASSERT_TRUE(AtRest());
    Swipe(Direction::Right);
    ASSERT_TRUE(AtRest());
    generator().OnUndoButtonClick();
    Frames(1);
    // Undo puts the zombie back but not the stage, so the tutorial goes on asking for Down.
    EXPECT_EQ(Tutorial::Use->CurrentStage, TutorialStage::Stage2);
    EXPECT_EQ(rules().zombies.size(), 1u);
}

TEST_F(SwipeInput, ChoosingACharacterLoadsItsPicturesFacingRightAndStoresIt) {
    Launch(TutorialDone("@last-level^2"));
    auto& swipe = *manager().DirectionSwipe;
    // Turning the character away from Right first makes the later check prove that SetNewSkin
    // itself turns it back.
    swipe.PlayerRotate(static_cast<int>(Direction::Up));
    swipe.SetNewSkin(4);
    EXPECT_EQ(swipe.playerFront(), "_Skins/Char_4_1");
    EXPECT_EQ(swipe.playerBack(), "_Skins/Char_4_2");
    EXPECT_EQ(swipe.PlayerImage->sprite, "_Skins/Char_4_1");
    EXPECT_EQ(swipe.PlayerImage->gameObject().localScale.x, 1);
    EXPECT_EQ(save().GetString("current-skin"), "4");
    swipe.PlayerRotate(7);  // not a direction: nothing changes
    EXPECT_EQ(swipe.PlayerImage->sprite, "_Skins/Char_4_1");
}

}  // namespace
}  // namespace slidecoop::testing

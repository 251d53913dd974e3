/*
 * Plays moves on launched boards, then checks that undo steps back through the snapshots in
 * SaveCells and that replay starts the current board again. An accepted move adds a snapshot and
 * an undo takes one away. Replaced pieces leave only when a frame has passed, so the tests run
 * frames before they compare boards or count pieces. Where undo or replay must be refused, the
 * evidence is an unchanged number of snapshots or an analytics event that was not sent.
 */
#include "flow/SnapshotEntry.h"
#include "tests/flow/GameFixture.h"

namespace slidecoop::testing {
namespace {

class UndoReplay : public GameTest {
protected:
    // Waits for rest before and after the swipe, so the swipe is not lost to a slide still running
    // and the caller reads a finished board.
    void Move(Direction d) {
        ASSERT_TRUE(AtRest());
        manager().DirectionSwipe->SwipeDirection(d);
        ASSERT_TRUE(AtRest());
    }
    // Takes the cells together with the character's direction as values, so boards from different
    // moments can be compared with ==.
    std::vector<InteractableObject> Board() { return SnapshotBoard(manager().PlayCells, manager().WasPlayerDirection); }
    // Counting the pieces' parent's children shows whether an undo left old pieces beside the new
    // ones, which comparing the cells would not show.
    int Pieces() { return generator().SubElementsParent->childCount(); }
};

TEST_F(UndoReplay, ThreeUndosReturnThreeMovesAndAFourthChangesNothing) {
    Launch(TutorialDone());
    const auto start = Board();
    const int pieces = Pieces();
    ASSERT_EQ(manager().PlayerCell, 1);

    Move(Direction::Right);  // removes the zombie and opens the goal
    const auto afterFirst = Board();
    Move(Direction::Down);
    Move(Direction::Right);
    ASSERT_EQ(manager().PlayerCell, 5);
    ASSERT_EQ(manager().SaveCells.size(), 3u);
    ASSERT_TRUE(rules().zombies.empty());

    generator().OnUndoButtonClick();
    Frames(1);
    // The moves went from cell 1 to 4 and then to 5, so undoing the last one puts the character on
    // 4.
    EXPECT_EQ(manager().PlayerCell, 4);
    generator().OnUndoButtonClick();
    Frames(1);
    EXPECT_EQ(Board(), afterFirst);
    generator().OnUndoButtonClick();
    Frames(1);
    EXPECT_EQ(Board(), start);
    EXPECT_EQ(manager().PlayerCell, 1);
    EXPECT_EQ(manager().WasPlayerDirection, Direction::Right);
    EXPECT_EQ(manager().DirectionSwipe->PlayerImage->sprite, "_Skins/Char_1_1") << "facing Right again";
    EXPECT_EQ(rules().zombies.size(), 1u) << "the zombie is back";
    EXPECT_TRUE(manager().SaveCells.empty());
    EXPECT_EQ(Pieces(), pieces) << "the old pieces left the board";

    // SaveCells is empty by now, so this undo has nothing to go back to.
    generator().OnUndoButtonClick();
    Frames(1);
    EXPECT_EQ(Board(), start);
    EXPECT_EQ(Pieces(), pieces);
}

TEST_F(UndoReplay, UndoIsRefusedWhileAMoveOrAnAutomaticPlayRuns) {
    Launch(TutorialDone());
    Move(Direction::Right);
    manager().DirectionSwipe->SwipeDirection(Direction::Down);
    Frames(1);
    generator().OnUndoButtonClick();  // the slide is still on its way
    // One snapshot is from Right and one from the Down still sliding; an undo that got through
    // would have left 1.
    EXPECT_EQ(manager().SaveCells.size(), 2u);
    ASSERT_TRUE(AtRest());

    manager().SetCurrentReward(static_cast<int>(Reward::Solution));
    manager().GetReward();
    Seconds(3 * V);
    ASSERT_TRUE(manager().isForcePlay);
    const auto snapshots = manager().SaveCells.size();
    // Opening the swipe lock by hand leaves the automatic play as the reason for the refusal.
    manager().IsCanSwipe = true;  // even with swipes allowed
    generator().OnUndoButtonClick();
    EXPECT_EQ(manager().SaveCells.size(), snapshots);
}

TEST_F(UndoReplay, ReplayOfAChallengeRebuildsTheSameChallenge) {
    Launch(TutorialDone("@last-level^31"));
    manager().GenerateChallenge(3);
    Frames(2);
    Move(Direction::Down);
    ASSERT_EQ(manager().PlayerCell, 2);
    const int clicks = Sounds("Click");

    generator().OnReplayLastLevelButtonClick();
    Frames(2);
    EXPECT_TRUE(manager().IsChallengeNow);
    EXPECT_EQ(generator().CurrentLevelIndex(), 3);
    EXPECT_EQ(manager().PlayerCell, 0);
    EXPECT_TRUE(manager().SaveCells.empty());
    EXPECT_EQ(Count(platform.analytics.events, "ChallengeRestarted3"), 1);
    EXPECT_EQ(Sounds("Click"), clicks + 1);
    // The challenge's index is 3, but the stored place must remain level 31, or the next start
    // would open the wrong board.
    EXPECT_EQ(save().GetInt("last-level"), 31);
    EXPECT_EQ(host->reloads(), 0);
}

TEST_F(UndoReplay, ReplayIsRefusedWhileTheWinSequenceRuns) {
    Launch(TutorialDone("@last-level^30"));
    Move(Direction::Right);
    // This swipe does not go through Move, which would wait for rest, while the check needs a
    // moment inside the win sequence.
    manager().DirectionSwipe->SwipeDirection(Direction::Right);
    ASSERT_TRUE(Until([&] { return !rules().IsCanRestartClick; }));
    manager().IsCanSwipe = true;  // the win keeps swipes off; replay must still refuse
    generator().OnReplayLastLevelButtonClick();
    EXPECT_EQ(Count(platform.analytics.events, "LevelRestarted30"), 0);
}

TEST_F(UndoReplay, ReplayDuringTheTutorialReloadsTheSceneWithoutLosingThisRunsProgress) {
    Launch();  // first run: level 1 with the tutorial
    // The stages show half a second after the start, so 0.6 s is just past that point.
    Seconds(0.6f);
    ASSERT_TRUE(Tutorial::Use->IsTutorial);
    Move(Direction::Right);
    ASSERT_EQ(Tutorial::Use->CurrentStage, TutorialStage::Stage2);
    // Progress made in this run and not yet saved.
    save().SetBool("level-completed-30", true);

    generator().OnReplayLastLevelButtonClick();
    EXPECT_EQ(Count(platform.analytics.events, "LevelRestarted1"), 2) << "before the reload request and after it";
    EXPECT_EQ(host->reloads(), 0) << "the reload comes at the end of the frame";
    Frames(1);
    ASSERT_EQ(host->reloads(), 1);
    EXPECT_EQ(platform.app.reloadRequests, 1);
    Frames(2);
    EXPECT_EQ(generator().CurrentLevelIndex(), 1);
    EXPECT_EQ(manager().PlayerCell, 1);
    EXPECT_TRUE(save().GetBool("level-completed-30")) << "kept across the reload";
    EXPECT_EQ(Count(platform.analytics.events, "LevelStarted1"), 1) << "the first-run event is not sent again";
    EXPECT_TRUE(Tutorial::Use->IsTutorialNow);
    Seconds(0.6f);
    EXPECT_EQ(Tutorial::Use->CurrentStage, TutorialStage::Stage1) << "the tutorial starts again";
}

}  // namespace
}  // namespace slidecoop::testing

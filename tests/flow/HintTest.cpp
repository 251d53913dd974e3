/*
 * Grants hint and solution rewards and follows the automatic play they start, up to the board's
 * return to its start. Grant hands over the reward, which sets isForcePlay; Watch then runs frames
 * until that flag drops and notes when each move came. Expected times are multiples of V, with a
 * new move every 2 V and the end at 2 V x (moves + 1). The tests also check what the play must not
 * do: win the level, mark it as completed or start twice.
 */
#include "tests/flow/GameFixture.h"

namespace slidecoop::testing {
namespace {

class Hints : public GameTest {
protected:
    // Waits on both sides of the swipe: before it, so that the swipe is accepted, and after it, so
    // that the caller can read the resulting cell. A failed ASSERT leaves only this helper, and
    // the test goes on.
    void Move(Direction d) {
        ASSERT_TRUE(AtRest());
        manager().DirectionSwipe->SwipeDirection(d);
        ASSERT_TRUE(AtRest());
    }
    void Grant(Reward reward) {
        // The kind of reward has to be set first, since GetReward takes no argument and pays out
        // the current one.
        manager().SetCurrentReward(static_cast<int>(reward));
        manager().GetReward();
    }
    // Game time, from the moment of the grant, of every move the automatic
    // play hands on (each one takes a snapshot first), and of its end.
    struct Timeline {
        std::vector<double> moves;
        // Stays -1 if the play did not end within maxFrames or was over before Watch began.
        double end = -1;
    };
    Timeline Watch(double t0, int maxFrames = 600) {
        Timeline t;
        std::size_t snapshots = manager().SaveCells.size();
        // Moves made before Watch was called get time 0 and not their real time. They are there to
        // keep the count and the indexes right, so only later entries are worth comparing.
        for (std::size_t i = 0; i < snapshots; ++i) t.moves.push_back(0);
        for (int i = 0; i < maxFrames && manager().isForcePlay; ++i) {
            Frames(1);
            // Only growth counts as a move: the snapshots are cleared when the board goes back to
            // its start, and the count must follow them down.
            if (manager().SaveCells.size() > snapshots) t.moves.push_back(scene().time() - t0);
            snapshots = manager().SaveCells.size();
            if (!manager().isForcePlay) t.end = scene().time() - t0;
        }
        return t;
    }
};

// The hint's moves leave a trail on the ground as they play, which fades
// once the board is back at its start.
TEST_F(Hints, TheHintsMovesLeaveATrailThatFades) {
    Launch(TutorialDone("@last-level^2"));
    auto& ground = *generator().m_generateParent;
    auto dots = [&] {
        int n = 0;
        // A destroyed child may still be in the list, so it is left out of the count.
        for (int i = 0; i < ground.childCount(); ++i)
            if (auto c = ground.GetChild(i); c && !c->isDestroyed() && c->name == "TrailDot") ++n;
        return n;
    };
    ASSERT_TRUE(AtRest());
    Grant(Reward::Hint);
    Seconds(2 * V);
    const int early = dots();
    EXPECT_GE(early, 2) << "the first move has left dots";
    ASSERT_TRUE(Until([&] { return !manager().isForcePlay; }));
    EXPECT_GT(dots(), early);
    Seconds(2);
    EXPECT_EQ(dots(), 0) << "faded and gone";
}

TEST_F(Hints, HintAfterTwoOwnMovesReplaysTheFirstMovesFromTheStartAndReturns) {
    Launch(TutorialDone("@last-level^2"));  // key LRUD2, the character in the middle
    ASSERT_EQ(manager().PlayerCell, 4);
    Move(Direction::Up);
    Move(Direction::Right);
    ASSERT_EQ(manager().PlayerCell, 2);

    const double t0 = scene().time();
    Grant(Reward::Hint);
    // No frame has run since the grant, so the reset to the start and the first hint move must
    // happen inside GetReward.
    EXPECT_TRUE(manager().isForcePlay);
    EXPECT_EQ(manager().PlayerCell, 4) << "back at the start before the first hint move";
    EXPECT_EQ(manager().WasPlayerDirection, Direction::Left) << "the first move starts at once";
    EXPECT_EQ(manager().CurrentHintIndex, 2);
    EXPECT_EQ(Count(platform.analytics.events, "HintLevel2"), 1);

    Seconds(V);
    EXPECT_EQ(manager().PlayerCell, 3);
    const auto t = Watch(t0);
    ASSERT_EQ(t.moves.size(), 2u);
    // The first move starts at 0 and the second at 2 V; with two moves the end is due at 2 V x 3 =
    // 6 V. The tolerance is a frame and a half at sixty frames a second.
    EXPECT_NEAR(t.moves[1], 2 * V, 1.5 / 60);
    EXPECT_NEAR(t.end, 6 * V, 1.5 / 60);
    EXPECT_EQ(manager().PlayerCell, 4);
    EXPECT_TRUE(manager().SaveCells.empty());
    EXPECT_TRUE(manager().IsCanSwipe);

    Swipe(Direction::Down);  // a real swipe counts again
    ASSERT_TRUE(AtRest());
    EXPECT_EQ(manager().PlayerCell, 7);
}

TEST_F(Hints, FullSolutionEndsBackAtTheStartWithoutCompletingTheLevel) {
    Launch(TutorialDone());  // level 1, key RDL1: the solution wins the level
    const double t0 = scene().time();
    Grant(Reward::Solution);
    EXPECT_EQ(manager().CurrentSolutionIndex, 1);
    EXPECT_EQ(Count(platform.analytics.events, "SolutionLevel1"), 1);

    Seconds(V);
    Grant(Reward::Hint);  // pressing the hint while the solution plays does nothing
    EXPECT_EQ(manager().CurrentHintIndex, 1) << "the grant is noted, the play is not started again";

    const auto t = Watch(t0);
    ASSERT_EQ(t.moves.size(), 3u);
    EXPECT_NEAR(t.moves[2], 4 * V, 1.5 / 60);
    EXPECT_NEAR(t.end, 8 * V, 1.5 / 60);
    EXPECT_EQ(manager().PlayerCell, 1);
    EXPECT_EQ(rules().zombies.size(), 1u);
    // Longer than the second between a win and the next board, so a win counted by mistake would
    // show up below.
    Seconds(2);
    EXPECT_EQ(generator().CurrentLevelIndex(), 1) << "no move to the next level";
    EXPECT_FALSE(save().GetBool("level-completed-1"));
    EXPECT_EQ(Sounds("Win"), 0);
    EXPECT_EQ(Count(platform.analytics.events, "LevelCompleted1"), 0);
}

TEST_F(Hints, LevelCompletedAfterItsHintGetsNoMarkUntilTheNextLevelResetsTheGrant) {
    Launch(TutorialDone("@last-level^30"));
    Grant(Reward::Hint);
    ASSERT_TRUE(Until([&] { return !manager().isForcePlay; }));
    Move(Direction::Right);
    manager().DirectionSwipe->SwipeDirection(Direction::Right);
    ASSERT_TRUE(Until([&] { return generator().CurrentLevelIndex() == 31; }));
    EXPECT_FALSE(save().GetBool("level-completed-30"));
    // Building level 31 clears the grant, which is why the same two moves earn the mark there.
    EXPECT_EQ(manager().CurrentHintIndex, -1);
    Move(Direction::Right);
    manager().DirectionSwipe->SwipeDirection(Direction::Right);
    ASSERT_TRUE(Until([&] { return generator().CurrentLevelIndex() == 32; }));
    EXPECT_TRUE(save().GetBool("level-completed-31"));
}

TEST_F(Hints, HintCountBeyondTheMovesPlaysEveryMoveOnce) {
    Launch(TutorialDone("@last-level^2"));
    // More than the four moves of LRUD2, so the play has to stop at the end of the key: four
    // moves, ending at 2 V x 5.
    manager().MoveCount = 9;
    const auto before = manager().levelKeys.size();
    Grant(Reward::Hint);
    const auto t = Watch(scene().time());
    EXPECT_EQ(t.moves.size(), before);
    EXPECT_NEAR(t.end, 2 * V * (before + 1), 1.5 / 60);
}

}  // namespace
}  // namespace slidecoop::testing

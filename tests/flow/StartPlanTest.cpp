/*
 * Launches the game with a board and a move string chosen in the options and checks the state that
 * results. The StartPlan component under the scene's root sets up the board and plays the moves,
 * and the tests wait for its done() before they read the generator and the manager. One test
 * compares end states with a table of cases; the other follows the tutorial's flags and objects as
 * one board replaces another.
 */
#include "scene/StartPlan.h"
#include "tests/flow/GameFixture.h"

namespace slidecoop::testing {
namespace {

struct PlanCase {
    const char* name;
    int level, challenge;
    const char* moves;
    int board;
    bool isChallenge;
    std::size_t cells;
    int playerCell;
    // Counted from the "Generate Level" log lines: a level asked for by number is the only board
    // built, while challenge_three expects two builds.
    int builds;  // boards generated on the way
};

class Plan : public GameTest, public ::testing::WithParamInterface<PlanCase> {};

TEST_P(Plan, BuildsTheChosenBoardAndPlaysTheMovesTwoMoveDurationsApart) {
    const auto& c = GetParam();
    auto options = FixtureOptions();
    options.level = c.level;
    options.challenge = c.challenge;
    options.moves = c.moves;
    // Level and challenge both 0 leave the choice to the stored level 31, which is why saved_board
    // expects board 31.
    Launch(TutorialDone("@last-level^31"), options);
    auto plan = scene().root().Find("StartPlan")->GetComponent<scene::StartPlan>();
    ASSERT_TRUE(Until([&] { return plan->done(); }));
    // "R" should take 2 * V plus 0.05 s and "UR" 4 * V plus 0.05 s; the tolerance is two frames at
    // 60 frames a second.
    EXPECT_NEAR(scene().time(), 2 * V * std::string(c.moves).size() + 3.0 / 60, 2.0 / 60);
    ASSERT_TRUE(AtRest());
    EXPECT_EQ(generator().CurrentLevelIndex(), c.board);
    EXPECT_EQ(manager().IsChallengeNow, c.isChallenge);
    EXPECT_EQ(manager().PlayCells.size(), c.cells);
    EXPECT_EQ(manager().PlayerCell, c.playerCell);
    EXPECT_EQ(Count(platform.log.lines, "Generate Level"), c.builds);
}

INSTANTIATE_TEST_SUITE_P(Situations, Plan,
                         ::testing::Values(PlanCase{"saved_board", 0, 0, "R", 31, false, 4, 0, 1},
                                           PlanCase{"level_two_at_once", 2, 0, "UR", 2, false, 9, 2, 1},
                                           PlanCase{"challenge_three", 0, 3, "RD", 3, true, 4, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tutorial belongs to level 1: a challenge asked for on a first run, or
// another board chosen while it shows, puts it away unfinished, and level 1
// shows it again.
TEST_F(Plan, TutorialShowsOnlyOnLevelOne) {
    auto options = FixtureOptions();
    options.challenge = 3;
    Launch(std::nullopt, options);  // a first run starts on level 1
    auto plan = scene().root().Find("StartPlan")->GetComponent<scene::StartPlan>();
    ASSERT_TRUE(Until([&] { return plan->done(); }));
    Seconds(1);
    auto& tutorial = *Tutorial::Use;
    ASSERT_TRUE(manager().IsChallengeNow);
    EXPECT_FALSE(tutorial.IsTutorialNow);
    EXPECT_FALSE(tutorial.IsTutorial);
    EXPECT_FALSE(tutorial.TutorialHand->activeSelf());
    EXPECT_FALSE(tutorial.TutorialHeader->activeSelf());
    EXPECT_TRUE(AtRest()) << "the challenge takes swipes";
    EXPECT_FALSE(save().GetBool("tutorial")) << "put away, not finished";

    // The "tutorial" flag is still false at this point, so building level 1 brings the stages
    // back.
    manager().BuildBoard(*manager().GetLevel(1), 1);
    Seconds(1);
    ASSERT_TRUE(tutorial.IsTutorial);
    EXPECT_TRUE(tutorial.TutorialHand->activeSelf());

    // Another level chosen while the stages show.
    manager().BuildBoard(*manager().GetLevel(2), 2);
    Seconds(1);
    EXPECT_FALSE(tutorial.IsTutorialNow);
    EXPECT_FALSE(tutorial.TutorialHeader->activeSelf());
    EXPECT_FALSE(save().GetBool("tutorial"));
}

}  // namespace
}  // namespace slidecoop::testing

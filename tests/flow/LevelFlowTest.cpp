/*
 * Plays or skips whole boards and checks what follows: the next level, the offered challenge, the
 * final screen, saved progress and analytics events. The stored last-level picks the board a test
 * starts on. Play makes the moves and returns while the last one is still running, so a test then
 * waits with Until for the next state. BoardIs tells which board is up.
 */
#include "screens/UIController.h"
#include "tests/flow/GameFixture.h"

namespace slidecoop::testing {
namespace {

class LevelFlow : public GameTest {
protected:
    // Plays moves one at a time, each once the previous one has come to rest.
    void Play(std::initializer_list<Direction> moves) {
        // The wait comes before each swipe and not after the last, because a winning move leads on
        // to another board. The caller has to wait for what it expects.
        for (Direction d : moves) {
            ASSERT_TRUE(AtRest());
            manager().DirectionSwipe->SwipeDirection(d);
        }
    }
    // Levels and challenges share their numbers, so 3 alone could mean either and the flag
    // decides. Empty PlayCells mean the board is not built yet.
    bool BoardIs(int number, bool challenge) {
        return generator().CurrentLevelIndex() == number && manager().IsChallengeNow == challenge &&
               !manager().PlayCells.empty();
    }
};

TEST_F(LevelFlow, ChallengeOfferedAfterLevelThirtyReturnsToLevelThirtyOneOnceWon) {
    Launch(TutorialDone("@last-level^30"));
    ASSERT_TRUE(BoardIs(30, false));
    Play({Direction::Right, Direction::Right});  // the zombie, then the goal
    ASSERT_TRUE(Until([&] { return BoardIs(31, false); }));
    EXPECT_EQ(Count(platform.analytics.events, "LevelCompleted30"), 1);
    EXPECT_EQ(Count(platform.analytics.events, "LevelStarted31"), 1);
    EXPECT_TRUE(save().GetBool("level-completed-30"));
    EXPECT_TRUE(save().GetBool("challenge-on-level-30"));
    // The fixture offers a challenge every 10 levels, so level 30 leads to number 3.
    EXPECT_EQ(rules().m_challengeIndexBufer, 3);
    EXPECT_EQ(manager().CurrentLevelindex(), 31);
    auto& ui = *UIController::Use;
    ASSERT_TRUE(ui.m_challengeScreen->activeSelf()) << "the window opens over level 31";
    EXPECT_EQ(ui.CurrentLoadedChallenge, 3);

    ui.OnPlayChallengeButtonClick();
    EXPECT_FALSE(ui.m_challengeScreen->activeSelf());
    // The click only asks for the challenge; its board is there after the next frames.
    Frames(2);
    ASSERT_TRUE(BoardIs(3, true));
    EXPECT_EQ(Count(platform.analytics.events, "ChallengeStarted3"), 1);
    EXPECT_EQ(save().GetInt("last-level"), 31) << "a challenge is never the last level";
    Play({Direction::Right, Direction::Down, Direction::Right});
    ASSERT_TRUE(Until([&] { return BoardIs(31, false); }));
    EXPECT_EQ(Count(platform.analytics.events, "ChallengeCompleted3"), 1);
    EXPECT_TRUE(save().GetBool("skin-available-6")) << "challenge 3 wins character 6";
    EXPECT_TRUE(ui.m_unlockCharacterScreen->activeSelf());
    // Asks whether the key exists, since a stored False would read the same as no key. Winning
    // challenge 3 must not touch the record of level 3.
    EXPECT_FALSE(save().IsKeyExist("level-completed-3"));
    // Once after winning level 30 and once more when the challenge leads back to it.
    EXPECT_EQ(Count(platform.analytics.events, "LevelStarted31"), 2);
    EXPECT_EQ(Count(platform.analytics.events, "LevelStarted32"), 0);
}

// Between the win and the next board (a second later, by the rules) a banner
// says the level (or the challenge) is done, with the star the level has won.
TEST_F(LevelFlow, ABannerShowsBetweenTheWinAndTheNextBoard) {
    Launch(TutorialDone("@last-level^30"));
    auto banner = scene().root().Find("Canvas/Screens/Completion/Banner");
    ASSERT_TRUE(banner);
    // The same text object serves both banners, so this reference is still good for the challenge
    // further down.
    auto& title = *banner->Find("Ribbon/Title")->GetComponent<platform::Text>();
    EXPECT_FALSE(banner->activeSelf());
    Play({Direction::Right, Direction::Right});
    ASSERT_TRUE(Until([&] { return banner->activeSelf(); }));
    EXPECT_TRUE(BoardIs(30, false)) << "over the won board";
    EXPECT_TRUE(banner->Find("Star")->activeSelf());
    EXPECT_EQ(title.text, "Level complete!");
    ASSERT_TRUE(Until([&] { return BoardIs(31, false); }));
    Frames(2);
    EXPECT_FALSE(banner->activeSelf()) << "gone with the next board";

    UIController::Use->OnPlayChallengeButtonClick();
    Frames(2);
    ASSERT_TRUE(BoardIs(3, true));
    Play({Direction::Right, Direction::Down, Direction::Right});
    ASSERT_TRUE(Until([&] { return banner->activeSelf(); }));
    EXPECT_EQ(title.text, "Challenge complete!");
    EXPECT_FALSE(banner->Find("Star")->activeSelf()) << "a challenge wins a character, not a star";
}

// Progress reaches storage where it is won, not only at a pause or a quit: a
// game killed right after keeps it.
TEST_F(LevelFlow, ProgressIsWrittenOutWhenABoardIsWonAndWhenTheNextOneIsBuilt) {
    Launch(TutorialDone("@last-level^30"));
    // Searches the text in the settings store and not save(), which could show progress that has
    // not been written out yet.
    auto stored = [&](const std::string& entry) { return Stored().find(entry) != std::string::npos; };
    // Taken after the launch, so that writes made while starting do not count.
    const int before = platform.settings.saves;
    Play({Direction::Right, Direction::Right});
    ASSERT_TRUE(Until([&] { return stored("level-completed-30^True"); }));
    EXPECT_GT(platform.settings.saves, before);
    EXPECT_TRUE(BoardIs(30, false)) << "at the win, before the next board";
    ASSERT_TRUE(Until([&] { return BoardIs(31, false); }));
    EXPECT_TRUE(stored("last-level^31"));
    EXPECT_TRUE(stored("level-unlocked-31^True"));

    UIController::Use->OnPlayChallengeButtonClick();
    Frames(2);
    ASSERT_TRUE(BoardIs(3, true));
    Play({Direction::Right, Direction::Down, Direction::Right});
    ASSERT_TRUE(Until([&] { return stored("skin-available-6^True"); }));
    EXPECT_TRUE(BoardIs(3, true)) << "at the win, before the way back to level 31";
}

// At rest only the controls' checks are due, ten times a second: a sleeping
// loop runs no other frame until the player moves, and the move plays out as
// it does frame by frame.
TEST_F(LevelFlow, AtRestTheGameSleepsAndAMoveWakesIt) {
    Launch(TutorialDone("@last-level^30"));
    ASSERT_TRUE(AtRest());
    platform::headless::SleepingLoop loop(scene());
    // Lets whatever is left of the start run out, so that the next count covers rest only.
    loop.Run(1);
    EXPECT_FALSE(scene().Animating());
    // Ten checks a second for 30 seconds make 300 frames, with one more allowed at the edge.
    EXPECT_LE(loop.Run(30), 301);
    manager().DirectionSwipe->SwipeDirection(Direction::Right);
    // Checks alone would give about five frames in half a second, so more than ten shows that the
    // move woke the loop.
    EXPECT_GT(loop.Run(0.5), 10);
    loop.Run(1);
    EXPECT_TRUE(manager().IsCanSwipe);
    EXPECT_LE(loop.Run(30), 301);
}

TEST_F(LevelFlow, MissingChallengeIsLoggedAndChangesNothing) {
    Launch(TutorialDone("@last-level^31"));
    // Number 2 is within the fixture's three challenges but has no record, so it is the lookup
    // that fails and not a range check.
    manager().GenerateChallenge(2);
    Frames(2);
    EXPECT_TRUE(platform.log.Has("error: Challenge is not found!"));
    EXPECT_TRUE(BoardIs(31, false));
}

enum class Leave { Win, Skip };

// LevelFlow already brings the gtest fixture base, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class LastLevel : public LevelFlow, public ::testing::WithParamInterface<Leave> {};

TEST_P(LastLevel, LeavingTheLastLevelShowsTheFinalScreenAndBuildsLevelOne) {
    Launch(TutorialDone("@last-level^32"));
    ASSERT_TRUE(BoardIs(32, false));
    if (GetParam() == Leave::Win) {
        Play({Direction::Right, Direction::Right});
    } else {
        // Play waits for rest by itself; the skip has to do it here.
        ASSERT_TRUE(AtRest());
        manager().SetCurrentReward(static_cast<int>(Reward::Skip));
        manager().GetReward();
        EXPECT_EQ(Count(platform.analytics.events, "SkipLevel32"), 1);
    }
    // Both ways out must arrive at the same state, so the checks from here on are shared.
    ASSERT_TRUE(Until([&] { return BoardIs(1, false); }));
    EXPECT_TRUE(UIController::Use->m_finalScreen->activeSelf());
    EXPECT_EQ(manager().CurrentLevelindex(), 1);
    EXPECT_EQ(save().GetInt("last-level"), 1);
    EXPECT_EQ(Count(platform.analytics.events, "LevelStarted1"), 0) << "the wrap sends no start event";
    EXPECT_FALSE(Tutorial::Use->IsTutorialNow) << "the tutorial was done before";
}

INSTANTIATE_TEST_SUITE_P(WinOrSkip, LastLevel, ::testing::Values(Leave::Win, Leave::Skip),
                         [](const auto& info) { return info.param == Leave::Win ? "won" : "skipped"; });

TEST_F(LevelFlow, SkippingAChallengeReturnsToTheLevelThePlayerWasOn) {
    Launch(TutorialDone("@last-level^31"));
    // Starts the challenge directly, without the window. Level 31 stays the level to come back to.
    manager().GenerateChallenge(3);
    Frames(2);
    ASSERT_TRUE(AtRest());
    manager().SetCurrentReward(static_cast<int>(Reward::Skip));
    manager().GetReward();
    Frames(2);
    EXPECT_TRUE(BoardIs(31, false));
    EXPECT_EQ(Count(platform.analytics.events, "SkipChallenge3"), 1);
    EXPECT_FALSE(save().GetBool("skin-available-6")) << "a skipped challenge wins nothing";
}

TEST_F(LevelFlow, CharacterRewardUnlocksTheCharacterAtOnce) {
    Launch(TutorialDone("@last-level^31"));
    // The reward says only that a character is won; this index says which, so it must be set
    // before GetReward.
    manager().CurrentSkinIndex = 9;
    manager().SetCurrentReward(static_cast<int>(Reward::Skin));
    manager().GetReward();
    // Checked without running a frame: the unlock happens within GetReward.
    EXPECT_TRUE(save().GetBool("skin-available-9"));
    EXPECT_EQ(UIController::Use->LastUnlockedCharactedID, 9);
    EXPECT_EQ(Count(platform.analytics.events, "UnlockCharacter9"), 1);
}

}  // namespace
}  // namespace slidecoop::testing

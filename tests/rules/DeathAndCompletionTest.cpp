// The death sequence's timing, and what completing a level records, offers
// and schedules.
#include "tests/rules/RulesScene.h"

namespace slidecoop::rulestest {
namespace {

TEST(Death, TheSequenceRunsOnTheDeathRoutinesClock) {
    RulesScene s;
    s.Load("hole-ahead");
    auto particles = s.rules->player->GetChild(0)->GetComponent<platform::ParticleEffect>();
    s.Move(Direction::Right);
    s.Frames(1);  // the step into the hole
    ASSERT_TRUE(s.game->IsPlayerDead);
    EXPECT_FALSE(s.rules->IsCanRestartClick);

    s.Frames(5);
    EXPECT_TRUE(s.SoundNames().empty());
    s.Frames(1);  // 0.1 s after the death
    EXPECT_EQ(s.Sounds(), (std::vector<Sound>{{"Death", 0.8f}}));
    EXPECT_EQ(particles->playCount(), 1);

    auto fadesSoFar = [&] { return s.Records("fade", s.rules->player->name).size(); };
    s.Frames(14);
    EXPECT_EQ(fadesSoFar(), 0u);
    s.Frames(1);  // a velocity later the character fades
    auto fades = s.Records("fade", s.rules->player->name);
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0].value, 0);
    EXPECT_FLOAT_EQ(fades[0].duration, kVelocity);

    s.Frames(44);
    EXPECT_FALSE(s.rules->IsCanRestartClick);
    s.Frames(1);  // 0.6 + 2 velocities after the death
    EXPECT_TRUE(s.rules->IsCanRestartClick);
}

TEST(Death, ANewMoveEndsTheSequenceEarly) {
    RulesScene s;
    s.Load("hole-ahead");
    s.Move(Direction::Right);
    s.Frames(1);
    s.rules->ActionMove(Direction::Left);
    s.Seconds(2);
    EXPECT_TRUE(s.SoundNames().empty());
    EXPECT_FALSE(s.rules->IsCanRestartClick) << "stays off until a rule sets it again";
}

// The character reaches the goal by stopping in front of it; on a live death
// point that stop is deadly like any other, and the bite comes before the
// chickens could be freed: the level is lost, not won, and the player can
// undo or retry.
TEST(Death, ReachingTheGoalFromALiveDeathPointLosesTheLevel) {
    RulesScene s;
    auto& save = *SaveData::Use;
    s.Load("goal-from-death-point", 5);
    s.Play(Direction::Right);  // the last zombie: the goal opens
    s.Seconds(1);
    ASSERT_TRUE(s.At(3).isFinal);
    s.ClearRecords();
    s.Play(Direction::Right);  // to the death point in front of the goal
    s.Seconds(3);
    EXPECT_TRUE(s.game->IsPlayerDead);
    EXPECT_EQ(s.game->PlayerCell, 2);
    EXPECT_EQ(s.SoundNames(), (std::vector<std::string>{"Death"}));
    EXPECT_TRUE(s.platform.analytics.events.empty());
    EXPECT_FALSE(save.GetBool("level-completed-5"));
    EXPECT_TRUE(s.At(3).isFinal) << "the chickens stay in their box";
    EXPECT_FALSE(s.rules->chickenOut->activeSelf());
    EXPECT_FALSE(s.rules->IsInvoking("GoToNextLevel"));
    EXPECT_FALSE(s.rules->isFinalMove);
    EXPECT_TRUE(s.game->IsCanSwipe) << "undo and retry need the board back";
    EXPECT_TRUE(s.rules->IsCanRestartClick);
}

struct Completion {
    const char* name;
    int number;
    bool challenge;
    int hintOn;           // CurrentHintIndex
    bool alreadyOffered;  // "challenge-on-level-{n}" stored before
    bool completedFlag;   // "level-completed-{n}" afterwards
    bool offerFlag;       // "challenge-on-level-{n}" afterwards
    int offered;          // the challenge offered (0: none)
    const char* event;
};

std::ostream& operator<<(std::ostream& os, const Completion& c) { return os << c.name; }

class Completions : public ::testing::TestWithParam<Completion> {};

TEST_P(Completions, ReachingTheGoalRecordsProgressAndPlansTheNextBoard) {
    const Completion& row = GetParam();
    RulesScene s;
    auto& save = *SaveData::Use;
    const std::string n = std::to_string(row.number);
    if (row.alreadyOffered) save.SetBool("challenge-on-level-" + n, true);
    s.Load("goal-ahead", row.number, row.challenge);
    s.game->CurrentHintIndex = row.hintOn;
    s.Move(Direction::Right);
    s.Frames(2);  // stops in front of the goal
    EXPECT_TRUE(s.rules->isFinalMove);
    EXPECT_FALSE(s.game->IsCanSwipe);
    EXPECT_TRUE(s.At(2).isFinal);
    s.Frames(14);
    EXPECT_TRUE(s.SoundNames().empty());
    s.Frames(1);  // a velocity after the stop

    EXPECT_FALSE(s.At(2).isFinal);
    EXPECT_TRUE(s.rules->chickenOut->activeSelf());
    auto boxFades = s.Records("fade", s.rules->chickenBox->name);
    ASSERT_EQ(boxFades.size(), 1u);
    EXPECT_EQ(boxFades[0].value, 0);
    EXPECT_FLOAT_EQ(boxFades[0].duration, 0.5f);
    EXPECT_EQ(s.Sounds(), (std::vector<Sound>{{"Win", 0.8f}}));
    EXPECT_EQ(s.rules->m_endLevelEffect->playCount(), 1);
    EXPECT_EQ(s.platform.analytics.events, (std::vector<std::string>{row.event}));
    EXPECT_EQ(save.GetBool("level-completed-" + n), row.completedFlag);
    EXPECT_EQ(save.GetBool("challenge-on-level-" + n), row.offerFlag);
    EXPECT_EQ(s.rules->IsInvoking("ShowChallengeWindow"), row.offered != 0);
    if (row.offered) {
        EXPECT_EQ(s.rules->m_challengeIndexBufer, row.offered);
    }
    EXPECT_TRUE(s.rules->IsInvoking("GoToNextLevel"));
    EXPECT_FALSE(s.rules->IsCanRestartClick);
    EXPECT_FALSE(s.game->IsCanSwipe) << "swiping stays off until the next board";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Completions,
    ::testing::Values(Completion{"Level3", 3, false, -1, false, true, false, 0, "LevelCompleted3"},
                      Completion{"Level10", 10, false, -1, false, true, true, 1, "LevelCompleted10"},
                      Completion{"Level10Again", 10, false, -1, true, true, true, 0, "LevelCompleted10"},
                      Completion{"Level10WithHint", 10, false, 10, false, false, true, 1, "LevelCompleted10"},
                      // the 22nd challenge does not exist, but the offer is marked as made
                      Completion{"Level220", 220, false, -1, false, true, true, 0, "LevelCompleted220"},
                      Completion{"Challenge2", 2, true, -1, false, false, false, 0, "ChallengeCompleted2"},
                      // a challenge shares the offer flag of the level with its number
                      Completion{"Challenge20", 20, true, -1, false, false, true, 2, "ChallengeCompleted20"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Completion, TheNextBoardIsAskedForOneSecondAfterCompletion) {
    RulesScene s;
    s.Load("goal-ahead", 3);
    s.Move(Direction::Right);
    s.Frames(2 + 15 + 59);
    EXPECT_TRUE(s.rules->IsInvoking("GoToNextLevel"));
    EXPECT_FALSE(s.rules->IsCanRestartClick);
    s.Frames(1);
    EXPECT_FALSE(s.rules->IsInvoking("GoToNextLevel"));
    EXPECT_TRUE(s.rules->IsCanRestartClick);
}

TEST(Completion, AnAutomaticPlayThatReachesTheGoalEarnsNothing) {
    RulesScene s;
    s.Load("goal-ahead", 10);
    s.game->isForcePlay = true;
    s.Move(Direction::Right);
    s.Seconds(2);
    EXPECT_EQ(s.game->PlayerCell, 1);
    EXPECT_TRUE(s.At(2).isFinal);
    EXPECT_TRUE(s.SoundNames().empty());
    EXPECT_TRUE(s.platform.analytics.events.empty());
    EXPECT_FALSE(SaveData::Use->GetBool("level-completed-10"));
    EXPECT_FALSE(SaveData::Use->GetBool("challenge-on-level-10"));
    EXPECT_TRUE(s.rules->IsCanRestartClick);
}

}  // namespace
}  // namespace slidecoop::rulestest

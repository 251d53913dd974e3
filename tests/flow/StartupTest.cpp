#include "tests/flow/GameFixture.h"

namespace slidecoop::testing {
namespace {

class Startup : public GameTest {};

TEST_F(Startup, FirstRunBuildsLevelOneWithTheTutorialAndSecondRunResumesFromTheStoredText) {
    Launch();
    EXPECT_EQ(generator().CurrentLevelIndex(), 1);
    EXPECT_EQ(manager().PlayCells.size(), 6u);
    EXPECT_TRUE(Tutorial::Use->IsTutorialNow);
    EXPECT_EQ(Count(platform.analytics.events, "LevelStarted1"), 1);
    EXPECT_EQ(platform.haptics.inits, 1);
    EXPECT_EQ(platform.app.targetFrameRate, 60);
    EXPECT_TRUE(save().GetBool("level-unlocked-32"));
    EXPECT_TRUE(save().GetBool("skin-available-3"));
    EXPECT_FALSE(platform.settings.HasKey("application")) << "nothing reaches the disk before a pause or quit";

    // Leave the tutorial's level for level 2 and quit.
    manager().BuildBoard(*manager().GetLevel(2), 2);
    Frames(2);
    scene().BroadcastQuit();
    const std::string stored = Stored();
    for (auto key : {"last-level^2", "is-tutorial-event^True", "tutorial^False", "level-unlocked-32^True"})
        EXPECT_NE(stored.find(key), std::string::npos) << key << " in " << stored;

    host.reset();
    platform.analytics.events.clear();
    Launch(stored);
    EXPECT_EQ(generator().CurrentLevelIndex(), 2);
    EXPECT_EQ(manager().CurrentLevelindex(), 2);
    EXPECT_FALSE(Tutorial::Use->IsTutorialNow);
    EXPECT_TRUE(platform.analytics.events.empty()) << "no start event after the first run";
}

// A stored level whose record is missing or damaged opens level 1, and the
// stored place survives the save: once the data is whole again the player is
// back where they were.
TEST_F(Startup, AStoredLevelThatDoesNotReadStartsAtLevelOneAndKeepsThePlace) {
    std::string keptWithLevelTwo;
    for (const char* missing : {"7", "2", "x"}) {
        SCOPED_TRACE(missing);
        // Level 7 has no record, level 2's is damaged, and "x" is no number.
        Launch(TutorialDone(std::string("@last-level^") + missing), FixtureOptions(), &brokenLevels);
        EXPECT_EQ(generator().CurrentLevelIndex(), 1);
        EXPECT_EQ(manager().CurrentLevelindex(), 1);
        EXPECT_EQ(manager().PlayCells.size(), 6u);
        EXPECT_EQ(save().GetString("last-level"), missing);
        scene().BroadcastPause(true);
        EXPECT_NE(Stored().find(std::string("last-level^") + missing), std::string::npos) << Stored();
        if (std::string(missing) == "2") keptWithLevelTwo = Stored();
        host.reset();
    }
    Launch(keptWithLevelTwo);  // the fixture's own level 2 reads
    EXPECT_EQ(generator().CurrentLevelIndex(), 2) << "the repaired record opens where the player was";
}

TEST_F(Startup, PauseSavesAndResumeDoesNot) {
    Launch(TutorialDone());
    scene().BroadcastPause(false);
    EXPECT_EQ(Stored(), TutorialDone());
    scene().BroadcastPause(true);
    EXPECT_NE(Stored().find("last-level^1"), std::string::npos);
}

TEST_F(Startup, BrokenRecordsAreReportedAndLeftOutWhileTheOthersPlay) {
    Launch(TutorialDone("@last-level^2"), FixtureOptions(), &brokenLevels);
    auto reported = [&](const std::string& file) {
        return std::any_of(platform.log.lines.begin(), platform.log.lines.end(), [&](const std::string& line) {
            return line.rfind("error: ", 0) == 0 && line.find(file) != std::string::npos;
        });
    };
    EXPECT_TRUE(reported("Level 2")) << "the unknown object type is named with its file";
    EXPECT_EQ(generator().CurrentLevelIndex(), 1) << "the stored level 2 did not read: level 1 instead";
    EXPECT_EQ(manager().PlayCells.size(), 6u);
    // Records are read when they are first asked for.
    EXPECT_FALSE(reported("Challenge 1"));
    manager().GenerateChallenge(1);
    EXPECT_TRUE(reported("Challenge 1")) << "a file that is not JSON";
    EXPECT_EQ(generator().CurrentLevelIndex(), 1) << "the broken challenge leaves the board as it was";
}

}  // namespace
}  // namespace slidecoop::testing

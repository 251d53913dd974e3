// levelkit verify on a folder of broken records, and the solve command's
// exit status.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/LevelFile.h"
#include "levelkit/RealRules.h"
#include "levelkit/Verify.h"
#include "tests/levelkit/ToolCommand.h"

namespace slidecoop::levelkit {
namespace {

// The whole list of lines is compared, so their order counts too: _Levels before _Challenges,
// records in number order, the line for a gap in the numbers after the folder's records. Level 5
// shows that checking goes on after a record's first failure, as it gives three lines.
TEST(Verify, OneLinePerFailureNamingFileEntryAndField) {
    const std::string dir = kFixtures + "/verify";
    const VerifyResult r = Verify({dir}, {});
    const std::string levels = dir + "/_Levels/", challenges = dir + "/_Challenges/";
    const std::vector<std::string> expected = {
        // wins move by move, but the solution button hands the next move
        // over before the hole sequence has closed the pumpkin behind
        levels + "Level 2.json: field \"LevelKey\": \"RLDLD2\": the solution button's replay does not reach the goal",
        levels + "Level 3.json: field \"LevelKey\": \"RD1\" does not win: the character dies on move 1 of 2",
        levels + "Level 5.json: entry 1: field \"Type\": a second Player (the first is entry 0)",
        levels + "Level 5.json: entry 3: field \"SnakeDeath\": 4 is not a snake death point's cell",
        levels + "Level 5.json: field \"InteractableObjects\": no zombie, so the goal never opens",
        levels +
            "Level 6.json: not JSON: [json.exception.parse_error.101] parse error at line 2, column 1: syntax "
            "error while parsing object key - unexpected end of input; expected string literal",
        levels + "Level 7.json: field \"LevelKey\": the hint count 5 is more than the 2 moves",
        dir + "/_Levels: Level 4 is missing",
        challenges + "Level 9.json: the record's name \"Level 9\" is not \"Challenge N\" (N from 1, no leading zeros)",
    };
    EXPECT_EQ(r.lines, expected);
    // The counts are of records, not of lines. The nine lines come from six failing records, Level
    // 5 giving three of them, and the missing Level 4 counts as the seventh failure.
    EXPECT_EQ(r.passed, 2);  // Level 1 and Challenge 1
    EXPECT_EQ(r.failed, 7);
    // Level 6 holds broken JSON, yet that is a failure of the record; unreadable stays empty as
    // long as the folder itself can be read.
    EXPECT_TRUE(r.unreadable.empty());
}

TEST(Verify, TheShippedSetNeedsShortestKeysAndTheGamesCounts) {
    Level level = ReadLevelFile(kFixtures + "/verify/_Levels/Level 1.json");
    // The digit after the letters is the hint count, so this key has four moves and one hint.
    level.LevelKey = "RDRL1";  // wins too, with a wasted move against the edge
    VerifyOptions o;
    // By default a key only has to win; a longer one than needed passes until shipped is set.
    EXPECT_TRUE(CheckRecord(level, "Level 1.json", "_Levels", o).empty());
    o.shipped = true;
    EXPECT_EQ(CheckRecord(level, "Level 1.json", "_Levels", o),
              std::vector<std::string>{
                  "Level 1.json: field \"LevelKey\": \"RDRL1\" has 4 moves; a shortest solution has 3 (RDL)"});

    // The folder holds levels 1, 2, 3, 5, 6 and 7. That is six records though the highest number
    // is 7, so a count of 7 does not match.
    o.levelsCount = 7;
    o.challengesCount = 1;
    const VerifyResult r = Verify({kFixtures + "/verify"}, o);
    const std::string counts = kFixtures + "/verify/_Levels: holds 6 levels up to Level 7; the game's LevelsCount is 7";
    // The line is searched for rather than the list compared, since the folder's other failures
    // are reported in the same run.
    EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), counts), r.lines.end());
}

// Only the record named level 1 is played through the tutorial, which asks
// for Right, Down, Left; a record with another name (one being generated)
// plays as level 1 but without it.
TEST(Verify, OnlyLevelOneIsPlayedThroughTheTutorial) {
    Level level = ReadLevelFile(kFixtures + "/verify/_Challenges/Level 9.json");
    // These edits make a board whose winning key departs from the tutorial's moves at the first
    // step.
    level.InteractableObjects[2].Type = InteractableObjectType::Final;  // won by Down, Up, Right
    level.InteractableObjects[3].Type = InteractableObjectType::None;
    level.InteractableObjects[6].Type = InteractableObjectType::ZombieDown;
    level.InteractableObjects[8].Type = InteractableObjectType::None;
    level.LevelKey = "DUR1";
    // Each pair is a record name and the expected reason, an empty reason meaning that the key
    // wins.
    for (const auto& [name, why] : std::vector<std::pair<std::string, std::string>>{
             {"Level 1", "through the tutorial, the level is not completed after all 3 moves"},
             {"Level 2", ""},
             {"Generated", ""},
             {"Challenge 1", ""},
         }) {
        // Nothing but the name changes between rounds, so a different answer can only come from
        // the name.
        level.name = name;
        EXPECT_EQ(CheckWithRealRules(level), why) << name;
    }
}

// The path comes back in unreadable just as it was passed in.
TEST(Verify, AFolderThatCannotBeReadIsNamed) {
    const VerifyResult r = Verify({kFixtures + "/no such folder"}, {});
    EXPECT_EQ(r.unreadable, kFixtures + "/no such folder");
}

// The commands as a script calls them: the exit status tells the outcome.
class Command : public ToolCommand {};

TEST_F(Command, SolvePrintsTheShortestKeyAndExitsOneWhenUnwinnable) {
    std::string out;
    EXPECT_EQ(Run("solve '" + kFixtures + "/verify/_Levels/Level 1.json'", &out), 0);
    // Run catches both output streams, so an exact match also shows that nothing went to the error
    // stream.
    EXPECT_EQ(out, "RDL1\n");
    EXPECT_EQ(Run("solve --json '" + kFixtures + "/unwinnable.json'", &out), 1);
    EXPECT_NE(out.find("\"solved\":false"), std::string::npos) << out;
    EXPECT_NE(out.find("cannot be won"), std::string::npos) << out;
    // Status 2 sets a record that cannot be parsed apart from status 1, a sound record without a
    // solution.
    EXPECT_EQ(Run("solve '" + kFixtures + "/verify/_Levels/Level 6.json'", &out), 2);
}

TEST_F(Command, SolveOfSeveralRecordsKeepsTheirOrderAndExitsWithTheWorstStatus) {
    const std::string one = kFixtures + "/verify/_Levels/Level 1.json", unwinnable = kFixtures + "/unwinnable.json",
                      unreadable = kFixtures + "/verify/_Levels/Level 6.json";
    std::string out;
    // The single results would be 0, 1 and 0; the exit status is the highest, not the last.
    EXPECT_EQ(Run("solve '" + one + "' '" + unwinnable + "' '" + one + "'", &out), 1);
    const std::string key = one + ": RDL1\n";
    const auto first = out.find(key);
    ASSERT_NE(first, std::string::npos) << out;
    // Searching on from behind the first hit shows that a record given twice is answered twice.
    EXPECT_NE(out.find(key, first + key.size()), std::string::npos) << out;
    EXPECT_NE(out.find(unwinnable + " cannot be won"), std::string::npos) << out;
    // The unreadable record comes first here, so a status taken from the last record would be 1
    // and fail the check.
    EXPECT_EQ(Run("solve '" + unreadable + "' '" + unwinnable + "'", &out), 2);
    EXPECT_NE(out.find("Level 6.json: not JSON"), std::string::npos) << out;
}

TEST_F(Command, VerifyClosesWithTheCountsAndExitsOneOnAFailure) {
    std::string out;
    EXPECT_EQ(Run("verify '" + kFixtures + "/verify'", &out), 1);
    // The line breaks on both sides make this match a complete line, not a part of a longer one.
    EXPECT_NE(out.find("\n2 passed, 7 failed\n"), std::string::npos) << out;
    // A single record's path is refused with status 2, even though that record passes as part of
    // its folder.
    EXPECT_EQ(Run("verify '" + kFixtures + "/verify/_Challenges/Challenge 1.json'", &out), 2);
}

}  // namespace
}  // namespace slidecoop::levelkit

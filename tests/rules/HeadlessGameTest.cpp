// The whole game playing a record as the level tool does: moves handed on at
// rest, the end of a level played out and nothing after it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "board/LevelFile.h"
#include "board/LevelGenerator.h"
#include "flow/Manager.h"
#include "input/Tutorial.h"
#include "rules/PlayerController.h"
#include "scene/HeadlessGame.h"
#include "screens/UIController.h"

namespace slidecoop::scene {
namespace {

// The record's name decides which level or challenge is played, so a test passes `recordName` to
// choose one. When it is empty, the name read from the file is kept.
Level Fixture(const std::string& name, const std::string& recordName = "") {
    Level level = ReadLevelFile(std::string(SLIDECOOP_TEST_FIXTURES) + "/rules/" + name + ".json");
    if (!recordName.empty()) level.name = recordName;
    return level;
}

// Uses EXPECT because GoogleTest's ASSERT macros work only in functions returning void. A bad key
// string therefore fails the test without ending it.
std::vector<Direction> Moves(const std::string& keys) {
    std::vector<Direction> moves;
    std::string error;
    EXPECT_TRUE(ParseMoves(keys, moves, error)) << error;
    return moves;
}

// The first R steps into the hole next to the character, so both L moves are left over and counted
// as unplayed. `PlayerCell` still names cell 0, where it last stood.
TEST(HeadlessGame, ADeathEndsTheRunWhenTheFailureScreenIsAskedFor) {
    HeadlessGame game;
    game.Load(Fixture("hole-ahead", "Level 4"));
    // Read after loading, so that the time measured below covers only the run itself.
    const double start = game.scene().time();
    PlayReport report = game.Play(Moves("RLL"));
    EXPECT_EQ(report.outcome, "died");
    EXPECT_EQ(report.PlayerCell, 0);
    EXPECT_EQ(report.movesPlayed, 1);
    EXPECT_EQ(report.movesUnplayed, 2);
    EXPECT_EQ(report.sounds, (std::vector<std::string>{"Death"}));
    EXPECT_EQ(report.vibrations, 0);
    EXPECT_TRUE(UIController::Use->m_failedScreen->activeSelf());
    const float v = Manager::Use->PlayerController->velocity;
    // The step into the hole comes one frame after the move; the screen 0.6 + 2V later.
    EXPECT_NEAR(game.scene().time() - start, platform::headless::kFrame * 2 + 0.6 + 2 * v,
                1.5 * platform::headless::kFrame);
}

// The first R removes the zombie and opens the goal, the second reaches it, and D is never handed
// on. The level index, the cell count and the absence of a pending "GoToNextLevel" together show
// that the run ended without changing the board.
TEST(HeadlessGame, ACompletionEndsWhenTheNextBoardWouldBeBuiltWithoutBuildingIt) {
    HeadlessGame game;
    game.Load(Fixture("zombie-ahead", "Level 10"));
    auto& rules = *Manager::Use->PlayerController;
    PlayReport report = game.Play(Moves("RRD"));
    EXPECT_EQ(report.outcome, "completed");
    EXPECT_EQ(report.PlayerCell, 2);
    EXPECT_EQ(report.movesPlayed, 2);
    EXPECT_EQ(report.movesUnplayed, 1);
    EXPECT_EQ(report.sounds, (std::vector<std::string>{"Zombie Death", "Chicks", "Win"}));
    EXPECT_EQ(report.events, (std::vector<std::string>{"LevelCompleted10"}));
    EXPECT_EQ(report.vibrations, 2);
    EXPECT_EQ(Manager::Use->LevelGenerator->CurrentLevelIndex(), 10) << "no other board was built";
    EXPECT_EQ(Manager::Use->PlayCells.size(), 4u);
    EXPECT_TRUE(UIController::Use->m_challengeScreen->activeSelf()) << "the offer due with it was made";
    EXPECT_FALSE(rules.IsInvoking("GoToNextLevel"));
}

TEST(HeadlessGame, EachMoveWaitsForThePreviousToComeToRest) {
    // The second swipe may only come once the block has settled in the hole,
    // two velocities after the first.
    HeadlessGame game;
    game.Load(Fixture("block-into-hole"));
    PlayReport report = game.Play(Moves("RR"));
    EXPECT_EQ(report.outcome, "playing");
    EXPECT_EQ(report.PlayerCell, 3);
    EXPECT_EQ(report.movesPlayed, 2);
    EXPECT_EQ(report.sounds, (std::vector<std::string>{"Block Fall"}));
    EXPECT_EQ(report.vibrations, 1);
    // Snapshot entries are indexed by cell. The filled hole keeps the type Hole and is told apart
    // by `IsOpened`; the character crossed it on the second R to reach cell 3.
    ASSERT_EQ(report.snapshot.size(), 4u);
    EXPECT_EQ(report.snapshot[2].Type, InteractableObjectType::Hole);
    EXPECT_TRUE(report.snapshot[2].IsOpened);
    EXPECT_EQ(report.snapshot[3].Type, InteractableObjectType::Player);
    EXPECT_EQ(report.snapshot[3].direction, Direction::Right);
}

// With rows of four cells, L is refused at cell 0, R slides to 3, D drops to 7 and L runs back to
// 4. `movesPlayed` counts moves handed on, not moves that changed the board, hence 4.
TEST(HeadlessGame, TheTutorialAsksForItsDirectionsOnLevelOne) {
    HeadlessGameOptions options;
    options.tutorial = true;
    HeadlessGame game(options);
    game.Load(Fixture("pumpkins-row", "Level 1"));
    PlayReport report = game.Play(Moves("LRDL"));
    EXPECT_EQ(report.movesPlayed, 4) << "a refused swipe is still handed on";
    EXPECT_EQ(report.PlayerCell, 4) << "Left refused, then Right, Down and Left";
    EXPECT_FALSE(Tutorial::Use->IsTutorialNow) << "the three stages are done";
}

// The same board with default options: Down is accepted as the very first move and leads from cell
// 0 to 4, although the tutorial would have asked for Right.
TEST(HeadlessGame, WithoutTheTutorialEveryMoveCounts) {
    HeadlessGame game;
    game.Load(Fixture("pumpkins-row", "Level 1"));
    PlayReport report = game.Play(Moves("D"));
    EXPECT_EQ(report.PlayerCell, 4);
    EXPECT_FALSE(Tutorial::Use->IsTutorialNow);
}

// The name "Challenge 2" switches the reported event from a level's to a challenge's and supplies
// its number.
TEST(HeadlessGame, AChallengeIsPlayedAsOne) {
    HeadlessGame game;
    game.Load(Fixture("goal-ahead", "Challenge 2"));
    PlayReport report = game.Play(Moves("R"));
    EXPECT_EQ(report.outcome, "completed");
    EXPECT_EQ(report.events, (std::vector<std::string>{"ChallengeCompleted2"}));
    EXPECT_TRUE(UIController::Use->m_unlockCharacterScreen->activeSelf()) << "its character, number 5, is won";
}

// The text is compared exactly, so key order matters: nlohmann's default `json` type would sort
// the keys and put "PlayerCell" before "outcome". Defaults are dropped only inside snapshot
// entries, where an untouched object becomes {}; the report's own `movesUnplayed` is written even
// when 0.
TEST(HeadlessGame, ReportJsonKeepsTheFieldsInOrderAndLeavesDefaultsOut) {
    PlayReport report;
    report.outcome = "completed";
    report.PlayerCell = 4;
    report.movesPlayed = 3;
    InteractableObject player;
    player.Type = InteractableObjectType::Player;
    player.direction = Direction::Down;
    report.snapshot = {player, InteractableObject{}};
    report.sounds = {"Win"};
    report.events = {"LevelCompleted1"};
    report.vibrations = 2;
    EXPECT_EQ(ReportJson(report).dump(), R"({"outcome":"completed","PlayerCell":4,"movesPlayed":3,"movesUnplayed":0,)"
                                         R"("snapshot":[{"Type":"Player","direction":"Down"},{}],"sounds":["Win"],)"
                                         R"("events":["LevelCompleted1"],"vibrations":2})");
}

TEST(HeadlessGame, BoardNumbersComeFromTheRecordsName) {
    struct Case {
        const char* name;
        int number;
        bool challenge;
    };
    // Without a readable number the result is level 1, and this includes "Challenge " with nothing
    // after it: the word alone does not make a challenge.
    for (const Case& c : {Case{"Level 12", 12, false}, Case{"Challenge 3", 3, true}, Case{"Level x", 1, false},
                          Case{"block-into-hole", 1, false}, Case{"Challenge ", 1, false}}) {
        BoardNumber board = NumberOf(c.name);
        EXPECT_EQ(board.number, c.number) << c.name;
        EXPECT_EQ(board.challenge, c.challenge) << c.name;
    }
}

// Letters are case-sensitive, so the small r is refused. The error counts moves from 1, which
// makes it "move 2" in "UrD".
TEST(HeadlessGame, MovesAreTheFourLettersOnly) {
    std::vector<Direction> moves;
    std::string error;
    EXPECT_TRUE(ParseMoves("URDL", moves, error));
    EXPECT_EQ(moves, (std::vector<Direction>{Direction::Up, Direction::Right, Direction::Down, Direction::Left}));
    EXPECT_FALSE(ParseMoves("UrD", moves, error));
    EXPECT_NE(error.find("move 2"), std::string::npos) << error;
}

}  // namespace
}  // namespace slidecoop::scene

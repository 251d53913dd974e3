// The analysis of a board's pieces, checked against plain searches of the
// board without each piece, and the analyze command as a script calls it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_set>

#include "board/LevelFile.h"
#include "levelkit/Analyze.h"
#include "levelkit/Solver.h"
#include "tests/levelkit/Boards.h"
#include "tests/levelkit/ToolCommand.h"

namespace slidecoop::levelkit {
namespace {

using testing::Draw;

// The root of the shipped game data, set by the build. Level records are read from its _Levels
// folder and challenge records from _Challenges.
const std::filesystem::path kShipped = SLIDECOOP_DATA_DIR;

// The reference answer: a full solve of the board as given, with no knowledge of the analyzer.
// Length and count are filled in only for a solved board, so an unsolvable one keeps the defaults
// of Shortest and compares equal to any other left that way.
Shortest ByPlainSearch(const Level& p) {
    SolveOptions o;
    o.countSolutions = true;
    const SolveResult r = Solve(Layout(p), o);
    Shortest s;
    s.solved = r.solved;
    if (r.solved) {
        s.length = static_cast<int>(r.moves.size());
        s.count = r.shortestSolutions;
    }
    return s;
}

// Every verdict, in both modes, is what searching the board without the
// piece from scratch says.
void ExpectVerdictsOfPlainSearches(const Level& p, const std::string& name) {
    // One Analyzer serves both modes in turn, so state left over from the exact run would show up
    // as a wrong result in the quick one.
    Analyzer analyzer;
    const Analysis exact = analyzer.Analyze(p);
    AnalyzeOptions quick;
    // The quick mode need not know the exact result without a piece, nor visit every reachable
    // board. From here on it is held only to the shortest solution and the yes or no of matters(),
    // never to its without values.
    quick.exactWithout = false;
    quick.wholeSpace = false;
    const Analysis fast = analyzer.Analyze(p, quick);
    // A failed ASSERT leaves only this helper, not the calling test, so a caller's loop still goes
    // on to its remaining boards. The size checks below must stay ahead of the loops, which index
    // both analyses with the same number.
    ASSERT_FALSE(exact.gaveUp) << name;
    EXPECT_EQ(exact.shortest, ByPlainSearch(p)) << name;
    EXPECT_EQ(fast.shortest, exact.shortest) << name;
    ASSERT_EQ(exact.pieces.size(), ListPieces(p).size()) << name;
    ASSERT_EQ(fast.pieces.size(), exact.pieces.size()) << name;
    for (std::size_t i = 0; i < exact.pieces.size(); ++i) {
        const PieceResult& pr = exact.pieces[i];
        // Each removal starts from the full board p, so pieces taken away earlier in the loop are
        // back in place.
        const Shortest without = ByPlainSearch(WithoutPiece(p, pr.piece));
        const std::string what = name + ": " + PieceKindName(pr.piece.kind) + " at " + std::to_string(pr.piece.cell) +
                                 " side " + std::to_string(pr.piece.side);
        EXPECT_TRUE(pr.withoutExact) << what;
        EXPECT_EQ(pr.without, without) << what;
        // A piece matters when the result without it differs in any way from the full board's. The
        // number of shortest solutions is part of that result, so a change in it counts even where
        // the length stays the same.
        EXPECT_EQ(pr.matters(), without != exact.shortest) << what << " (" << ChangeName(pr.change) << ")";
        EXPECT_EQ(fast.pieces[i].matters(), pr.matters()) << what << " (" << ChangeName(fast.pieces[i].change) << ")";
    }
    // Each kind taken away at once.
    ASSERT_EQ(fast.kinds.size(), exact.kinds.size()) << name;
    for (std::size_t k = 0; k < exact.kinds.size(); ++k) {
        // A kind is judged by removing all its pieces together, which can differ from the single
        // verdicts. On the log board one log alone makes the win longer and the other changes
        // nothing, yet without both the board cannot be won.
        const KindResult& kr = exact.kinds[k];
        std::vector<Piece> of;
        for (const Piece& piece : ListPieces(p))
            if (piece.kind == kr.kind) of.push_back(piece);
        const std::string what = name + ": every " + PieceKindName(kr.kind);
        EXPECT_EQ(kr.count, static_cast<int>(of.size())) << what;
        const Shortest without = ByPlainSearch(WithoutPieces(p, of));
        EXPECT_EQ(kr.without, without) << what;
        EXPECT_EQ(kr.matters(), without != exact.shortest) << what;
        EXPECT_EQ(fast.kinds[k].matters(), kr.matters()) << what;
    }
}

TEST(Analyze, EachVerdictIsThatOfSearchingTheBoardWithoutThePiece) {
    // The names are file names without their extension; the name also labels each failure, since
    // all ten boards share one test.
    for (const char* name : {"Level 7", "Level 23", "Level 40", "Level 61", "Level 88", "Level 118", "Level 143",
                             "Level 170", "Level 196", "Level 212"})
        ExpectVerdictsOfPlainSearches(ReadLevelFile(kShipped / "_Levels" / (std::string(name) + ".json")), name);
}

// The log (or fence) at the top right stops the first slide beside the
// zombie's column; the one at the bottom left and the fence along the left
// edge change no move that can lead to a win.
Level LogBoard() { return Draw({"P..L", "..Z.", "L.F."}); }
Level FenceBoard() {
    Level p = Draw({"P...", "..Z.", "..F."});
    // Cells are numbered row by row, four to a row here: cell 2 is row 0, column 2, above the
    // zombie, and cell 4 is row 1, column 0.
    testing::Fence(p, 2, 'R');
    // Fence returns a reference to the local p, which is copied into the returned Level before p
    // goes away.
    return testing::Fence(p, 4, 'L');
}

TEST(Analyze, SmallBoardsTellThePieceThatMattersFromTheOneThatDoesNot) {
    struct Case {
        const char* name;
        Level board;
        std::vector<bool> matters;  // in ListPieces order
    };
    // The character, zombies and goal are not pieces, so they get no entry. A snake and its death
    // point are one piece, which is why the snake board expects a single verdict; the last board
    // expects two, the block and then the hole.
    const Case cases[] = {
        {"logs", LogBoard(), {true, false}},
        {"fences", FenceBoard(), {true, false}},
        {"snake whose mouth cell guards the goal", Draw({"P.Z.", "....", "N>F."}), {true}},
        {"block that fills the hole", Draw({"PB.H.ZF"}), {true, true}},
    };
    for (const Case& c : cases) {
        ExpectVerdictsOfPlainSearches(c.board, c.name);
        const Analysis a = Analyze(c.board);
        ASSERT_EQ(a.pieces.size(), c.matters.size()) << c.name;
        for (std::size_t i = 0; i < a.pieces.size(); ++i)
            EXPECT_EQ(a.pieces[i].matters(), c.matters[i]) << c.name << " piece " << i;
    }
}

// The dead-end share against a search from every reachable board.
TEST(Analyze, DeadEndsAreTheBoardsFromWhichNoWinIsReachable) {
    for (const Level& p : {LogBoard(), Draw({"P.O.", ".Z..", "..SF"}), Draw({"P..H", "Z...", "F.B."})}) {
        const Layout layout(p);
        // The list is both the queue and the result: boards are appended while the loop walks it
        // by index, since growing a vector would invalidate iterators. The set keeps each board
        // from entering twice.
        std::vector<State> reachable{layout.start()};
        std::unordered_set<State, StateHash> seen{layout.start()};
        for (std::size_t i = 0; i < reachable.size(); ++i)
            for (int d = 0; d < 4; ++d) {
                // Move changes the board it is called on, so each direction starts from a fresh
                // Sim. Only boards still in play are kept; a move that wins or kills adds no
                // state, and the count compared with the analysis below relies on that.
                Sim sim(layout, reachable[i]);
                if (sim.Move(static_cast<Direction>(d)) == Outcome::Playing && seen.insert(sim.Encode()).second)
                    reachable.push_back(sim.Encode());
            }
        std::size_t dead = 0;
        for (const State& from : reachable) {
            // A separate search for each board, slow but independent of how the analysis finds
            // dead ends. It stops at the first winning move; if the queue runs out without one,
            // the board is a dead end.
            std::vector<State> queue{from};
            std::unordered_set<State, StateHash> visited{from};
            bool wins = false;
            for (std::size_t i = 0; i < queue.size() && !wins; ++i)
                for (int d = 0; d < 4 && !wins; ++d) {
                    Sim sim(layout, queue[i]);
                    const Outcome out = sim.Move(static_cast<Direction>(d));
                    wins = out == Outcome::Completed;
                    if (out == Outcome::Playing && visited.insert(sim.Encode()).second) queue.push_back(sim.Encode());
                }
            dead += !wins;
        }
        const Analysis a = Analyze(p);
        EXPECT_EQ(a.reachable, reachable.size());
        // The share is a fraction of all reachable boards, the start included, from 0 to 1.
        EXPECT_DOUBLE_EQ(a.deadEndShare, static_cast<double>(dead) / static_cast<double>(reachable.size()));
    }
}

TEST(Analyze, TakingAPieceAwayLeavesWhatItStoodOn) {
    // Cells 0 to 3 are character, block, snake and its death point; cells 4 to 7 are pumpkin,
    // zombie, ground and goal.
    Level p = Draw({"PBN>", "OZ.F"});
    p.InteractableObjects[1].wasOnPumkin = true;  // the block stands on a pumpkin
    p.InteractableObjects[0].wasOnSpikes = true;  // the character on spikes
    testing::Fence(p, 5, 'T');
    const std::vector<Piece> pieces = ListPieces(p);
    // Pieces come in cell order, and at cell 1 the block precedes the pumpkin under it. The last
    // two fields of a Piece are the fence's side, as a Direction, and the cell of a snake's death
    // point; -1 stands where they do not apply.
    ASSERT_EQ(pieces.size(), 6u);
    EXPECT_EQ(pieces[0], (Piece{PieceKind::Spikes, 0, -1, -1}));
    EXPECT_EQ(pieces[1], (Piece{PieceKind::Block, 1, -1, -1}));
    EXPECT_EQ(pieces[2], (Piece{PieceKind::Pumpkin, 1, -1, -1}));
    EXPECT_EQ(pieces[3], (Piece{PieceKind::Snake, 2, -1, 3}));
    EXPECT_EQ(pieces[4], (Piece{PieceKind::Pumpkin, 4, -1, -1}));
    EXPECT_EQ(pieces[5], (Piece{PieceKind::Fence, 5, static_cast<int>(Direction::Up), -1}));

    // Something lying under an occupant is held as a flag on that cell, so removing it clears the
    // flag and leaves the occupant. Removing the occupant does the reverse: what was under it
    // becomes the cell's type, as with the block below.
    EXPECT_FALSE(WithoutPiece(p, pieces[0]).InteractableObjects[0].wasOnSpikes);
    EXPECT_EQ(WithoutPiece(p, pieces[0]).InteractableObjects[0].Type, InteractableObjectType::Player);
    EXPECT_EQ(WithoutPiece(p, pieces[1]).InteractableObjects[1].Type, InteractableObjectType::Pumkin);
    EXPECT_EQ(WithoutPiece(p, pieces[2]).InteractableObjects[1].Type, InteractableObjectType::Block);
    EXPECT_FALSE(WithoutPiece(p, pieces[2]).InteractableObjects[1].wasOnPumkin);
    // The snake's death point at cell 3 goes with it; left behind, it would belong to no snake.
    const Level noSnake = WithoutPiece(p, pieces[3]);
    EXPECT_EQ(noSnake.InteractableObjects[2].Type, InteractableObjectType::None);
    EXPECT_EQ(noSnake.InteractableObjects[3].Type, InteractableObjectType::None);
    EXPECT_EQ(WithoutPiece(p, pieces[4]).InteractableObjects[4].Type, InteractableObjectType::None);
    const Level noFence = WithoutPiece(p, pieces[5]);
    EXPECT_FALSE(noFence.InteractableObjects[5].Fences.Top);
    EXPECT_EQ(noFence.InteractableObjects[5].Type, InteractableObjectType::ZombieUp);
    // An empty string from CheckPuzzle means no complaint, so each removal must leave a board that
    // still passes as a puzzle.
    for (const Piece& piece : pieces) EXPECT_EQ(CheckPuzzle(WithoutPiece(p, piece)), "");

    // A block on a snake's death point leaves the death point; the snake
    // takes it from under the block.
    Level onPoint = Draw({"PN.B", "Z..F"});
    // Draw pointed the snake at cell 2, right of it. The point is moved to cell 3, where the block
    // stands, and the block's cell is marked to match; the two settings have to agree.
    onPoint.InteractableObjects[1].SnakeDeath = 3;
    onPoint.InteractableObjects[3].SnakePoint = SnakeEnum::LeftSnake;
    EXPECT_EQ(WithoutPiece(onPoint, Piece{PieceKind::Block, 3, -1, -1}).InteractableObjects[3].Type,
              InteractableObjectType::SnakeDeathUp);
    EXPECT_EQ(WithoutPiece(onPoint, Piece{PieceKind::Snake, 1, -1, 3}).InteractableObjects[3].SnakePoint,
              SnakeEnum::None);
}

// The command as a script calls it.
class AnalyzeCommand : public ToolCommand {
protected:
    // The single quotes keep a path with spaces in it as one argument on the command line.
    const std::string log = "'" + kFixtures + "/analyze/log.json'";
    const std::string fence = "'" + kFixtures + "/analyze/fence.json'";
};

TEST_F(AnalyzeCommand, TextMarksAndListsThePiecesThatDoNotMatter) {
    std::string out;
    ASSERT_EQ(Run("analyze " + fence, &out), 0) << out;
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the output begins with the text.
    EXPECT_EQ(out.rfind("fence: 3 moves, 1 shortest solution, ", 0), 0u) << out;
    EXPECT_NE(out.find("1 of 2 pieces matter; a shortest solution: RDD"), std::string::npos) << out;
    EXPECT_NE(out.find("\n1   ! .   .  Zu   . :\n"), std::string::npos) << out;  // the idle fence drawn "!"
    EXPECT_NE(out.find("Do not matter (x, !):\n  fence on the Left of 4 (row 1, column 0)\n"), std::string::npos)
        << out;
    ASSERT_EQ(Run("analyze " + log, &out), 0) << out;
    // The idle log is the one at the bottom left, cell 8, and is drawn as x in its row.
    EXPECT_NE(out.find(":L|x  .   F   . :"), std::string::npos) << out;
    EXPECT_NE(out.find("  log at 3 (row 0, column 3): longer (4 moves, 1 shortest solution)\n"), std::string::npos)
        << out;
}

TEST_F(AnalyzeCommand, BriefIsALinePerRecordAndTheTotals) {
    std::string out;
    ASSERT_EQ(Run("analyze --brief " + log + " '" + kFixtures + "/unwinnable.json'", &out), 0) << out;
    // The key RDD slides against the log, stops at the zombie and wins.
    EXPECT_EQ(out,
              "log: 3 moves, 1 shortest solution, 11 states, dead ends 0.0 %, 1 of 2 pieces matter; players win: "
              "random 57.1 %, greedy 100.0 %, planner 100.0 % (fixed-order greedy wins), difficulty 13 moves, losing "
              "moves 0.0 %; the key stops at enemy 1, log 1; 0 of 0 runs of four moves circle\n"
              "unwinnable: cannot be won, 4 states, dead ends 100.0 %, 0 of 4 pieces matter, every fence can go; "
              "players not measured (the board cannot be won or was not searched whole); the key stops at edge 3; 0 "
              "of 0 runs of four moves circle\n"
              "2 records: 1 of 6 pieces matter (16.7 %), 1 with a kind of piece that can go\n"
              "other records: 2 records; players win random 57.1 %, greedy 100.0 %, planner 100.0 %; fixed-order "
              "greedy wins 1; median difficulty 13 moves; dead ends 50.0 %, losing moves 0.0 %; stops: edge 60.0 %, "
              "enemy 20.0 %, fence, log, pumpkin or block 20.0 %; a block pushed in 0, held by a fence, log, pumpkin "
              "or spikes in 0, by a pumpkin 0 times; circling 0.0 % of 0 runs of four moves\n");
    // A search cut short says so and claims nothing.
    ASSERT_EQ(Run("analyze --brief --max-states 3 " + log, &out), 0) << out;
    // Only the first line is compared. Without a newline in the output, npos + 1 wraps to 0 and
    // the empty string fails the check.
    EXPECT_EQ(out.substr(0, out.find('\n') + 1),
              "log: no win found before the search limit, more than 3 states, dead ends not known (search limit "
              "reached), 0 of 2 pieces matter (2 not known); players not measured (the board cannot be won or was "
              "not searched whole); the key stops at enemy 1, log 1; 0 of 0 runs of four moves circle\n");
    EXPECT_NE(out.find("\nother records: 1 record; players not measured; stops:"), std::string::npos) << out;
}

// Several chapters: a line for each, in the order of the game, and one for all.
TEST_F(AnalyzeCommand, BriefSumsUpEachChapterAndTheChallenges) {
    const std::filesystem::path levels = kShipped / "_Levels", challenges = kShipped / "_Challenges";
    std::string out;
    // The records are passed out of game order, challenge first and level 15 before 3 and 7, so
    // the order checked below cannot come from the arguments.
    ASSERT_EQ(Run("analyze --brief '" + (challenges / "Challenge 2.json").string() + "' '" +
                      (levels / "Level 15.json").string() + "' '" + (levels / "Level 3.json").string() + "' '" +
                      (levels / "Level 7.json").string() + "'",
                  &out),
              0)
        << out;
    const auto ten = out.find("\nlevels 1-10: 2 records; players win random ");
    const auto twenty = out.find("\nlevels 11-20: 1 record; players win random ");
    const auto challenge = out.find("\nchallenges: 1 record; players win random ");
    const auto all = out.find("\nall: 4 records; players win random ");
    EXPECT_LT(ten, twenty) << out;
    EXPECT_LT(twenty, challenge) << out;
    EXPECT_LT(challenge, all) << out;
    // A line not found gives npos, the largest value, so a missing earlier line fails its own
    // comparison above. A missing last line would pass them, hence this check.
    EXPECT_NE(all, std::string::npos) << out;
}

TEST_F(AnalyzeCommand, JsonIsOneObjectPerRecordAndAnArrayForSeveral) {
    std::string out;
    ASSERT_EQ(Run("analyze --json " + log, &out), 0) << out;
    const auto one = nlohmann::json::parse(out);
    ASSERT_TRUE(one.is_object());
    EXPECT_EQ(one["length"], 3);
    EXPECT_EQ(one["shortestSolutions"], 1);
    EXPECT_EQ(one["solution"], "RDD");
    EXPECT_EQ(one["reachableStates"], 11);
    EXPECT_EQ(one["deadEndShare"], 0.0);
    EXPECT_EQ(one["piecesThatMatter"], 1);
    ASSERT_EQ(one["pieces"].size(), 2u);
    EXPECT_EQ(one["pieces"][0]["kind"], "log");
    EXPECT_EQ(one["pieces"][0]["cell"], 3);
    EXPECT_EQ(one["pieces"][0]["matters"], true);
    EXPECT_EQ(one["pieces"][0]["change"], "longer");
    EXPECT_EQ(one["pieces"][0]["without"]["length"], 4);
    EXPECT_EQ(one["pieces"][1]["matters"], false);
    ASSERT_EQ(one["kinds"].size(), 1u);  // both logs at once
    EXPECT_EQ(one["kinds"][0]["kind"], "log");
    EXPECT_EQ(one["kinds"][0]["count"], 2);
    // Both logs gone leaves no win, though neither log alone has that effect.
    EXPECT_EQ(one["kinds"][0]["change"], "unsolvable");
    for (const char* player : {"random", "greedy", "planner"}) {
        ASSERT_TRUE(one["players"][player].is_number()) << player;
        EXPECT_GE(one["players"][player], 0.0) << player;
        EXPECT_LE(one["players"][player], 1.0) << player;
    }
    // Difficulty is counted in moves and has to exceed the shortest solution's 3; the brief output
    // gives 13 for this board.
    EXPECT_GT(one["difficulty"], 3.0);
    // Every reason for a stop has its key even at zero. The comparison is between parsed objects,
    // so key order and spacing do not matter.
    EXPECT_EQ(one["stops"], nlohmann::json::parse(R"({"edge": 0, "enemy": 1, "fence": 0, "log": 1, "pumpkin": 0,
                                                      "block": 0, "spikes": 0})"));
    // The key RDD has three moves, too few for a run of four.
    EXPECT_EQ(one["fourMoveRuns"], 0);

    ASSERT_EQ(Run("analyze --json " + log + " " + fence + " '" + kFixtures + "/unwinnable.json'", &out), 0) << out;
    const auto all = nlohmann::json::parse(out);
    ASSERT_TRUE(all.is_array());
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1]["name"], "fence");
    EXPECT_EQ(all[1]["pieces"][1]["side"], "Left");
    EXPECT_EQ(all[2]["solved"], false);
    // What has no value is null rather than 0, so a script cannot take an unwinnable board for one
    // solved in no moves. The dead-end share stays a number, since the board was searched whole.
    EXPECT_TRUE(all[2]["length"].is_null());
    EXPECT_EQ(all[2]["deadEndShare"], 1.0);
    EXPECT_TRUE(all[2]["players"]["random"].is_null());
    EXPECT_TRUE(all[2]["difficulty"].is_null());
}

TEST_F(AnalyzeCommand, BadInputExitsTwoWithItsReason) {
    std::string out;
    EXPECT_EQ(Run("analyze", &out), 2);
    EXPECT_EQ(Run("analyze --brief --json " + log, &out), 2);
    EXPECT_EQ(Run("analyze --max-states 0 " + log, &out), 2);
    EXPECT_EQ(Run("analyze " + log + " '" + kFixtures + "/no such record.json'", &out), 2);
    EXPECT_NE(out.find("no such record.json"), std::string::npos) << out;
    // One line in all: the good record named first must not leave its own report in front of the
    // reason.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_EQ(Run("analyze '" + kFixtures + "/verify/_Levels/Level 6.json'", &out), 2);
}

}  // namespace
}  // namespace slidecoop::levelkit

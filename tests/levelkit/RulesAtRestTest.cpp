// The move rules at rest, on the level tool's compact board: each case is a
// small board, a key, and the board and outcome the rules leave behind. Then
// the compact form of a board at rest, and the boards it refuses.
#include <gtest/gtest.h>

#include "levelkit/CompactBoard.h"
#include "levelkit/Generator.h"
#include "tests/levelkit/Boards.h"

namespace slidecoop::levelkit {
namespace {

using testing::Draw;
using testing::Picture;

// The cell index counts along the rows from 0 (row x row length + column), so on the two-letter
// rows "P.", "B.", "H.", "FZ" cell 2 is the block. The side is one of T, B, L, R; another letter
// would add no fence, and an index past the board throws.
struct FenceAt {
    int cell;
    char side;
};

// The rows of the table fill these fields by position, so their order matters. The outcome is that
// of the key's last move. In the after picture P is drawn last and hides what it stands on:
// "P.O.O" after R is "..o.P", and the pumpkin under P shows only once the character has left it.
struct MoveCase {
    const char* name;
    std::vector<std::string> board;
    std::vector<FenceAt> fences;
    const char* key;
    Outcome outcome;
    std::vector<std::string> after;
};

// gtest finds this by argument lookup, so it has to stay in MoveCase's namespace; a failing case
// is then reported by its name.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class RulesAtRest : public ::testing::TestWithParam<MoveCase> {};

// The fences go onto the level before the layout is built, because the Sim gets its board only
// through the layout.
TEST_P(RulesAtRest, LeavesTheBoardAsTheRulesSay) {
    const MoveCase& c = GetParam();
    Level p = Draw(c.board);
    for (const FenceAt& f : c.fences) testing::Fence(p, f.cell, f.side);
    const Layout layout(p);
    Sim sim(layout);
    Outcome out = Outcome::Playing;
    // Each move overwrites the outcome and the loop doesn't stop at an ending, so a key should end
    // with the move that decides the case.
    for (const char* k = c.key; *k; ++k) out = sim.Move(DirectionOfLetter(*k).value());
    EXPECT_EQ(out, c.outcome);
    EXPECT_EQ(Picture(sim, layout), c.after);
}

const Outcome kPlaying = Outcome::Playing, kDied = Outcome::Died, kCompleted = Outcome::Completed;

// Many boards keep a Z out of the way so that the goal stays closed. Results depend on direction:
// with a fence beyond the block, "PBH." going right changes nothing, while the same column going
// down drops the block into the hole and moves P onto its cell. In the block on the goal case, R
// pushes it onto F, D lines P up with the zombie, and the last R removes the zombie, which opens
// the goal and clears the block.
INSTANTIATE_TEST_SUITE_P(
    Moves, RulesAtRest,
    ::testing::Values(
        MoveCase{"SlidesToTheEdge", {"P...", "F..Z"}, {}, "R", kPlaying, {"...P", "F..Z"}},
        MoveCase{"TurnsOnlyTowardsItsOwnEdge", {"P...", "F..Z"}, {}, "L", kPlaying, {"P...", "F..Z"}},
        MoveCase{"FenceOnItsOwnCellHolds", {"P...", "F..Z"}, {{0, 'R'}}, "R", kPlaying, {"P...", "F..Z"}},
        MoveCase{"FenceOnTheNextCellsNearSideHolds", {"P...", "F..Z"}, {{1, 'L'}}, "R", kPlaying, {"P...", "F..Z"}},
        MoveCase{"FenceBeyondTheNextCellStopsOnIt", {"P...", "F..Z"}, {{1, 'R'}}, "R", kPlaying, {".P..", "F..Z"}},
        MoveCase{"LogStopsInFront", {"P.L.", "F..Z"}, {}, "R", kPlaying, {".PL.", "F..Z"}},
        MoveCase{"OpenHoleKillsAndTheCellStays", {"P.H.", "F..Z"}, {}, "R", kDied, {".PH.", "F..Z"}},
        MoveCase{"PumpkinsCloseBehindButNotUnderTheStop", {"P.O.O", "F...Z"}, {}, "R", kPlaying, {"..o.P", "F...Z"}},
        MoveCase{
            "LeavingAPumpkinClosesItAndClosedOnesBlock", {"P.O.O", "F...Z"}, {}, "RL", kPlaying, {"..oPo", "F...Z"}},
        MoveCase{"ClosedSpikesKillOnTheWayBack", {"PS..", "F..Z"}, {}, "RL", kDied, {".sP.", "F..Z"}},
        MoveCase{"LastZombieOpensTheGoalAndRunningIntoItWins",
                 {"P..", "F..", "..Z"},
                 {},
                 "RDL",
                 kCompleted,
                 {"...", "FP.", "..."}},
        MoveCase{"StandingOnTheGoalWhenItOpensKills", {"PFZ"}, {}, "R", kDied, {".P."}},
        MoveCase{"BlockPushedToTheEdge", {"PB..", "F..Z"}, {}, "R", kPlaying, {"..PB", "F..Z"}},
        MoveCase{"BlockAlreadyOnTheEdgeStays", {".PB", "F.Z"}, {}, "R", kPlaying, {".PB", "F.Z"}},
        MoveCase{"BlockFillsAHoleThatIsWalkableAfter", {"PB.H.", "F...Z"}, {}, "RR", kPlaying, {"...hP", "F...Z"}},
        MoveCase{
            "FenceBeyondTheBlockReleasesItGoingRight", {"PBH.", "F..Z"}, {{1, 'R'}}, "R", kPlaying, {"PBH.", "F..Z"}},
        MoveCase{"FenceBeyondTheBlockLetsItFallGoingDown",
                 {"P.", "B.", "H.", "FZ"},
                 {{2, 'B'}},
                 "D",
                 kPlaying,
                 {"..", "P.", "h.", "FZ"}},
        MoveCase{"FenceBeyondTheBlockStopsThePushGoingDown",
                 {"P.", "B.", "..", "FZ"},
                 {{2, 'B'}},
                 "D",
                 kPlaying,
                 {"P.", "B.", "..", "FZ"}},
        MoveCase{"BlockOnTheGoalGoesWhenItOpens", {"PB.F", "...Z"}, {}, "RDR", kPlaying, {"...f", "..P."}},
        MoveCase{"SnakeRunIntoFromTheSideDiesWithItsDeathPoint",
                 {"N>.", "...", "P.F", "..Z"},
                 {},
                 "U",
                 kPlaying,
                 {"...", "P..", "..F", "..Z"}},
        MoveCase{"SteppingFromTheDeathPointIntoTheSnakeKills", {"N>P", "F.Z"}, {}, "L", kDied, {"NP.", "F.Z"}},
        MoveCase{"StoppingOnALiveDeathPointKills",
                 {".P.", "N>.", ".L.", "F.Z"},
                 {},
                 "D",
                 kDied,
                 {"...", "NP.", ".L.", "F.Z"}},
        // The character stops in front of the goal on a live death point:
        // the bite wins, and the goal stays open (f).
        MoveCase{
            "ReachingTheGoalFromALiveDeathPointKills", {"ZP.", "N>.", ".F."}, {}, "LD", kDied, {"...", "NP.", ".f."}},
        // With one cell per row, Up and Down have the offsets of Left and
        // Right and are read as those: every cell is on both side edges.
        MoveCase{"OneColumnBoardStepsOneCell", {"P", ".", "F", "Z"}, {}, "D", kPlaying, {".", "P", "F", "Z"}}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// Boards at rest survive their compact form: every flag comes back.
TEST(CompactBoard, EncodingKeepsEveryFlagOfRandomBoards) {
    GenerateOptions o;
    o.allowed = kFences | kLogs | kPumpkins | kSpikes | kBlocks | kHoles | kSnakes;
    o.maxBlocks = 2;
    // A fixed seed repeats the same boards on every run, so the board number in a failure message
    // can be found again.
    Random rng(7);
    int checked = 0;
    for (int board = 0; board < 300; ++board) {
        // Below(6) gives 0 to 5, so each side is 2 to 7 cells and no board is a single row or
        // column.
        o.rows = 2 + rng.Below(6);
        o.cols = 2 + rng.Below(6);
        o.seed = rng.Next();
        const Level p = RandomPuzzle(o);
        ASSERT_EQ(CheckPuzzle(p), "");
        const Layout layout(p);
        Sim sim(layout);
        for (int move = 0; move < 12 && sim.outcome() == Outcome::Playing; ++move) {
            sim.Move(static_cast<Direction>(rng.Below(4)));
            // A move that ended the game is not compared: the round trip is checked only for
            // boards still in play.
            if (sim.outcome() != Outcome::Playing) break;
            // The second Sim sees only the layout and the encoded state, so whatever matches below
            // must have come through those two.
            const Sim back(layout, sim.Encode());
            for (int c = 0; c < layout.size(); ++c) {
                ASSERT_EQ(back.cell(c).f, sim.cell(c).f) << "board " << board << " cell " << c;
                ASSERT_EQ(back.cell(c).cellObjects, sim.cell(c).cellObjects) << "board " << board << " cell " << c;
            }
            ASSERT_EQ(back.PlayerCell(), sim.PlayerCell());
            ASSERT_EQ(back.IsStopMove(), sim.IsStopMove());
            ++checked;
        }
    }
    // At most 300 x 12 = 3600 positions can be compared. Needing over 1000, a little more than
    // three a board, keeps the test from passing when nearly every game ends at once.
    EXPECT_GT(checked, 1000);
}

// Each board breaks one rule, and the check looks for the part of the message that names it, so a
// refusal for another reason fails the test.
TEST(CompactBoard, RejectsBoardsItCannotPlay) {
    Level twoPlayers = Draw({"PP", "FZ"});
    EXPECT_NE(CheckPuzzle(twoPlayers).find("2 Player"), std::string::npos);
    Level noGoal = Draw({"P.", ".Z"});
    EXPECT_NE(CheckPuzzle(noGoal).find("0 Final"), std::string::npos);
    // Draw points the snake at cell 0 x 2 + 1 + 1 = 2, the goal, as no '>' follows the N.
    Level badSnake = Draw({"PN", "FZ"});
    badSnake.InteractableObjects[1].SnakeDeath = 3;  // the zombie's cell is no death point
    EXPECT_NE(CheckPuzzle(badSnake).find("SnakeDeath 3"), std::string::npos);
    Level shortList = Draw({"PF", ".Z"});
    // The size still says 2 x 2 while the list now holds three cells.
    shortList.InteractableObjects.pop_back();
    EXPECT_NE(CheckPuzzle(shortList).find("3 entries"), std::string::npos);
}

}  // namespace
}  // namespace slidecoop::levelkit

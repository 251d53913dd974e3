// The search finds a shortest solution: checked against every key up to that
// length on random small boards.
#include <gtest/gtest.h>

#include "levelkit/Generator.h"
#include "levelkit/Solver.h"
#include "tests/levelkit/Boards.h"

namespace slidecoop::levelkit {
namespace {

using testing::Draw;

// The shortest key that wins, trying every key of each length in turn.
int ShortestByTrying(const Layout& layout, int maxLength) {
    for (int len = 1; len <= maxLength; ++len) {
        std::vector<Direction> key(len, Direction::Up);
        for (;;) {
            if (PlayKey(layout, key).outcome == Outcome::Completed) return len;
            int i = len - 1;
            while (i >= 0 && key[i] == Direction::Left) key[i--] = Direction::Up;
            if (i < 0) break;
            key[i] = static_cast<Direction>(static_cast<int>(key[i]) + 1);
        }
    }
    return -1;
}

TEST(Solver, FindsTheKnownShortestKey) {
    const Layout layout(Draw({"P..", "F..", "..Z"}));
    SolveOptions o;
    o.countSolutions = true;
    const SolveResult r = Solve(layout, o);
    ASSERT_TRUE(r.solved);
    EXPECT_EQ(MovesToLetters(r.moves), "RDL");
    EXPECT_EQ(r.shortestSolutions, 1u);
    EXPECT_EQ(r.winningFirstMoves, 1u << static_cast<int>(Direction::Right));
}

// A zombie fenced in on every side can never be run into.
Level FencedInZombie() {
    Level p = Draw({"P..", ".Z.", "F.."});
    for (char side : {'T', 'B', 'L', 'R'}) testing::Fence(p, 4, side);
    return p;
}

TEST(Solver, ReportsABoardThatCannotBeWon) {
    const Level p = FencedInZombie();
    const SolveResult r = Solve(Layout(p));
    EXPECT_FALSE(r.solved);
    EXPECT_FALSE(r.gaveUp);
    EXPECT_GT(r.distinct, 1u);
}

TEST(Solver, GivesUpAtItsLimitWithoutClaimingTheBoardUnwinnable) {
    const Level p = FencedInZombie();
    SolveOptions o;
    o.maxStates = 2;
    const SolveResult r = Solve(Layout(p), o);
    EXPECT_FALSE(r.solved);
    EXPECT_TRUE(r.gaveUp);
}

TEST(Solver, AgreesWithTryingEveryKeyOnRandomBoards) {
    GenerateOptions o;
    o.allowed = kFences | kLogs | kPumpkins | kSpikes | kBlocks | kHoles | kSnakes;
    Random rng(11);
    int solved = 0, unsolved = 0;
    for (int board = 0; board < 150; ++board) {
        o.rows = 2 + rng.Below(3);
        o.cols = 2 + rng.Below(3);
        o.seed = rng.Next();
        const Layout layout(RandomPuzzle(o));
        const SolveResult r = Solve(layout);
        const int tried = ShortestByTrying(layout, r.solved ? static_cast<int>(r.moves.size()) : 5);
        if (r.solved) {
            ++solved;
            EXPECT_EQ(tried, static_cast<int>(r.moves.size())) << "board " << board;
            EXPECT_EQ(PlayKey(layout, r.moves).outcome, Outcome::Completed) << "board " << board;
        } else {
            ++unsolved;
            EXPECT_EQ(tried, -1) << "board " << board;
        }
    }
    // Both kinds of board must have been met for the comparison to mean much.
    EXPECT_GT(solved, 20);
    EXPECT_GT(unsolved, 5);
}

}  // namespace
}  // namespace slidecoop::levelkit

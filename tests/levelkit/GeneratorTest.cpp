// The generator: the same seed makes the same level, and a level it makes
// meets the target it was given.
#include <gtest/gtest.h>

#include "board/LevelFile.h"
#include "board/TileGeometry.h"
#include "levelkit/Analyze.h"
#include "levelkit/Generator.h"
#include "scene/BoardScene.h"

namespace slidecoop::levelkit {
namespace {

GenerateOptions PumpkinTarget(std::uint64_t seed) {
    GenerateOptions o;
    o.seed = seed;
    o.rows = 5;
    o.cols = 5;
    o.allowed = kFences | kPumpkins;
    o.required = kPumpkins;
    o.minMoves = 6;
    o.maxMoves = 8;
    o.minStops = 3;
    o.allowGreedyWin = false;
    o.maxRandomWins = 0.3;
    return o;
}

TEST(Generator, SameSeedSameLevelOtherSeedOtherLevel) {
    const auto a = Generate(PumpkinTarget(42));
    const auto b = Generate(PumpkinTarget(42));
    const auto c = Generate(PumpkinTarget(43));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(WriteLevel(a->level), WriteLevel(b->level));
    EXPECT_NE(WriteLevel(a->level), WriteLevel(c->level));
}

TEST(Generator, MeetsItsTarget) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        const GenerateOptions o = PumpkinTarget(seed);
        const auto g = Generate(o);
        ASSERT_TRUE(g) << "seed " << seed;
        const Layout layout(g->level);
        const LevelKeys keys = ParseLevelKey(g->level.LevelKey);
        const std::vector<Direction>& moves = keys.moves;
        EXPECT_GE(static_cast<int>(moves.size()), o.minMoves);
        EXPECT_LE(static_cast<int>(moves.size()), o.maxMoves);
        EXPECT_EQ(PlayKey(layout, moves).outcome, Outcome::Completed);
        // The key is a shortest solution, and a closed pumpkin stops the way.
        EXPECT_EQ(Solve(layout).moves.size(), moves.size());
        EXPECT_GT(CountUsage(layout, moves).pumpkinStops, 0);
        EXPECT_EQ(keys.moveCount, std::max(1, static_cast<int>((moves.size() + 1) / 3)));
        EXPECT_FALSE(g->judgement.play.fixedGreedyWins);
    }
}

// The play targets hold on the record made, measured again by analyze:
// the stops along the key, the block pushed against a pumpkin, the bands of
// the planner's win rate and the difficulty score, the greedy player's loss.
TEST(Generator, MeetsItsPlayTargets) {
    GenerateOptions o;
    o.rows = 6;
    o.cols = 6;
    o.allowed = o.required = kPumpkins | kBlocks;
    o.minMoves = 7;
    o.maxMoves = 10;
    o.minZombies = 1;
    o.maxZombies = 2;
    o.allowGreedyWin = false;
    o.minPieceStops = 0.4;
    o.maxCircling = 0.2;
    o.blockStoppedBy = kPumpkins;
    o.maxPlannerWins = 0.1;
    o.minDifficulty = 100;
    o.minDeadEnds = 0.2;
    o.maxLosingMoves = 0.3;
    o.requiredBeforeLast = true;
    for (std::uint64_t seed : {3u, 5u}) {
        o.seed = seed;
        std::string why;
        const auto g = Generate(o, &why);
        ASSERT_TRUE(g) << "seed " << seed << ": " << why;
        const Analysis a = Analyze(g->level);
        ASSERT_TRUE(a.play.measured);
        EXPECT_GE(a.stops.pieceStops(), 0.4 * a.stops.characterStops()) << "seed " << seed;
        EXPECT_GT(a.stops.block[static_cast<int>(Stopper::Pumpkin)], 0) << "seed " << seed;
        EXPECT_LE(a.circling.circling, 0.2 * a.circling.runs) << "seed " << seed;
        EXPECT_LE(a.play.planner, 0.1) << "seed " << seed;
        EXPECT_GE(a.play.difficulty, 100) << "seed " << seed;
        EXPECT_GE(a.deadEndShare, 0.2) << "seed " << seed;
        EXPECT_LE(a.play.losingMoveShare, 0.3) << "seed " << seed;
        EXPECT_FALSE(a.play.fixedGreedyWins) << "seed " << seed;
        EXPECT_EQ(g->judgement.play.difficulty, a.play.difficulty) << "seed " << seed;
        // The pumpkin and the block are at work before the last move.
        const LevelKeys keys = ParseLevelKey(g->level.LevelKey);
        const Usage early = CountUsage(Layout(g->level), {keys.moves.begin(), keys.moves.end() - 1});
        EXPECT_GT(early.pumpkinStops, 0) << "seed " << seed;
        EXPECT_GT(early.blockPushes, 0) << "seed " << seed;
    }
    // A band nothing meets is refused with its reason.
    o.maxDifficulty = 1;
    o.attempts = 1;
    std::string why;
    EXPECT_FALSE(Generate(o, &why));
    EXPECT_FALSE(why.empty());
}

// Boards with every piece allowed: what is left after pruning all matters,
// the shortest figures are those of the scattered board, every block is
// pushed and every shortest solution fills a hole where there are holes.
TEST(Generator, PrunedBoardsKeepOnlyPiecesThatMatter) {
    GenerateOptions o;
    o.rows = o.cols = 7;
    o.allowed = kFences | kLogs | kPumpkins | kSpikes | kBlocks | kHoles | kSnakes;
    o.minMoves = 10;
    o.maxMoves = 14;
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        o.seed = seed;
        o.prune = false;
        const auto scattered = Generate(o);
        o.prune = true;
        const auto designed = Generate(o);
        ASSERT_TRUE(scattered && designed) << "seed " << seed;
        const Level& board = scattered->level;
        const Pruned pruned = Prune(board);
        const Analysis before = Analyze(board), after = Analyze(pruned.board);
        EXPECT_EQ(after.shortest, before.shortest) << "seed " << seed;
        EXPECT_EQ(pruned.removed, before.pieces.size() - after.pieces.size());
        EXPECT_EQ(after.piecesThatMatter(), static_cast<int>(after.pieces.size()) - pruned.idle);

        const Level& kept = designed->level;
        const Analysis a = Analyze(kept);
        EXPECT_EQ(a.piecesThatMatter(), static_cast<int>(a.pieces.size())) << "seed " << seed;
        EXPECT_TRUE(Judge(kept, o).ok) << Judge(kept, o).why;
    }
}

TEST(Generator, KeysUseTheShortFormUpToNineHintMoves) {
    EXPECT_EQ(MakeKey({Direction::Right, Direction::Down, Direction::Left}), "RDL1");
    EXPECT_EQ(MakeKey(std::vector<Direction>(5, Direction::Up)), "UUUUU2");
    const std::vector<Direction> thirty(30, Direction::Left);
    EXPECT_EQ(MakeKey(thirty), std::string(30, 'L') + "-10");
}

// Every tile centre of the largest and a long thin board lands inside the
// board area, with the pieces' heads and the tiles' sides.
TEST(Generator, BoardsFitTheBoardArea) {
    for (auto [rows, cols] : {std::pair{10, 10}, std::pair{3, 10}, std::pair{10, 2}, std::pair{3, 3}}) {
        const Placement p = FitBoard(rows, cols);
        EXPECT_GE(p.scale, 0.1f);
        EXPECT_LE(p.scale, 1.0f);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                const float x = (p.x + TileOffset(r, c).x) * p.scale;
                const float y = (p.y + TileOffset(r, c).y) * p.scale;
                EXPECT_LE(std::abs(x) + 128 * p.scale, scene::kBoardArea.x / 2 + 0.5f) << rows << "x" << cols;
                EXPECT_LE(y + 210 * p.scale, scene::kBoardArea.y / 2 + 0.5f) << rows << "x" << cols;
                EXPECT_GE(y - 108 * p.scale, -scene::kBoardArea.y / 2 - 0.5f) << rows << "x" << cols;
            }
        }
    }
    // Small boards are not blown up beyond their natural size.
    EXPECT_EQ(FitBoard(3, 3).scale, 1.0f);
}

}  // namespace
}  // namespace slidecoop::levelkit

// The shipped level set: every record well formed, won by its key through the
// game's own components (move by move, through level 1's tutorial, and as
// the solution button plays it), every key a shortest solution, the counts
// those of the game, and the set laid out as it is taught: each piece
// arrives alone with its hint, the pieces on the boards matter, the lengths
// rise chapter by chapter with a breather in each, and the challenges have a
// theme and fit the levels before them. Then the set as it plays (the
// simulated players of levelkit analyze): the kinds of piece spread over it,
// the keys stopped by the pieces rather than the edge, easy introductions,
// a difficulty that rises in teeth, and challenges no easier than the levels
// before them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "board/LevelFile.h"
#include "levelkit/AllCores.h"
#include "levelkit/Analyze.h"
#include "levelkit/Generator.h"
#include "levelkit/Verify.h"
#include "scene/GameScene.h"

namespace slidecoop::levelkit {
namespace {

const std::filesystem::path kData = SLIDECOOP_DATA_DIR;

Level Record(const std::string& folder, const std::string& name) {
    return ReadLevelFile(kData / folder / (name + ".json"));
}

// Every record, or with SLIDECOOP_SHIPPED_EVERY=N every Nth one (the
// sanitizer suite, where the whole set takes minutes).
int RecordsStep() {
    const char* text = std::getenv("SLIDECOOP_SHIPPED_EVERY");
    const int n = text ? std::atoi(text) : 0;
    return n > 1 ? n : 1;
}

TEST(ShippedSet, EveryRecordPassesVerify) {
    VerifyOptions o;
    o.shipped = true;
    const scene::GameSceneOptions game;
    o.levelsCount = game.LevelsCount;
    o.challengesCount = game.ChallengesCount;
    if (const int step = RecordsStep(); step > 1) {
        for (const auto& [folder, kind, count] : {std::tuple{"_Levels", "Level ", game.LevelsCount},
                                                  std::tuple{"_Challenges", "Challenge ", game.ChallengesCount}})
            for (int n = 1; n <= count; n += step) {
                const std::string name = kind + std::to_string(n);
                EXPECT_EQ(CheckRecord(Record(folder, name), name, folder, o), std::vector<std::string>{});
            }
        return;
    }
    const VerifyResult r = Verify({kData}, o);
    EXPECT_TRUE(r.lines.empty()) << ::testing::PrintToString(r.lines);
    EXPECT_EQ(r.failed, 0);
    EXPECT_EQ(r.passed, game.LevelsCount + game.ChallengesCount);
}

TEST(ShippedSet, LevelOneIsWonByTheTutorialsSwipes) {
    const Level one = Record("_Levels", "Level 1");
    const LevelKeys keys = ParseLevelKey(one.LevelKey);
    EXPECT_EQ(keys.moves, (std::vector<Direction>{Direction::Right, Direction::Down, Direction::Left}));
}

// One record as the tests below read it.
struct Board {
    std::string name, hint;
    int number = 0;
    bool challenge = false;
    Level board;
    std::vector<Direction> key;
    std::vector<Piece> pieces;
    std::set<PieceKind> kinds;  // kinds of piece on the board
};

Board Read(const std::string& folder, const std::string& name) {
    Board b;
    b.name = name;
    b.challenge = folder == "_Challenges";
    b.number = std::stoi(name.substr(name.find(' ') + 1));
    const Level level = Record(folder, name);
    b.hint = level.HintKey;
    b.board = level;
    b.key = ParseLevelKey(level.LevelKey).moves;
    b.pieces = ListPieces(b.board);
    for (const Piece& p : b.pieces) b.kinds.insert(p.kind);
    return b;
}

// What the pieces of a board do for its solutions.
struct Work {
    Analysis analysis;
    std::vector<std::string> idleKinds;       // kinds whose removal keeps both shortest figures
    std::vector<int> unpushedBlocks;          // cells of blocks the key never moves
    std::uint64_t shortestFillingNoHole = 0;  // on a board with holes
};

Level WithoutKind(Level board, const std::vector<Piece>& pieces, PieceKind kind) {
    for (const Piece& p : pieces)
        if (p.kind == kind) board = WithoutPiece(board, p);
    return board;
}

Work Measure(const Board& b, Analyzer& analyzer) {
    Work w;
    AnalyzeOptions o;
    o.exactWithout = false;
    o.wholeSpace = false;
    w.analysis = analyzer.Analyze(b.board, o);
    for (PieceKind kind : b.kinds) {
        if (analyzer.ShortestOf(WithoutKind(b.board, b.pieces, kind)) == w.analysis.shortest)
            w.idleKinds.push_back(PieceKindName(kind));
    }
    const Layout layout(b.board);
    Sim sim(layout);
    for (int i = 0; i < layout.size(); ++i)
        if (sim.cell(i).f & isBlock) w.unpushedBlocks.push_back(i);
    for (Direction d : b.key) {
        sim.Move(d);
        std::erase_if(w.unpushedBlocks, [&](int c) { return !(sim.cell(c).f & isBlock); });
    }
    if (b.kinds.count(PieceKind::Hole)) {
        SolveOptions so;
        so.countSolutions = true;
        so.countWinsWhere = [&](const Sim& won) {
            for (int i = 0; i < layout.size(); ++i)
                if (won.cell(i).f & isCloseHole) return false;
            return true;
        };
        w.shortestFillingNoHole = Solve(layout, so).shortestSolutionsWhere;
    }
    return w;
}

// Every snake a zombie on its cell, its death point plain ground.
Level SnakesAsZombies(Level board) {
    for (InteractableObject& s : board.InteractableObjects) {
        if (s.Type != InteractableObjectType::SnakeUp && s.Type != InteractableObjectType::SnakeDown) continue;
        board.InteractableObjects[s.SnakeDeath].Type = InteractableObjectType::None;
        s.Type = InteractableObjectType::ZombieUp;
        s.SnakeDeath = 0;
    }
    return board;
}

// Every record read once: the levels, then the challenges.
class ShippedDesign : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const scene::GameSceneOptions game;
        s_boards.clear();
        for (int n = 1; n <= game.LevelsCount; ++n) s_boards.push_back(Read("_Levels", "Level " + std::to_string(n)));
        for (int c = 1; c <= game.ChallengesCount; ++c)
            s_boards.push_back(Read("_Challenges", "Challenge " + std::to_string(c)));
    }
    static const Board& Level(int n) { return s_boards[n - 1]; }
    // How each record plays, in the order of s_boards.
    static const Analysis& Play(const Board& b) {
        if (s_play.empty()) {
            s_play.resize(s_boards.size());
            OnAllCores(s_boards.size(), [](std::size_t i) {
                AnalyzeOptions o;
                o.pieces = false;
                s_play[i] = Analyze(s_boards[i].board, o);
            });
        }
        return s_play[&b - s_boards.data()];
    }
    static const Board& Challenge(int c) { return s_boards[scene::GameSceneOptions{}.LevelsCount + c - 1]; }
    static int Moves(const Board& b) { return static_cast<int>(b.key.size()); }
    static double Mean(int from, int to) {
        double sum = 0;
        for (int n = from; n <= to; ++n) sum += Moves(Level(n));
        return sum / (to - from + 1);
    }
    static std::vector<Board> s_boards;
    static std::vector<Analysis> s_play;
};
std::vector<Board> ShippedDesign::s_boards;
std::vector<Analysis> ShippedDesign::s_play;

// Each piece first appears on its own, on a level whose hint tells what is
// new (holes with the block that fills them); it is combined with others
// only afterwards. The snake's deadly mouth cell has a level of its own,
// where it changes the solution.
TEST_F(ShippedDesign, EachPieceArrivesAloneWithItsHint) {
    const scene::GameSceneOptions game;
    const std::map<std::string, std::optional<PieceKind>> pieces = {
        {"hint_zombies", std::nullopt},        {"hint_fences", PieceKind::Fence},  {"hint_logs", PieceKind::Log},
        {"hint_pumpkins", PieceKind::Pumpkin}, {"hint_spikes", PieceKind::Spikes}, {"hint_block", PieceKind::Block},
        {"hint_holes", PieceKind::Hole},       {"hint_snakes", PieceKind::Snake},
    };
    std::map<PieceKind, int> firstSeen;
    std::map<std::string, int> hinted;
    for (int n = 1; n <= game.LevelsCount; ++n) {
        const std::string& hint = Level(n).hint;
        if (!hint.empty()) {
            EXPECT_TRUE(pieces.count(hint) || hint == "hint_snake_mouth") << "Level " << n << ": " << hint;
            EXPECT_FALSE(hinted.count(hint)) << hint << " is used twice";
            hinted[hint] = n;
        }
        for (PieceKind k : Level(n).kinds) firstSeen.emplace(k, n);
    }
    EXPECT_EQ(hinted["hint_zombies"], 1);
    for (const auto& [hint, kind] : pieces) {
        if (!kind) continue;
        ASSERT_TRUE(hinted.count(hint)) << hint;
        const Board& intro = Level(hinted[hint]);
        EXPECT_EQ(firstSeen[*kind], hinted[hint]) << hint << " is not on the level where the piece first appears";
        std::set<PieceKind> expected{*kind};
        if (*kind == PieceKind::Hole) expected.insert(PieceKind::Block);
        EXPECT_EQ(intro.kinds, expected) << hint << "'s level holds other pieces";
    }
    ASSERT_TRUE(hinted.count("hint_snake_mouth"));
    const Board& mouth = Level(hinted["hint_snake_mouth"]);
    EXPECT_EQ(mouth.kinds, std::set<PieceKind>{PieceKind::Snake});
    Analyzer analyzer;
    EXPECT_NE(analyzer.ShortestOf(SnakesAsZombies(mouth.board)), analyzer.ShortestOf(mouth.board))
        << mouth.name << ": the snakes as plain zombies leave the solutions as they are";
    EXPECT_GT(hinted["hint_snake_mouth"], hinted["hint_snakes"]);
}

// The pieces are the reason a board is hard: on the levels past the first
// chapter and on every challenge at least 85 % of them matter (the board
// without one has other shortest solutions, or none), on every level that
// brings a piece every one; no kind of piece can go without changing the
// solutions, every block is pushed, and where there are holes every shortest
// solution fills one.
TEST_F(ShippedDesign, EveryPieceHasWork) {
    std::vector<Work> work(s_boards.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < std::clamp(std::thread::hardware_concurrency(), 1u, 6u); ++t) {
        threads.emplace_back([&] {
            Analyzer analyzer;
            for (std::size_t i; (i = next++) < s_boards.size();) work[i] = Measure(s_boards[i], analyzer);
        });
    }
    for (std::thread& t : threads) t.join();

    int pieces = 0, matter = 0;
    for (std::size_t i = 0; i < s_boards.size(); ++i) {
        const Board& b = s_boards[i];
        const Work& w = work[i];
        const int n = static_cast<int>(b.pieces.size()), m = w.analysis.piecesThatMatter();
        if (!b.challenge && b.number > 10) {
            pieces += n;
            matter += m;
        }
        if (b.challenge) {
            EXPECT_GE(m, 0.85 * n) << b.name << ": " << m << " of " << n << " pieces matter";
        }
        if (!b.hint.empty()) {
            EXPECT_EQ(m, n) << b.name << " brings a piece";
        }
        EXPECT_FALSE(w.analysis.gaveUp) << b.name;
        EXPECT_EQ(w.idleKinds, std::vector<std::string>{}) << b.name << ": these kinds can go";
        EXPECT_EQ(w.unpushedBlocks, std::vector<int>{}) << b.name << ": blocks on these cells are never pushed";
        EXPECT_EQ(w.shortestFillingNoHole, 0u) << b.name << ": shortest solutions that fill no hole";
    }
    EXPECT_GE(matter, 0.85 * pieces) << matter << " of " << pieces << " pieces on levels 11 on matter";
}

// Each chapter of ten levels is at least as long on average as the one
// before (within half a move) and has a breather, a level at most 0.7 x its
// mean; the boards grow to 10 x 10.
TEST_F(ShippedDesign, TheCurveRisesAndBreathes) {
    const scene::GameSceneOptions game;
    for (int first = 1; first + 9 <= game.LevelsCount; first += 10) {
        const double mean = Mean(first, first + 9);
        if (first > 1) {
            EXPECT_GE(mean, Mean(first - 10, first - 1) - 0.5) << "levels " << first << "-" << first + 9;
        }
        int shortest = Moves(Level(first));
        for (int n = first; n <= first + 9; ++n) shortest = std::min(shortest, Moves(Level(n)));
        EXPECT_LE(shortest, 0.7 * mean) << "levels " << first << "-" << first + 9 << " have no breather";
    }
    EXPECT_EQ(Level(game.LevelsCount).board.CellCount(), 100);
}

// Challenge c is offered after level c x 10: it features one or two kinds of
// piece, takes at most 30 moves, more than the mean of the ten levels before
// it and at most 1.8 x that mean (the first one at most 1.6 x).
TEST_F(ShippedDesign, ChallengesHaveAThemeAndFitTheLevelsBeforeThem) {
    const scene::GameSceneOptions game;
    for (int c = 1; c <= game.ChallengesCount; ++c) {
        const Board& m = Challenge(c);
        const int offered = c * game.ChallengeFrequency;
        const double mean = Mean(offered - game.ChallengeFrequency + 1, offered);
        EXPECT_GE(m.kinds.size(), 1u) << m.name;
        EXPECT_LE(m.kinds.size(), 2u) << m.name;
        EXPECT_LE(Moves(m), 30) << m.name;
        EXPECT_GT(Moves(m), mean) << m.name;
        EXPECT_LE(Moves(m), (c == 1 ? 1.6 : 1.8) * mean) << m.name;
    }
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t h = values.size() / 2;
    return values.size() % 2 ? values[h] : (values[h - 1] + values[h]) / 2;
}

// The level that brings each kind of piece, from the hints.
std::map<PieceKind, int> Introductions(const std::vector<Board>& boards) {
    const std::map<std::string, PieceKind> kinds = {
        {"hint_fences", PieceKind::Fence},  {"hint_logs", PieceKind::Log},    {"hint_pumpkins", PieceKind::Pumpkin},
        {"hint_spikes", PieceKind::Spikes}, {"hint_block", PieceKind::Block}, {"hint_holes", PieceKind::Hole},
        {"hint_snakes", PieceKind::Snake},
    };
    std::map<PieceKind, int> out;
    for (const Board& b : boards)
        if (!b.challenge && kinds.count(b.hint)) out[kinds.at(b.hint)] = b.number;
    return out;
}

// From level 21 no kind of piece stands in more than 12 of any block of
// twenty levels, and each kind taught is on at least 3 levels of every
// chapter after the one that brings it; from 21 each chapter has boards of
// at least three sizes.
TEST_F(ShippedDesign, KindsOfPieceAndBoardSizesSpreadOverTheSet) {
    const scene::GameSceneOptions game;
    const std::map<PieceKind, int> intro = Introductions(s_boards);
    ASSERT_EQ(intro.size(), 7u);
    for (int first = 21; first + 19 <= game.LevelsCount; first += 20) {
        for (const auto& [kind, at] : intro) {
            int n = 0;
            for (int l = first; l < first + 20; ++l) n += Level(l).kinds.count(kind) > 0;
            EXPECT_LE(n, 12) << PieceKindName(kind) << " in levels " << first << "-" << first + 19;
        }
    }
    for (int first = 1; first + 9 <= game.LevelsCount; first += 10) {
        for (const auto& [kind, at] : intro) {
            if (at >= first) continue;
            const int chapterOfIntro = (at - 1) / 10 * 10 + 1;
            if (chapterOfIntro == first) continue;
            int n = 0;
            for (int l = first; l < first + 10; ++l) n += Level(l).kinds.count(kind) > 0;
            EXPECT_GE(n, 3) << PieceKindName(kind) << " in levels " << first << "-" << first + 9;
        }
        if (first < 21) continue;
        std::set<std::pair<int, int>> sizes;
        for (int l = first; l < first + 10; ++l) sizes.insert({Level(l).board.LevelWidth, Level(l).board.LevelHeight});
        EXPECT_GE(sizes.size(), 3u) << "levels " << first << "-" << first + 9;
    }
}

// Along the keys of the set at least 35 % of the character's stops are
// against a fence, a log, a pumpkin or the block; of the records that push
// a block at least a quarter push it against a log, a fence, a pumpkin or
// spikes, a pumpkin in at least 5; at most 12 % of the runs of four moves
// circle.
TEST_F(ShippedDesign, TheKeysAreStoppedByThePieces) {
    int stops = 0, pieceStops = 0, pushing = 0, held = 0, pumpkin = 0, runs = 0, circling = 0;
    for (const Board& b : s_boards) {
        const Analysis& a = Play(b);
        stops += a.stops.characterStops();
        pieceStops += a.stops.pieceStops();
        auto by = [&](Stopper s) { return a.stops.block[static_cast<int>(s)] > 0; };
        if (a.stops.pushes() > 0) {
            ++pushing;
            held += by(Stopper::Log) || by(Stopper::Fence) || by(Stopper::Pumpkin) || by(Stopper::Spikes);
            pumpkin += by(Stopper::Pumpkin);
        }
        runs += a.circling.runs;
        circling += a.circling.circling;
    }
    EXPECT_GE(pieceStops, 0.35 * stops) << pieceStops << " of " << stops << " stops";
    EXPECT_GE(held, 0.25 * pushing) << held << " of " << pushing << " records that push a block";
    EXPECT_GE(pumpkin, 5);
    EXPECT_LE(circling, 0.12 * runs) << circling << " of " << runs << " runs of four moves";
}

// The level that brings a kind is among the easiest third of the eleven
// around it (by the difficulty score), the two-move planner wins it at least
// half the time, its key shows the piece at work before the last move, and
// the kind is back in at least 3 of the next 5 levels.
TEST_F(ShippedDesign, IntroductionsAreEasyAndShowTheirPiece) {
    const scene::GameSceneOptions game;
    for (const auto& [kind, n] : Introductions(s_boards)) {
        const Board& intro = Level(n);
        const double difficulty = Play(intro).play.difficulty;
        int easier = 0, around = 0;
        for (int l = std::max(1, n - 5); l <= std::min(game.LevelsCount, n + 5); ++l) {
            if (l == n) continue;
            ++around;
            easier += Play(Level(l)).play.difficulty < difficulty;
        }
        // Its place from the easiest, 1 .. around + 1, in the first third.
        EXPECT_LE(3 * (easier + 1), around + 1)
            << intro.name << ": " << easier << " of " << around << " levels around it are easier";
        EXPECT_GE(Play(intro).play.planner, 0.5) << intro.name;
        const Layout layout(intro.board);
        const Usage early = CountUsage(layout, std::vector<Direction>(intro.key.begin(), intro.key.end() - 1));
        const bool atWork = kind == PieceKind::Fence     ? early.fenceStops > 0
                            : kind == PieceKind::Log     ? early.logStops > 0
                            : kind == PieceKind::Pumpkin ? early.pumpkinStops > 0
                            : kind == PieceKind::Spikes  ? early.spikesClosed > 0
                            : kind == PieceKind::Block   ? early.blockPushes > 0
                            : kind == PieceKind::Hole    ? early.holesFilled > 0
                                                         : early.snakes > 0;
        EXPECT_TRUE(atWork) << intro.name << ": the " << PieceKindName(kind) << " does nothing before the last move";
        int back = 0;
        for (int l = n + 1; l <= n + 5; ++l) back += Level(l).kinds.count(kind) > 0;
        EXPECT_GE(back, 3) << intro.name << ": the " << PieceKindName(kind) << " is back in " << back
                           << " of the next 5 levels";
    }
}

// Difficulty rises in teeth: through level 110 the two-move planner's win
// rate over a chapter never rises by more than 0.10 from one chapter to the
// next; after level 100 every level has at least 20 % dead-end boards and
// the greedy player that breaks ties in a fixed order loses it; levels
// 201-220 have at most 85 % dead ends and 25 % losing moves on average.
TEST_F(ShippedDesign, DifficultyRisesInTeeth) {
    const scene::GameSceneOptions game;
    auto planner = [&](int first) {
        double sum = 0;
        for (int l = first; l < first + 10; ++l) sum += Play(Level(l)).play.planner;
        return sum / 10;
    };
    for (int first = 11; first + 9 <= 110; first += 10)
        EXPECT_LE(planner(first), planner(first - 10) + 0.10) << "levels " << first << "-" << first + 9;
    double deadEnds = 0, losing = 0;
    for (int l = 101; l <= game.LevelsCount; ++l) {
        const Analysis& a = Play(Level(l));
        ASSERT_TRUE(a.play.measured) << Level(l).name;
        EXPECT_GE(a.deadEndShare, 0.20) << Level(l).name;
        EXPECT_FALSE(a.play.fixedGreedyWins) << Level(l).name;
        if (l > 200) {
            deadEnds += a.deadEndShare;
            losing += a.play.losingMoveShare;
        }
    }
    EXPECT_LE(deadEnds / 20, 0.85);
    EXPECT_LE(losing / 20, 0.25);
}

// No challenge is easier than the median of the ten levels before it, for
// the random player and for the two-move planner; the first is at most five
// times as hard as the median of levels 1-10, by the difficulty score and by
// the random player's win rate.
TEST_F(ShippedDesign, ChallengesAreNoEasierThanTheLevelsBeforeThem) {
    const scene::GameSceneOptions game;
    for (int c = 1; c <= game.ChallengesCount; ++c) {
        const Board& m = Challenge(c);
        std::vector<double> random, planner, difficulty;
        for (int l = c * game.ChallengeFrequency - 9; l <= c * game.ChallengeFrequency; ++l) {
            random.push_back(Play(Level(l)).play.random);
            planner.push_back(Play(Level(l)).play.planner);
            difficulty.push_back(Play(Level(l)).play.difficulty);
        }
        EXPECT_LE(Play(m).play.random, Median(random)) << m.name;
        EXPECT_LE(Play(m).play.planner, Median(planner)) << m.name;
        if (c == 1) {
            EXPECT_LE(Play(m).play.difficulty, 5 * Median(difficulty)) << m.name;
            EXPECT_GE(5 * Play(m).play.random, Median(random)) << m.name;
        }
    }
}

}  // namespace
}  // namespace slidecoop::levelkit

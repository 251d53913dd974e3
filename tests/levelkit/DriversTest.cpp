// The two drivers of the move rules side by side: the game's rules component,
// which plays a move one cell per frame with every delay of its sequences, and
// the level tool's compact board, which runs the delayed parts as soon as the
// move is at rest. Random boards with every piece, random and winning move
// sequences, and after every move the same outcome, the same character cell
// and the same undo snapshot.
//
// SLIDECOOP_DIFF_BOARDS sets how many boards (default 3000) for longer runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "board/LevelFile.h"
#include "levelkit/CompactBoard.h"
#include "levelkit/Generator.h"
#include "levelkit/Solver.h"
#include "scene/HeadlessGame.h"

namespace slidecoop::levelkit {
namespace {

const char* OutcomeName(Outcome o) {
    switch (o) {
        case Outcome::Died:
            return "died";
        case Outcome::Completed:
            return "completed";
        default:
            return "playing";
    }
}

int BoardsToTry() {
    const char* text = std::getenv("SLIDECOOP_DIFF_BOARDS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 3000;
}

// A move that changes the board, most of the time: random players bump into
// walls a lot, and those moves teach little.
Direction PickMove(const Sim& sim, Random& rng) {
    if (rng.Chance(0.2)) return static_cast<Direction>(rng.Below(4));
    const State here = sim.Encode();
    Direction choices[4];
    int n = 0;
    for (int d = 0; d < 4; ++d) {
        Sim trial = sim;
        if (trial.Move(static_cast<Direction>(d)) != Outcome::Playing || !(trial.Encode() == here))
            choices[n++] = static_cast<Direction>(d);
    }
    return n ? choices[rng.Below(n)] : static_cast<Direction>(rng.Below(4));
}

TEST(MoveRulesDrivers, FrameByFrameAndAtRestLeaveTheSameBoardAfterEveryMove) {
    scene::HeadlessGameOptions gameOptions;
    gameOptions.dataDir = SLIDECOOP_DATA_DIR;
    const int boards = BoardsToTry();
    GenerateOptions o;
    o.allowed = kFences | kLogs | kPumpkins | kSpikes | kBlocks | kHoles | kSnakes;
    o.maxBlocks = 2;
    Random rng(2024);
    int moves = 0, deaths = 0, wins = 0, failures = 0;
    for (int board = 0; board < boards && failures < 5; ++board) {
        o.rows = 1 + rng.Below(10);
        o.cols = 1 + rng.Below(10);
        if (o.rows * o.cols < 4) o.cols = 4;
        o.seed = rng.Next();
        const Level puzzle = RandomPuzzle(o);
        Level level = MakeRecord(puzzle, {});
        level.name = "Level 2";
        const Layout layout(puzzle);
        Sim sim(layout);

        // A third of the boards play their shortest solution, so that
        // completions are met as often as deaths.
        std::vector<Direction> plan;
        if (rng.Chance(0.35)) {
            SolveOptions so;
            so.maxStates = 200'000;
            plan = Solve(layout, so).moves;
        }
        // A fresh game per board: a screen left open by the last board's
        // ending must not change how this one ends.
        scene::HeadlessGame game(gameOptions);
        game.Load(level);
        std::string key;
        for (int step = 0; step < 14; ++step) {
            const Direction d = step < static_cast<int>(plan.size()) ? plan[step] : PickMove(sim, rng);
            key += LetterOf(d);
            const Outcome expected = sim.Move(d);
            const scene::PlayReport real = game.Play({d});
            ++moves;
            const std::vector<InteractableObject> snapshot = sim.Snapshot(d);
            const bool same = real.outcome == OutcomeName(expected) && real.PlayerCell == sim.PlayerCell() &&
                              real.snapshot == snapshot && !real.timedOut;
            if (!same) {
                ++failures;
                std::string diff;
                for (std::size_t i = 0; i < snapshot.size() && i < real.snapshot.size(); ++i)
                    if (!(snapshot[i] == real.snapshot[i]))
                        diff += "  cell " + std::to_string(i) + ": at rest " + ToJson(snapshot[i]).dump() + ", game " +
                                ToJson(real.snapshot[i]).dump() + "\n";
                ADD_FAILURE() << "board " << board << " after moves " << key << ": at rest " << OutcomeName(expected)
                              << " on " << sim.PlayerCell() << ", frame by frame " << real.outcome << " on "
                              << real.PlayerCell << (real.snapshot == snapshot ? "" : ", snapshots differ:") << "\n"
                              << diff << WriteLevel(level);
                break;
            }
            if (expected == Outcome::Died) ++deaths;
            if (expected == Outcome::Completed) ++wins;
            if (expected != Outcome::Playing) break;
        }
    }
    std::printf("%d boards, %d moves: %d deaths, %d wins\n", boards, moves, deaths, wins);
    // The comparison only means something if every ending was met often.
    EXPECT_GT(moves, boards * 3);
    EXPECT_GT(deaths, boards / 20);
    EXPECT_GT(wins, boards / 10);
}

}  // namespace
}  // namespace slidecoop::levelkit

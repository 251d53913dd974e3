// A level record file, as an author or a damaged download may hand it over:
// read it, and when the reader takes it, build it with the whole game on the
// headless backend and play it a little: its own solution's first moves,
// then a round of every direction, then an undo.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/LevelFile.h"
#include "board/LevelGenerator.h"
#include "flow/Manager.h"
#include "fuzz/FuzzGame.h"
#include "scene/HeadlessGame.h"
#include "soak/Invariants.h"

namespace {

using namespace slidecoop;

[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "BROKEN: %s\n", what.c_str());
    std::abort();
}

constexpr size_t kSolutionMoves = 12;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Level level;
    try {
        level = ReadLevel(text, "fuzz.json", "Level 5");
    } catch (const LevelFileError&) {
        return 0;  // refused with a located reason: what the game wants
    }

    std::vector<Direction> moves = ParseLevelKey(level.LevelKey).moves;
    if (moves.size() > kSolutionMoves) moves.resize(kSolutionMoves);
    for (Direction d : {Direction::Up, Direction::Right, Direction::Down, Direction::Left}) moves.push_back(d);

    // Any record the reader takes must play without crashing or freezing;
    // the board's rules are only promised for records a level could ship.
    const bool playable = soak::Shippable(level);

    scene::HeadlessGame game(fuzz::BoardGame());
    game.Load(level);
    Manager& manager = *Manager::Use;
    const scene::PlayReport report = game.Play(moves);
    if (report.timedOut) Broken("a move never came to rest");
    if (!playable) return 0;
    if (auto problem = soak::BoardProblem(manager, level); !problem.empty())
        Broken("after " + std::to_string(report.movesPlayed) + " moves (" + report.outcome + "): " + problem);

    if (report.outcome == "playing" && !manager.SaveCells.empty()) {
        const auto expected = manager.SaveCells.back();
        manager.LevelGenerator->OnUndoButtonClick();
        game.scene().Step(platform::headless::kFrame);
        if (auto diff = soak::BoardDifference(expected, soak::BoardNow(manager)); !diff.empty())
            Broken("undo: " + diff);
        if (auto problem = soak::BoardProblem(manager, level); !problem.empty()) Broken("after undo: " + problem);
    }
    return 0;
}

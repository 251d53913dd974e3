// Speed of the game's own work on the headless backend (no drawing), on the
// busiest 10 x 10 board of the shipped set: building the board, one slide
// across it, an undo snapshot taken and put back, and a frame of game logic
// with the board at rest.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "bench/BenchGame.h"
#include "board/LevelGenerator.h"
#include "input/DirectionSwipe.h"
#include "platform/headless/Headless.h"

namespace {

using namespace slidecoop;
using bench::ShippedBoard;
using platform::headless::kFrame;

const std::optional<ShippedBoard>& Busiest() {
    static const std::optional<ShippedBoard> board = bench::BusiestBoard(10, 10);
    return board;
}

const ShippedBoard* BoardOrSkip(benchmark::State& state) {
    if (!Busiest()) {
        state.SkipWithError("no 10 x 10 board in the shipped set");
        return nullptr;
    }
    return &*Busiest();
}

std::unique_ptr<scene::HeadlessGame> StartOn(const ShippedBoard& board) {
    scene::HeadlessGameOptions options;
    options.dataDir = bench::DataDir();
    auto game = std::make_unique<scene::HeadlessGame>(options);
    game->Load(board.level, board.number);
    return game;
}

void Frame(scene::HeadlessGame& game) { game.scene().Step(kFrame); }

// Frames until the board is at rest; how many it took.
int Settle(scene::HeadlessGame& game, int limit = 60 * 60) {
    int frames = 0;
    while (!bench::AtRest(game.scene()) && frames < limit) {
        Frame(game);
        ++frames;
    }
    return frames;
}

void Swipe(Direction d) { Manager::Use->DirectionSwipe->SwipeDirection(d); }

// The move of the solution (not its last, which ends the level) that slides
// the farthest, and the board just before it.
struct LongestMove {
    size_t index = 0;
    int cells = -1;
};

LongestMove FindLongestMove(scene::HeadlessGame& game) {
    Manager& m = *Manager::Use;
    const std::vector<Direction> keys = m.levelKeys;
    LongestMove best;
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const int before = m.PlayerCell;
        Swipe(keys[i]);
        Settle(game);
        const int cells = bench::Travel(before, m.PlayerCell, m.Column);
        if (cells > best.cells) best = {i, cells};
    }
    return best;
}

void GenerateLevel(benchmark::State& state) {
    const ShippedBoard* board = BoardOrSkip(state);
    if (!board) return;
    auto game = StartOn(*board);
    Manager& m = *Manager::Use;
    for (auto _ : state) {
        m.BuildBoard(board->level, board->number.number);
        state.PauseTiming();
        Frame(*game);  // the old board leaves, the new one joins
        state.ResumeTiming();
    }
    state.counters["pieces"] = board->pieces;
    state.counters["cells"] = static_cast<double>(m.PlayCells.size());
}
BENCHMARK(GenerateLevel)->Unit(benchmark::kMicrosecond);

// The same with the frame in which the new board lands: the old one leaves
// the scene and every new piece starts.
void GenerateLevelWithItsFrame(benchmark::State& state) {
    const ShippedBoard* board = BoardOrSkip(state);
    if (!board) return;
    auto game = StartOn(*board);
    Manager& m = *Manager::Use;
    for (auto _ : state) {
        m.BuildBoard(board->level, board->number.number);
        Frame(*game);
    }
    state.counters["pieces"] = board->pieces;
}
BENCHMARK(GenerateLevelWithItsFrame)->Unit(benchmark::kMicrosecond);

// One slide, from the swipe's hand-off until the board is at rest again,
// every frame of it; undone (untimed) for the next round.
void FullSlide(benchmark::State& state) {
    const ShippedBoard* board = BoardOrSkip(state);
    if (!board) return;
    auto game = StartOn(*board);
    Manager& m = *Manager::Use;
    if (m.levelKeys.size() < 2) {
        state.SkipWithError("the busiest board's solution has fewer than two moves");
        return;
    }
    const LongestMove longest = FindLongestMove(*game);
    // Back to the start, and up to the board before the longest slide.
    m.LevelGenerator->OnReplayLastLevelButtonClick();
    Frame(*game);
    Settle(*game);
    for (size_t i = 0; i < longest.index; ++i) {
        Swipe(m.levelKeys[i]);
        Settle(*game);
    }
    const Direction move = m.levelKeys[longest.index];
    const int start = m.PlayerCell;
    long long frames = 0;
    for (auto _ : state) {
        Swipe(move);
        frames += Settle(*game);
        state.PauseTiming();
        m.LevelGenerator->OnUndoButtonClick();
        Frame(*game);
        if (m.PlayerCell != start) {
            state.SkipWithError("undo did not bring the board back");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["cells"] = longest.cells;
    state.counters["frames"] = static_cast<double>(frames) / std::max<double>(1, state.iterations());
}
BENCHMARK(FullSlide)->Unit(benchmark::kMicrosecond);

// An undo snapshot of the whole board taken and put back at once.
void SaveMapLoadMap(benchmark::State& state) {
    const ShippedBoard* board = BoardOrSkip(state);
    if (!board) return;
    auto game = StartOn(*board);
    Manager& m = *Manager::Use;
    Settle(*game);
    for (auto _ : state) {
        m.SaveMap();
        m.LoadMap();
        state.PauseTiming();
        Frame(*game);  // the pieces it replaced leave the scene
        state.ResumeTiming();
    }
    state.counters["entries"] = static_cast<double>(m.PlayCells.size());
}
BENCHMARK(SaveMapLoadMap)->Unit(benchmark::kMicrosecond);

// A frame of game logic with nothing moving: every component's update, the
// repeating checks of the screens, the music's cross-fade.
void LogicFrameAtRest(benchmark::State& state) {
    const ShippedBoard* board = BoardOrSkip(state);
    if (!board) return;
    auto game = StartOn(*board);
    Settle(*game);
    for (auto _ : state) Frame(*game);
}
BENCHMARK(LogicFrameAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// One frame of the game as the desktop backend runs it: the game's logic and
// the drawing of the whole scene with SDL's software renderer into a
// 1080 x 1920 window, on the busiest 10 x 10 board of the shipped set.
// Each figure is per frame: the median, the 99th percentile and the slowest.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "bench/SdlGame.h"
#include "input/DirectionSwipe.h"
#include "screens/UIController.h"

namespace {

using namespace slidecoop;
using bench::DrawnGame;
using bench::FrameTimes;
using bench::ShippedBoard;

const std::optional<ShippedBoard>& Busiest() {
    static const std::optional<ShippedBoard> board = bench::BusiestBoard(10, 10);
    return board;
}

std::unique_ptr<DrawnGame> StartOrSkip(benchmark::State& state) {
    if (!Busiest()) {
        state.SkipWithError("no 10 x 10 board in the shipped set");
        return nullptr;
    }
    auto game = std::make_unique<DrawnGame>(Busiest()->number);
    if (!game->ok()) {
        state.SkipWithError("the game did not come to rest on the busiest board");
        return nullptr;
    }
    return game;
}

// Nothing moving: the board, the buttons and the labels drawn again.
void SdlFrameAtRest(benchmark::State& state) {
    auto game = StartOrSkip(state);
    if (!game) return;
    FrameTimes::Measure(state, [&] { game->Step(); });
    state.counters["pieces"] = Busiest()->pieces;
}
BENCHMARK(SdlFrameAtRest)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Every frame of playing the board: each move of the solution handed on as
// soon as the board is at rest, and before the winning move the replay
// button, which builds the board again, so the run stays on this board.
void SdlFrameWhilePlaying(benchmark::State& state) {
    auto game = StartOrSkip(state);
    if (!game) return;
    Manager& m = *Manager::Use;
    const std::vector<Direction> keys = m.levelKeys;
    if (keys.empty()) {
        state.SkipWithError("the busiest board has no solution");
        return;
    }
    size_t next = 0;
    FrameTimes::Measure(state, [&] {
        if (bench::AtRest(game->scene())) {
            if (next + 1 >= keys.size()) {
                m.LevelGenerator->OnReplayLastLevelButtonClick();
                next = 0;
            } else {
                m.DirectionSwipe->SwipeDirection(keys[next++]);
            }
        }
        game->Step();
    });
}
BENCHMARK(SdlFrameWhilePlaying)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A window open over the board (the hints screen, over the veil that dims
// everything behind it), nothing moving.
void SdlFrameWindowOpen(benchmark::State& state) {
    auto game = StartOrSkip(state);
    if (!game) return;
    UIController::Use->OnShowHintsScreenButtonClick(true);
    for (int i = 0; i < 60; ++i) game->Step();  // the window has opened
    if (!UIController::Use->m_hintsScreen || !UIController::Use->m_hintsScreen->activeInHierarchy()) {
        state.SkipWithError("the hints screen did not open");
        return;
    }
    FrameTimes::Measure(state, [&] { game->Step(); });
}
BENCHMARK(SdlFrameWindowOpen)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The drawing alone, of the board at rest.
void SdlDrawOnly(benchmark::State& state) {
    auto game = StartOrSkip(state);
    if (!game) return;
    FrameTimes::Measure(state, [&] { game->DrawOnly(); });
    state.counters["sprite_textures"] = game->drawer().cachedSpriteTextures();
    state.counters["text_textures"] = game->drawer().cachedTextTextures();
}
BENCHMARK(SdlDrawOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();

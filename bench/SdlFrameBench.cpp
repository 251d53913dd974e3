// One frame of the game as the desktop backend runs it: the game's logic and
// the drawing of the whole scene with SDL's software renderer into a
// 1080 x 1920 picture, on the busiest 10 x 10 board of the shipped set.
// Each figure is per frame: the median, the 99th percentile and the slowest.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "bench/BenchGame.h"
#include "board/LevelGenerator.h"
#include "input/DirectionSwipe.h"
#include "platform/sdl/Desktop.h"
#include "platform/sdl/Renderer.h"
#include "save/SaveData.h"
#include "scene/GameHost.h"

namespace {

using namespace slidecoop;
using bench::FrameTimes;
using bench::ShippedBoard;

constexpr float kFrame = 1.f / 60.f;
constexpr int kWidth = 1080, kHeight = 1920;

const std::optional<ShippedBoard>& Busiest() {
    static const std::optional<ShippedBoard> board = bench::BusiestBoard(10, 10);
    return board;
}

// A throwaway save folder, so a run starts the same every time and leaves nothing behind.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "slidecoop-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The game on the desktop backend without a display, drawn every frame by
// the game's renderer into a software surface.
class DrawnGame {
public:
    explicit DrawnGame(const ShippedBoard& board) : m_desktop(Options(m_save.path())) {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        m_soft = m_surface ? SDL_CreateSoftwareRenderer(m_surface) : nullptr;
        if (!m_soft) return;
        m_drawer = std::make_unique<platform::sdl::Renderer>(m_soft, m_desktop.resources, m_desktop.log);
        m_desktop.log.quiet = true;

        scene::GameSceneOptions options;
        options.level = board.number.challenge ? 0 : board.number.number;
        options.challenge = board.number.challenge ? board.number.number : 0;
        m_host = std::make_unique<scene::GameHost>(m_desktop.services(), options, [this](platform::Scene& s) {
            s.drawHook = [this](platform::Scene& drawn) {
                m_drawer->Draw(drawn, kWidth, kHeight);
                SDL_RenderPresent(m_soft);
            };
        });
        // A player who has done the tutorial.
        if (SaveData::Use) SaveData::Use->SetBool("tutorial", true);
        const int wanted = board.number.number;
        for (int i = 0; i < 600 && !(Ready(wanted) && bench::AtRest(scene())); ++i) Step();
        m_ok = Ready(wanted) && bench::AtRest(scene());
    }
    ~DrawnGame() {
        m_host.reset();
        m_drawer.reset();
        if (m_soft) SDL_DestroyRenderer(m_soft);
        if (m_surface) SDL_FreeSurface(m_surface);
    }

    bool ok() const { return m_ok; }
    platform::Scene& scene() { return m_host->scene(); }
    platform::sdl::Renderer& drawer() { return *m_drawer; }
    void Step() { m_host->Step(kFrame); }
    void DrawOnly() {
        m_drawer->Draw(scene(), kWidth, kHeight);
        SDL_RenderPresent(m_soft);
    }

private:
    static platform::sdl::DesktopOptions Options(const std::filesystem::path& save) {
        platform::sdl::DesktopOptions o;
        o.dataDir = bench::DataDir();
        o.saveDir = save;
        o.offscreen = true;
        o.width = kWidth;
        o.height = kHeight;
        return o;
    }
    static bool Ready(int board) {
        const Manager* m = Manager::Use;
        return m && m->LevelGenerator && !m->PlayCells.empty() && m->LevelGenerator->CurrentLevelIndex() == board;
    }

    TempDir m_save;
    platform::sdl::Desktop m_desktop;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_soft = nullptr;
    std::unique_ptr<platform::sdl::Renderer> m_drawer;
    std::unique_ptr<scene::GameHost> m_host;
    bool m_ok = false;
};

std::unique_ptr<DrawnGame> StartOrSkip(benchmark::State& state) {
    if (!Busiest()) {
        state.SkipWithError("no 10 x 10 board in the shipped set");
        return nullptr;
    }
    auto game = std::make_unique<DrawnGame>(*Busiest());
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
    FrameTimes times;
    for (auto _ : state) {
        const auto t0 = FrameTimes::Clock::now();
        game->Step();
        times.Add(FrameTimes::Clock::now() - t0);
    }
    times.Report(state);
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
    FrameTimes times;
    for (auto _ : state) {
        const auto t0 = FrameTimes::Clock::now();
        if (bench::AtRest(game->scene())) {
            if (next + 1 >= keys.size()) {
                m.LevelGenerator->OnReplayLastLevelButtonClick();
                next = 0;
            } else {
                m.DirectionSwipe->SwipeDirection(keys[next++]);
            }
        }
        game->Step();
        times.Add(FrameTimes::Clock::now() - t0);
    }
    times.Report(state);
}
BENCHMARK(SdlFrameWhilePlaying)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The drawing alone, of the board at rest.
void SdlDrawOnly(benchmark::State& state) {
    auto game = StartOrSkip(state);
    if (!game) return;
    FrameTimes times;
    for (auto _ : state) {
        const auto t0 = FrameTimes::Clock::now();
        game->DrawOnly();
        times.Add(FrameTimes::Clock::now() - t0);
    }
    times.Report(state);
    state.counters["sprite_textures"] = game->drawer().cachedSpriteTextures();
    state.counters["text_textures"] = game->drawer().cachedTextTextures();
}
BENCHMARK(SdlDrawOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();

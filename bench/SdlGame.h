#pragma once
// The game on the desktop backend without a display, drawn every frame by
// the game's renderer into a software surface: what the SDL benchmarks run.
#include <SDL.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchGame.h"
#include "board/LevelGenerator.h"
#include "platform/sdl/Desktop.h"
#include "platform/sdl/Renderer.h"
#include "save/SaveData.h"
#include "scene/GameHost.h"

namespace slidecoop::bench {

constexpr float kFrame = 1.f / 60.f;
// The reference canvas; the game's window opens at half of it.
constexpr int kWidth = 1080, kHeight = 1920;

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

// A player who has done the tutorial, on the given board at rest.
class DrawnGame {
public:
    explicit DrawnGame(scene::BoardNumber board, int width = kWidth, int height = kHeight)
        : m_width(width), m_height(height), m_desktop(Options(m_save.path(), width, height)) {
        // A window of SDL's offscreen driver with the software renderer on its
        // plain framebuffer, as a desktop without a graphics card draws.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        m_window = SDL_CreateWindow("bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, 0);
        m_soft = m_window ? SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        if (!m_soft) return;
        m_drawer = std::make_unique<platform::sdl::Renderer>(m_soft, m_desktop.resources, m_desktop.log);
        m_desktop.log.quiet = true;

        scene::GameSceneOptions options;
        options.level = board.challenge ? 0 : board.number;
        options.challenge = board.challenge ? board.number : 0;
        m_host = std::make_unique<scene::GameHost>(m_desktop.services(), options, [this](platform::Scene& s) {
            s.drawHook = [this](platform::Scene& drawn) {
                m_drawer->Draw(drawn, m_width, m_height);
                SDL_RenderPresent(m_soft);
            };
        });
        // A player who has done the tutorial.
        if (SaveData::Use) SaveData::Use->SetBool("tutorial", true);
        const int wanted = board.number;
        for (int i = 0; i < 600 && !(Ready(wanted) && bench::AtRest(scene())); ++i) Step();
        m_ok = Ready(wanted) && bench::AtRest(scene());
    }
    ~DrawnGame() {
        m_host.reset();
        m_drawer.reset();
        if (m_soft) SDL_DestroyRenderer(m_soft);
        if (m_window) SDL_DestroyWindow(m_window);
    }

    bool ok() const { return m_ok; }
    platform::Scene& scene() { return m_host->scene(); }
    platform::sdl::Renderer& drawer() { return *m_drawer; }
    // One frame as the desktop runs it: audio and input first, then the game and its drawing.
    void Step() {
        m_desktop.BeginFrame();
        m_host->Step(kFrame);
    }
    void DrawOnly() {
        m_drawer->Draw(scene(), m_width, m_height);
        SDL_RenderPresent(m_soft);
    }

private:
    static platform::sdl::DesktopOptions Options(const std::filesystem::path& save, int width, int height) {
        platform::sdl::DesktopOptions o;
        o.dataDir = bench::DataDir();
        o.saveDir = save;
        o.offscreen = true;
        o.width = width;
        o.height = height;
        return o;
    }
    static bool Ready(int board) {
        const Manager* m = Manager::Use;
        return m && m->LevelGenerator && !m->PlayCells.empty() && m->LevelGenerator->CurrentLevelIndex() == board;
    }

    int m_width, m_height;
    TempDir m_save;
    platform::sdl::Desktop m_desktop;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_soft = nullptr;
    std::unique_ptr<platform::sdl::Renderer> m_drawer;
    std::unique_ptr<scene::GameHost> m_host;
    bool m_ok = false;
};

}  // namespace slidecoop::bench

#pragma once
// Small helpers for the desktop backend tests: a throw-away data folder with
// the real fonts and hand-written sprites, and pixels read back from a surface.
#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace sdltest {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        std::random_device rd;
        path = fs::temp_directory_path() / ("slidecoop-sdl-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    void Write(const std::string& relative, const std::string& text) const {
        fs::create_directories((path / relative).parent_path());
        std::ofstream(path / relative, std::ios::binary) << text;
    }
};

// Left half red, right half blue: shows flipping.
inline const char* kHalvesSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<rect x="0" y="0" width="50" height="100" fill="#ff0000"/><rect x="50" y="0" width="50" height="100" fill="#0000ff"/></svg>)";
inline const char* kDotSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10"><rect width="10" height="10" fill="#ffffff"/></svg>)";

// A data folder with the game's fonts and the test sprites.
struct DataDir : TempDir {
    DataDir() {
        fs::create_directories(path / "_Fonts");
        for (auto name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
            fs::copy_file(fs::path(SLIDECOOP_DATA_DIR) / "_Fonts" / name, path / "_Fonts" / name);
        fs::copy_file(fs::path(SLIDECOOP_DATA_DIR) / "app.json", path / "app.json");
        Write("_Test/Halves.svg", kHalvesSvg);
        Write("_Test/Dot.svg", kDotSvg);
    }
};

// The shipped data with the small boards of tests/fixtures/sdl in place of
// the level set, so the pictures do not change when the shipped levels do
// (level 3 has a board that can no longer be won after L L).
struct GameData : TempDir {
    GameData() {
        for (auto& entry : fs::directory_iterator(SLIDECOOP_DATA_DIR)) {
            auto name = entry.path().filename().string();
            if (name == "_Levels" || name == "_Challenges") continue;
            fs::copy(entry.path(), path / name, fs::copy_options::recursive);
        }
        fs::copy(fs::path(SLIDECOOP_TEST_FIXTURES) / "sdl" / "_Levels", path / "_Levels", fs::copy_options::recursive);
    }
};

struct Rgb {
    int r, g, b, a;
};

inline Rgb PixelAt(SDL_Surface* s, int x, int y) {
    Uint32 value = 0;
    SDL_LockSurface(s);
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    std::memcpy(&value, row + x * s->format->BytesPerPixel, sizeof value);
    SDL_UnlockSurface(s);
    Rgb c{};
    Uint8 r, g, b, a;
    SDL_GetRGBA(value, s->format, &r, &g, &b, &a);
    c = {r, g, b, a};
    return c;
}

inline bool Close(Rgb c, int r, int g, int b, int tolerance = 12) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

}  // namespace sdltest

// Any text as a label, laid out by the renderer the game draws with (SDL_ttf
// under it) onto a small software surface: long texts, lines of one
// unbreakable word, broken UTF-8, control characters and NULs, at any font
// size, box width, alignment and weight. The first four bytes choose those.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/FuzzGame.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "platform/headless/Headless.h"
#include "platform/sdl/Renderer.h"

namespace {

using namespace slidecoop::platform;

constexpr int kW = 270, kH = 480;

// One renderer for the whole run, as in the game: its caches see every text.
struct Drawing {
    Drawing() : platform(slidecoop::fuzz::DataDir()), scene(platform.services()) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        soft = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!soft) {
            std::fprintf(stderr, "no software renderer: %s\n", SDL_GetError());
            std::abort();
        }
        renderer = std::make_unique<sdl::Renderer>(soft, platform.resources, platform.log);
        text = scene.CreateObject("label")->AddComponent<Text>();
        text->color = {0, 0, 0, 1};
    }
    headless::Platform platform;
    Scene scene;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* soft = nullptr;
    std::unique_ptr<sdl::Renderer> renderer;
    Ref<Text> text;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Drawing d;
    if (size < 4) return 0;
    d.text->fontSize = 4 + data[0] % 160;
    d.text->size = {static_cast<float>(1 + data[1] * 8), 100};
    d.text->align = static_cast<Text::Align>(data[2] % 3);
    d.text->bold = data[3] & 1;
    d.text->text.assign(reinterpret_cast<const char*>(data) + 4, size - 4);
    d.renderer->Draw(d.scene, kW, kH);
    d.platform.log.lines.clear();
    return 0;
}

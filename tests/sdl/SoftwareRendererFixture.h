#pragma once
// A renderer drawing into a surface we can read back: the software renderer
// over a throw-away data folder, 540 x 1080: half a canvas of 1080 x 2160
// units, a little taller than the 1080 x 1920 the test scenes place things on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "platform/headless/Headless.h"
#include "platform/sdl/Renderer.h"
#include "tests/sdl/SdlTestSupport.h"

namespace sdltest {

inline constexpr int kW = 540, kH = 1080;

class SoftwareRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        soft = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(soft) << SDL_GetError();
        drawer = std::make_unique<slidecoop::platform::sdl::Renderer>(soft, platform.resources, platform.log);
    }
    void TearDown() override {
        drawer.reset();
        SDL_DestroyRenderer(soft);
        SDL_FreeSurface(surface);
    }
    void Draw() {
        drawer->Draw(scene, kW, kH);
        SDL_RenderPresent(soft);
    }
    // A plain coloured rectangle at a canvas position.
    slidecoop::platform::Ref<slidecoop::platform::GameObject> Panel(
        const std::string& name, slidecoop::platform::Vec3 pos, slidecoop::platform::Vec2 size,
        slidecoop::platform::Color color, slidecoop::platform::Ref<slidecoop::platform::GameObject> parent = nullptr) {
        auto o = scene.CreateObject(name, parent);
        o->localPosition = pos;
        auto img = o->AddComponent<slidecoop::platform::Image>();
        img->size = size;
        img->color = color;
        return o;
    }

    DataDir data;
    slidecoop::platform::headless::Platform platform{data.path};
    slidecoop::platform::Scene scene{platform.services()};
    SDL_Surface* surface = nullptr;
    SDL_Renderer* soft = nullptr;
    std::unique_ptr<slidecoop::platform::sdl::Renderer> drawer;
};

}  // namespace sdltest

// Painting only what changed: after any change to the scene, the output a
// renderer repaints from its last frame must be the same, pixel for pixel,
// as what a fresh renderer paints from nothing. And a large picture
// rasterised in bands side by side must look like the picture rasterised
// whole.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/Widgets.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/SvgPicture.h"
#include "tests/sdl/SdlTestSupport.h"
#include "tests/sdl/SoftwareRendererFixture.h"

using namespace slidecoop::platform;
using namespace sdltest;

namespace {

// A sky, a sun and clouds crossing any band boundary, as a backdrop is drawn.
const char* kBackdropSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="1920" viewBox="0 0 1080 1920">)svg"
    R"svg(<defs><linearGradient id="sky" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0%" stop-color="#6cc0f3"/>)svg"
    R"svg(<stop offset="100%" stop-color="#e6f9ff"/></linearGradient></defs>)svg"
    R"svg(<rect x="0" y="0" width="1080" height="1920" fill="url(#sky)"/>)svg"
    R"svg(<circle cx="900" cy="210" r="230" fill="#fff6c4" opacity="0.6"/>)svg"
    R"svg(<ellipse cx="300" cy="960" rx="420" ry="333" fill="#ffffff" opacity="0.8"/>)svg"
    R"svg(<path d="M0 1500 C 300 1400 700 1650 1080 1450 L 1080 1920 L 0 1920 Z" fill="#5fb03a"/></svg>)svg";

int DifferingPixels(SDL_Surface* a, SDL_Surface* b, int tolerance = 0) {
    int n = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const Rgb p = PixelAt(a, x, y), q = PixelAt(b, x, y);
            n += std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance || std::abs(p.b - q.b) > tolerance;
        }
    return n;
}

class RendererRepaintTest : public SoftwareRendererTest {
public:
    using SoftwareRendererTest::Panel;
    void SetUp() override {
        SoftwareRendererTest::SetUp();
        data.Write("_Test/Backdrop.svg", kBackdropSvg);
        backdrop = Sprite("backdrop", {0, 0, 0}, {1080, 1920}, "_Test/Backdrop");
        red = Panel("red", {-200, 300, 0}, {300, 200}, {1, 0, 0, 1});
        halves = Sprite("halves", {-100, 250, 0}, {240, 240}, "_Test/Halves");
        faded = Panel("faded", {150, -200, 0}, {400, 300}, {0, 0, 1, 0.5f});
        label = scene.CreateObject("label");
        label->localPosition = {0, -600, 0};
        auto text = label->AddComponent<Text>();
        text->text = "Level 12";
        text->fontSize = 80;
        text->size = {800, 120};
        text->color = {0.1f, 0.1f, 0.1f, 1};
    }
    void TearDown() override {
        if (freshDrawer) freshDrawer.reset();
        if (fresh) SDL_DestroyRenderer(fresh);
        if (freshSurface) SDL_FreeSurface(freshSurface);
        SoftwareRendererTest::TearDown();
    }
    Ref<GameObject> Sprite(const std::string& name, Vec3 pos, Vec2 size, const std::string& sprite) {
        auto o = Panel(name, pos, size, {1, 1, 1, 1});
        o->GetComponent<Image>()->sprite = sprite;
        return o;
    }
    // What a renderer that never drew before paints from the scene as it stands.
    SDL_Surface* PaintedFromNothing() {
        if (!freshSurface) {
            freshSurface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
            fresh = SDL_CreateSoftwareRenderer(freshSurface);
        }
        freshDrawer = std::make_unique<slidecoop::platform::sdl::Renderer>(fresh, platform.resources, platform.log);
        freshDrawer->Draw(scene, kW, kH);
        SDL_RenderPresent(fresh);
        return freshSurface;
    }

    Ref<GameObject> backdrop, red, halves, faded, label;
    SDL_Surface* freshSurface = nullptr;
    SDL_Renderer* fresh = nullptr;
    std::unique_ptr<slidecoop::platform::sdl::Renderer> freshDrawer;
};

TEST_F(RendererRepaintTest, ANothingChangedFrameRepaintsNothing) {
    ASSERT_TRUE(drawer->paintsChangesOnly());
    Draw();
    EXPECT_EQ(drawer->repaintedPixels(), 1LL * kW * 960) << "the first frame paints the whole canvas";
    Draw();
    EXPECT_EQ(drawer->repaintedPixels(), 0);
    EXPECT_EQ(DifferingPixels(surface, PaintedFromNothing()), 0);
}

struct Change {
    const char* name;
    std::function<void(RendererRepaintTest&)> apply;
    bool small;      // repaints much less than the canvas
    int settle = 0;  // frames more until it looks as a fresh renderer paints it
};

class RendererRepaintChanges : public RendererRepaintTest, public ::testing::WithParamInterface<Change> {};

TEST_P(RendererRepaintChanges, RepaintsTheSamePixelsAsAFreshRenderer) {
    Draw();
    Draw();
    GetParam().apply(*this);
    Draw();
    const long long repainted = drawer->repaintedPixels();
    EXPECT_GT(repainted, 0);
    if (GetParam().small) {
        EXPECT_LT(repainted, 1LL * kW * 960 / 4);
    }
    for (int i = 0; i < GetParam().settle; ++i) Draw();
    EXPECT_EQ(DifferingPixels(surface, PaintedFromNothing()), 0);
    // And the frame after it, with nothing new, repaints nothing.
    Draw();
    EXPECT_EQ(drawer->repaintedPixels(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RendererRepaintChanges,
    ::testing::Values(
        Change{"Moved",
               [](RendererRepaintTest& t) {
                   t.halves->localPosition = {-60, 210, 0};
               },
               true},
        Change{"Recoloured",
               [](RendererRepaintTest& t) {
                   t.red->GetComponent<Image>()->color = {0, 1, 0, 1};
               },
               true},
        Change{"Faded", [](RendererRepaintTest& t) { t.halves->GetComponent<Image>()->color.a = 0.3f; }, true},
        Change{"Hidden", [](RendererRepaintTest& t) { t.red->SetActive(false); }, true},
        Change{"Added",
               [](RendererRepaintTest& t) {
                   t.Panel("new", {200, 500, 0}, {80, 80}, {1, 1, 0, 1});
               },
               true},
        // The red panel goes from under the sprite to over it.
        Change{"BroughtToFront", [](RendererRepaintTest& t) { t.red->SetAsLastSibling(); }, true},
        Change{"Flipped",
               [](RendererRepaintTest& t) {
                   t.halves->localScale = {-1, 1, 1};
               },
               true},
        Change{"Relabelled", [](RendererRepaintTest& t) { t.label->GetComponent<Text>()->text = "Level 13"; }, true},
        // Rasterised at a size step, then at its own size once it holds.
        Change{"Grown",
               [](RendererRepaintTest& t) {
                   t.halves->localScale = {1.3f, 1.3f, 1};
               },
               true, 1},
        Change{"BackdropMoved",
               [](RendererRepaintTest& t) {
                   t.backdrop->localPosition = {0, 4, 0};
               },
               false},
        // More changes than are merged one by one: a new board's worth.
        Change{"ManyAdded",
               [](RendererRepaintTest& t) {
                   for (int i = 0; i < 60; ++i)
                       t.Panel("dot" + std::to_string(i), {-450.f + 15 * i, -300.f + (i % 7) * 40, 0}, {12, 12},
                               {0, 0, 0, 1});
               },
               false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererRepaintTest, WhatPrepareStartedIsWhatTheFirstFrameShows) {
    drawer->Prepare(scene, kW, kH);
    // The game goes on while the pictures are made: one more sprite appears.
    Sprite("late", {200, -500, 0}, {100, 100}, "_Test/Halves");
    Draw();
    EXPECT_EQ(drawer->cachedSpriteTextures(), 3) << "backdrop, halves and the late one, each made once";
    EXPECT_EQ(drawer->cachedTextTextures(), 1);
    EXPECT_EQ(DifferingPixels(surface, PaintedFromNothing()), 0);
}

TEST_F(RendererRepaintTest, AnotherOutputSizePaintsEverything) {
    Draw();
    drawer->Draw(scene, kW, kH - 2);
    EXPECT_GT(drawer->repaintedPixels(), 1LL * kW * 950) << "letterboxed anew";
}

// The backdrop as the game's own reader draws it, in bands side by side,
// and with a shape only SDL_image takes (a join the game's reader does not
// draw): that one SDL_image draws whole.
struct BandCase {
    const char* name;
    std::string extra;  // put in before the end of the picture
    bool ownReader;
};

class RendererBands : public RendererRepaintTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(RendererBands, ALargePictureLooksAsItsRasteriserDrawsItWhole) {
    // The backdrop fills the canvas at 540 x 960: large enough to be cut into bands.
    std::string text = kBackdropSvg;
    text.insert(text.rfind("</svg>"), GetParam().extra);
    ASSERT_EQ(sdl::SvgPicture::Read(text).has_value(), GetParam().ownReader);
    data.Write("_Test/Backdrop.svg", text);
    Draw();
    SDL_Surface* whole = nullptr;
    if (auto picture = sdl::SvgPicture::Read(text)) {
        whole = SDL_CreateRGBSurfaceWithFormat(0, kW, 960, 32, SDL_PIXELFORMAT_RGBA32);
        const float scale = picture->FitScale(kW, 960);
        ASSERT_EQ(picture->PixelWidth(scale), kW);
        ASSERT_EQ(picture->PixelHeight(scale), 960);
        picture->Rasterise(scale, 0, 960, kW, static_cast<Uint8*>(whole->pixels), whole->pitch);
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        whole = IMG_LoadSizedSVG_RW(rw, kW, 960);
        SDL_RWclose(rw);
    }
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->w, kW);
    ASSERT_EQ(whole->h, 960);
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, kW, 960, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect below{0, 60, kW, 960};
    // Only the backdrop, drawn again from nothing.
    for (auto o : {red, halves, faded, label}) o->SetActive(false);
    SDL_BlitSurface(PaintedFromNothing(), &below, canvas, nullptr);
    EXPECT_EQ(DifferingPixels(canvas, whole), 0) << "no seams between the bands";
    SDL_FreeSurface(canvas);
    SDL_FreeSurface(whole);
}

INSTANTIATE_TEST_SUITE_P(
    Readers, RendererBands,
    ::testing::Values(
        BandCase{"OwnReader", "", true},
        BandCase{"SdlImage",
                 R"(<path d="M100 300 C 400 200 900 700 200 1500 Z" fill="#3a2438" stroke-linejoin="miter"/>)", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

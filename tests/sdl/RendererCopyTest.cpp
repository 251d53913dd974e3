// How the renderer hands sprites to SDL: a sprite that keeps its size is
// rasterised at exactly that size (copied unscaled), one whose size keeps
// changing stays on the few size steps, an opaque picture replaces what lies
// below only while it is drawn at full opacity, and a picture of one colour
// is drawn as a rectangle of that colour.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/Widgets.h"
#include "platform/headless/Headless.h"
#include "platform/sdl/Renderer.h"
#include "tests/sdl/SdlTestSupport.h"
#include "tests/sdl/SoftwareRendererFixture.h"

using namespace slidecoop::platform;
using namespace sdltest;

namespace {

class RendererCopyTest : public SoftwareRendererTest {
protected:
    Ref<GameObject> Sprite(const std::string& name, Vec2 size, Color color, const std::string& sprite) {
        auto o = scene.CreateObject(name);
        auto img = o->AddComponent<Image>();
        img->size = size;
        img->color = color;
        img->sprite = sprite;
        return o;
    }
    // Pixels of the middle row the two-coloured sprite covers.
    int InkInMiddleRow() {
        int n = 0;
        for (int x = 0; x < kW; ++x) n += !Close(PixelAt(surface, x, kH / 2), 237, 242, 227, 40);
        return n;
    }
};

TEST_F(RendererCopyTest, ASpriteThatKeepsItsSizeGetsARasterisationOfExactlyThatSize) {
    Sprite("halves", {150, 150}, {1, 1, 1, 1}, "_Test/Halves");  // 75 x 75 pixels
    Draw();
    EXPECT_EQ(drawer->cachedSpriteTextures(), 1) << "seen for the first time: rasterised at exactly its size";
    EXPECT_NEAR(InkInMiddleRow(), 75, 1);
    Draw();
    EXPECT_EQ(drawer->cachedSpriteTextures(), 1) << "the same size again: the same rasterisation";
    EXPECT_NEAR(InkInMiddleRow(), 75, 1) << "and it covers the same pixels";
    Draw();
    EXPECT_EQ(drawer->cachedSpriteTextures(), 1) << "and reused from then on";
}

TEST_F(RendererCopyTest, ASpriteWhoseSizeChangesEveryFrameStaysOnTheSizeSteps) {
    auto halves = Sprite("halves", {150, 150}, {1, 1, 1, 1}, "_Test/Halves");
    for (int i = 0; i < 8; ++i) {
        const float k = 1 + 0.05f * i;  // 75 to 101 pixels, a different whole size each frame
        halves->localScale = {k, k, 1};
        Draw();
        EXPECT_NEAR(InkInMiddleRow(), 75 * k, 2.5) << "frame " << i;  // scaled copies lose an edge pixel
    }
    EXPECT_LE(drawer->cachedSpriteTextures(), 3) << "a growing sprite is rasterised once per size step";
}

TEST_F(RendererCopyTest, AnOpaqueSpriteCoversAtFullOpacityAndBlendsWhenFaded) {
    auto under = scene.CreateObject("under");
    auto green = under->AddComponent<Image>();
    green->size = {400, 400};
    green->color = {0, 1, 0, 1};
    auto halves = Sprite("halves", {200, 200}, {1, 1, 1, 1}, "_Test/Halves");
    const int x = kW / 2 - 25;  // in the red half
    Draw();
    Draw();
    EXPECT_TRUE(Close(PixelAt(surface, x, kH / 2), 255, 0, 0));
    halves->GetComponent<Image>()->color.a = 0.5f;
    Draw();
    EXPECT_TRUE(Close(PixelAt(surface, x, kH / 2), 128, 128, 0)) << "half of the green shows through";
    halves->GetComponent<Image>()->color.a = 1;
    Draw();
    EXPECT_TRUE(Close(PixelAt(surface, x, kH / 2), 255, 0, 0));
}

TEST_F(RendererCopyTest, APictureOfOneColourIsTintedAndBlendedLikeAnyOther) {
    auto under = scene.CreateObject("under");
    auto red = under->AddComponent<Image>();
    red->size = {400, 400};
    red->color = {1, 0, 0, 1};
    auto dot = Sprite("dot", {200, 200}, {0, 0, 1, 1}, "_Test/Dot");  // white, tinted blue
    Draw();
    Draw();
    EXPECT_TRUE(Close(PixelAt(surface, kW / 2, kH / 2), 0, 0, 255));
    EXPECT_TRUE(Close(PixelAt(surface, kW / 2 + 45, kH / 2), 0, 0, 255)) << "to its edge";
    EXPECT_TRUE(Close(PixelAt(surface, kW / 2 + 55, kH / 2), 255, 0, 0)) << "and no farther";
    dot->GetComponent<Image>()->color.a = 0.5f;
    Draw();
    EXPECT_TRUE(Close(PixelAt(surface, kW / 2, kH / 2), 128, 0, 128)) << "half of the red shows through";
}

TEST_F(RendererCopyTest, AStripStretchedFarFillsItsWholeRectangle) {
    // A gradient strip a tenth as wide as it is drawn, like the sky.
    data.Write("_Test/Strip.svg",
               R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="100" viewBox="0 0 10 100">)svg"
               R"svg(<defs><linearGradient id="g" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0%" )svg"
               R"svg(stop-color="#ff0000"/><stop offset="100%" stop-color="#0000ff"/></linearGradient></defs>)svg"
               R"svg(<rect width="10" height="100" fill="url(#g)"/></svg>)svg");
    Sprite("strip", {1000, 1000}, {1, 1, 1, 1}, "_Test/Strip");  // 500 x 500 pixels
    Draw();
    Draw();
    const int top = kH / 2 - 245, bottom = kH / 2 + 245;
    for (int x : {kW / 2 - 245, kW / 2, kW / 2 + 245}) {
        EXPECT_TRUE(Close(PixelAt(surface, x, top), 250, 0, 5, 16)) << "red at the top, x " << x;
        EXPECT_TRUE(Close(PixelAt(surface, x, kH / 2), 128, 0, 128, 16)) << "halfway, x " << x;
        EXPECT_TRUE(Close(PixelAt(surface, x, bottom), 5, 0, 250, 16)) << "blue at the bottom, x " << x;
    }
    EXPECT_TRUE(Close(PixelAt(surface, kW / 2 - 256, kH / 2), 237, 242, 227)) << "and no wider";
}

}  // namespace

// Knowing whether a frame needs painting: the renderer's draw list is
// compared with the one painted last, so any change a player could see
// makes Collect say so, and a frame that would look the same does not.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Widgets.h"
#include "platform/sdl/Renderer.h"
#include "tests/sdl/SdlTestSupport.h"
#include "tests/sdl/SoftwareRendererFixture.h"

using namespace slidecoop::platform;
using namespace sdltest;

namespace {

// Public throughout, and Panel is made public as well, because the functions in the Change list
// are not members and reach the objects through a reference to this class.
class RendererChangeTest : public SoftwareRendererTest {
public:
    using SoftwareRendererTest::Panel;
    void SetUp() override {
        SoftwareRendererTest::SetUp();
        // The red panel spans x -350 to -50 and y 200 to 400, the sprite x -220 to 20 and y 130 to
        // 370. They overlap, with the later sprite on top, so a change of order is a change of
        // picture.
        red = Panel("red", {-200, 300, 0}, {300, 200}, {1, 0, 0, 1});
        halves = Panel("halves", {-100, 250, 0}, {240, 240}, {1, 1, 1, 1});
        halves->GetComponent<Image>()->sprite = "_Test/Halves";
        label = scene.CreateObject("label");
        label->localPosition = {0, -600, 0};
        auto text = label->AddComponent<Text>();
        text->text = "Level 12";
        text->fontSize = 80;
        text->size = {800, 120};
        text->color = {0.1f, 0.1f, 0.1f, 1};
    }
    // Compares with the last painted list, not the last collected one, so asking again without
    // painting gives the same answer.
    bool Changed() { return drawer->Collect(scene, kW, kH); }
    // Output pixels that differ from the picture a new renderer paints whole.
    int DifferencesFromAWholePaint() {
        SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* other = SDL_CreateSoftwareRenderer(whole);
        // A temporary, so the new renderer and whatever it holds are gone before the SDL renderer
        // it draws with is destroyed below.
        slidecoop::platform::sdl::Renderer(other, platform.resources, platform.log).Draw(scene, kW, kH);
        SDL_RenderPresent(other);
        int differences = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Rgb a = PixelAt(surface, x, y), b = PixelAt(whole, x, y);
                // Compared exactly, alpha included; one step in one channel counts the pixel as
                // different.
                differences += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
            }
        SDL_DestroyRenderer(other);
        SDL_FreeSurface(whole);
        return differences;
    }

    Ref<GameObject> red, halves, label;
};

TEST_F(RendererChangeTest, OnlyAFrameThatLooksDifferentFromTheLastPaintedOneNeedsPainting) {
    EXPECT_TRUE(Changed()) << "nothing painted yet";
    EXPECT_TRUE(Changed()) << "still nothing painted";
    drawer->Paint();
    EXPECT_FALSE(Changed());
    EXPECT_FALSE(Changed());
    // The scene is as it was painted; two rows less of output are enough to need a new frame.
    EXPECT_TRUE(drawer->Collect(scene, kW, kH - 2)) << "another output size";
}

struct Change {
    const char* name;
    std::function<void(RendererChangeTest&)> apply;
};

// Runs the test below once for each Change in the list, each time on a newly built scene.
class RendererChanges : public RendererChangeTest, public ::testing::WithParamInterface<Change> {};

TEST_P(RendererChanges, AreSeenOnceAndThenTheFrameIsQuietAgain) {
    // The second frame lets sprites settle on a rasterisation of their own size, so what is seen
    // after the change comes from the change.
    Draw();
    Draw();
    ASSERT_FALSE(Changed());
    GetParam().apply(*this);
    EXPECT_TRUE(Changed());
    Draw();
    // The software renderer paints only the box around the change, and the
    // picture is the one a whole paint makes.
    EXPECT_LT(drawer->paintedBox().w * drawer->paintedBox().h, kW * kH);
    // Catches a box that is too small: anything stale left outside it differs from the whole
    // paint.
    EXPECT_EQ(DifferencesFromAWholePaint(), 0);
    // A sprite whose size held for a frame gets a rasterisation of its own size.
    if (Changed()) Draw();
    EXPECT_FALSE(Changed());
}

// The function at the end makes the test names from Change::name, so names must be unique and hold
// no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Changes, RendererChanges,
    ::testing::Values(Change{"Moved",
                             [](RendererChangeTest& t) {
                                 t.halves->localPosition = {-60, 210, 0};
                             }},
                      Change{"Recoloured",
                             [](RendererChangeTest& t) {
                                 t.red->GetComponent<Image>()->color = {0, 1, 0, 1};
                             }},
                      Change{"Faded", [](RendererChangeTest& t) { t.halves->GetComponent<Image>()->color.a = 0.3f; }},
                      Change{"Hidden", [](RendererChangeTest& t) { t.red->SetActive(false); }},
                      Change{"Added",
                             [](RendererChangeTest& t) {
                                 t.Panel("new", {200, 500, 0}, {80, 80}, {1, 1, 0, 1});
                             }},
                      Change{"BroughtToFront", [](RendererChangeTest& t) { t.red->SetAsLastSibling(); }},
                      Change{"Flipped",
                             [](RendererChangeTest& t) {
                                 // Mirrored in place: the box stays the same and the two colours
                                 // trade sides.
                                 t.halves->localScale = {-1, 1, 1};
                             }},
                      Change{"Relabelled",
                             [](RendererChangeTest& t) { t.label->GetComponent<Text>()->text = "Level 13"; }},
                      Change{"StretchedPastTheEdge",
                             [](RendererChangeTest& t) {
                                 // 240 * 2.6 = 624 units wide around -480, so the sprite reaches
                                 // from -792 to -168 and is cut off at the canvas edge, -540. The
                                 // box around the change has to cope with the part outside.
                                 t.halves->localPosition = {-480, 210, 0};
                                 t.halves->localScale = {2.6f, 1, 1};
                             }},
                      Change{"Grown",
                             [](RendererChangeTest& t) {
                                 // Grows from 240 to 312 units, 120 to 156 pixels. The first frame
                                 // may use a nearby size step, which is why the test allows one
                                 // more draw before it expects quiet.
                                 t.halves->localScale = {1.3f, 1.3f, 1};
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

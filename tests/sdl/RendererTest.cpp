#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/Files.h"
#include "platform/Widgets.h"
#include "platform/headless/Headless.h"
#include "platform/sdl/Renderer.h"
#include "tests/sdl/SdlTestSupport.h"
#include "tests/sdl/SoftwareRendererFixture.h"

using namespace slidecoop::platform;
using namespace sdltest;

namespace {

class RendererTest : public SoftwareRendererTest {
protected:
    Rgb At(int x, int y) { return PixelAt(surface, x, y); }
    // Rows and columns within the box whose pixels differ from the canvas.
    struct Ink {
        // The edges start inverted so that the first differing pixel sets all four. With no ink
        // they stay that way and bottom - top is hugely negative, so a height check on a blank
        // area fails instead of passing.
        int top = INT32_MAX, bottom = -1, left = INT32_MAX, right = -1, count = 0;
    };
    // The box is half open: x1 and y1 are left out, so (0, 0, kW, kH) scans the whole picture. The
    // tolerance of 40 keeps pixels close to the canvas colour from counting as ink.
    Ink InkIn(int x0, int y0, int x1, int y1) {
        Ink ink;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!Close(At(x, y), 237, 242, 227, 40)) {
                    ++ink.count;
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y);
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                }
        return ink;
    }
};

TEST_F(RendererTest, ImagesLandWhereTheirWorldTransformPutsThem) {
    // The centre lands at (270 + 135, 540 - 240) = (405, 300). 100 units are 50 pixels, so the
    // image spans x 380 to 430 and the probe at 435 is just outside.
    Panel("red", {270, 480, 0}, {100, 100}, {1, 0, 0, 1});
    auto parent = scene.CreateObject("parent");
    parent->localPosition = {-270, -480, 0};
    parent->localScale = {2, 2, 1};
    Panel("green", {50, 0, 0}, {50, 50}, {0, 1, 0, 1}, parent);  // world (-170, -480), 100 x 100
    auto hidden = Panel("hidden", {0, 0, 0}, {200, 200}, {0, 0, 1, 1});
    hidden->SetActive(false);
    auto group = scene.CreateObject("group");
    // The group's alpha must reach its child: black at one half over the canvas (237, 242, 227)
    // gives about (118, 121, 113).
    group->AddComponent<CanvasGroup>()->alphaValue = 0.5f;
    Panel("faded", {0, 600, 0}, {100, 100}, {0, 0, 0, 1}, group);
    Panel("under", {-300, 600, 0}, {100, 100}, {1, 1, 0, 1});
    // Both images share the centre (120, 240). This one reaches 10 pixels from it and the yellow
    // one 25, so the probe 20 pixels out sees the yellow.
    Panel("over", {-300, 600, 0}, {40, 40}, {1, 0, 1, 1});
    Draw();

    EXPECT_TRUE(Close(At(405, 300), 255, 0, 0));
    EXPECT_TRUE(Close(At(405 + 30, 300), 237, 242, 227)) << "the image ends 25 pixels from its centre";
    EXPECT_TRUE(Close(At(185, 780), 0, 255, 0)) << "parent's position and scale apply";
    // 22 pixels out is inside the scaled image (half width 25) but would miss an unscaled one
    // (half width 12.5).
    EXPECT_TRUE(Close(At(185 + 22, 780), 0, 255, 0)) << "size grows with the parent's scale";
    EXPECT_TRUE(Close(At(270, 540), 237, 242, 227)) << "an inactive object is not drawn";
    EXPECT_TRUE(Close(At(270, 240), 118, 121, 113)) << "canvas-group alpha halves the image";
    EXPECT_TRUE(Close(At(120, 240), 255, 0, 255)) << "a later sibling draws over an earlier one";
    EXPECT_TRUE(Close(At(120 + 20, 240), 255, 255, 0));
    EXPECT_TRUE(Close(At(0, 0), 237, 242, 227)) << "the canvas reaches the top left corner";
    EXPECT_TRUE(Close(At(kW - 1, kH - 1), 237, 242, 227)) << "and the bottom right one";
}

TEST_F(RendererTest, TheCanvasCoversTheWholeOutputWithoutBars) {
    // The output is taller than 9:16: what stands above y 960 is drawn too.
    Panel("tall", {0, 960, 0}, {300, 400}, {1, 0, 0, 1});
    // The centre is at (-10, 1060), so the visible part ends at x 15 and the probe at x 40 sees
    // canvas again.
    Panel("wide", {-560, -1040, 0}, {100, 100}, {0, 0, 1, 1});  // past the bottom left corner
    Draw();
    // The panel spans y -40 to 160. Row 62 lies just inside a centred 9:16 area, which would start
    // at row 60; row 2 lies above it, where a bar would be.
    EXPECT_TRUE(Close(At(270, 62), 255, 0, 0));
    EXPECT_TRUE(Close(At(270, 2), 255, 0, 0));
    EXPECT_TRUE(Close(At(2, kH - 2), 0, 0, 255));
    EXPECT_TRUE(Close(At(40, kH - 2), 237, 242, 227));
}

TEST_F(RendererTest, SvgSpritesAreRasterisedAndNegativeXScaleFlipsThem) {
    auto plain = Panel("plain", {270, -480, 0}, {200, 200}, {1, 1, 1, 1});
    plain->GetComponent<Image>()->sprite = "_Test/Halves";
    auto flipped = Panel("flipped", {-270, 0, 0}, {200, 200}, {1, 1, 1, 1});
    flipped->GetComponent<Image>()->sprite = "_Test/Halves";
    flipped->localScale = {-1, 1, 1};
    Draw();
    EXPECT_TRUE(Close(At(405 - 25, 780), 255, 0, 0));
    EXPECT_TRUE(Close(At(405 + 25, 780), 0, 0, 255));
    EXPECT_TRUE(Close(At(135 - 25, 540), 0, 0, 255)) << "flipped: blue on the left";
    EXPECT_TRUE(Close(At(135 + 25, 540), 255, 0, 0));
    // The flipped sprite still reaches 50 pixels each way, so 55 pixels out is bare canvas.
    EXPECT_TRUE(Close(At(135 - 55, 540), 237, 242, 227)) << "flipping keeps the size";
}

TEST_F(RendererTest, SpriteColourTintsAndRasterisationsAreReusedAcrossSizeSteps) {
    auto tinted = Panel("tinted", {0, 0, 0}, {200, 200}, {0, 1, 0, 1});
    tinted->GetComponent<Image>()->sprite = "_Test/Dot";
    Draw();
    EXPECT_TRUE(Close(At(270, 540), 0, 255, 0));
    EXPECT_EQ(drawer->cachedSpriteTextures(), 1);
    tinted->localScale = {1.02f, 1.02f, 1};  // growing: rasterised at the size step
    Draw();
    // The count goes up because the rasterisation for the first size stays cached beside the new
    // one.
    EXPECT_EQ(drawer->cachedSpriteTextures(), 2);
    // The sprite goes from 102 to 104 pixels, and an unchanged count shows that the texture made
    // for 102 is used again.
    tinted->localScale = {1.04f, 1.04f, 1};  // within the same size step
    Draw();
    EXPECT_EQ(drawer->cachedSpriteTextures(), 2);
    tinted->localScale = {2, 2, 1};
    Draw();
    EXPECT_EQ(drawer->cachedSpriteTextures(), 3);
    // A step is never below the size asked for, so a sprite is not enlarged from a smaller raster,
    // and it stays under 20% above: for 101 the result lies between 101 and 121.
    EXPECT_GE(sdl::Renderer::SizeStep(101), 101);
    EXPECT_LT(sdl::Renderer::SizeStep(101), 101 * 1.2f);
}

// With a rasterising budget the sprites of a new picture come over several
// frames, the earlier ones first, and the picture ends as it would at once;
// a sprite that changes size while it waits is made at the size it settles on.
TEST_F(RendererTest, ABudgetSpreadsNewSpritesOverFramesUntilThePictureIsWhole) {
    drawer->rasterBudget = 1e-9;  // one sprite a frame
    auto left = Panel("left", {-270, 0, 0}, {200, 200}, {1, 1, 1, 1});
    left->GetComponent<Image>()->sprite = "_Test/Halves";
    auto right = Panel("right", {270, 0, 0}, {200, 200}, {0, 1, 0, 1});
    right->GetComponent<Image>()->sprite = "_Test/Dot";
    Draw();
    EXPECT_FALSE(drawer->complete());
    EXPECT_TRUE(Close(At(135 - 25, 540), 255, 0, 0)) << "the first sprite is drawn";
    EXPECT_TRUE(Close(At(405, 540), 237, 242, 227)) << "the second waits";
    right->localScale = {1.3f, 1.3f, 1};  // it grows meanwhile
    // The limit of four frames makes a picture that never completes fail the next check instead of
    // looping forever.
    for (int frame = 0; frame < 4 && !drawer->complete(); ++frame) Draw();
    EXPECT_TRUE(drawer->complete());
    EXPECT_TRUE(Close(At(135 - 25, 540), 255, 0, 0));
    EXPECT_TRUE(Close(At(405, 540), 0, 255, 0));
    Draw();
    EXPECT_TRUE(drawer->complete()) << "nothing new: nothing waits";
}

// In the browser a screen's sprites are made ahead, while the player plays:
// a hidden screen that was prepared is whole on the frame it is shown, one
// that was not waits for its pictures.
TEST_F(RendererTest, AScreenPreparedWhileHiddenIsWholeOnTheFrameItIsShown) {
    drawer->rasterBudget = 1e-9;  // one sprite a frame, as in the browser
    auto board = Panel("board", {0, -600, 0}, {200, 200}, {1, 1, 1, 1});
    board->GetComponent<Image>()->sprite = "_Test/Halves";
    auto screen = [&](const std::string& name, float y) {
        auto s = scene.CreateObject(name);
        for (float x : {-300.f, 0.f, 300.f})
            Panel(name + " picture", {x, y, 0}, {150 + x / 10, 150}, {1, 1, 1, 1}, s)->GetComponent<Image>()->sprite =
                "_Test/Halves";
        auto title = scene.CreateObject(name + " title", s);
        title->localPosition = {0, y + 200, 0};
        title->AddComponent<Text>()->text = "Settings of " + name;
        s->SetActive(false);
        return s;
    };
    auto prepared = screen("prepared", 0);
    auto other = screen("other", 500);
    for (int frame = 0; frame < 3 && !drawer->complete(); ++frame) Draw();
    ASSERT_TRUE(drawer->complete());
    other->SetActive(true);
    Draw();
    EXPECT_FALSE(drawer->complete()) << "a screen not prepared waits for its pictures";
    other->SetActive(false);

    EXPECT_FALSE(drawer->Prepare(scene, kW, kH, 1e-9)) << "one picture in a call that has no time";
    while (!drawer->Prepare(scene, kW, kH, 1e-9)) {
    }
    EXPECT_TRUE(drawer->Prepare(scene, kW, kH, 1e-9)) << "nothing left to make";
    prepared->SetActive(true);
    Draw();
    EXPECT_TRUE(drawer->complete());
    std::size_t shown = 0;
    for (const auto& item : drawer->shown()) shown += item.object->parent() == prepared.get();
    EXPECT_EQ(shown, 4u) << "three pictures and the title on the first frame";

    // Prepared pictures are kept while they are prepared: a hidden screen
    // stays ready through the frames of play.
    prepared->SetActive(false);
    for (int frame = 0; frame < 700; ++frame) {
        board->localPosition.x = float(frame % 2);
        Draw();
        if (frame % 60 == 0) drawer->Prepare(scene, kW, kH, 1);
    }
    prepared->SetActive(true);
    Draw();
    EXPECT_TRUE(drawer->complete());
}

// In the browser a large picture (a window's panel at a phone's density) is
// made a band of rows at a time, over frames or calls of Prepare: the picture
// that comes out is the one made at once, and one only partly prepared when
// its screen is shown is finished by the frames.
TEST_F(RendererTest, ALargePictureMadeInBandsIsThePictureMadeAtOnce) {
    fs::copy_file(fs::path(SLIDECOOP_DATA_DIR) / "_Sprites" / "Panel.svg", data.path / "_Test" / "Panel.svg");
    // 500 x 667 output pixels: several bands.
    auto panel = Panel("panel", {0, 0, 0}, {1000, 1333}, {1, 1, 1, 1});
    panel->GetComponent<Image>()->sprite = "_Test/Panel";
    auto pixels = [&] {
        std::vector<Rgb> out;
        for (int y = 0; y < kH; y += 3)
            for (int x = 0; x < kW; x += 3) out.push_back(At(x, y));
        return out;
    };
    Draw();
    EXPECT_TRUE(drawer->complete()) << "without a budget (the desktop) whole on its first frame";
    const std::vector<Rgb> atOnce = pixels();
    ASSERT_TRUE(Close(At(270, 540), 255, 246, 223)) << "the panel's cream middle";

    auto expectSame = [&](const char* how) {
        const std::vector<Rgb> now = pixels();
        int differ = 0, worst = 0;
        for (std::size_t i = 0; i < now.size(); ++i) {
            const int d = std::max(
                {std::abs(now[i].r - atOnce[i].r), std::abs(now[i].g - atOnce[i].g), std::abs(now[i].b - atOnce[i].b)});
            differ += d > 0;
            worst = std::max(worst, d);
        }
        EXPECT_LE(worst, 2) << how << ": " << differ << " of " << now.size() << " pixels differ";
    };
    auto fresh = [&] {
        drawer = std::make_unique<sdl::Renderer>(soft, platform.resources, platform.log);
        drawer->rasterBudget = 1e-9;  // one step a frame
    };

    fresh();
    int frames = 0;
    for (; frames < 20 && (frames == 0 || !drawer->complete()); ++frames) Draw();
    EXPECT_GE(frames, 4) << "bands, then the whole looked over: one step a frame";
    EXPECT_LT(frames, 20);
    expectSame("made over frames");

    fresh();
    panel->SetActive(false);
    int calls = 1;
    while (!drawer->Prepare(scene, kW, kH, 1e-9) && calls < 20) ++calls;
    EXPECT_EQ(calls, frames) << "one step a call";
    panel->SetActive(true);
    Draw();
    EXPECT_TRUE(drawer->complete()) << "prepared: whole on its first frame";
    expectSame("prepared");

    fresh();
    panel->SetActive(false);
    EXPECT_FALSE(drawer->Prepare(scene, kW, kH, 1e-9));
    panel->SetActive(true);
    int finishing = 0;
    for (; finishing < 20 && (finishing == 0 || !drawer->complete()); ++finishing) Draw();
    EXPECT_EQ(finishing, frames - 1) << "the frames finish what Prepare began";
    expectSame("begun by Prepare, finished by the frames");
    EXPECT_TRUE(platform.log.lines.empty()) << platform.log.lines.front();
}

// In the browser a picture or label whose size keeps changing (a window
// popping in) is drawn from a size already made, scaled, rather than made
// again at every size step; once its size holds it is made at that size.
TEST_F(RendererTest, WithinABudgetAGrowingPictureOrLabelIsDrawnFromTheSizeItHas) {
    drawer->rasterBudget = 1;
    auto pop = Panel("pop", {0, 0, 0}, {400, 400}, {1, 1, 1, 1});
    pop->GetComponent<Image>()->sprite = "_Test/Halves";
    Draw();
    ASSERT_EQ(drawer->cachedSpriteTextures(), 1);
    for (float scale : {0.5f, 0.6f, 0.7f, 0.8f, 0.9f}) {
        pop->localScale = {scale, scale, 1};
        Draw();
        EXPECT_TRUE(drawer->complete());
        EXPECT_TRUE(Close(At(270 - int(40 * scale), 540), 255, 0, 0)) << "drawn at " << scale;
    }
    EXPECT_EQ(drawer->cachedSpriteTextures(), 1) << "nothing rasterised while it grew";
    Draw();
    EXPECT_EQ(drawer->cachedSpriteTextures(), 2) << "made at the size it holds";

    // Its label the same.
    auto label = scene.CreateObject("label", pop);
    auto text = label->AddComponent<Text>();
    text->text = "Settings";
    text->fontSize = 60;
    text->size = {400, 100};
    text->color = {0, 0, 0, 1};
    Draw();
    ASSERT_EQ(drawer->cachedTextTextures(), 1);
    for (float scale : {0.95f, 1.1f, 1.25f, 1.4f, 1.6f}) {
        pop->localScale = {scale, scale, 1};
        Draw();
        EXPECT_GT(InkIn(0, 480, kW, 600).count, 0) << "the label drawn at " << scale;
    }
    EXPECT_EQ(drawer->cachedTextTextures(), 1) << "nothing rendered while it grew";
    Draw();
    EXPECT_EQ(drawer->cachedTextTextures(), 2) << "rendered at the size it holds";
}

// The next board draws the same pictures at its own scale: the sizes of the
// board left behind go after two seconds of frames, not ten.
TEST_F(RendererTest, ASpriteDrawnAtANewSizeLetsGoOfTheOldOne) {
    auto tile = Panel("tile", {0, 0, 0}, {200, 200}, {1, 1, 1, 1});
    tile->GetComponent<Image>()->sprite = "_Test/Halves";
    auto still = Panel("still", {0, 400, 0}, {100, 100}, {1, 1, 1, 1});
    still->GetComponent<Image>()->sprite = "_Test/Dot";
    for (int frame = 0; frame < 3; ++frame) Draw();
    tile->localScale = {0.8f, 0.8f, 1};
    for (int frame = 0; frame < 3; ++frame) Draw();
    ASSERT_EQ(drawer->cachedSpriteTextures(), 3) << "two sizes of the tile, one of the dot";
    for (int frame = 0; frame < 130; ++frame) Draw();
    EXPECT_EQ(drawer->cachedSpriteTextures(), 2);
}

TEST_F(RendererTest, MissingSpriteDrawsNothingAndIsLoggedOnce) {
    auto ghost = Panel("ghost", {0, 0, 0}, {200, 200}, {1, 0, 0, 1});
    ghost->GetComponent<Image>()->sprite = "_Test/Nowhere";
    Draw();
    // The second draw meets the same missing sprite again; without it, a message repeated every
    // frame would go unnoticed.
    Draw();
    EXPECT_TRUE(Close(At(270, 540), 237, 242, 227));
    EXPECT_EQ(
        std::count(platform.log.lines.begin(), platform.log.lines.end(), "error: sprite not found: _Test/Nowhere"), 1);
}

TEST_F(RendererTest, ASpriteThatArrivesLaterIsDrawnOnceTheRendererLooksAgain) {
    drawer->filesComing = true;
    auto late = Panel("late", {0, 0, 0}, {200, 200}, {1, 1, 1, 1});
    late->GetComponent<Image>()->sprite = "_Test/Later";
    Draw();
    EXPECT_TRUE(Close(At(270, 540), 237, 242, 227));
    EXPECT_EQ(drawer->awaitedSprites(), 1);
    data.Write("_Test/Later.svg", kHalvesSvg);
    Draw();
    EXPECT_TRUE(Close(At(270, 540), 237, 242, 227)) << "a sprite not found is not looked for every frame";
    drawer->LookAgain();
    Draw();
    EXPECT_TRUE(Close(At(250, 540), 255, 0, 0)) << "the sprite that arrived is drawn";
    EXPECT_TRUE(Close(At(290, 540), 0, 0, 255));
    EXPECT_EQ(std::count(platform.log.lines.begin(), platform.log.lines.end(), "error: sprite not found: _Test/Later"),
              0)
        << "a sprite still coming is not reported missing";
}

TEST_F(RendererTest, AnUnreadableSpriteIsLoggedOnceAndTheOthersAreDrawn) {
    // A bitmap that is not one (a broken vector picture would do as well, but
    // the vector rasteriser leaks a little on those, which the leak checker
    // would rightly report against it).
    data.Write("_Test/Broken.png", "\x89PNG but nothing more");
    auto broken = Panel("broken", {0, 0, 0}, {200, 200}, {1, 1, 1, 1});
    broken->GetComponent<Image>()->sprite = "_Test/Broken";
    auto dot = Panel("dot", {0, 400, 0}, {100, 100}, {0, 1, 0, 1});
    dot->GetComponent<Image>()->sprite = "_Test/Dot";
    // Centred at (270, 740) and 50 pixels wide, so the probe at x 250 falls in its red left half.
    auto halves = Panel("halves", {0, -400, 0}, {100, 100}, {1, 1, 1, 1});
    halves->GetComponent<Image>()->sprite = "_Test/Halves";
    Draw();
    Draw();
    EXPECT_TRUE(Close(At(270, 540), 237, 242, 227)) << "nothing where the broken sprite is";
    EXPECT_TRUE(Close(At(270, 340), 0, 255, 0));
    EXPECT_TRUE(Close(At(250, 740), 255, 0, 0));
    // Matches the start of the line only, since the reason that follows the path is not fixed
    // here.
    const auto logged = std::count_if(platform.log.lines.begin(), platform.log.lines.end(), [](const std::string& l) {
        return l.rfind("error: sprite cannot be read: _Test/Broken", 0) == 0;
    });
    EXPECT_EQ(logged, 1);
}

TEST_F(RendererTest, LabelsDrawAlignAndWrap) {
    auto label = [&](const std::string& name, Vec3 pos, const std::string& text, float width, Text::Align align) {
        auto o = scene.CreateObject(name);
        o->localPosition = pos;
        auto t = o->AddComponent<Text>();
        t->text = text;
        t->fontSize = 40;
        t->size = {width, 100};
        t->align = align;
        t->color = {0, 0, 0, 1};
        return t;
    };
    label("short", {0, 700, 0}, "Slide Coop", 1000, Text::Align::Center);
    label("wrapped", {0, 300, 0}, "one two three four five six seven eight nine ten", 300, Text::Align::Center);
    label("lines", {0, -100, 0}, "Up\nDown", 1000, Text::Align::Center);
    label("left", {0, -400, 0}, "Left", 1000, Text::Align::Left);
    label("right", {0, -600, 0}, "Right", 1000, Text::Align::Right);
    Draw();
    // Screen boxes: canvas y -> 60 + (960 - y) / 2; the label boxes are 1000 wide = 500 pixels.
    Ink one = InkIn(0, 60 + 130 - 40, kW, 60 + 130 + 40);
    // Stops the test here on a blank label, because the line height measured next is the yardstick
    // for the checks below.
    ASSERT_GT(one.count, 50) << "a label puts glyphs on screen";
    int lineHeight = one.bottom - one.top;
    Ink wrapped = InkIn(0, 60 + 330 - 120, kW, 60 + 330 + 120);
    EXPECT_GT(wrapped.bottom - wrapped.top, 2 * lineHeight) << "wraps to the label's width";
    // The 300-unit box is 150 pixels wide, from 195 to 345. Less 5 pixels of margin a side, the
    // glyphs belong within 200 to 340, with 2 pixels of slack.
    EXPECT_GE(wrapped.left, 270 - 75 + 5 - 2) << "and keeps 10 canvas units clear of each side";
    EXPECT_LE(wrapped.right, 270 + 75 - 5 + 2);
    Ink lines = InkIn(0, 60 + 530 - 60, kW, 60 + 530 + 60);
    EXPECT_GT(lines.bottom - lines.top, lineHeight + lineHeight / 2) << "\\n starts a new line";
    // Aligned lines start 10 canvas units (5 pixels here) in from their side.
    Ink left = InkIn(0, 60 + 680 - 30, kW, 60 + 680 + 30);
    EXPECT_GE(left.left, 20 + 5);
    // The upper bound also catches a blank label, whose left edge would still be INT32_MAX and
    // pass the check above. The lower bound on the right label does the same for its -1.
    EXPECT_LE(left.left, 20 + 5 + 6);
    Ink right = InkIn(0, 60 + 780 - 30, kW, 60 + 780 + 30);
    EXPECT_LE(right.right, 520 - 5);
    EXPECT_GE(right.right, 520 - 5 - 6);
}

// A text far too long to lay out (a damaged translation or record) is drawn
// cut, and said once; the game goes on drawing.
TEST_F(RendererTest, AnOverlongLabelIsDrawnCutAndSaidOnce) {
    auto o = scene.CreateObject("hint");
    auto t = o->AddComponent<Text>();
    // One byte per character, so the logged length in bytes and the cut in characters can be
    // compared directly.
    t->text = std::string(1000000, 'w');
    t->size = {300, 100};
    t->color = {0, 0, 0, 1};
    Draw();
    Draw();
    EXPECT_EQ(std::count(platform.log.lines.begin(), platform.log.lines.end(),
                         "error: label hint is 1000000 bytes long; drawn cut to 1000 characters"),
              1);
    // One texture after two draws: the cut text is laid out once and reused.
    EXPECT_EQ(drawer->cachedTextTextures(), 1);
    EXPECT_GT(InkIn(0, 0, kW, kH).count, 1000) << "the cut text is drawn";
}

// A text SDL_ttf cannot lay out (here it ends at once, at a NUL) leaves its
// label blank beside the others, frame after frame.
TEST_F(RendererTest, ALabelThatCannotBeLaidOutStaysBlankBesideTheOthers) {
    for (const char* name : {"broken", "fine"}) {
        auto t = scene.CreateObject(name)->AddComponent<Text>();
        // The explicit length of 2 keeps the NUL inside the string; built from the bare literal it
        // would be empty. Comparing with a std::string compares the characters, not the pointers.
        t->text = name == std::string("broken") ? std::string("\0x", 2) : "Level";
        t->color = {0, 0, 0, 1};
    }
    Draw();
    Draw();
    // Just the readable label leaves a texture; the failed one adds no entry, even after the
    // second draw.
    EXPECT_EQ(drawer->cachedTextTextures(), 1);
    EXPECT_GT(InkIn(0, 0, kW, kH).count, 50);
}

// A sprite file beyond the bound is not read, whatever it holds.
TEST_F(RendererTest, AnOversizedSpriteIsNotReadAndSaidOnce) {
    data.Write("_Test/Huge.svg", std::string(slidecoop::platform::kMaxPictureBytes + 1, ' '));
    // The file is one byte over the bound. Its spaces are no picture either, so the size given as
    // the reason in the log is what tells this refusal from a failed parse.
    auto huge = Panel("huge", {0, 0, 0}, {200, 200}, {1, 1, 1, 1});
    huge->GetComponent<Image>()->sprite = "_Test/Huge";
    Draw();
    Draw();
    EXPECT_EQ(std::count(platform.log.lines.begin(), platform.log.lines.end(),
                         "error: sprite cannot be read: _Test/Huge (is larger than 8 MB)"),
              1);
}

TEST_F(RendererTest, ParticleBurstShowsAfterPlayAndFadesOut) {
    auto fxObject = scene.CreateObject("burst");
    auto fx = fxObject->AddComponent<ParticleEffect>();
    fx->sprite = "_Test/Dot";
    fx->color = {0, 0, 0, 1};
    fx->lifetime = 0.5f;
    scene.Activate();
    headless::RunFrames(scene, 2);
    Draw();
    // The area is 200 pixels square around the object's centre at (270, 540).
    EXPECT_EQ(InkIn(170, 440, 370, 640).count, 0) << "nothing before Play";
    fx->Play();
    headless::RunFrames(scene, 6);
    Draw();
    Ink burst = InkIn(170, 440, 370, 640);
    EXPECT_GT(burst.count, 40);
    EXPECT_GT(burst.right - burst.left, 30) << "particles spread out from the object";
    // With the 6 frames before, 36 have run since Play, which must outlast the lifetime of 0.5.
    headless::RunFrames(scene, 30);
    Draw();
    EXPECT_EQ(InkIn(170, 440, 370, 640).count, 0) << "gone after its lifetime";
}

}  // namespace

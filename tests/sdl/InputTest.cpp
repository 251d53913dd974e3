/*
 * Feeds made-up SDL events to a headless desktop and checks what the game gets from them. Pointer
 * events change the desktop's touch state, and BeginFrame turns that into the touches, phases and
 * button presses of one frame, so tests alternate between sending events and stepping frames. On
 * the way, positions go from window points to drawing pixels and y is turned to point up. Keys
 * take a shorter path and reach the handler without a frame.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/Widgets.h"
#include "platform/headless/Headless.h"
#include "platform/sdl/Desktop.h"
#include "tests/sdl/SdlTestSupport.h"

using namespace slidecoop::platform;
using namespace sdltest;

namespace {

// ---- pointer events to touches, presses and keys ----

class PointerTest : public ::testing::Test {
protected:
    // Two pixels to a point and y turned over: window point (x, y) becomes (2x, 960 - 2y) in the
    // tests that keep this space.
    void SetUp() override {
        desktop = std::make_unique<sdl::Desktop>(sdl::DesktopOptions{data.path, save.path, 540, 960, true});
        ASSERT_EQ(desktop->problem(), "");
        // A high-DPI window: 270 x 480 points, drawn at 540 x 960 pixels.
        desktop->SetPointerSpace(540, 960, 270, 480);
    }
    // The state argument matters for motion alone, where it tells which buttons are still held; a
    // press or release is sent as the left button.
    void Mouse(Uint32 type, int x, int y, Uint32 state = SDL_BUTTON_LMASK) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = state;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
        }
        desktop->HandleEvent(e);
    }
    // Steps one frame and copies its touches. Calling it twice is not the same as calling it once,
    // since phases move on: Began becomes Stationary, and an Ended touch is gone in the next
    // frame.
    std::vector<std::pair<TouchPhase, Vec2>> Frame() {
        desktop->BeginFrame();
        std::vector<std::pair<TouchPhase, Vec2>> out;
        for (int i = 0; i < desktop->input.TouchCount(); ++i)
            out.emplace_back(desktop->input.GetTouch(i).phase, desktop->input.GetTouch(i).position);
        return out;
    }
    DataDir data;
    TempDir save;
    std::unique_ptr<sdl::Desktop> desktop;
};

using Seen = std::vector<std::pair<TouchPhase, Vec2>>;

TEST_F(PointerTest, MouseDragIsOneTouchInDrawingPixelsWithYUp) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    // (100, 100) gives x = 2 * 100 = 200 and y = 960 - 2 * 100 = 760.
    EXPECT_EQ(Frame(), (Seen{{TouchPhase::Began, {200, 760}}}));
    Mouse(SDL_MOUSEMOTION, 130, 90);
    EXPECT_EQ(Frame(), (Seen{{TouchPhase::Moved, {260, 780}}})) << "right and up: x grows, y grows";
    EXPECT_EQ(Frame(), (Seen{{TouchPhase::Stationary, {260, 780}}}));
    Mouse(SDL_MOUSEBUTTONUP, 140, 80);
    EXPECT_EQ(Frame(), (Seen{{TouchPhase::Ended, {280, 800}}}));
    EXPECT_EQ(Frame(), Seen{});
    EXPECT_TRUE(desktop->input.TakePresses().empty()) << "a drag is no press";
}

// The release is held back a frame. If both events fell into one frame, a game that looks at
// touches once a frame would miss the start or the end.
TEST_F(PointerTest, QuickClickBetweenFramesIsSeenBeganThenEnded) {
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 50);
    Mouse(SDL_MOUSEBUTTONUP, 50, 50);
    EXPECT_EQ(Frame(), (Seen{{TouchPhase::Began, {100, 860}}}));
    EXPECT_EQ(Frame(), (Seen{{TouchPhase::Ended, {100, 860}}}));
}

TEST_F(PointerTest, MotionWithoutTheButtonEndsALostDragAndFocusLossCancels) {
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 50);
    Frame();
    // State 0 says no button is held, which is the sign that the release itself was never
    // delivered.
    Mouse(SDL_MOUSEMOTION, 60, 50, 0);  // released outside the window
    EXPECT_EQ(Frame()[0].first, TouchPhase::Ended);
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 50);
    Frame();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    desktop->HandleEvent(e);
    EXPECT_EQ(Frame()[0].first, TouchPhase::Canceled);
}

TEST_F(PointerTest, SecondFingerMakesTwoTouches) {
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        desktop->HandleEvent(e);
    };
    finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
    Frame();
    finger(SDL_FINGERDOWN, 12, 0.25f, 0.75f);
    desktop->BeginFrame();
    ASSERT_EQ(desktop->input.TouchCount(), 2);
    // SDL's finger ids, 77 and 12, are replaced by small numbers in the order the fingers came
    // down.
    EXPECT_EQ(desktop->input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(desktop->input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(desktop->input.GetTouch(1).fingerId, 1);
    EXPECT_EQ(desktop->input.GetTouch(1).phase, TouchPhase::Began);
    // SDL gives finger positions as fractions of the window: 0.25 * 540 = 135, and 0.75 from the
    // top is 0.25 from the bottom, 0.25 * 960 = 240.
    EXPECT_EQ(desktop->input.GetTouch(1).position, (Vec2{135, 240}));
    finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    Frame();
    // The frame before this one still carried the lifted finger as Ended; now the second finger is
    // left alone.
    EXPECT_EQ(Frame().size(), 1u);
}

TEST_F(PointerTest, ClickPressesTheButtonUnderItAndADragDoesNot) {
    int presses = 0;
    GameObject* play = nullptr;
    desktop->Load([&](Scene& s) {
        auto o = s.CreateObject("Play");
        // The canvas is 1080 x 1920 units with its origin in the middle, 4 units to a point here,
        // so 480 units down is 120 points below the middle, 240 + 120 = 360.
        o->localPosition = {0, -480, 0};  // window point (135, 360)
        o->AddComponent<Image>()->size = {200, 200};
        o->AddComponent<Button>()->onClick.push_back([&] { ++presses; });
        play = o.get();
    });
    Scene& scene = *desktop->scene();
    Mouse(SDL_MOUSEBUTTONDOWN, 135, 360);
    desktop->BeginFrame();
    EXPECT_EQ(scene.held.get(), play) << "held down, the button shows it";
    Mouse(SDL_MOUSEBUTTONUP, 137, 361);
    desktop->BeginFrame();
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(scene.held) << "let go";
    // The button is 50 points wide, from 110 to 160, so this drag starts and ends on it. The 30
    // points of travel are what rule out a press, not leaving the button.
    Mouse(SDL_MOUSEBUTTONDOWN, 120, 360);
    Mouse(SDL_MOUSEMOTION, 150, 360);
    desktop->BeginFrame();
    EXPECT_FALSE(scene.held) << "a drag holds nothing down";
    Mouse(SDL_MOUSEBUTTONUP, 150, 360);
    desktop->BeginFrame();
    EXPECT_EQ(presses, 1) << "a drag across the button is a swipe, not a press";
}

// Press travel is in window points whatever the density: a click that drifts
// 8 points still presses; one that travels 13 points is a drag.
TEST_F(PointerTest, PressTravelIsMeasuredInPoints) {
    int presses = 0;
    desktop->Load([&](Scene& s) {
        auto o = s.CreateObject("Play");
        o->AddComponent<Image>()->size = {400, 400};  // the middle of the canvas
        o->AddComponent<Button>()->onClick.push_back([&] { ++presses; });
    });
    struct Screen {
        int pixelWidth, pixelHeight, width, height;
    };
    // One, two and three pixels to a point. Pixels could not tell the cases apart: 8 points are 24
    // pixels on the last screen and must press, while 13 points are 13 pixels on the first and
    // must not.
    for (Screen screen : {Screen{540, 960, 540, 960}, Screen{540, 960, 270, 480}, Screen{1170, 2532, 390, 844}}) {
        SCOPED_TRACE(screen.width);
        desktop->SetPointerSpace(screen.pixelWidth, screen.pixelHeight, screen.width, screen.height);
        const int x = screen.width / 2, y = screen.height / 2;
        presses = 0;
        Mouse(SDL_MOUSEBUTTONDOWN, x, y);
        Mouse(SDL_MOUSEMOTION, x + 8, y);
        Mouse(SDL_MOUSEBUTTONUP, x + 8, y);
        Frame();
        EXPECT_EQ(presses, 1) << "8 points of drift";
        Mouse(SDL_MOUSEBUTTONDOWN, x, y);
        Mouse(SDL_MOUSEMOTION, x + 13, y);
        // Let go where it began, so the distance at release is zero: the farthest travel has to be
        // remembered.
        Mouse(SDL_MOUSEBUTTONUP, x, y);
        Frame();
        EXPECT_EQ(presses, 1) << "13 points is a drag, even when it comes back";
        // One more frame lets the last touch report its end before the next screen begins.
        Frame();
    }
}

TEST_F(PointerTest, KeysReachTheHandlerWithoutRepeats) {
    std::vector<Key> keys;
    desktop->onKey = [&](Key k) { keys.push_back(k); };
    auto press = [&](SDL_Keycode code, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        e.key.repeat = repeat;
        desktop->HandleEvent(e);
    };
    for (auto code : {SDLK_UP, SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT, SDLK_BACKSPACE, SDLK_z, SDLK_r, SDLK_ESCAPE, SDLK_q})
        press(code);
    press(SDLK_UP, true);
    // Nine keys go in and eight come out: Backspace and Z both mean Undo, and Q has no meaning.
    // The repeated Up adds nothing.
    EXPECT_EQ(keys, (std::vector<Key>{Key::Up, Key::Right, Key::Down, Key::Left, Key::Undo, Key::Undo, Key::Replay,
                                      Key::Back}));
}

}  // namespace

#pragma once
// Where the 1080 x 1920 reference canvas lands in a window of any size: scaled
// to fit whole, centred, with bars on the two sides that are too long.
#include <algorithm>

#include "platform/Types.h"

namespace slidecoop::platform::sdl {

constexpr float kCanvasWidth = 1080;
constexpr float kCanvasHeight = 1920;

struct Viewport {
    float scale = 1;  // screen pixels per canvas unit
    float left = 0, top = 0;
    float width = kCanvasWidth, height = kCanvasHeight;  // of the canvas on screen

    static Viewport Fit(int pixelWidth, int pixelHeight) {
        Viewport v;
        v.scale = std::max(0.f, std::min(pixelWidth / kCanvasWidth, pixelHeight / kCanvasHeight));
        v.width = kCanvasWidth * v.scale;
        v.height = kCanvasHeight * v.scale;
        v.left = (pixelWidth - v.width) / 2;
        v.top = (pixelHeight - v.height) / 2;
        return v;
    }
    // Canvas coordinates have their origin at the centre and y pointing up.
    Vec2 ToScreen(float x, float y) const {
        return {left + (x + kCanvasWidth / 2) * scale, top + (kCanvasHeight / 2 - y) * scale};
    }
    Vec2 ToCanvas(Vec2 screen) const {
        if (scale <= 0) return {};
        return {(screen.x - left) / scale - kCanvasWidth / 2, kCanvasHeight / 2 - (screen.y - top) / scale};
    }
};

}  // namespace slidecoop::platform::sdl

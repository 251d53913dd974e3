#pragma once
// Where the canvas lands in a window of any size: it covers the whole window,
// 1080 units on its short side (see platform/Canvas.h).
#include <algorithm>

#include "platform/Canvas.h"

namespace slidecoop::platform::sdl {

struct Viewport {
    float scale = 1;  // screen pixels per canvas unit
    Canvas canvas;

    static Viewport Fit(int pixelWidth, int pixelHeight) {
        Viewport v;
        v.scale = Canvas::Scale(float(pixelWidth), float(pixelHeight));
        v.canvas = Canvas::ForScreen(float(pixelWidth), float(pixelHeight));
        return v;
    }
    // The screen's safe area, as pixels it takes from each edge. The canvas
    // still covers the whole screen; what must be seen and pressed keeps
    // inside (at most half of each side is taken).
    void Inset(float top, float right, float bottom, float left) {
        if (scale <= 0) return;
        auto units = [&](float pixels, float side) { return pixels > 0 ? std::min(pixels / scale, side / 2) : 0.f; };
        canvas.safeTop = units(top, canvas.size.y);
        canvas.safeBottom = units(bottom, canvas.size.y);
        canvas.safeLeft = units(left, canvas.size.x);
        canvas.safeRight = units(right, canvas.size.x);
    }
    // Canvas coordinates have their origin at the centre and y pointing up.
    Vec2 ToScreen(float x, float y) const { return {(x + canvas.size.x / 2) * scale, (canvas.size.y / 2 - y) * scale}; }
    Vec2 ToCanvas(Vec2 screen) const {
        if (scale <= 0) return {};
        return {screen.x / scale - canvas.size.x / 2, canvas.size.y / 2 - screen.y / scale};
    }
};

}  // namespace slidecoop::platform::sdl

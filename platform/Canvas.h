#pragma once
// The canvas a scene is laid out on: 1080 units on the screen's short side,
// the long side following the screen's shape, origin at the centre, y up.
// A portrait phone's canvas is 1080 wide and as tall as its shape makes it
// (1920 at 9:16, 2400 at 9:20); a landscape window's is 1080 tall.
#include <algorithm>

#include "platform/Types.h"

namespace slidecoop::platform {

constexpr float kCanvasShortSide = 1080;

struct Canvas {
    Vec2 size{kCanvasShortSide, 1920};
    // How far the screen's notches, rounded corners and system bars reach
    // into the canvas from each edge, in canvas units.
    float safeTop = 0, safeBottom = 0, safeLeft = 0, safeRight = 0;
    // Screen pixels per canvas unit.
    float pixelScale = 1;

    bool landscape() const { return size.x > size.y; }
    float top() const { return size.y / 2 - safeTop; }
    float bottom() const { return -size.y / 2 + safeBottom; }
    float left() const { return -size.x / 2 + safeLeft; }
    float right() const { return size.x / 2 - safeRight; }

    // Screen pixels per canvas unit for a screen of this many pixels.
    static float Scale(float pixelWidth, float pixelHeight) {
        return std::max(0.f, std::min(pixelWidth, pixelHeight) / kCanvasShortSide);
    }
    // The canvas of a screen of this many pixels.
    static Canvas ForScreen(float pixelWidth, float pixelHeight) {
        Canvas c;
        const float scale = Scale(pixelWidth, pixelHeight);
        if (scale > 0) {
            c.size = {pixelWidth / scale, pixelHeight / scale};
            c.pixelScale = scale;
        }
        return c;
    }
    // The canvas point under a screen pixel (origin at the bottom left, y up,
    // as touches report them).
    Vec2 FromScreen(Vec2 pixel) const {
        if (pixelScale <= 0) return {};
        return {pixel.x / pixelScale - size.x / 2, pixel.y / pixelScale - size.y / 2};
    }
    friend bool operator==(const Canvas&, const Canvas&) = default;
};

}  // namespace slidecoop::platform

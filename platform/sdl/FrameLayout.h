#pragma once
// What a drawn frame shows, as the renderer placed it: one element per drawn,
// visible object a player can see or touch, for tools and tests.
//
//   {"size": [W, H], "elements": [{"name", "kind", "rect": [x, y, w, h]}, ...]}
//
// in the output's pixels (y down), in painting order. "name" is the object's
// path from the scene's root. "kind" is "button" (an object with a button or
// a toggle; it adds "enabled": whether a press would be taken), "label" (it
// adds "text", "box": the area it is laid out in (its own text box, within
// the picture it is written on: its button, pill or row) and "inkRect": where
// its glyphs were drawn, measured from the rendered label), "board" (one element
// covering the union of the board's tiles), "panel" (a picture other things
// are drawn on: one with drawn children, a window's panel, a veil that takes
// presses) or "image".
#include <nlohmann/json.hpp>

#include "platform/Scene.h"
#include "platform/sdl/Renderer.h"

namespace slidecoop::platform::sdl {

// `board` holds the board's tiles as its children (none: no board element).
nlohmann::json DescribeFrame(const Renderer& renderer, int pixelWidth, int pixelHeight, const GameObject* board);

}  // namespace slidecoop::platform::sdl

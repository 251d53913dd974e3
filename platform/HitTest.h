#pragma once
// Which button or toggle a press lands on. Knows nothing of SDL.
//
// The press goes to the topmost drawn object under the point that takes
// presses: an image marked as a raycast target, or the image of a button or a
// toggle. It then goes up from there to the nearest button or toggle. A
// full-screen backdrop image marked as a raycast target therefore keeps every
// press away from what lies behind it, and a canvas group that does not block
// raycasts lets presses through its whole subtree.
#include "platform/Scene.h"

namespace slidecoop::platform {

// A pointer that goes down and up without travelling further than this
// (points of the screen's own size, see IInput::PixelsPerPoint) is a press,
// not a drag.
inline constexpr float kPressTravel = 12;

// The rectangle an object's image covers, in canvas units.
struct CanvasRect {
    float left, bottom, right, top;
    bool Contains(Vec2 p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
};
CanvasRect ImageRect(const GameObject& object, Vec2 size);

// The topmost object under the canvas point that takes presses, or nullptr.
GameObject* RaycastAt(Scene& scene, Vec2 canvasPoint);
// The object with the button or toggle a press at the point would reach, or nullptr.
GameObject* PressableAt(Scene& scene, Vec2 canvasPoint);
// Presses the button or toggle under both points (where the pointer went down
// and where it came up). True when one took the press.
bool PressAt(Scene& scene, Vec2 canvasDown, Vec2 canvasUp);

}  // namespace slidecoop::platform

#pragma once
// Turns mouse and finger events into the touches the game polls once a frame.
// A mouse drag is a touch like a finger; each finger down is one more touch.
// Knows nothing of SDL, so any backend with pointer events can feed it.
#include <vector>

#include "platform/Services.h"

namespace slidecoop::platform::sdl {

class PointerInput : public IInput {
public:
    // Pointer ids are the backend's (a mouse, a finger); positions are screen pixels.
    void Down(long long pointer, Vec2 position);
    void Move(long long pointer, Vec2 position);
    void Up(long long pointer, Vec2 position);
    // Every touch ends as Canceled (the window lost the focus).
    void CancelAll();
    bool IsDown(long long pointer) const;
    // A pointer is down, or its end is still to be shown: frames must go on.
    bool Active() const { return !m_tracked.empty(); }

    // Called once before each frame: what happened since the last frame becomes
    // the touches the frame sees. A touch that went down and up between two
    // frames is still seen as Began, then Ended in the frame after.
    void BeginFrame();

    int TouchCount() const override { return static_cast<int>(m_frame.size()); }
    Touch GetTouch(int index) const override { return m_frame.at(index); }
    float PixelsPerPoint() const override { return pixelsPerPoint; }

    // Set by the backend from the drawing and the window sizes.
    float pixelsPerPoint = 1;
    // A pointer that went down and up within platform::kPressTravel is a
    // press, not a drag. That stays under the shortest swipe, so a tap that
    // drifts presses and never moves the character.
    struct Press {
        Vec2 down, up;
    };
    // The presses completed since the last call.
    std::vector<Press> TakePresses();
    // Where the pointers are that are down and may still end as a press.
    std::vector<Vec2> HeldPoints() const;

private:
    struct Tracked {
        long long pointer;
        int fingerId;
        Vec2 start, position, reported;
        bool beganSeen = false;
        bool ended = false;
        bool canceled = false;
        bool dragged = false;
    };
    Tracked* Find(long long pointer);
    int FreeFingerId() const;
    std::vector<Tracked> m_tracked;
    std::vector<Touch> m_frame;
    std::vector<Press> m_presses;
};

}  // namespace slidecoop::platform::sdl

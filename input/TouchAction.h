#pragma once
// Turns one finger's touch into a board direction.
//
// The board is drawn as a diamond, so a swipe's quadrant decides the move, not
// its dominant axis: towards the lower right is Right, the upper right Up, the
// lower left Down and the upper left Left.
#include <optional>

#include "board/Level.h"
#include "platform/Services.h"
#include "platform/Types.h"

namespace slidecoop {

class TouchAction {
public:
    // Judges the touch and, for a recognised swipe, hands its direction to the
    // manager's swipe component and plays the swipe sound. Positions are
    // screen pixels, pixelsPerPoint of them to a point of the screen's size.
    static void Calculate(const platform::Touch& touch, double now, float pixelsPerPoint);

    // The judging alone: records a beginning, forgets a cancelled touch and
    // answers the direction of an ended touch that counts as a swipe.
    static std::optional<Direction> Judge(const platform::Touch& touch, double now, float pixelsPerPoint = 1);

    // The shortest swipe in points: longer than the travel a press allows
    // (platform/sdl/PointerInput), so a drifting tap never moves the character.
    static constexpr float kMinSwipeDistance = 15;
    // A touch that lasts this long (seconds) is neither a swipe nor a tap.
    static constexpr float kMaxSwipeTime = 1.25f;

    // The direction of a finger's travel, or nothing for a swipe straight up
    // the screen (dx = 0), which lies between the Up and Left quadrants.
    static std::optional<Direction> Quadrant(float dx, float dy);

private:
    // Shared by every touch for the whole run: a touch that began while input
    // was blocked is judged against the last beginning that was seen.
    static thread_local double m_fingerStartTime;
    static thread_local platform::Vec2 m_fingerStartPosition;
    static thread_local float m_maxSwipeTime;
    static thread_local bool m_canTouch;
};

}  // namespace slidecoop

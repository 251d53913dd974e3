#include "input/TapMove.h"

#include <cmath>

#include "input/TouchAction.h"
#include "platform/HitTest.h"

namespace slidecoop {

std::optional<platform::Vec2> TapMove::Judge(const platform::Touch& touch, double now, float pixelsPerPoint) {
    using platform::TouchPhase;
    if (touch.phase == TouchPhase::Began) {
        m_began = true;
        m_start = now;
        m_startPosition = touch.position;
        return std::nullopt;
    }
    // A touch whose beginning was not seen (input was held back then) is no
    // tap, nor one that was cancelled; one still on the screen is not yet.
    if (touch.phase != TouchPhase::Ended) {
        if (touch.phase == TouchPhase::Canceled) m_began = false;
        return std::nullopt;
    }
    const bool began = m_began;
    m_began = false;
    const float travel = std::hypot(touch.position.x - m_startPosition.x, touch.position.y - m_startPosition.y);
    if (!began || now - m_start >= TouchAction::kMaxSwipeTime || travel > platform::kPressTravel * pixelsPerPoint)
        return std::nullopt;
    return touch.position;
}

std::optional<Direction> TapMove::Towards(platform::Vec2 tap, platform::Vec2 character) {
    const float dx = tap.x - character.x, dy = tap.y - character.y;
    if (std::hypot(dx, dy) < kOnTheCharacter) return std::nullopt;
    return TouchAction::Quadrant(dx, dy);
}

}  // namespace slidecoop

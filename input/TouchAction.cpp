/*
 * Measures a touch from where it began to where it ended and turns that line into a move.
 * Calculate is fed the touch frame by frame, and Judge keeps the beginning in the static fields
 * until the end arrives. Quadrant then picks the direction from the offset's signs alone.
 */
#include "input/TouchAction.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "flow/Manager.h"
#include "input/DirectionSwipe.h"

namespace slidecoop {

thread_local double TouchAction::m_fingerStartTime = 0;
thread_local platform::Vec2 TouchAction::m_fingerStartPosition{0, 0};
thread_local float TouchAction::m_maxSwipeTime = TouchAction::kMaxSwipeTime;
thread_local bool TouchAction::m_canTouch = false;

std::optional<Direction> TouchAction::Quadrant(float dx, float dy) {
    // The rows are tested in this order; the borders (dx or dy zero) fall to
    // the first row that takes them.
    if (dx > 0 && dy <= 0) return Direction::Right;
    if (dx > 0 && dy > 0) return Direction::Up;
    // Straight down lands here: (0, -40) fails both rows above because dx is not positive.
    if (dx <= 0 && dy < 0) return Direction::Down;
    if (dx < 0 && dy >= 0) return Direction::Left;
    return std::nullopt;
}

std::optional<Direction> TouchAction::Judge(const platform::Touch& touch, double now, float pixelsPerPoint) {
    using platform::TouchPhase;
    switch (touch.phase) {
        case TouchPhase::Began:
            m_canTouch = true;
            m_fingerStartTime = now;
            m_fingerStartPosition = touch.position;
            return std::nullopt;
        case TouchPhase::Canceled:
            m_canTouch = false;
            return std::nullopt;
        // Positions along the way are not kept, so a curved path counts only by its two ends.
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            return std::nullopt;
        case TouchPhase::Ended:
            break;
    }
    const double elapsed = now - m_fingerStartTime;
    const float dx = touch.position.x - m_fingerStartPosition.x;
    const float dy = touch.position.y - m_fingerStartPosition.y;
    // Both limits are exclusive: at 2 pixels per point, a travel of (18, 24) is exactly 30 pixels
    // and still too short.
    if (!m_canTouch || elapsed >= m_maxSwipeTime || std::hypot(dx, dy) <= kMinSwipeDistance * pixelsPerPoint)
        return std::nullopt;
    return Quadrant(dx, dy);
}

void TouchAction::Calculate(const platform::Touch& touch, double now, float pixelsPerPoint) {
    auto direction = Judge(touch, now, pixelsPerPoint);
    // Frames before the finger lifts end here, so the sound plays once per swipe.
    if (!direction) return;
    if (Manager::Use && Manager::Use->DirectionSwipe) Manager::Use->DirectionSwipe->SwipeDirection(*direction);
    // Also when the tutorial refused the direction: the player hears the swipe was seen.
    SoundManager::PlaySound("Swipe", 0.3f);
}

}  // namespace slidecoop

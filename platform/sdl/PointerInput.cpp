/*
 * Keeps one entry per pointer contact, which the events change at once and BeginFrame turns into
 * one touch each. An entry outlives its up or cancel until a frame has carried its end, so lookups
 * by pointer skip ended ones. Presses go another way: Up queues them and TakePresses empties the
 * queue, whatever the frames have shown.
 */
#include "platform/sdl/PointerInput.h"

#include <algorithm>
#include <cmath>

#include "platform/HitTest.h"

namespace slidecoop::platform::sdl {

PointerInput::Tracked* PointerInput::Find(long long pointer) {
    for (auto& t : m_tracked)
        if (t.pointer == pointer && !t.ended) return &t;
    return nullptr;
}

bool PointerInput::IsDown(long long pointer) const {
    return std::any_of(m_tracked.begin(), m_tracked.end(),
                       [&](const Tracked& t) { return t.pointer == pointer && !t.ended; });
}

// The lowest id no entry holds, counting ended entries still to be shown, so two touches of one
// frame never share an id. With 0 and 2 taken, the next is 1.
int PointerInput::FreeFingerId() const {
    for (int id = 0;; ++id)
        if (std::none_of(m_tracked.begin(), m_tracked.end(), [&](const Tracked& t) { return t.fingerId == id; }))
            return id;
}

void PointerInput::Down(long long pointer, Vec2 position) {
    if (Find(pointer)) {
        // A down without its up (the up went to another window): treat as a move.
        Move(pointer, position);
        return;
    }
    m_tracked.push_back({pointer, FreeFingerId(), position, position, position});
}

void PointerInput::Move(long long pointer, Vec2 position) {
    auto* t = Find(pointer);
    if (!t) return;
    t->position = position;
    // Measured from where the pointer went down and never reset: one that strays too far and comes
    // back stays a drag.
    if (std::hypot(position.x - t->start.x, position.y - t->start.y) > kPressTravel * pixelsPerPoint) t->dragged = true;
}

void PointerInput::Up(long long pointer, Vec2 position) {
    auto* t = Find(pointer);
    if (!t) return;
    // Comes before the entry is ended, since Move finds only those still down; this last stretch
    // can still make it a drag.
    Move(pointer, position);
    t->ended = true;
    if (!t->dragged) m_presses.push_back({t->start, position});
}

// Queues no press, even for a pointer that has not moved.
void PointerInput::CancelAll() {
    for (auto& t : m_tracked)
        if (!t.ended) {
            t.ended = true;
            t.canceled = true;
        }
}

void PointerInput::BeginFrame() {
    m_frame.clear();
    for (auto& t : m_tracked) {
        Touch touch{t.fingerId, TouchPhase::Stationary, t.position};
        if (!t.beganSeen) {
            // Its end, if it already came, shows in the next frame.
            touch.phase = TouchPhase::Began;
            t.beganSeen = true;
        } else if (t.ended) {
            touch.phase = t.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        } else if (t.position != t.reported) {
            touch.phase = TouchPhase::Moved;
        }
        t.reported = t.position;
        m_frame.push_back(touch);
    }
    // Goes by the phase just shown, not by ended alone: an entry that ended before its first frame
    // has only shown Began and must stay for one more.
    m_tracked.erase(std::remove_if(m_tracked.begin(), m_tracked.end(),
                                   [&](const Tracked& t) {
                                       if (!t.ended) return false;
                                       // Drop it once its end has been shown.
                                       return std::any_of(m_frame.begin(), m_frame.end(), [&](const Touch& f) {
                                           return f.fingerId == t.fingerId &&
                                                  (f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled);
                                       });
                                   }),
                    m_tracked.end());
}

std::vector<Vec2> PointerInput::HeldPoints() const {
    std::vector<Vec2> out;
    for (const auto& t : m_tracked)
        if (!t.ended && !t.dragged) out.push_back(t.position);
    return out;
}

std::vector<PointerInput::Press> PointerInput::TakePresses() {
    std::vector<Press> out;
    out.swap(m_presses);
    return out;
}

}  // namespace slidecoop::platform::sdl

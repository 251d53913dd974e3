#pragma once
// Moving by taps, for a player who cannot swipe: with "Tap to move" on, a tap
// on the board (not on a button) moves the character towards the side that
// was tapped, the diagonal quadrant of the tap around the character, judged as
// a swipe's quadrant is (TouchAction::Quadrant). A tap is a touch that ends
// within the press travel of where it began (the drift a button press allows)
// and within a swipe's time; a longer travel is a swipe, so the two never meet.
#include <optional>

#include "board/Level.h"
#include "platform/Services.h"
#include "platform/Types.h"

namespace slidecoop {

class TapMove {
public:
    // Records a beginning, forgets a cancelled touch, and answers where an
    // ended touch that counts as a tap ended (screen pixels).
    std::optional<platform::Vec2> Judge(const platform::Touch& touch, double now, float pixelsPerPoint = 1);

    // The direction of a tap at `tap` for the character standing at
    // `character` (canvas units); nothing for a tap on the character itself.
    static std::optional<Direction> Towards(platform::Vec2 tap, platform::Vec2 character);
    // About half a fingertip on a phone (canvas units).
    static constexpr float kOnTheCharacter = 60;

private:
    bool m_began = false;
    double m_start = 0;
    platform::Vec2 m_startPosition;
};

}  // namespace slidecoop

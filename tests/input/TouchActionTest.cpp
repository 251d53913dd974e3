/*
 * Feeds single touches with chosen times to TouchAction::Judge and checks which direction, if any,
 * comes back. A Began sets the position and time that a later Ended is measured from; a Moved in
 * between gives no direction. That beginning is kept from call to call, so each test sends its own
 * Began first and does not depend on what ran before it.
 */
#include <gtest/gtest.h>

#include "input/TouchAction.h"

using namespace slidecoop;
using platform::Touch;
using platform::TouchPhase;

namespace {

// The finger is always number 0, and y grows up the screen, so a positive dy is an upward swipe.
Touch At(TouchPhase phase, float x, float y) { return Touch{0, phase, {x, y}}; }

struct SwipeCase {
    const char* name;
    float dx, dy;
    double seconds;
    std::optional<Direction> expected;
};

class SwipeTable : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(SwipeTable, EndedTouchIsJudgedByLengthTimeAndQuadrant) {
    const auto& c = GetParam();
    const float x0 = 500, y0 = 800;
    EXPECT_EQ(TouchAction::Judge(At(TouchPhase::Began, x0, y0), 10.0), std::nullopt);
    // Halfway through, the touch must give no direction even where the travel so far is already
    // long enough.
    EXPECT_EQ(TouchAction::Judge(At(TouchPhase::Moved, x0 + c.dx / 2, y0 + c.dy / 2), 10.0 + c.seconds / 2),
              std::nullopt);
    EXPECT_EQ(TouchAction::Judge(At(TouchPhase::Ended, x0 + c.dx, y0 + c.dy), 10.0 + c.seconds), c.expected);
}

// The cases sit on both sides of each limit. The length must exceed 15: 11 each way gives about
// 15.6 and counts, while exactly 15 does not. The time must stay under 1.25 s. The signs of dx and
// dy choose the direction, and the straight swipes fix what happens on the borders: with dx 0,
// down is Down but up is nothing.
INSTANTIATE_TEST_SUITE_P(Swipes, SwipeTable,
                         ::testing::Values(SwipeCase{"fifteen_pixels_is_too_short", 15, 0, 0.2, std::nullopt},
                                           SwipeCase{"sixteen_pixels_counts", 16, 0, 0.2, Direction::Right},
                                           SwipeCase{"diagonal_just_over_fifteen", -11, 11, 0.2, Direction::Left},
                                           SwipeCase{"lasting_1_25_s_is_too_slow", 100, -100, 1.25, std::nullopt},
                                           SwipeCase{"just_under_1_25_s_counts", 100, -100, 1.24, Direction::Right},
                                           SwipeCase{"lower_right_is_Right", 80, -60, 0.2, Direction::Right},
                                           SwipeCase{"upper_right_is_Up", 80, 60, 0.2, Direction::Up},
                                           SwipeCase{"lower_left_is_Down", -80, -60, 0.2, Direction::Down},
                                           SwipeCase{"upper_left_is_Left", -80, 60, 0.2, Direction::Left},
                                           SwipeCase{"straight_up_moves_nothing", 0, 90, 0.2, std::nullopt},
                                           SwipeCase{"straight_down_is_Down", 0, -90, 0.2, Direction::Down},
                                           SwipeCase{"straight_right_is_Right", 90, 0, 0.2, Direction::Right},
                                           SwipeCase{"straight_left_is_Left", -90, 0, 0.2, Direction::Left}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TouchAction, CancelledTouchIsIgnoredWhereverItEnds) {
    TouchAction::Judge(At(TouchPhase::Began, 0, 0), 1.0);
    TouchAction::Judge(At(TouchPhase::Canceled, 40, -40), 1.1);
    // This end alone would be a Right swipe, 80 right and 80 down in 0.2 s; the cancel before it
    // makes it count for nothing.
    EXPECT_EQ(TouchAction::Judge(At(TouchPhase::Ended, 80, -80), 1.2), std::nullopt);
    // A beginning seen again makes the next touch count.
    TouchAction::Judge(At(TouchPhase::Began, 0, 0), 2.0);
    EXPECT_EQ(TouchAction::Judge(At(TouchPhase::Ended, 80, -80), 2.2), Direction::Right);
}

TEST(TouchAction, TouchWhoseBeginningWasNotSeenIsJudgedAgainstTheLastBeginning) {
    TouchAction::Judge(At(TouchPhase::Began, 100, 100), 5.0);
    // A judged end does not clear the stored beginning, which is why the ends that follow are
    // still measured from it.
    EXPECT_EQ(TouchAction::Judge(At(TouchPhase::Ended, 140, 60), 5.2), Direction::Right);
    // The next touch began while input was blocked; only its end is seen. It is
    // measured from (100, 100) at 5.0 s.
    EXPECT_EQ(TouchAction::Judge(At(TouchPhase::Ended, 160, 130), 5.9), Direction::Up);
    EXPECT_EQ(TouchAction::Judge(At(TouchPhase::Ended, 160, 130), 6.3), std::nullopt) << "1.3 s after that beginning";
}

}  // namespace

// Presses and windows pop: a button the player presses is squeezed for a
// moment and springs back, a window being shown springs to its size, and a
// refused press or a window at rest stays as it is.
#include "platform/Widgets.h"
#include "scene/Screens.h"
#include "tests/screens/ScreensFixture.h"

namespace slidecoop::testing {
namespace {

class PopTest : public ScreensTest {
protected:
    static float ScaleOf(const platform::GameObject& o) { return o.localScale.x; }
};

TEST_F(PopTest, APressTakenSqueezesTheButtonAndAWindowShownSpringsToItsSize) {
    Launch(Returning("@last-level^22"));
    const auto& s = Screens();
    auto& window = *s.settingsScreen->Find("Window");
    ASSERT_TRUE(s.settings->Press());
    EXPECT_LT(ScaleOf(s.settings->gameObject()), 1) << "squeezed by the press";
    EXPECT_GT(ScaleOf(window), 1) << "the window springs in";
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(ScaleOf(s.settings->gameObject()), 1);
    EXPECT_FLOAT_EQ(ScaleOf(window), 1);

    // The board buttons refuse while a solution plays by itself: no squeeze.
    ASSERT_TRUE(s.settingsClose->Press());
    manager().isForcePlay = true;
    Seconds(0.2f);
    ASSERT_FALSE(s.levels->Press());
    EXPECT_FLOAT_EQ(ScaleOf(s.levels->gameObject()), 1);
}

}  // namespace
}  // namespace slidecoop::testing

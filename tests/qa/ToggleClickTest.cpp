// The settings toggles click like every button.
#include "platform/Widgets.h"
#include "scene/Screens.h"
#include "tests/screens/ScreensFixture.h"

namespace slidecoop::testing {
namespace {

class ToggleClick : public ScreensTest {
protected:
    std::vector<std::string> Clicks() {
        std::vector<std::string> out;
        for (const auto& p : platform.audio.played)
            if (p.clip == "_Audio/Sfx/Click") out.push_back(p.mute ? "muted" : "heard");
        return out;
    }
};

TEST_F(ToggleClick, TheSettingsTogglesClickAfterTheirSettingTakesEffect) {
    Launch(Returning("@last-level^22"));
    const auto& s = Screens();
    ASSERT_TRUE(s.settings->Press());
    Frames(5);
    platform.audio.played.clear();
    // One press a frame, as a finger makes them.
    for (const auto& toggle : {s.music, s.vibration, s.sound /* effects off: not heard */, s.sound /* on: heard */}) {
        ASSERT_TRUE(toggle->Press());
        Frames(2);
    }
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"heard", "heard", "muted", "heard"}));
}

}  // namespace
}  // namespace slidecoop::testing

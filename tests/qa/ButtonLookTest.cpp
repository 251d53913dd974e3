// A button that refuses presses looks greyed out, so a press that does
// nothing is no surprise.
#include "platform/Widgets.h"
#include "scene/Screens.h"
#include "tests/screens/ScreensFixture.h"

namespace slidecoop::testing {
namespace {

using platform::Color;

class ButtonLookTest : public ScreensTest {
protected:
    // The colour the face of a button is drawn with.
    Color Face(const platform::Ref<platform::Button>& button) {
        return button->gameObject().GetComponent<platform::Image>()->color;
    }
    Color IconOf(const platform::Ref<platform::Button>& button) {
        return button->gameObject().Find("Icon")->GetComponent<platform::Image>()->color;
    }
    bool LooksGreyed(const platform::Ref<platform::Button>& button) {
        const Color face = Face(button), icon = IconOf(button);
        EXPECT_EQ(face, icon) << button->gameObject().name << ": the icon greys out with its face";
        return face == scene::ButtonLook::kDisabled;
    }
};

TEST_F(ButtonLookTest, TheTutorialsRefusedHintsButtonLooksGreyedAndComesBackAfterIt) {
    Launch();  // a first run: level 1 with its tutorial
    Seconds(0.2f);
    const auto& s = Screens();
    ASSERT_FALSE(s.hints->interactable);
    EXPECT_TRUE(LooksGreyed(s.hints));
    EXPECT_FALSE(LooksGreyed(s.undo));
    EXPECT_FALSE(LooksGreyed(s.settings));

    // A solution playing by itself takes every board button away, and gives it back.
    manager().isForcePlay = true;
    Seconds(0.2f);
    for (const auto& b : {s.undo, s.replay, s.levels, s.characters, s.settings}) EXPECT_TRUE(LooksGreyed(b));
    manager().isForcePlay = false;
    Seconds(0.2f);
    for (const auto& b : {s.undo, s.replay, s.levels, s.characters, s.settings}) EXPECT_FALSE(LooksGreyed(b));
}

TEST_F(ButtonLookTest, OnlyThePagingButtonThatLeadsNowhereLooksGreyed) {
    Launch(Returning("@last-level^1"));
    const auto& s = Screens();
    ASSERT_TRUE(s.levels->Press());
    Frames(1);
    EXPECT_TRUE(LooksGreyed(s.levelsPrevious));
    EXPECT_FALSE(LooksGreyed(s.levelsNext));
    EXPECT_FALSE(LooksGreyed(s.levelsClose));
    ASSERT_TRUE(s.levelsNext->Press());
    Frames(1);
    EXPECT_FALSE(LooksGreyed(s.levelsPrevious));
}

}  // namespace
}  // namespace slidecoop::testing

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
    platform::Image& Face(const platform::Ref<platform::Button>& button) {
        return *button->gameObject().GetComponent<platform::Image>();
    }
    Color IconOf(const platform::Ref<platform::Button>& button) {
        return button->gameObject().Find("Icon")->GetComponent<platform::Image>()->color;
    }
    // Greyed out, and as opaque as ever: nothing behind shows through the face.
    bool LooksGreyed(const platform::Ref<platform::Button>& button) {
        const platform::Image& face = Face(button);
        EXPECT_EQ(face.color.a, 1) << button->gameObject().name;
        const bool grey = face.sprite == "_Sprites/ButtonRoundGrey" || face.color == scene::ButtonLook::kGreyFace;
        EXPECT_EQ(grey, IconOf(button) == scene::ButtonLook::kDisabledIcon) << button->gameObject().name;
        return grey;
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
    EXPECT_EQ(Face(s.undo).sprite, "_Sprites/ButtonRoundBlue") << "its own colour comes back";
}

TEST_F(ButtonLookTest, AHeldButtonSinksAndComesBackWhenLetGo) {
    Launch(Returning("@last-level^22"));
    const auto& s = Screens();
    auto& undo = s.undo->gameObject();
    scene().held = undo.self();
    Frames(1);
    EXPECT_EQ(undo.localScale.x, scene::ButtonLook::kHeldScale);
    EXPECT_EQ(Face(s.undo).color, scene::ButtonLook::kHeld);
    EXPECT_EQ(IconOf(s.undo), scene::ButtonLook::kHeld);
    EXPECT_EQ(s.replay->gameObject().localScale.x, 1) << "only the held one";
    scene().held = nullptr;
    Frames(1);
    EXPECT_EQ(undo.localScale.x, 1);
    EXPECT_EQ(Face(s.undo).color, scene::ButtonLook::kEnabled);

    // A refused button does not sink: pressing it does nothing.
    manager().isForcePlay = true;
    Seconds(0.2f);
    scene().held = undo.self();
    Frames(1);
    EXPECT_EQ(undo.localScale.x, 1);
    EXPECT_TRUE(LooksGreyed(s.undo));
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

// The settings' second page: tap to move, reduced motion and the text size,
// each stored under its own key only once chosen, kept across a restart, and
// followed by the scene (its text scale, no particle bursts, windows that
// fade in where they stand instead of popping).
#include "access/AccessOptions.h"
#include "platform/Widgets.h"
#include "scene/Behaviours.h"
#include "tests/screens/ScreensFixture.h"

namespace slidecoop::testing {
namespace {

// Launches the game from save strings, works the settings controls where a choice is made, and
// compares what the page shows, what is stored and what the scene does. A save string joins its
// entries with @ and a key to its value with ^, so a test adds a stored choice by appending to
// this one. The ui(), scene() and save() accessors are used only after Launch, and a second Launch
// within a test plays the part of a restart.
constexpr const char* kPlayer = "language^en@tutorial^True@is-tutorial-event^True@last-level^22";

class Access : public ScreensTest {
protected:
    // A failed ASSERT leaves only this helper and not the test that called it, so the calling test
    // runs on and may report further failures.
    void OpenSecondPage() {
        ui().OnShowSettingsButtonClick(true);
        ASSERT_FALSE(Find("SettingsScreen/Window/TapToMove").activeSelf()) << "the window opens on its first page";
        ASSERT_TRUE(ButtonAt("SettingsScreen/Window/Next").Press());
        ASSERT_TRUE(Find("SettingsScreen/Window/TapToMove").activeSelf());
        ASSERT_FALSE(Find("SettingsScreen/Window/Music").activeSelf());
        EXPECT_FALSE(ButtonAt("SettingsScreen/Window/Next").interactable);
        EXPECT_TRUE(ButtonAt("SettingsScreen/Window/Previous").interactable);
    }
    platform::Toggle& Switch(const std::string& row) {
        return *Find("SettingsScreen/Window/" + row).GetComponent<platform::Toggle>();
    }
    std::string TextSizeShown() {
        return Find("SettingsScreen/Window/TextSize/Value").GetComponent<platform::Text>()->text;
    }
};

TEST_F(Access, UntouchedNothingChangesAndNothingIsStored) {
    Launch(kPlayer);
    Frames(2);
    EXPECT_EQ(scene().textScale, 1);
    EXPECT_FALSE(scene().reducedMotion);
    OpenSecondPage();
    EXPECT_FALSE(Switch("TapToMove").isOn());
    EXPECT_FALSE(Switch("ReducedMotion").isOn());
    EXPECT_EQ(TextSizeShown(), "100%");
    // Checked after the page has been opened, so showing the defaults must not write them either.
    for (const char* key : {"tap-to-move", "reduced-motion", "text-scale"}) EXPECT_FALSE(save().IsKeyExist(key)) << key;
}

TEST_F(Access, ChoicesAreStoredFollowedAndKeptAcrossARestart) {
    Launch(kPlayer);
    OpenSecondPage();
    ASSERT_TRUE(Switch("TapToMove").Press());
    ASSERT_TRUE(Switch("ReducedMotion").Press());
    EXPECT_EQ(save().GetString("tap-to-move"), "True");
    EXPECT_EQ(save().GetString("reduced-motion"), "True");
    EXPECT_TRUE(scene().reducedMotion);

    // The text size steps 100, 125, 150 and round again.
    for (const char* shown : {"125%", "150%", "100%", "125%"}) {
        // Four presses go once round and one step on: 125, 150, 100, 125. That covers the wrap and
        // ends on a size other than the default, so the restart below can tell a kept choice from
        // a lost one.
        ASSERT_TRUE(ButtonAt("SettingsScreen/Window/TextSize").Press());
        EXPECT_EQ(TextSizeShown(), shown);
    }
    EXPECT_EQ(save().GetString("text-scale"), "125");
    EXPECT_FLOAT_EQ(scene().textScale, 1.25f);

    // The save has to be written out first, because the restart starts from the string read back
    // from the platform settings.
    save().SetSaveData();
    const std::string stored = platform.settings.GetString("application", "");
    Launch(stored);
    Frames(2);
    EXPECT_FLOAT_EQ(scene().textScale, 1.25f);
    EXPECT_TRUE(scene().reducedMotion);
    OpenSecondPage();
    EXPECT_TRUE(Switch("TapToMove").isOn());
    EXPECT_TRUE(Switch("ReducedMotion").isOn());
    ASSERT_TRUE(ButtonAt("SettingsScreen/Window/Previous").Press());
    EXPECT_TRUE(Find("SettingsScreen/Window/Music").activeSelf());
}

// A damaged or foreign text size falls back on the default size.
TEST_F(Access, AStoredTextSizeOutsideTheChoicesIsTheDefault) {
    // One step past the largest choice, zero, a valid size with a minus sign, and text that is no
    // number.
    for (const char* stored : {"175", "0", "-125", "big"}) {
        SCOPED_TRACE(stored);
        Launch(std::string(kPlayer) + "@text-scale^" + stored);
        Frames(2);
        EXPECT_EQ(scene().textScale, 1);
    }
}

TEST_F(Access, ReducedMotionFollowsTheSystemUntilThePlayerChooses) {
    platform.app.reducedMotion = true;
    Launch(kPlayer);
    Frames(2);
    EXPECT_TRUE(scene().reducedMotion);
    EXPECT_FALSE(save().IsKeyExist("reduced-motion"));
    Launch(std::string(kPlayer) + "@reduced-motion^False");
    Frames(2);
    EXPECT_FALSE(scene().reducedMotion) << "the player's own choice wins";
}

TEST_F(Access, WithReducedMotionWindowsFadeInWhereTheyStandAndBurstsAreLeftOut) {
    Launch(std::string(kPlayer) + "@reduced-motion^True");
    Frames(2);
    ui().OnShowLevelsButtonClick(true);
    // After a single frame the scale must already be full while the alpha is still on its way; a
    // pop would show as a scale other than 1 here.
    Frames(1);
    auto& window = Find("LevelsScreen/Window");
    EXPECT_EQ(window.localScale.x, 1) << "no pop";
    auto group = window.GetComponent<platform::CanvasGroup>();
    ASSERT_TRUE(group);
    EXPECT_LT(group->alphaValue, 1) << "it fades in";
    Seconds(0.5f);
    EXPECT_EQ(group->alphaValue, 1);

    platform::ParticleEffect* burst = scene().root().GetComponentInChildren<platform::ParticleEffect>(true).get();
    ASSERT_TRUE(burst);
    // Played by hand, so the test needs no won board to see that the burst stays still.
    burst->Play();
    EXPECT_FALSE(burst->Animating());
}

}  // namespace
}  // namespace slidecoop::testing

// The settings toggles with their inversion, and the settings screen's
// language, rate and feedback buttons.
#include "audio/SoundManager.h"
#include "platform/Widgets.h"
#include "screens/ShirtOption.h"
#include "tests/screens/ScreensFixture.h"

namespace slidecoop::testing {
namespace {

// One row of the toggle table. The test opens the settings screen on a save holding `stored`,
// expects `shown`, flips the toggle once and expects `written` in the save under `key`.
struct ToggleCase {
    const char* row;  // the toggle's row on the settings screen
    const char* key;
    const char* stored;   // "" when the key is not stored
    bool shown;           // the toggle's state when the screen opens
    const char* written;  // what a flip stores
};

// GoogleTest finds this by argument-dependent lookup and prints failing parameters with it, so it
// has to stay in the same namespace as ToggleCase.
std::ostream& operator<<(std::ostream& os, const ToggleCase& c) { return os << c.row << " " << c.stored; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one ScreensTest already has.
class SettingsToggle : public ScreensTest, public ::testing::WithParamInterface<ToggleCase> {};

// The sound toggles are inverted ("on" means the sound plays, the stored
// value means muted); the vibration toggle is not.
TEST_P(SettingsToggle, ShowsTheStoredValueAndWritesTheFlippedOne) {
    const auto& c = GetParam();
    std::string stored = "language^en@tutorial^True@is-tutorial-event^True@last-level^22";
    // An empty `stored` leaves the key out altogether, which tests the default. The Sound case,
    // for instance, appends "@mute-sfx^false" to the text above.
    if (*c.stored) stored += std::string("@") + c.key + "^" + c.stored;
    Launch(stored);
    ui().OnShowSettingsButtonClick(true);
    auto& toggle = *Find(std::string("SettingsScreen/Window/") + c.row).GetComponent<platform::Toggle>();
    EXPECT_EQ(toggle.isOn(), c.shown);
    ASSERT_TRUE(toggle.Press());
    EXPECT_EQ(save().GetString(c.key), c.written);
    // Shown again, it reads the store once more.
    ui().OnShowSettingsButtonClick(false);
    // Hiding and showing again makes the screen take its state from what the flip stored. Music
    // with nothing stored opens on, the flip writes "True" for muted, and it must now open off.
    ui().OnShowSettingsButtonClick(true);
    EXPECT_EQ(toggle.isOn(), !c.shown);
}

// Each kind is tried with its key absent and with a stored value that matters: the lower-case
// "false" must read like "False", though a flip writes the capitalised form.
INSTANTIATE_TEST_SUITE_P(Toggles, SettingsToggle,
                         ::testing::Values(ToggleCase{"Music", "mute-music", "", true, "True"},
                                           ToggleCase{"Music", "mute-music", "True", false, "False"},
                                           ToggleCase{"Sound", "mute-sfx", "false", true, "True"},
                                           ToggleCase{"Vibration", "vibration", "", true, "False"},
                                           ToggleCase{"Vibration", "vibration", "False", false, "True"}));

TEST_F(ScreensTest, SwitchingMusicOffSilencesTheSoundtrackAtOnce) {
    Launch();  // a first run: nothing muted
    ui().OnShowSettingsButtonClick(true);
    Frames(5);  // the soundtrack loads
    auto music = SoundManager::currentMusicSource();
    ASSERT_TRUE(music);
    ASSERT_FALSE(music->mute());
    ASSERT_TRUE(Find("SettingsScreen/Window/Music").GetComponent<platform::Toggle>()->Press());
    EXPECT_EQ(save().GetString("mute-music"), "True");
    // `music` was fetched before the press, so this shows that the source already in use is muted,
    // not just one created later.
    EXPECT_TRUE(music->mute());
}

TEST_F(ScreensTest, SwitchingSoundEffectsOffTellsEveryObjectSoundAtOnce) {
    Launch(Returning("@last-level^22"));
    auto holder = scene().CreateObject("Hum");
    auto hum = holder->AddComponent<SoundManagerComponent>();
    // The sound is named before the frame runs, because the audio source is looked at only after
    // that frame.
    hum->m_sound = "_Audio/Sfx/Click";
    Frames(1);
    ASSERT_TRUE(hum->audioSource());
    ASSERT_FALSE(hum->audioSource()->mute());
    ui().OnShowSettingsButtonClick(true);
    ASSERT_TRUE(Find("SettingsScreen/Window/Sound").GetComponent<platform::Toggle>()->Press());
    EXPECT_EQ(save().GetString("mute-sfx"), "True");
    // The object was made by the test and belongs to no screen, so the change has to reach sounds
    // outside the settings window.
    EXPECT_TRUE(hum->audioSource()->mute());
    EXPECT_TRUE(SoundManager::muteSounds());
}

TEST_F(ScreensTest, AModeOutsideTheThreeTouchesNothing) {
    Launch(Returning("@last-level^22"));
    auto holder = scene().CreateObject("Odd");
    auto toggle = holder->AddComponent<platform::Toggle>();
    auto option = holder->AddComponent<ShirtOption>();
    option->m_mode = static_cast<ShirtOption::Mode>(7);
    // Taken before the first frame, so a write during the component's start would show up as well
    // as one from the toggle change or the direct UpdateValue call.
    const std::string before = save().StoredText();
    Frames(1);
    toggle->SetIsOn(false);
    option->UpdateValue();
    EXPECT_EQ(save().StoredText(), before);
    EXPECT_EQ(option->m_toggle, toggle) << "the toggle of its own object";
}

TEST_F(ScreensTest, TheLanguageButtonStepsThroughTheLanguagesShowingTheCodeAndTheOwnName) {
    Launch(Returning("@last-level^22"));
    ui().OnShowSettingsButtonClick(true);
    auto& code = *ui().m_currentLanguageText;
    auto& name = *Find("SettingsScreen/Window/LanguageName").GetComponent<platform::Text>();
    EXPECT_EQ(code.text, "en");
    EXPECT_EQ(name.text, "English");
    auto& button = ButtonAt("SettingsScreen/Window/Language");
    auto& title = *Find("SettingsScreen/Window/Ribbon/Title").GetComponent<platform::Text>();
    ASSERT_TRUE(button.Press());
    EXPECT_EQ(save().GetString("language"), "ru");
    EXPECT_EQ(code.text, "ru");
    EXPECT_EQ(name.text, "Русский");
    EXPECT_EQ(title.text, "Настройки") << "the labels render the new language at once";
    // Four more presses complete the circle of five: en, ru, de, es, fr and back to en. The first
    // element spells out std::pair because the type of the list is deduced from it alone.
    for (auto [nextCode, nextName] :
         {std::pair{"de", "Deutsch"}, {"es", "Español"}, {"fr", "Français"}, {"en", "English"}}) {
        ASSERT_TRUE(button.Press());
        EXPECT_EQ(code.text, nextCode);
        EXPECT_EQ(name.text, nextName);
    }
}

// The keys are listed where the application says a keyboard is at hand,
// and nowhere else (a phone's browser).
TEST_F(ScreensTest, TheKeyboardHelpShowsOnlyWhereThereIsAKeyboard) {
    for (bool keyboard : {true, false}) {
        // Set before Launch, so the scene is built with this answer already in place.
        platform.app.keyboard = keyboard;
        Launch(Returning("@last-level^22"));
        ui().OnShowSettingsButtonClick(true);
        // Looks the object up through the root because the fixture's Find throws when nothing is
        // there, and absence is the expected result of the second pass.
        EXPECT_EQ(static_cast<bool>(scene().root().Find("Canvas/Screens/SettingsScreen/Window/KeyboardHelp")),
                  keyboard);
        EXPECT_EQ(static_cast<bool>(Screens().keyboardHelp), keyboard);
        host.reset();
    }
}

}  // namespace
}  // namespace slidecoop::testing

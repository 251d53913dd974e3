// A game started in a chosen language: every label shows it from the first
// frame, and the player's own choice afterwards survives the scene being
// built again (a replay during the tutorial rebuilds it).
#include "input/Tutorial.h"
#include "localization/Localization.h"
#include "localization/Translate.h"
#include "platform/Widgets.h"
#include "scene/Screens.h"
#include "tests/screens/ScreensFixture.h"

namespace slidecoop::testing {
namespace {

class StartLanguage : public ScreensTest {
protected:
    void LaunchIn(const std::string& language) {
        scene::GameSceneOptions options;
        options.language = language;
        Start(options);
    }
    std::string Title() { return Screens().title->gameObject().GetComponent<platform::Text>()->text; }
};

TEST_F(StartLanguage, TheChosenLanguageShowsAtOnceAndALaterChoiceSurvivesARebuild) {
    LaunchIn("ru");  // a first run: level 1 with its tutorial
    EXPECT_EQ(save().GetString("language"), "ru");
    EXPECT_EQ(Title(), "Уровень 1");

    // The player steps on to German, then replays during the tutorial.
    ASSERT_TRUE(Screens().settings->Press());
    ASSERT_TRUE(Screens().language->Press());
    ASSERT_EQ(save().GetString("language"), "de");
    ASSERT_TRUE(Screens().settingsClose->Press());
    Seconds(0.6f);
    ASSERT_TRUE(Tutorial::Use && Tutorial::Use->IsTutorial);
    ASSERT_TRUE(Screens().replay->Press());
    Frames(2);
    ASSERT_EQ(host->reloads(), 1);
    EXPECT_EQ(save().GetString("language"), "de");
    EXPECT_EQ(Localization::Use().Translate("Settings-Title"), "Einstellungen");
}

TEST_F(StartLanguage, NoChosenLanguageKeepsTheStoredOne) {
    platform.settings.SetString("application", "language^fr@tutorial^True@is-tutorial-event^True@last-level^22");
    LaunchIn("");
    EXPECT_EQ(save().GetString("language"), "fr");
    EXPECT_EQ(Title(), "Niveau 22");
}

}  // namespace
}  // namespace slidecoop::testing

#pragma once
// The whole game scene on the headless backend, its screens included, with a
// small level set (levels 1, 13, 21, 22, 35, 36, 37 (a hole to fall into),
// 220 and challenges 2, 3)
// and everything else (translations, sprites, sounds) from the data folder.
#include <stdexcept>
#include <string>

#include "scene/Screens.h"
#include "screens/UIController.h"
#include "tests/support/GameSceneFixture.h"

namespace slidecoop::testing {

// A returning player: tutorial done, English, and whatever else is given.
inline std::string Returning(const std::string& more = "") { return TutorialDone(more); }

class ScreensTest : public GameSceneTest {
protected:
    ScreensTest() : GameSceneTest(SLIDECOOP_TEST_FIXTURES "/screens") {}

    // Starts the game from a stored text (none: a first run) with every one of
    // the 220 level numbers counted, as the shipped game does.
    void Launch(const std::optional<std::string>& stored = std::nullopt, int levelsCount = 220) {
        Store(stored);
        scene::GameSceneOptions options;
        options.LevelsCount = levelsCount;
        options.ChallengesCount = 21;
        options.ChallengeFrequency = 10;
        Start(options);
    }

    UIController& ui() { return *UIController::Use; }

    // The screen objects as the game scene built them.
    platform::GameObject& Find(const std::string& path) {
        auto o = scene().root().Find("Canvas/Screens/" + path);
        if (!o) throw std::runtime_error("no scene object Canvas/Screens/" + path);
        return *o;
    }
    const scene::ScreenObjects& Screens() {
        auto screens = scene::FindScreens(scene());
        if (!screens) throw std::runtime_error("the scene has no screens");
        return *screens;
    }
    platform::Button& ButtonAt(const std::string& path) {
        auto b = Find(path).GetComponent<platform::Button>();
        if (!b) throw std::runtime_error("no button at " + path);
        return *b;
    }
};

}  // namespace slidecoop::testing

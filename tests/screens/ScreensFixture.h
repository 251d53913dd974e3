#pragma once
// The whole game scene on the headless backend, its screens included, with a
// small level set (levels 1, 13, 21, 22, 35, 36, 37 (a hole to fall into),
// 220 and challenges 2, 3)
// and everything else (translations, sprites, sounds) from the data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "board/LevelGenerator.h"
#include "flow/Manager.h"
#include "input/DirectionSwipe.h"
#include "platform/headless/Headless.h"
#include "save/SaveData.h"
#include "scene/GameHost.h"
#include "scene/Screens.h"
#include "screens/UIController.h"

namespace slidecoop::testing {

// Level records from the fixture folder, everything else from the data folder.
class ScreensResources : public platform::IResources {
public:
    ScreensResources(platform::IResources& levels, platform::IResources& rest) : m_levels(levels), m_rest(rest) {}
    std::optional<std::string> LoadText(const std::string& path) override { return Pick(path).LoadText(path); }
    std::vector<std::string> List(const std::string& folder) override { return Pick(folder).List(folder); }
    bool Exists(const std::string& path) override { return Pick(path).Exists(path); }
    std::shared_ptr<platform::AsyncOperation> LoadClipAsync(const std::string& path) override {
        return Pick(path).LoadClipAsync(path);
    }

private:
    platform::IResources& Pick(const std::string& path) {
        const bool records = path.rfind("_Levels", 0) == 0 || path.rfind("_Challenges", 0) == 0;
        return records ? m_levels : m_rest;
    }
    platform::IResources& m_levels;
    platform::IResources& m_rest;
};

// A returning player: tutorial done, English, and whatever else is given.
inline std::string Returning(const std::string& more = "") {
    return "mute-sfx^false@mute-music^false@vibration^true@skin-available-1^true@language^en@tutorial^True@"
           "is-tutorial-event^True" +
           more;
}

class ScreensTest : public ::testing::Test {
protected:
    platform::headless::Platform platform{SLIDECOOP_DATA_DIR};
    platform::FolderResources levels{SLIDECOOP_TEST_FIXTURES "/screens"};
    ScreensResources resources{levels, platform.resources};
    std::unique_ptr<scene::GameHost> host;

    // Starts the game from a stored text (none: a first run) with every one of
    // the 220 level numbers counted, as the shipped game does.
    void Launch(const std::optional<std::string>& stored = std::nullopt, int levelsCount = 220) {
        if (stored) platform.settings.SetString("application", *stored);
        scene::GameSceneOptions options;
        options.LevelsCount = levelsCount;
        options.ChallengesCount = 21;
        options.ChallengeFrequency = 10;
        auto services = platform.services();
        services.resources = &resources;
        platform.audio.clock = nullptr;
        host = std::make_unique<scene::GameHost>(services, options,
                                                 [this](platform::Scene& s) { platform.audio.clock = &s.clock(); });
        Frames(2);  // start-up, then the new cells join the board
    }
    void TearDown() override { host.reset(); }

    platform::Scene& scene() { return host->scene(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host->Step(platform::headless::kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / platform::headless::kFrame + 0.5f)); }
    // Steps until the condition holds; false after a minute of game time.
    bool Until(const std::function<bool()>& pred, int maxFrames = 3600) {
        for (int i = 0; i < maxFrames && !pred(); ++i) Frames(1);
        return pred();
    }

    Manager& manager() { return *Manager::Use; }
    SaveData& save() { return *SaveData::Use; }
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
    int Count(const std::vector<std::string>& list, const std::string& item) const {
        return static_cast<int>(std::count(list.begin(), list.end(), item));
    }
};

}  // namespace slidecoop::testing

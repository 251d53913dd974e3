#pragma once
// The whole game scene on the headless backend, with a small level set from a
// fixture folder in place of the shipped one and every other resource
// (translations, sounds, sprites) from the data folder. Each test folder adds
// its own launches and look-ups on top.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/LevelGenerator.h"
#include "flow/Manager.h"
#include "input/DirectionSwipe.h"
#include "platform/OverlayResources.h"
#include "platform/headless/Headless.h"
#include "rules/PlayerController.h"
#include "save/SaveData.h"
#include "scene/GameHost.h"

namespace slidecoop::testing {

using platform::OverlayResources;

// A stored text of a player who has finished the tutorial before, in English.
inline std::string TutorialDone(const std::string& more = "") {
    return "mute-sfx^false@mute-music^false@vibration^true@skin-available-1^true@language^en@tutorial^True@"
           "is-tutorial-event^True" +
           more;
}

class GameSceneTest : public ::testing::Test {
protected:
    // `levelsFolder`: the fixture folder holding _Levels and _Challenges.
    explicit GameSceneTest(const std::string& levelsFolder) : levels{levelsFolder} {}

    platform::headless::Platform platform{SLIDECOOP_DATA_DIR};
    platform::FolderResources levels;
    OverlayResources resources{levels, {kLevelsFolder, kChallengesFolder}, platform.resources};
    std::unique_ptr<scene::GameHost> host;

    // Puts the stored text in place before a launch (none: a first run).
    void Store(const std::optional<std::string>& stored) {
        if (stored) platform.settings.SetString("application", *stored);
    }
    // Builds the game over the given resources (the fixture's by default),
    // with the sounds timed by its clock.
    void Start(const scene::GameSceneOptions& options, platform::IResources* records = nullptr) {
        auto services = platform.services();
        services.resources = records ? records : &resources;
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
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Frames(1);
        }
        return pred();
    }

    Manager& manager() { return *Manager::Use; }
    LevelGenerator& generator() { return *Manager::Use->LevelGenerator; }
    PlayerController& rules() { return *Manager::Use->PlayerController; }
    SaveData& save() { return *SaveData::Use; }

    int Count(const std::vector<std::string>& list, const std::string& item) const {
        return static_cast<int>(std::count(list.begin(), list.end(), item));
    }
};

}  // namespace slidecoop::testing

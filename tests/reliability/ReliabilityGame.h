#pragma once
// The whole game on the headless backend over the small level set of
// tests/fixtures/reliability (levels 1 to 4, challenge 1) or one of its
// folders, with every other resource from the data folder.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "board/LevelGenerator.h"
#include "flow/Manager.h"
#include "input/DirectionSwipe.h"
#include "platform/headless/Headless.h"
#include "rules/PlayerController.h"
#include "save/SaveData.h"
#include "scene/GameHost.h"
#include "tests/support/GameSceneFixture.h"

namespace slidecoop::reliability {

using LevelOverlay = testing::OverlayResources;

class ReliabilityGame : public ::testing::Test {
protected:
    platform::headless::Platform platform{SLIDECOOP_DATA_DIR};
    std::unique_ptr<platform::FolderResources> levels;
    std::unique_ptr<LevelOverlay> resources;
    std::unique_ptr<scene::GameHost> host;

    // A player who has done the tutorial, on the given level of the fixture
    // set, or of a folder of its own below tests/fixtures/reliability.
    void Launch(int lastLevel, const std::string& folder = "", int levelsCount = 4) {
        host.reset();
        levels =
            std::make_unique<platform::FolderResources>(std::string(SLIDECOOP_TEST_FIXTURES "/reliability/") + folder);
        resources = std::make_unique<LevelOverlay>(*levels, std::vector<std::string>{kLevelsFolder, kChallengesFolder},
                                                   platform.resources);
        platform.settings.SetString("application",
                                    "mute-sfx^false@mute-music^false@vibration^true@"
                                    "skin-available-1^true@language^en@tutorial^True@last-level^" +
                                        std::to_string(lastLevel));
        scene::GameSceneOptions options;
        options.LevelsCount = levelsCount;
        options.ChallengesCount = 1;
        options.ChallengeFrequency = 2;
        auto services = platform.services();
        services.resources = resources.get();
        host = std::make_unique<scene::GameHost>(services, options);
        Frames(2);
    }
    void TearDown() override { host.reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) host->Step(platform::headless::kFrame);
    }
    bool AtRest(int maxFrames = 3600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (manager().IsCanSwipe && !manager().PlayCells.empty() && !host->scene().HasPendingWork(rules()) &&
                !host->scene().HasPendingWork(generator()))
                return true;
            Frames(1);
        }
        return false;
    }
    // A move handed on the way a swipe hands it on, then played out.
    void Move(Direction d) {
        ASSERT_TRUE(AtRest());
        manager().DirectionSwipe->SwipeDirection(d);
        ASSERT_TRUE(AtRest());
    }

    Manager& manager() { return *Manager::Use; }
    LevelGenerator& generator() { return *Manager::Use->LevelGenerator; }
    PlayerController& rules() { return *Manager::Use->PlayerController; }
    SaveData& save() { return *SaveData::Use; }
};

}  // namespace slidecoop::reliability

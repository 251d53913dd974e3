#pragma once
// The whole game scene on the headless backend, with the small fixture level
// set (levels 1, 2, 30, 31, 32 and challenge 3) in place of the shipped one
// and every other resource (translations, sounds, sprites) from the data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "board/LevelGenerator.h"
#include "flow/Manager.h"
#include "input/DirectionSwipe.h"
#include "input/Tutorial.h"
#include "platform/headless/Headless.h"
#include "rules/PlayerController.h"
#include "save/SaveData.h"
#include "scene/GameHost.h"

namespace slidecoop::testing {

// Level records from one folder, everything else from another.
class OverlayResources : public platform::IResources {
public:
    OverlayResources(platform::IResources& levels, platform::IResources& rest) : m_levels(levels), m_rest(rest) {}
    std::optional<std::string> LoadText(const std::string& path) override { return Pick(path).LoadText(path); }
    std::vector<std::string> List(const std::string& folder) override { return Pick(folder).List(folder); }
    bool Exists(const std::string& path) override { return Pick(path).Exists(path); }
    std::shared_ptr<platform::AsyncOperation> LoadClipAsync(const std::string& path) override {
        return Pick(path).LoadClipAsync(path);
    }

private:
    platform::IResources& Pick(const std::string& path) {
        auto starts = [&](const char* p) { return path.rfind(p, 0) == 0; };
        return starts("_Levels") || starts("_Challenges") ? m_levels : m_rest;
    }
    platform::IResources& m_levels;
    platform::IResources& m_rest;
};

// The fixture's level set: its last level is 32 and it has three challenges'
// worth of numbers (only challenge 3 exists).
inline scene::GameSceneOptions FixtureOptions() {
    scene::GameSceneOptions options;
    options.LevelsCount = 32;
    options.ChallengesCount = 3;
    options.ChallengeFrequency = 10;
    options.velocity = 0.3f;
    return options;
}

// A stored text of a player who has finished the tutorial before.
inline std::string TutorialDone(const std::string& more = "") {
    return "mute-sfx^false@mute-music^false@vibration^true@skin-available-1^true@language^en@tutorial^True@"
           "is-tutorial-event^True" +
           more;
}

class GameTest : public ::testing::Test {
protected:
    static constexpr float V = 0.3f;

    platform::headless::Platform platform{SLIDECOOP_DATA_DIR};
    platform::FolderResources levels{SLIDECOOP_TEST_FIXTURES "/flow"};
    platform::FolderResources brokenLevels{SLIDECOOP_TEST_FIXTURES "/flow/broken"};
    OverlayResources resources{levels, platform.resources};
    std::unique_ptr<scene::GameHost> host;
    std::unique_ptr<OverlayResources> m_records;

    // Starts the game from the given stored text (none: a first run).
    void Launch(const std::optional<std::string>& stored = std::nullopt,
                scene::GameSceneOptions options = FixtureOptions(), platform::IResources* records = nullptr) {
        if (stored) platform.settings.SetString("application", *stored);
        auto services = platform.services();
        if (records) m_records = std::make_unique<OverlayResources>(*records, platform.resources);
        services.resources = records ? m_records.get() : &resources;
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

    // A finger on the screen: down at `from`, lifted `frames` later at `to`.
    void Drag(platform::Vec2 from, platform::Vec2 to, int frames = 6) {
        platform.input.touches = {{0, platform::TouchPhase::Began, from}};
        Frames(1);
        for (int i = 1; i < frames; ++i) {
            platform.input.touches = {{0, platform::TouchPhase::Moved, from}};
            Frames(1);
        }
        platform.input.touches = {{0, platform::TouchPhase::Ended, to}};
        Frames(1);
        platform.input.touches.clear();
    }
    // A swipe in a board direction, as the player makes it on the diamond.
    void Swipe(Direction d) {
        const platform::Vec2 c{540, 960};
        switch (d) {
            case Direction::Up:
                Drag(c, {c.x + 80, c.y + 60});
                break;
            case Direction::Right:
                Drag(c, {c.x + 80, c.y - 60});
                break;
            case Direction::Down:
                Drag(c, {c.x - 80, c.y - 60});
                break;
            case Direction::Left:
                Drag(c, {c.x - 80, c.y + 60});
                break;
        }
    }
    // Waits until the board is complete, the last move has come to rest and
    // swiping is back.
    bool AtRest() {
        return Until(
            [&] { return manager().IsCanSwipe && !manager().PlayCells.empty() && !scene().HasPendingWork(rules()); });
    }

    int Count(const std::vector<std::string>& list, const std::string& item) const {
        return static_cast<int>(std::count(list.begin(), list.end(), item));
    }
    int Sounds(const std::string& clip) const {
        return static_cast<int>(std::count_if(platform.audio.played.begin(), platform.audio.played.end(),
                                              [&](auto& p) { return p.clip.find(clip) != std::string::npos; }));
    }
    std::string Stored() { return platform.settings.GetString("application", ""); }
};

}  // namespace slidecoop::testing

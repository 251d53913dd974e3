#pragma once
// The whole game scene on the headless backend, with the small fixture level
// set (levels 1, 2, 30, 31, 32 and challenge 3) in place of the shipped one
// and every other resource (translations, sounds, sprites) from the data folder.
#include "input/Tutorial.h"
#include "tests/support/GameSceneFixture.h"

namespace slidecoop::testing {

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

class GameTest : public GameSceneTest {
protected:
    static constexpr float V = 0.3f;

    GameTest() : GameSceneTest(SLIDECOOP_TEST_FIXTURES "/flow") {}

    platform::FolderResources brokenLevels{SLIDECOOP_TEST_FIXTURES "/flow/broken"};
    std::unique_ptr<OverlayResources> m_records;

    // Starts the game from the given stored text (none: a first run), over
    // the given level records in place of the fixture's if any.
    void Launch(const std::optional<std::string>& stored = std::nullopt,
                scene::GameSceneOptions options = FixtureOptions(), platform::IResources* records = nullptr) {
        Store(stored);
        if (records)
            m_records = std::make_unique<OverlayResources>(
                *records, std::vector<std::string>{kLevelsFolder, kChallengesFolder}, platform.resources);
        Start(options, records ? m_records.get() : nullptr);
    }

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

    int Sounds(const std::string& clip) const {
        return static_cast<int>(std::count_if(platform.audio.played.begin(), platform.audio.played.end(),
                                              [&](auto& p) { return p.clip.find(clip) != std::string::npos; }));
    }
    std::string Stored() { return platform.settings.GetString("application", ""); }
};

}  // namespace slidecoop::testing

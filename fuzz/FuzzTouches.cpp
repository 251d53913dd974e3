// A stream of touches into the game on a board that holds one of every
// piece. Each five bytes are one touch state held for a few frames: its
// phase, how many fingers are down, and where the first one is. The swipe
// recogniser judges them, the rules play whatever it hands on, and the board
// must still be whole when it comes to rest.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "board/LevelFile.h"
#include "board/LevelGenerator.h"
#include "flow/Manager.h"
#include "fuzz/FuzzGame.h"
#include "platform/headless/Headless.h"
#include "rules/PlayerController.h"
#include "scene/HeadlessGame.h"
#include "soak/Invariants.h"

namespace {

using namespace slidecoop;

[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "BROKEN: %s\n", what.c_str());
    std::abort();
}

// 5 x 5: the character, the block next to a hole, a pumpkin and spikes on
// the way, two zombies, a snake with its death point, a log and fences.
const char* const kBoard = R"({
  "LevelKey": "RDRU2", "LevelHeight": 5, "LevelWidth": 5,
  "InteractableObjects": [
    {"Type": "Player"}, {"Type": "None"}, {"Type": "Pumkin"}, {"Type": "None"}, {"Type": "Final"},
    {"Type": "None"}, {"Type": "Block"}, {"Type": "None"}, {"Type": "Spikes"}, {"Type": "ZombieUp"},
    {"Type": "Hole"}, {"Type": "None", "Fences": {"Right": true}}, {"Type": "LogVertical"}, {"Type": "None"},
    {"Type": "None"},
    {"Type": "SnakeDeathUp"}, {"Type": "SnakeUp", "SnakeDeath": 15}, {"Type": "None"}, {"Type": "None"},
    {"Type": "ZombieDown", "Flip": true},
    {"Type": "None"}, {"Type": "None", "Fences": {"Top": true}}, {"Type": "None"}, {"Type": "Pumkin"},
    {"Type": "None"}
  ]
})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Level level = ReadLevel(kBoard, "FuzzTouches board", "Level 5");
    scene::HeadlessGameOptions options;
    options.dataDir = fuzz::DataDir();
    scene::HeadlessGame game(options);
    game.Load(level);
    Manager& manager = *Manager::Use;
    auto& input = game.platform().input;

    for (size_t at = 0; at + 5 <= size; at += 5) {
        const std::uint8_t head = data[at];
        const int phase = (head & 7) % 5;
        const int fingers = (head >> 3) & 3;
        const int frames = 1 + (head >> 5);
        const auto x = static_cast<std::int16_t>(data[at + 1] | data[at + 2] << 8);
        const auto y = static_cast<std::int16_t>(data[at + 3] | data[at + 4] << 8);
        input.touches.clear();
        for (int f = 0; f < fingers; ++f)
            input.touches.push_back(
                {f,
                 static_cast<platform::TouchPhase>(phase),
                 {540.f + static_cast<float>(x) + 100.f * static_cast<float>(f), 960.f + static_cast<float>(y)}});
        for (int i = 0; i < frames; ++i) game.scene().Step(platform::headless::kFrame);
    }
    input.touches.clear();

    // Let whatever was started finish: a slide, a death or a win.
    PlayerController& rules = *manager.PlayerController;
    for (int i = 0; i < 600 && (game.scene().HasPendingWork(rules) || !manager.IsCanSwipe); ++i)
        game.scene().Step(platform::headless::kFrame);
    if (manager.PlayCells.empty()) return 0;  // the next board was due, and there is none in this data
    if (auto problem = soak::BoardProblem(manager, *manager.LevelGenerator->LastLevel()); !problem.empty())
        Broken("at rest: " + problem);
    return 0;
}

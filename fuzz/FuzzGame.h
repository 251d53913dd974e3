#pragma once
// What the fuzz targets share: the data folder they read and the headless
// game the board targets play on.
#include <cstdlib>
#include <string>

#include "scene/HeadlessGame.h"

namespace slidecoop::fuzz {

// The game's data without its level set (scripts/fuzz makes it): the
// start-up then builds nothing of its own, and each run costs the board it
// plays.
inline std::string DataDir() {
    const char* dir = std::getenv("SLIDECOOP_FUZZ_DATA");
    return dir && *dir ? dir : SLIDECOOP_DATA_DIR;
}

// A game that plays a board move by move. Moves and effects take 0.1 s in
// place of the game's 0.3 s: the same rules in about half the frames (the
// waits that do not follow the move speed stay as they are), so twice as
// many boards are tried in the same time. A move that has not come to rest
// after 20 game seconds counts as frozen.
inline scene::HeadlessGameOptions BoardGame() {
    scene::HeadlessGameOptions options;
    options.dataDir = DataDir();
    options.game.velocity = 0.1f;
    options.patience = 20;
    return options;
}

}  // namespace slidecoop::fuzz

#pragma once
// Level records played through the game's own components on the headless
// backend: the proof that a key really wins, independent of the search's compact board.
#include <filesystem>
#include <string>
#include <vector>

#include "board/Level.h"
#include "scene/HeadlessGame.h"

namespace slidecoop::levelkit {

// Plays the moves one by one, each once the previous one has come to rest;
// "" when the level is completed by the last move, else what happened. With
// `tutorial` a board numbered 1 is played as on a first run, its tutorial
// asking for the moves.
std::string CheckAtRest(const Level& level, const std::vector<Direction>& moves,
                        const std::filesystem::path& dataDir = SLIDECOOP_DATA_DIR, bool tutorial = false);

// Presses the solution button on the freshly built board: the record's key is
// handed over two move durations apart, as the button plays it. "" when the
// character reaches the goal after the last move and never dies.
std::string CheckSolutionButton(const Level& level, const std::filesystem::path& dataDir = SLIDECOOP_DATA_DIR);

// Both, with the moves of the record's own key; level 1 also through its
// tutorial.
std::string CheckWithRealRules(const Level& level, const std::filesystem::path& dataDir = SLIDECOOP_DATA_DIR);

}  // namespace slidecoop::levelkit

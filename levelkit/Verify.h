#pragma once
// Checks a set of level records: each is well formed and its key wins through
// the game's own components, both move by move and as the solution button
// plays it.
#include <filesystem>
#include <string>
#include <vector>

#include "board/Level.h"

#ifndef SLIDECOOP_DATA_DIR
#define SLIDECOOP_DATA_DIR "data"
#endif

namespace slidecoop::levelkit {

struct VerifyOptions {
    // Sprites, sounds and translations for the game the records are played in.
    std::filesystem::path dataDir = SLIDECOOP_DATA_DIR;
    // The set as shipped: every key is a shortest solution and the folders
    // hold exactly the game's LevelsCount levels and ChallengesCount challenges.
    bool shipped = false;
    int levelsCount = 220, challengesCount = 21;
};

struct VerifyResult {
    std::vector<std::string> lines;  // one per failure, each naming its file
    int passed = 0, failed = 0;
    std::string unreadable;  // a folder that could not be read, if any
};

// Problems of one record that reads; empty when it passes. `file` names it
// in the lines, `folder` is "_Levels", "_Challenges" or "" (either kind).
std::vector<std::string> CheckRecord(const Level& level, const std::string& file, const std::string& folder,
                                     const VerifyOptions& options);

// Every record under each data folder's _Levels and _Challenges (or, for a
// folder with neither, the records directly in it).
VerifyResult Verify(const std::vector<std::filesystem::path>& dirs, const VerifyOptions& options);

}  // namespace slidecoop::levelkit

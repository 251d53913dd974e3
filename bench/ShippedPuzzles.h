#pragma once
// The shipped records as the level tools' boards, for the level-tool benchmarks.
#include <filesystem>
#include <vector>

#include "board/LevelFile.h"
#include "levelkit/FromLevel.h"

namespace slidecoop::bench {

// Every level and challenge record under the source tree's data folder that
// the model takes.
inline std::vector<levelkit::Puzzle> ShippedPuzzles() {
    std::vector<levelkit::Puzzle> out;
    const std::filesystem::path data = SLIDECOOP_DATA_DIR;
    for (const char* folder : {"_Levels", "_Challenges"}) {
        const std::filesystem::path dir = data / folder;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() != ".json") continue;
            levelkit::Puzzle p = levelkit::FromLevel(ReadLevelFile(entry.path()));
            if (levelkit::CheckPuzzle(p).empty()) out.push_back(std::move(p));
        }
    }
    return out;
}

}  // namespace slidecoop::bench

#pragma once
// The shipped records the level tools take, for the level-tool benchmarks.
#include <filesystem>
#include <vector>

#include "board/LevelFile.h"
#include "levelkit/CompactBoard.h"

namespace slidecoop::bench {

// Every level and challenge record under the source tree's data folder that
// the compact board takes.
inline std::vector<Level> ShippedPuzzles() {
    std::vector<Level> out;
    const std::filesystem::path data = SLIDECOOP_DATA_DIR;
    for (const char* folder : {"_Levels", "_Challenges"}) {
        const std::filesystem::path dir = data / folder;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() != ".json") continue;
            Level p = ReadLevelFile(entry.path());
            if (levelkit::CheckPuzzle(p).empty()) out.push_back(std::move(p));
        }
    }
    return out;
}

}  // namespace slidecoop::bench

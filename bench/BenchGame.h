#pragma once
// What the game benchmarks share: the busiest board of the shipped set, the
// test for a board at rest, and per-frame timings turned into figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "board/LevelFile.h"
#include "flow/Manager.h"
#include "platform/Scene.h"
#include "rules/PlayerController.h"
#include "scene/HeadlessGame.h"

namespace slidecoop::bench {

// The data folder the benchmarks play: SLIDECOOP_BENCH_DATA, else the source tree's.
inline std::filesystem::path DataDir() {
    if (const char* dir = std::getenv("SLIDECOOP_BENCH_DATA"); dir && *dir) return dir;
    return SLIDECOOP_DATA_DIR;
}

struct ShippedBoard {
    Level level;
    scene::BoardNumber number;
    int pieces = 0;
};

// How much a board holds: everything standing on a square, and every fence.
inline int Pieces(const Level& level) {
    int n = 0;
    for (const InteractableObject& o : level.InteractableObjects) {
        n += o.Type != InteractableObjectType::None;
        n += o.Fences.Top + o.Fences.Bottom + o.Fences.Left + o.Fences.Right;
    }
    return n;
}

// The shipped board of this size with the most pieces (ties: the first name).
inline std::optional<ShippedBoard> BusiestBoard(int rows = 10, int columns = 10,
                                                const std::filesystem::path& data = DataDir()) {
    std::optional<ShippedBoard> best;
    for (const char* folder : {"_Levels", "_Challenges"}) {
        const std::filesystem::path dir = data / folder;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() != ".json") continue;
            Level level;
            try {
                level = ReadLevelFile(entry.path());
            } catch (const LevelFileError&) {
                continue;  // verify reports those; a benchmark only needs the good ones
            }
            if (level.LevelWidth != rows || level.LevelHeight != columns) continue;
            const int pieces = Pieces(level);
            if (best && (pieces < best->pieces || (pieces == best->pieces && level.name > best->level.name))) continue;
            best = ShippedBoard{level, scene::NumberOf(level.name), pieces};
        }
    }
    return best;
}

// Swiping is allowed again and nothing of the rules is pending: the next
// move may be played (the level tool's `play` waits for the same).
inline bool AtRest(platform::Scene& scene) {
    const Manager* game = Manager::Use;
    if (!game || !game->PlayerController) return false;
    return game->IsCanSwipe && !game->IsPlayerDead && !game->isForcePlay &&
           !scene.HasPendingWork(*game->PlayerController);
}

// Board distance a move covered.
inline int Travel(int from, int to, int rowLength) {
    return std::abs(RowOf(from, rowLength) - RowOf(to, rowLength)) +
           std::abs(ColumnOf(from, rowLength) - ColumnOf(to, rowLength));
}

// Frame times of one run, reported as the median, the 99th percentile and
// the slowest (milliseconds).
class FrameTimes {
public:
    using Clock = std::chrono::steady_clock;
    void Add(Clock::duration d) { m_ms.push_back(std::chrono::duration<double, std::milli>(d).count()); }
    void Report(benchmark::State& state, const std::string& prefix = "") {
        if (m_ms.empty()) return;
        std::sort(m_ms.begin(), m_ms.end());
        auto at = [&](double q) { return m_ms[std::min(m_ms.size() - 1, static_cast<size_t>(q * m_ms.size()))]; };
        state.counters[prefix + "median_ms"] = at(0.5);
        state.counters[prefix + "p99_ms"] = at(0.99);
        state.counters[prefix + "max_ms"] = m_ms.back();
        state.counters[prefix + "frames"] = static_cast<double>(m_ms.size());
    }

    // Times each iteration's frame() and reports the figures.
    template <class F>
    static void Measure(benchmark::State& state, F&& frame) {
        FrameTimes times;
        for (auto _ : state) {
            const auto t0 = Clock::now();
            frame();
            times.Add(Clock::now() - t0);
        }
        times.Report(state);
    }

private:
    std::vector<double> m_ms;
};

}  // namespace slidecoop::bench

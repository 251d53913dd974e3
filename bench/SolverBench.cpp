// Speed of the level tools: the solver's boards per second, the time to
// solve the whole shipped set, and the generator's time per accepted level.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "board/LevelFile.h"
#include "levelkit/FromLevel.h"
#include "levelkit/Generator.h"
#include "levelkit/Solver.h"

namespace {

using namespace slidecoop;
using namespace slidecoop::levelkit;

// A large board with every piece, the same on every run.
const Puzzle& BigBoard() {
    static const Puzzle board = [] {
        GenerateOptions o;
        o.seed = 2024;
        o.rows = 10;
        o.cols = 10;
        o.allowed = kFences | kLogs | kPumpkins | kSpikes | kBlocks | kHoles | kSnakes;
        o.minZombies = 5;
        o.maxZombies = 7;
        o.minMoves = 22;
        o.maxMoves = 30;
        const auto g = Generate(o);
        return g ? FromLevel(g->level) : RandomPuzzle(o);
    }();
    return board;
}

void SolverBoardsPerSecond(benchmark::State& state) {
    const Layout layout(BigBoard());
    SolveOptions o;
    o.exhaustive = true;  // the whole reachable space, not just up to the win
    o.maxStates = 3'000'000;
    std::size_t boards = 0;
    for (auto _ : state) {
        const SolveResult r = Solve(layout, o);
        boards += r.explored;
        benchmark::DoNotOptimize(r.distinct);
    }
    state.counters["boards/s"] = benchmark::Counter(static_cast<double>(boards), benchmark::Counter::kIsRate);
}
BENCHMARK(SolverBoardsPerSecond)->Unit(benchmark::kMillisecond);

std::vector<Layout> ShippedSet() {
    std::vector<Layout> out;
    const std::filesystem::path data = SLIDECOOP_DATA_DIR;
    for (const char* folder : {"_Levels", "_Challenges"}) {
        const std::filesystem::path dir = data / folder;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() != ".json") continue;
            const Puzzle p = FromLevel(ReadLevelFile(entry.path()));
            if (CheckPuzzle(p).empty()) out.emplace_back(p);
        }
    }
    return out;
}

void SolveWholeSet(benchmark::State& state) {
    const std::vector<Layout> set = ShippedSet();
    if (set.empty()) {
        state.SkipWithError("no level records under the data folder");
        return;
    }
    std::size_t boards = 0;
    for (auto _ : state) {
        for (const Layout& layout : set) {
            const SolveResult r = Solve(layout);
            boards += r.distinct;
            benchmark::DoNotOptimize(r.moves.data());
        }
    }
    state.counters["records"] = static_cast<double>(set.size());
    state.counters["boards/s"] = benchmark::Counter(static_cast<double>(boards), benchmark::Counter::kIsRate);
}
BENCHMARK(SolveWholeSet)->Unit(benchmark::kMillisecond);

// Generator time per accepted level, for a small and a large target.
void GenerateOneLevel(benchmark::State& state) {
    const bool large = state.range(0) != 0;
    GenerateOptions o;
    o.rows = o.cols = large ? 9 : 5;
    o.allowed = large ? (kFences | kLogs | kPumpkins | kSpikes | kBlocks | kHoles | kSnakes) : (kFences | kLogs);
    o.maxZombies = large ? 6 : 3;
    o.minMoves = large ? 20 : 7;
    o.maxMoves = large ? 26 : 9;
    o.minStops = large ? 6 : 3;
    o.allowGreedyWin = false;
    o.maxRandomWins = 0.1;
    std::uint64_t seed = 1;
    int made = 0;
    for (auto _ : state) {
        o.seed = seed++;
        made += Generate(o).has_value();
    }
    state.counters["accepted"] = made;
}
BENCHMARK(GenerateOneLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

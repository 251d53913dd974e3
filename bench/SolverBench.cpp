// Speed of the level tools: the solver's boards per second, the time to
// solve the whole shipped set, and the generator's time per accepted level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/ShippedPuzzles.h"
#include "levelkit/Generator.h"
#include "levelkit/RealRules.h"
#include "levelkit/Solver.h"

namespace {

using namespace slidecoop;
using namespace slidecoop::levelkit;

// A large board with every piece, the same on every run.
const Level& BigBoard() {
    static const Level board = [] {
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
        return g ? g->level : RandomPuzzle(o);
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
    for (const Level& p : bench::ShippedPuzzles()) out.emplace_back(p);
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

// `levelkit generate --rows 10 --cols 10 --allow (every piece) --min-moves 15
// --max-moves 25` as the command runs it, its record checked by the game's own
// components: the time per accepted level, the median over several seeds.
void GenerateLargeLevel(benchmark::State& state) {
    GenerateOptions o;
    o.rows = o.cols = 10;
    o.allowed = kFences | kLogs | kPumpkins | kSpikes | kBlocks | kHoles | kSnakes;
    o.minMoves = 15;
    o.maxMoves = 25;
    o.check = [](const Level& candidate) {
        Level named = candidate;
        named.name = "Level 57";
        return CheckWithRealRules(named);
    };
    constexpr int kSeeds = 9;
    std::vector<double> seconds;
    int accepted = 0;
    for (auto _ : state) {
        for (int seed = 1; seed <= kSeeds; ++seed) {
            o.seed = static_cast<std::uint64_t>(seed);
            const auto started = std::chrono::steady_clock::now();
            accepted += Generate(o).has_value();
            seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        }
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_s"] = seconds[seconds.size() / 2];
    state.counters["slowest_s"] = seconds.back();
    state.counters["accepted_share"] = static_cast<double>(accepted) / static_cast<double>(seconds.size());
}
BENCHMARK(GenerateLargeLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

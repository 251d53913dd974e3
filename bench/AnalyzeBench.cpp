// Speed of the piece analysis on the largest shipped records (10 x 10): as
// `levelkit analyze` runs it for the designer (the whole space, the exact
// figures without each piece that matters) and as the generator runs it on a
// candidate (the verdicts only), each against one plain search of the same
// records to their shortest solutions in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/ShippedPuzzles.h"
#include "levelkit/Analyze.h"
#include "levelkit/Solver.h"

namespace {

using namespace slidecoop;
using namespace slidecoop::levelkit;

// Every shipped record with 100 squares.
const std::vector<Level>& Largest() {
    static const std::vector<Level> records = [] {
        std::vector<Level> out;
        for (Level& p : bench::ShippedPuzzles())
            if (p.CellCount() == kMaxCells) out.push_back(std::move(p));
        return out;
    }();
    return records;
}

void Run(benchmark::State& state, const AnalyzeOptions& options) {
    const std::vector<Level>& records = Largest();
    if (records.empty()) {
        state.SkipWithError("no 10 x 10 records under the data folder");
        return;
    }
    Analyzer analyzer;
    std::size_t pieces = 0, settled = 0;
    for (auto _ : state) {
        for (const Level& p : records) {
            const Analysis a = analyzer.Analyze(p, options);
            pieces += a.pieces.size();
            for (const PieceResult& r : a.pieces) settled += r.untouched;
            benchmark::DoNotOptimize(a.reachable);
        }
    }
    const double analysed = static_cast<double>(state.iterations()) * static_cast<double>(records.size());
    state.counters["records"] = static_cast<double>(records.size());
    state.counters["pieces/record"] = static_cast<double>(pieces) / analysed;
    state.counters["settled_without_search"] = static_cast<double>(settled) / static_cast<double>(pieces);
}

// The yardstick: one search of each record to its shortest solutions,
// counting them.
void ShortestSearchOfLargest(benchmark::State& state) {
    SolveOptions o;
    o.countSolutions = true;
    const std::vector<Level>& records = Largest();
    for (auto _ : state)
        for (const Level& p : records) benchmark::DoNotOptimize(Solve(Layout(p), o).shortestSolutions);
    state.counters["records"] = static_cast<double>(records.size());
}
BENCHMARK(ShortestSearchOfLargest)->Unit(benchmark::kMillisecond);

void AnalyzeLargestForTheDesigner(benchmark::State& state) { Run(state, AnalyzeOptions{}); }
BENCHMARK(AnalyzeLargestForTheDesigner)->Unit(benchmark::kMillisecond)->Iterations(1);

void AnalyzeLargestForTheGenerator(benchmark::State& state) {
    AnalyzeOptions o;
    o.exactWithout = false;
    o.wholeSpace = false;
    Run(state, o);
}
BENCHMARK(AnalyzeLargestForTheGenerator)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Today's board as the game makes it on the device: the date's board from
// the designing generator, then the check that it can be won, for 60
// consecutive dates. The budget is for the slowest date.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "share/DailyBoard.h"
#include "share/Playable.h"

namespace {

using namespace slidecoop::share;

void MakeDailyBoards(benchmark::State& state) {
    constexpr int kDates = 60;
    const std::int64_t first = DayNumber({2027, 1, 1});
    std::vector<double> seconds;
    int made = 0, laterSeeds = 0;
    for (auto _ : state) {
        for (int i = 0; i < kDates; ++i) {
            const auto started = std::chrono::steady_clock::now();
            const auto board = MakeDailyBoard(DateOfDay(first + i));
            const bool playable = board && WhyNotPlayable(board->level).empty();
            seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
            made += playable;
            laterSeeds += board && board->seedIndex > 0;
        }
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_s"] = seconds[seconds.size() / 2];
    state.counters["p90_s"] = seconds[seconds.size() * 9 / 10];
    state.counters["slowest_s"] = seconds.back();
    state.counters["made_share"] = static_cast<double>(made) / static_cast<double>(seconds.size());
    state.counters["later_seed_share"] = static_cast<double>(laterSeeds) / static_cast<double>(seconds.size());
}
BENCHMARK(MakeDailyBoards)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

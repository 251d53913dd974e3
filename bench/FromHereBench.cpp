// How long the game's help from the board at hand takes. When a board comes,
// its help is worked out once (every board at rest its moves reach, and how
// far each is from a win); after every move that comes to rest the game asks
// it about the board it shows (the moves since the start replayed on the
// compact board, compared with the game's board, then looked up). The budget
// is for the slowest such answer on the slowest shipped record, the record
// whose work at its start is the longest; its positions are every board at
// rest the moves reach, each with the character standing and not (an undo or
// a replay leaves it not standing), each reached by its shortest moves.
//
// The same source is the page's benchmark: built with emscripten and run
// under node (bench/run does both), it prints the figures as one JSON line.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "assist/FromHere.h"
#include "bench/ShippedPuzzles.h"
#include "levelkit/Solver.h"
#include "levelkit/StateTable.h"

#ifndef __EMSCRIPTEN__
#include <benchmark/benchmark.h>
#endif

namespace {

using namespace slidecoop;
using namespace slidecoop::levelkit;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

struct Figures {
    std::string record;
    std::size_t records = 0, boards = 0, positions = 0, cut = 0, noWin = 0;
    double startMedianMs = 0, startSlowestMs = 0;              // the work when a board comes, over every record
    double medianMs = 0, p90Ms = 0, p99Ms = 0, slowestMs = 0;  // an answer after a move, on the slowest record
};

template <class F>
double FastestMs(F&& run) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto started = std::chrono::steady_clock::now();
        run();
        best = std::min(best, Seconds(started) * 1000);
    }
    return best;
}

double At(const std::vector<double>& sorted, double share) {
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(static_cast<double>(sorted.size()) * share))];
}

Figures Measure(const std::vector<Level>& records) {
    Figures f;
    f.records = records.size();
    std::vector<double> starts;
    const Level* slowest = nullptr;
    for (const Level& record : records) {
        const double ms = FastestMs([&] { assist::BoardHelp help(record); });
        starts.push_back(ms);
        if (ms >= f.startSlowestMs) {
            f.startSlowestMs = ms;
            slowest = &record;
        }
    }
    if (!slowest) return f;
    std::sort(starts.begin(), starts.end());
    f.startMedianMs = At(starts, 0.5);
    f.record = slowest->name;
    const assist::BoardHelp help(*slowest);
    f.boards = help.boards();

    // Every board at rest the moves reach, with the moves that reach it first.
    const Layout layout(*slowest);
    std::vector<State> nodes{layout.start()};
    std::vector<std::uint32_t> parent{0};
    std::vector<Direction> via{Direction::Up};
    StateTable table(nodes);
    table.FindOrAdd(nodes[0], 0);
    for (std::size_t head = 0; head < nodes.size(); ++head) {
        const Sim atRest(layout, nodes[head]);
        for (int d = 0; d < 4; ++d) {
            Sim sim = atRest;
            if (sim.Move(static_cast<Direction>(d)) != Outcome::Playing) continue;
            const State next = sim.Encode();
            if (table.FindOrAdd(next, static_cast<std::uint32_t>(nodes.size())) >= 0) continue;
            nodes.push_back(next);
            parent.push_back(static_cast<std::uint32_t>(head));
            via.push_back(static_cast<Direction>(d));
        }
    }
    std::vector<double> ms;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        std::vector<Direction> moves;
        for (std::size_t at = i; at != 0; at = parent[at]) moves.push_back(via[at]);
        std::reverse(moves.begin(), moves.end());
        const Sim shown(layout, nodes[i]);
        const std::vector<InteractableObject> snapshot = shown.Snapshot(Direction::Up);
        for (bool standing : {true, false}) {
            assist::FromHere answer;
            ms.push_back(FastestMs([&] { answer = help.Shown(moves, snapshot, standing); }));
            f.noWin += answer.verdict == assist::FromHere::Verdict::NoWin;
        }
    }
    std::sort(ms.begin(), ms.end());
    f.positions = ms.size();
    f.medianMs = At(ms, 0.5);
    f.p90Ms = At(ms, 0.9);
    f.p99Ms = At(ms, 0.99);
    f.slowestMs = ms.back();
    return f;
}

}  // namespace

#ifdef __EMSCRIPTEN__

int main() {
    const Figures f = Measure(bench::ShippedPuzzles());
    std::printf(
        "{\"record\": \"%s\", \"records\": %zu, \"boards\": %zu, \"positions\": %zu, \"cut\": %zu, "
        "\"no_win\": %zu, \"start_median_ms\": %.3f, \"start_slowest_ms\": %.3f, \"median_ms\": %.4f, "
        "\"p90_ms\": %.4f, \"p99_ms\": %.4f, \"slowest_ms\": %.4f}\n",
        f.record.c_str(), f.records, f.boards, f.positions, f.cut, f.noWin, f.startMedianMs, f.startSlowestMs,
        f.medianMs, f.p90Ms, f.p99Ms, f.slowestMs);
    return 0;
}

#else

void FromHereSlowestRecord(benchmark::State& state) {
    const std::vector<Level> records = bench::ShippedPuzzles();
    Figures f;
    for (auto _ : state) f = Measure(records);
    state.SetLabel(f.record);
    state.counters["records"] = static_cast<double>(f.records);
    state.counters["boards"] = static_cast<double>(f.boards);
    state.counters["positions"] = static_cast<double>(f.positions);
    state.counters["cut"] = static_cast<double>(f.cut);
    state.counters["no_win"] = static_cast<double>(f.noWin);
    state.counters["start_median_ms"] = f.startMedianMs;
    state.counters["start_slowest_ms"] = f.startSlowestMs;
    state.counters["median_ms"] = f.medianMs;
    state.counters["p90_ms"] = f.p90Ms;
    state.counters["p99_ms"] = f.p99Ms;
    state.counters["slowest_ms"] = f.slowestMs;
}
BENCHMARK(FromHereSlowestRecord)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();

#endif

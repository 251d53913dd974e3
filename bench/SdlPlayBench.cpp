// A play session on the desktop backend, drawn every frame (at the window's
// default 540 x 960, or at the full 1080 x 1920 canvas):
// from level 1 on, every board is won with its own solution the way a player
// swipes, and the screens on the way are answered as a player would (the
// challenge offered is played, the character won is claimed). Reports the
// process's peak memory and how the session's frames went. Run it in a
// process of its own for a peak that belongs to the session alone.
//
//   SdlPlayBench --benchmark_filter=PlaySession/30/960/   (boards, picture height)
//
// Boards 0 plays the whole set: every level and the challenges offered on the
// way, until the final screen after the last level.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <fstream>
#include <memory>
#include <utility>

#include "bench/SdlGame.h"
#include "input/DirectionSwipe.h"
#include "screens/UIController.h"

namespace {

using namespace slidecoop;
using bench::DrawnGame;
using bench::FrameTimes;

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024.0) / 1024.0;
}

bool Showing(const platform::Ref<platform::GameObject>& screen) { return screen && screen->activeInHierarchy(); }

void PlaySession(benchmark::State& state) {
    const int boards = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    for (auto _ : state) {
        DrawnGame game({1, false}, height * 9 / 16, height);
        if (!game.ok()) {
            state.SkipWithError("the game did not come to rest on level 1");
            return;
        }
        const double atStart = ResidentMegabytes();
        FrameTimes times;
        std::pair<bool, int> board{false, 1};
        int played = 1;
        size_t next = 0;
        long long idle = 0;
        bool stuck = false;
        bool finished = false;
        while (boards == 0 ? !finished : played <= boards) {
            Manager& m = *Manager::Use;
            UIController& ui = *UIController::Use;
            if (Showing(ui.m_challengeScreen))
                ui.OnPlayChallengeButtonClick();
            else if (Showing(ui.m_unlockCharacterScreen))
                ui.OnClaimCharacterButtonClick();
            else if (Showing(ui.m_finalScreen)) {
                finished = true;  // every board is won
                break;
            }
            const std::pair<bool, int> now{m.IsChallengeNow, m.LevelGenerator->CurrentLevelIndex()};
            // A new board's pieces start in the frame after the one that built it;
            // a swipe is taken from then on, as the touch poll would take it.
            const bool fresh = now != board;
            if (fresh) {
                board = now;
                next = 0;
                ++played;
            }
            ++idle;
            if (!fresh && bench::AtRest(game.scene()) && next < m.levelKeys.size()) {
                m.DirectionSwipe->SwipeDirection(m.levelKeys[next++]);
                idle = 0;
            }
            if (idle > 60 * 30) {
                stuck = true;
                break;
            }
            const auto t0 = FrameTimes::Clock::now();
            game.Step();
            times.Add(FrameTimes::Clock::now() - t0);
        }
        if (stuck) {
            const std::string where = std::string(board.first ? "challenge " : "level ") + std::to_string(board.second);
            state.SkipWithError(("the session stopped moving on " + where + " after " + std::to_string(played - 1) +
                                 " boards (a board not won by its key, or a screen left open)")
                                    .c_str());
            return;
        }
        times.Report(state, "frame_");
        state.counters["boards"] = finished ? played : played - 1;
        state.counters["rss_start_mb"] = atStart;
        state.counters["rss_end_mb"] = ResidentMegabytes();
        state.counters["peak_mb"] = PeakMegabytes();
        state.counters["scene_records"] = static_cast<double>(game.scene().records().size());
    }
}
BENCHMARK(PlaySession)
    ->ArgsProduct({{0, 20, 30}, {960, 1920}})
    ->ArgNames({"", ""})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

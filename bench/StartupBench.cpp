// Start-up, measured from outside the process: from the launch to the first
// drawn frame, for the game's offscreen run (`slidecoop --screenshot`, one
// frame of game time), for bench/bare_sdl, the least an SDL program does
// before its first frame, and for bench/floor_sdl, the least the game's first
// frame needs (its drawing libraries, one label, one picture, the file). The
// game's frame is drawn when its picture file appears (it is opened right
// after the drawing, before it is encoded); the other two say so on their
// output. The whole run to the exit is a counter.
//
// The programs are looked for beside this one; SLIDECOOP_GAME,
// SLIDECOOP_BARE_SDL and SLIDECOOP_FLOOR_SDL name others. A fresh save folder for every launch makes
// every launch a first start, as a new player sees it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchGame.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path Beside(const char* variable, const char* name) {
    if (const char* given = std::getenv(variable); given && *given) return given;
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path() / name;
}

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "slidecoop-start-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!m_path.empty()) fs::remove_all(m_path, ec);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

struct Launch {
    double firstFrame = -1;  // seconds from the launch
    double exit = -1;
    int status = -1;
};

// Starts the program with stdout on a pipe and stderr dropped.
pid_t Spawn(const std::vector<std::string>& args, int stdoutFd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The game: the frame is drawn when the picture appears in the empty folder.
Launch LaunchGame(const fs::path& game, const fs::path& data) {
    TempDir dir;
    const fs::path png = dir.path() / "first.png";
    int watch = inotify_init1(IN_CLOEXEC);
    inotify_add_watch(watch, dir.path().c_str(), IN_CREATE);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return {};
    Launch r;
    const auto t0 = Clock::now();
    // One frame of game time: the start-up frame, with the board built, drawn.
    pid_t pid = Spawn({game.string(), "--screenshot", png.string(), "--seconds", "0.01666", "--data", data.string(),
                       "--save-dir", (dir.path() / "save").string()},
                      out[1]);
    close(out[1]);
    if (pid < 0) {
        close(out[0]);
        close(watch);
        return r;
    }
    alignas(inotify_event) char buffer[4096];
    pollfd p{watch, POLLIN, 0};
    while (r.firstFrame < 0 && poll(&p, 1, 10'000) > 0) {
        const ssize_t n = read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            if (e->len && png.filename() == e->name) r.firstFrame = Since(t0);
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
    r.status = Wait(pid);
    r.exit = Since(t0);
    close(out[0]);
    close(watch);
    return r;
}

// The yardsticks: the frame is drawn when the program says "drawn".
Launch LaunchSaying(const std::vector<std::string>& args) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return {};
    Launch r;
    const auto t0 = Clock::now();
    pid_t pid = Spawn(args, out[1]);
    close(out[1]);
    if (pid < 0) {
        close(out[0]);
        return r;
    }
    char c;
    if (read(out[0], &c, 1) == 1) r.firstFrame = Since(t0);
    r.status = Wait(pid);
    r.exit = Since(t0);
    close(out[0]);
    return r;
}

template <typename F>
void Measure(benchmark::State& state, const fs::path& program, F launch) {
    if (!fs::exists(program)) {
        state.SkipWithError(("no program at " + program.string()).c_str());
        return;
    }
    double exit = 0;
    for (auto _ : state) {
        const Launch r = launch();
        if (r.status != 0 || r.firstFrame < 0) {
            state.SkipWithError((program.filename().string() + " did not draw its frame and exit cleanly").c_str());
            return;
        }
        state.SetIterationTime(r.firstFrame);
        exit += r.exit;
    }
    state.counters["to_exit_ms"] = 1000 * exit / std::max<double>(1, state.iterations());
}

void StartupGame(benchmark::State& state) {
    const fs::path game = Beside("SLIDECOOP_GAME", "slidecoop");
    const fs::path data = slidecoop::bench::DataDir();
    Measure(state, game, [&] { return LaunchGame(game, data); });
}
BENCHMARK(StartupGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void StartupBareSdl(benchmark::State& state) {
    const fs::path bare = Beside("SLIDECOOP_BARE_SDL", "bare_sdl");
    Measure(state, bare, [&] { return LaunchSaying({bare.string(), "540", "960"}); });
}
BENCHMARK(StartupBareSdl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void StartupFloorSdl(benchmark::State& state) {
    const fs::path floor = Beside("SLIDECOOP_FLOOR_SDL", "floor_sdl");
    const fs::path data = slidecoop::bench::DataDir();
    Measure(state, floor, [&] {
        TempDir dir;
        return LaunchSaying({floor.string(), data.string(), (dir.path() / "first.png").string()});
    });
}
BENCHMARK(StartupFloorSdl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

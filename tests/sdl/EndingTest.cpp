// However the game is ended or wherever it is started, it keeps what it can
// and says what it cannot: a closed terminal saves like SIGTERM and SIGINT,
// a missing home and working folder is said in one line and nothing is
// written where nobody looks, and an event log that is not a file is never
// waited on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/sdl/RunGame.h"
#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;
using slidecoop::testing::FileBytes;
using slidecoop::testing::TempFolder;

struct Launch {
    std::vector<std::string> args;
    std::map<std::string, std::optional<std::string>> env;  // nothing: unset
    fs::path folder;                                        // the working folder
    bool deleteFolder = false;                              // ... removed once the game stands in it
    fs::path errors = "/dev/null";
};

pid_t Start(const Launch& launch) {
    const pid_t child = fork();
    if (child != 0) return child;
    if (!launch.folder.empty() && chdir(launch.folder.c_str()) != 0) _exit(120);
    if (launch.deleteFolder) rmdir(launch.folder.c_str());
    for (auto& [name, value] : launch.env) value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    const int err = ::open(launch.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, 2);
    std::vector<std::string> args = launch.args;
    args.insert(args.begin(), sdltest::kGame.string());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(sdltest::kGame.c_str(), argv.data());
    _exit(121);
}

// The exit status, or -1 when it did not exit by itself within the seconds
// (it is killed then), or was killed.
int Wait(pid_t child, int seconds) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > giveUp) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class EndedBy : public ::testing::TestWithParam<int> {};

// A window run (on SDL's offscreen driver, named) writes its first settings
// at the end; the signal that ends it must let it. It draws with the software
// renderer: the offscreen driver's OpenGL comes from the system's EGL, whose
// own allocations the leak checker of a sanitized build would report at exit.
TEST_P(EndedBy, TheSignalSavesTheSettings) {
    TempFolder save{"slidecoop-ending"};
    const pid_t game =
        Start({{"--save-dir", save.path.string()},
               {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}, {"SLIDECOOP_RENDERER", "software"}},
               {},
               false});
    // The first event is logged once the game plays.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(save.path / "events.jsonl") && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(fs::exists(save.path / "settings.json"));
    kill(game, GetParam());
    EXPECT_EQ(Wait(game, 20), 0);
    EXPECT_NE(FileBytes(save.path / "settings.json").find("level-unlocked-1^True"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBy, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

struct NoHome {
    const char* name;
    std::map<std::string, std::optional<std::string>> env;
    bool deleteFolder;
};

void PrintTo(const NoHome& c, std::ostream* os) { *os << c.name; }

class WithoutAHome : public ::testing::TestWithParam<NoHome> {};

TEST_P(WithoutAHome, TheGamePlaysSaysItIsNotSavedAndWritesNothing) {
    TempFolder outside{"slidecoop-ending"};
    const fs::path folder = outside.path / "started-here", shot = outside.path / "shot.png",
                   file = outside.path / "a-file";
    fs::create_directories(folder);
    std::ofstream(file) << "x";
    auto env = GetParam().env;
    for (auto& [name, value] : env)
        if (value && *value == "FILE") value = file.string();
    const fs::path layout = outside.path / "layout.json";
    const pid_t game = Start({{"--screenshot", shot.string(), "--layout", layout.string()},
                              env,
                              folder,
                              GetParam().deleteFolder,
                              outside.path / "errors.txt"});
    EXPECT_EQ(Wait(game, 60), 0);
    const std::string said = FileBytes(outside.path / "errors.txt");
    EXPECT_NE(said.find("there is no folder to keep progress in ("), std::string::npos) << said;
    EXPECT_NE(said.find("): this game is not saved; --save-dir DIR keeps it in DIR\n"), std::string::npos) << said;
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_FALSE(fs::exists(folder / "save"));
    // And the board says so, under its title.
    EXPECT_NE(FileBytes(layout).find("\"text\": \"Progress cannot be saved here\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WithoutAHome,
    ::testing::Values(NoHome{"NoHomeNoDataHome", {{"HOME", {}}, {"XDG_DATA_HOME", {}}}, false},
                      NoHome{"NoHomeAndTheWorkingFolderDeleted", {{"HOME", {}}, {"XDG_DATA_HOME", {}}}, true},
                      NoHome{"DataHomeIsAFile", {{"HOME", "FILE"}, {"XDG_DATA_HOME", "FILE"}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EventLog, AFifoInItsPlaceIsNotWaitedOn) {
    TempFolder save{"slidecoop-ending"};
    ASSERT_EQ(mkfifo((save.path / "events.jsonl").c_str(), 0600), 0);
    const fs::path layout = save.path / "layout.json";
    const pid_t game = Start({{"--screenshot", (save.path / "shot.png").string(), "--layout", layout.string(),
                               "--save-dir", save.path.string()},
                              {},
                              {},
                              false});
    EXPECT_EQ(Wait(game, 60), 0);
    EXPECT_TRUE(fs::exists(save.path / "settings.json"));
    EXPECT_EQ(FileBytes(layout).find("NotSaved"), std::string::npos) << "progress is saved: nothing to say";
}

}  // namespace

// The settings file must survive the game being killed while it saves: a
// phone kills apps at any moment, and a torn or empty file would cost the
// player every bit of progress.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/FileSettings.h"
#include "platform/Files.h"
#include "tests/support/Files.h"

namespace slidecoop::platform {
namespace {

namespace fs = std::filesystem;

// Large enough that writing one takes a while, so kills land inside writes.
std::string TextOf(int version) {
    std::string text = "v" + std::to_string(version) + ":";
    text.append(static_cast<size_t>(300000 + version % 7 * 1000), static_cast<char>('a' + version % 26));
    return text;
}

// The version a complete text carries, or -1 for anything else.
int VersionOf(const std::string& text) {
    if (text.size() < 3 || text[0] != 'v') return -1;
    auto colon = text.find(':');
    if (colon == std::string::npos) return -1;
    int version = std::atoi(text.substr(1, colon - 1).c_str());
    return text == TextOf(version) ? version : -1;
}

// Whether a settings file's text is whole: JSON with a complete version.
bool HoldsACompleteText(const std::string& fileText) {
    auto json = nlohmann::json::parse(fileText, nullptr, false);
    return json.is_object() && json.contains("application") && json["application"].is_string() &&
           VersionOf(json["application"].get<std::string>()) >= 0;
}

// The temporary files a save of `file` left beside it.
std::vector<fs::path> Temporaries(const fs::path& file) {
    std::vector<fs::path> out;
    for (auto& entry : fs::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().rfind(TemporaryPrefix(file), 0) == 0) out.push_back(entry.path());
    return out;
}

TEST(DurableSave, AWriterKilledAtRandomLeavesTheOldOrTheNewTextNeverATornOne) {
    testing::TempFolder folder{"slidecoop-durable"};
    const fs::path file = folder.path / "settings.json";
    {
        FileSettings first(file);
        first.SetString("application", TextOf(0));
        first.Save();
        ASSERT_EQ(first.problem(), "");
    }

    // Half the kills land anywhere within the writer's first three saves,
    // however fast this machine writes (the delay is measured in saves, from
    // the moment the writer is ready); the other half aim at a write.
    const auto started = std::chrono::steady_clock::now();
    {
        FileSettings calibration(folder.path / "calibration.json");
        for (int i = 0; i < 3; ++i) {
            calibration.SetString("application", TextOf(i));
            calibration.Save();
        }
    }
    const auto oneSave =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started) / 3;
    std::mt19937 random(20240601);
    std::uniform_int_distribution<long long> delayMicroseconds(0, 3 * std::max<long long>(oneSave.count(), 300));

    int lastSeen = 0, advanced = 0, killedBeforeRename = 0, killedMidWrite = 0;
    for (int round = 0; round < 100; ++round) {
        const int from = lastSeen + 1;
        for (const fs::path& left : Temporaries(file)) fs::remove(left);  // an earlier kill's are not this round's
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves new versions back to back until it is killed.
            FileSettings writer(file);
            char go = 'r';
            if (write(ready[1], &go, 1) != 1) _exit(3);
            for (int version = from;; ++version) {
                writer.SetString("application", TextOf(version));
                writer.Save();
            }
        }
        char go = 0;
        ASSERT_EQ(read(ready[0], &go, 1), 1);
        close(ready[0]);
        close(ready[1]);
        if (round % 2 == 1) {
            // Every other kill aims at the write itself: it waits for the
            // temporary file to appear, then a moment more.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (Temporaries(file).empty() && std::chrono::steady_clock::now() < giveUp) sched_yield();
            usleep(static_cast<useconds_t>(random() % 2000));
        } else {
            usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer stopped by itself";

        // What a kill during a save leaves beside the file: a partial or a
        // whole copy that was never renamed.
        if (const auto left = Temporaries(file); !left.empty()) {
            ++killedBeforeRename;
            if (!HoldsACompleteText(slidecoop::testing::FileBytes(left.front()))) ++killedMidWrite;
        }

        FileSettings reader(file);
        ASSERT_EQ(reader.problem(), "") << "round " << round << ": the file does not load";
        const int version = VersionOf(reader.GetString("application", ""));
        ASSERT_GE(version, 0) << "round " << round << ": the saved text is torn or empty";
        ASSERT_GE(version, lastSeen) << "round " << round << ": an older text came back";
        if (version > lastSeen) ++advanced;
        lastSeen = version;
    }
    // Otherwise the kills all missed the saves and nothing was shown.
    EXPECT_GT(killedBeforeRename, 0);
    EXPECT_GT(advanced, 0);
    RecordProperty("killedBeforeRename", killedBeforeRename);
    RecordProperty("killedMidWrite", killedMidWrite);
    RecordProperty("roundsWithANewText", advanced);
    std::printf("100 kills: %d before a save's rename (%d of them inside the write), %d rounds found a newer text\n",
                killedBeforeRename, killedMidWrite, advanced);
}

}  // namespace
}  // namespace slidecoop::platform

// The settings file must survive the game being killed while it saves: a
// phone kills apps at any moment, and a torn or empty file would cost the
// player every bit of progress.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/FileSettings.h"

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

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "slidecoop-durable-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

TEST(DurableSave, AWriterKilledAtRandomLeavesTheOldOrTheNewTextNeverATornOne) {
    TempFolder folder;
    const fs::path file = folder.path / "settings.json";
    {
        FileSettings first(file);
        first.SetString("application", TextOf(0));
        first.Save();
        ASSERT_EQ(first.problem(), "");
    }

    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> delayMicroseconds(1000, 40000);
    int lastSeen = 0, advanced = 0, killedMidWrite = 0;
    for (int round = 0; round < 100; ++round) {
        const int from = lastSeen + 1;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves new versions back to back until it is killed.
            FileSettings writer(file);
            for (int version = from;; ++version) {
                writer.SetString("application", TextOf(version));
                writer.Save();
            }
        }
        usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer stopped by itself";

        // What a kill during a write leaves beside the file: a partial copy.
        fs::path temporary = file;
        temporary += ".tmp";
        if (fs::exists(temporary) && !HoldsACompleteText(ReadFile(temporary))) ++killedMidWrite;

        FileSettings reader(file);
        ASSERT_EQ(reader.problem(), "") << "round " << round << ": the file does not load";
        const int version = VersionOf(reader.GetString("application", ""));
        ASSERT_GE(version, 0) << "round " << round << ": the saved text is torn or empty";
        ASSERT_GE(version, lastSeen) << "round " << round << ": an older text came back";
        if (version > lastSeen) ++advanced;
        lastSeen = version;
    }
    // Otherwise the kills all missed the writes and nothing was shown.
    EXPECT_GT(killedMidWrite, 0);
    EXPECT_GT(advanced, 0);
    RecordProperty("killedMidWrite", killedMidWrite);
    RecordProperty("roundsWithANewText", advanced);
    std::printf("100 kills: %d inside a write, %d rounds found a newer text, last version %d\n", killedMidWrite,
                advanced, lastSeen);
}

}  // namespace
}  // namespace slidecoop::platform

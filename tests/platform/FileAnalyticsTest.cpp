/*
 * Checks the event log by writing real files and reading them back as JSON, one object per line.
 * Each fixture test works in its own temporary folder, which is removed afterwards. The clock is
 * handed in as a function, so the written times are fixed and can be compared exactly.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/FileAnalytics.h"

using namespace slidecoop::platform;
namespace fs = std::filesystem;

namespace {

class FileAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of its own for each test of each run: runs side by side do not meet.
        std::string pattern = (fs::temp_directory_path() / "slidecoop-analytics-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the writable buffer of pattern. dir is
        // set only after it succeeds.
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    // A missing file gives an empty vector. A blank or half-written line makes parse throw, which
    // fails the calling test.
    std::vector<nlohmann::json> Lines(const fs::path& file) {
        std::vector<nlohmann::json> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    // 2024-05-01 12:00:00.250 UTC
    static std::chrono::system_clock::time_point Noon() {
        return std::chrono::system_clock::time_point(std::chrono::milliseconds(1714564800250LL));
    }
    fs::path dir;
};

TEST_F(FileAnalyticsTest, AppendsOneJsonLinePerEventAcrossRuns) {
    // The test does not create the "save" folder, so logging has to.
    fs::path file = dir / "save" / "events.jsonl";
    {
        // This scope ends the first logger before the second opens the same file. Finding all
        // three lines later shows that the second one appends.
        FileAnalytics analytics(file, Noon);
        auto check = analytics.CheckDependencies();
        EXPECT_TRUE(check->done);
        EXPECT_EQ(check->error, "");
        analytics.LogEvent("LevelStarted1");
        // The newline has to be escaped in the JSON, or it would split the record into two lines
        // that do not parse.
        analytics.LogEvent("Odd \"name\"\n");
    }
    FileAnalytics later(file, Noon);
    later.LogEvent("LevelCompleted1");
    auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (nlohmann::json{{"event", "LevelStarted1"}, {"time", "2024-05-01T12:00:00.250Z"}}));
    EXPECT_EQ(lines[1]["event"], "Odd \"name\"\n");
    EXPECT_EQ(lines[2]["event"], "LevelCompleted1");
    EXPECT_EQ(lines[2].size(), 2u) << "name and time, nothing else";
}

TEST_F(FileAnalyticsTest, SwitchedOffDropsEventsAndAnUnwritableFileIsOnlyReported) {
    fs::path file = dir / "events.jsonl";
    FileAnalytics analytics(file, Noon);
    analytics.SetEnabled(false);
    analytics.LogEvent("LevelStarted1");
    // No file yet: neither construction nor a dropped event creates one.
    EXPECT_FALSE(fs::exists(file));
    analytics.SetEnabled(true);
    analytics.LogEvent("LevelStarted2");
    // One line, not two: the event dropped while switched off is not kept for later.
    EXPECT_EQ(Lines(file).size(), 1u);

    fs::create_directories(dir / "taken");
    FileAnalytics blocked(dir / "taken", Noon);  // a folder where the file should be
    EXPECT_NO_THROW(blocked.LogEvent("LevelStarted1"));
    EXPECT_NE(blocked.problem(), "");
}

TEST(FileAnalyticsTime, UtcWithMilliseconds) {
    using namespace std::chrono;
    EXPECT_EQ(FileAnalytics::TimeText(system_clock::time_point(milliseconds(0))), "1970-01-01T00:00:00.000Z");
    // A leap day, with 999 milliseconds that must not round up to the next second.
    EXPECT_EQ(FileAnalytics::TimeText(system_clock::time_point(milliseconds(951782400999LL))),
              "2000-02-29T00:00:00.999Z");
}

}  // namespace

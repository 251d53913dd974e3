// Writing files whole, and one save shared by several copies of the game:
// however they interleave, no copy's progress is thrown away and no save
// fails for another's.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/FileSettings.h"
#include "platform/Files.h"
#include "save/SaveMerge.h"
#include "tests/support/Files.h"

namespace slidecoop::platform {
namespace {

namespace fs = std::filesystem;

TEST(AtomicWrite, AFailedWriteLeavesTheOldFileAndNoTemporaryBehind) {
    testing::TempFolder folder{"slidecoop-shared-save"};
    const fs::path file = folder.path / "record.json";
    ASSERT_EQ(WriteFileAtomically(file, "old"), "");
    // A child whose files may not grow past 100 bytes: the write fails part way.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string problem = WriteFileAtomically(file, std::string(5000, 'x'));
        _exit(problem.find("cannot write " + file.string() + ": ") == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failure was not reported";
    EXPECT_EQ(slidecoop::testing::FileBytes(file), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1);
    ASSERT_EQ(WriteFileAtomically(file, "new"), "");
    EXPECT_EQ(slidecoop::testing::FileBytes(file), "new");
}

TEST(AtomicWrite, OutputsThatCannotTakeAFileAreNamed) {
    testing::TempFolder folder{"slidecoop-shared-save"};
    const fs::path fifo = folder.path / "fifo", file = folder.path / "file";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(file) << "x";
    const struct {
        fs::path path;
        std::string problem;
    } cases[] = {
        {file, ""},
        {folder.path / "new.json", ""},
        {folder.path / "a" / "b" / "new.json", ""},
        {folder.path, folder.path.string() + " is a folder"},
        {fifo, fifo.string() + " is not a regular file"},
        {"/dev/full", "/dev/full is not a regular file"},
        {file / "below.json", file.string() + " is not a folder"},
        {file / "a" / "below.json", file.string() + " is not a folder"},
    };
    for (const auto& c : cases) EXPECT_EQ(OutputProblem(c.path), c.problem) << c.path;
}

// Two windows on one save folder, each winning its own level: whichever
// saves last, both wins are kept; a setting follows the copy that changed it.
TEST(SharedSave, TwoCopiesKeepEachOthersProgressAndTheLastChangedSetting) {
    testing::TempFolder folder{"slidecoop-shared-save"};
    const fs::path file = folder.path / "settings.json";
    {
        FileSettings first(file);
        first.SetString("application", "language^en@level-completed-1^True@level-best-1^9");
        first.Save();
    }
    FileSettings a(file), b(file);
    MergeSavesIn(a);
    MergeSavesIn(b);
    a.SetString("application", "language^en@level-completed-1^True@level-best-1^7@level-completed-5^True");
    b.SetString("application", "language^ru@level-completed-1^True@level-best-1^8@level-completed-7^True");
    b.Save();
    a.Save();
    ASSERT_EQ(a.problem() + b.problem(), "");
    EXPECT_EQ(FileSettings(file).GetString("application", ""),
              "language^ru@level-completed-1^True@level-best-1^7@level-completed-5^True@level-completed-7^True");
    // B wins again without having seen A's win, nor its better best: both are kept.
    b.SetString("application",
                "language^ru@level-completed-1^True@level-best-1^8@level-completed-7^True@level-completed-8^True");
    b.Save();
    EXPECT_EQ(FileSettings(file).GetString("application", ""),
              "language^ru@level-completed-1^True@level-best-1^7@level-completed-7^True@level-completed-8^True@"
              "level-completed-5^True");
}

// Twelve copies saving twenty times each, all at once: every save lands and
// the file ends with every copy's progress.
TEST(SharedSave, TwelveCopiesSavingAtOnceAllLand) {
    testing::TempFolder folder{"slidecoop-shared-save"};
    const fs::path file = folder.path / "settings.json";
    constexpr int kCopies = 12, kSaves = 20;
    std::vector<pid_t> children;
    for (int copy = 0; copy < kCopies; ++copy) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FileSettings settings(file);
            MergeSavesIn(settings);
            int failed = 0;
            // As the game does, a copy's progress is what it loaded and what it won since
            // (a copy that starts after another has saved begins with that copy's wins).
            std::string text = settings.GetString("application", "language^en");
            for (int save = 0; save < kSaves; ++save) {
                text += "@level-completed-" + std::to_string(copy * kSaves + save) + "^True";
                settings.SetString("application", text);
                settings.Save();
                if (!settings.problem().empty()) ++failed;
            }
            _exit(failed);
        }
        children.push_back(child);
    }
    int failed = 0;
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        failed += WIFEXITED(status) ? WEXITSTATUS(status) : kSaves;
    }
    EXPECT_EQ(failed, 0);
    const std::string text = FileSettings(file).GetString("application", "");
    for (int level = 0; level < kCopies * kSaves; ++level)
        EXPECT_NE(text.find("level-completed-" + std::to_string(level) + "^True"), std::string::npos) << level;
    for (auto& entry : fs::directory_iterator(folder.path))
        EXPECT_EQ(entry.path().filename(), "settings.json") << "left behind";
}

}  // namespace
}  // namespace slidecoop::platform

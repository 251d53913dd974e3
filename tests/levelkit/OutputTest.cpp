// What the level tool writes arrives whole or the tool says so: a full
// standard output, a record file whose write fails part way, an output path
// that cannot take a file, and numbers that do not fit their option.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/levelkit/ToolCommand.h"

namespace slidecoop::levelkit {
namespace {

namespace fs = std::filesystem;

class Output : public ToolCommand {
protected:
    const std::string level = "'" + kFixtures + "/verify/_Levels/Level 1.json'";
    // Exit status of a shell line run in a subshell of its own; what it
    // printed on stderr goes to *err (through a pipe: the line may forbid
    // files to grow).
    int Shell(const std::string& line, std::string* err) {
        const std::string base = ::testing::TempDir() + "/levelkit-shell-" + std::to_string(getpid());
        std::system(
            ("( (" + line + "); echo $? > '" + base + ".status' ) 2>&1 >/dev/null | cat > '" + base + ".err'").c_str());
        *err = slidecoop::testing::FileBytes(base + ".err");
        const std::string status = slidecoop::testing::FileBytes(base + ".status");
        return status.empty() ? -1 : std::stoi(status);
    }
};

TEST_F(Output, AFullStandardOutputIsAWriteError) {
    for (const std::string& args :
         std::vector<std::string>{"show " + level, "solve " + level, "solve --json " + level, "analyze --json " + level,
                                  "verify '" + kFixtures + "/verify'", "play --json " + level + " --moves RDL",
                                  "generate --seed 3", "--help"}) {
        std::string err;
        EXPECT_EQ(Shell("'" + Tool() + "' " + args + " > /dev/full", &err), 1) << args;
        EXPECT_NE(err.find("levelkit: write error\n"), std::string::npos) << args << ": " << err;
    }
}

TEST_F(Output, ARecordWriteThatFailsPartWayLeavesTheOldRecord) {
    slidecoop::testing::TempFolder folder{"levelkit-output"};
    const fs::path record = folder.path / "Level 9.json";
    std::ofstream(record) << "the old record";
    // Files may not grow at all: the temporary file's first write fails.
    std::string err;
    EXPECT_EQ(Shell("trap '' XFSZ; ulimit -f 0; exec '" + Tool() + "' generate --seed 3 --out '" + record.string() +
                        "' > /dev/null",
                    &err),
              1);
    EXPECT_EQ(err, "levelkit: cannot write " + record.string() + ": File too large\n");
    EXPECT_EQ(slidecoop::testing::FileBytes(record), "the old record");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1);
    // And when it can be written, it is.
    std::string out;
    EXPECT_EQ(Run("generate --seed 3 --out '" + record.string() + "'", &out), 0) << out;
    EXPECT_EQ(slidecoop::testing::FileBytes(record).front(), '{');
}

TEST_F(Output, PathsThatCannotTakeARecordAreRefusedBeforeTheWork) {
    slidecoop::testing::TempFolder folder{"levelkit-output"};
    const fs::path fifo = folder.path / "fifo", file = folder.path / "file";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(file) << "x";
    const struct {
        fs::path out;
        std::string line;
    } cases[] = {
        {folder.path, folder.path.string() + " is a folder"},
        {fifo, fifo.string() + " is not a regular file"},
        {"/dev/full", "/dev/full is not a regular file"},
        {file / "below.json", file.string() + " is not a folder"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(Run("generate --seed 3 --out '" + c.out.string() + "'", &out), 2) << c.out;
        EXPECT_EQ(out, "levelkit: --out: " + c.line + "\n");
    }
    EXPECT_EQ(slidecoop::testing::FileBytes(file), "x");
}

// A name or a text that is not UTF-8 comes out with replacement characters.
TEST_F(Output, BytesThatAreNotUtf8AreShownAsReplacementCharacters) {
    slidecoop::testing::TempFolder folder{"levelkit-output"};
    const fs::path record = folder.path / "Level \xff\xfe.json";
    fs::copy_file(kFixtures + "/verify/_Levels/Level 1.json", record);
    for (const std::string& args : std::vector<std::string>{"solve --json", "analyze --json"}) {
        std::string out;
        EXPECT_EQ(Run(args + " '" + record.string() + "'", &out), 0) << args << ": " << out;
        EXPECT_NE(out.find("Level \xef\xbf\xbd\xef\xbf\xbd.json"), std::string::npos) << args << ": " << out;
    }
    std::string out;
    EXPECT_EQ(Run("generate --seed 3 --hint $(printf 'hint_\\351t\\351')", &out), 0) << out;
    EXPECT_NE(out.find("\"HintKey\": \"hint_\xef\xbf\xbdt\xef\xbf\xbd\""), std::string::npos) << out;
}

TEST_F(Output, NumbersThatDoNotFitTheirOptionAreBadUsage) {
    for (const std::string& args : std::vector<std::string>{
             "solve --max-states 18446744073709551616 " + level, "solve --max-states -1 " + level,
             "generate --seed 18446744073709551616", "generate --min-dead-ends nan", "generate --max-random-wins inf",
             "generate --rows 99999999999", "generate --seed 12abc"}) {
        std::string out;
        EXPECT_EQ(Run(args, &out), 2) << args << ": " << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }
}

}  // namespace
}  // namespace slidecoop::levelkit

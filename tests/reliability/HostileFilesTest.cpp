// Files that are not what they claim: folders, FIFOs, devices, links leading
// out of the data folder and files far too large. Each is refused at once
// with its reason, never read without end, and the save never writes through
// a link planted beside it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "board/LevelFile.h"
#include "platform/FileAnalytics.h"
#include "platform/FileSettings.h"
#include "platform/Files.h"
#include "platform/FolderResources.h"
#include "tests/support/Files.h"

namespace slidecoop::platform {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

int Mode(const fs::path& file) {
    struct stat info {};
    return ::lstat(file.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

struct HostileFile {
    const char* name;
    std::function<void(const fs::path&)> make;  // puts the hostile thing at the path
    std::string problem;
};

void PrintTo(const HostileFile& c, std::ostream* os) { *os << c.name; }

const HostileFile kHostileFiles[] = {
    {"Folder", [](const fs::path& p) { fs::create_directories(p); }, "is a folder"},
    {"Fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is not a regular file"},
    {"LinkToDevZero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "is not a regular file"},
    {"LinkToAFolder", [](const fs::path& p) { fs::create_directory_symlink("/", p); }, "is a folder"},
    {"OneByteTooLarge", [](const fs::path& p) { Write(p, std::string(kMaxTextBytes + 1, ' ')); },
     "is larger than 1 MB"},
    {"Missing", [](const fs::path&) {}, "does not exist"},
};

class HostileFiles : public ::testing::TestWithParam<HostileFile> {
protected:
    testing::TempFolder folder{"slidecoop-hostile-files"};
    fs::path file = folder.path / "hostile";
    void SetUp() override { GetParam().make(file); }
};

TEST_P(HostileFiles, AreRefusedByTheReaderWithTheirReason) {
    std::string problem;
    EXPECT_FALSE(ReadRegularFile(file, kMaxTextBytes, &problem));
    EXPECT_EQ(problem, GetParam().problem);
}

TEST_P(HostileFiles, AreRefusedAsLevelRecordsNamingTheFile) {
    try {
        ReadLevelFile(file);
        FAIL() << "read without complaint";
    } catch (const LevelFileError& e) {
        EXPECT_EQ(e.what(), file.string() + ": " + GetParam().problem);
    }
}

TEST_P(HostileFiles, InPlaceOfTheSettingsStartEmptySettingsWithTheReason) {
    FileSettings settings(file);
    const bool firstRun = GetParam().problem == "does not exist";
    EXPECT_EQ(settings.problem(), firstRun ? std::string()
                                           : "settings file " + file.string() + " " + GetParam().problem +
                                                 "; starting from empty settings");
    EXPECT_TRUE(settings.values.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileFiles, ::testing::ValuesIn(kHostileFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Settings files that are JSON but not quite what the game writes: progress
// that is not text is not the game's to read (the desktop keeps the file
// aside), and a number too large for JSON costs only itself.
TEST(HostileSave, ValuesThatDoNotFitAreRefusedAloneOrTheWholeFileIsKeptAside) {
    testing::TempFolder folder{"slidecoop-hostile-files"};
    const fs::path file = folder.path / "settings.json";
    const std::string huge(400, '9');
    const struct {
        std::string text, application, problem, notice;
    } cases[] = {
        {R"({"application": 5})", "", " holds \"application\" that is not text; starting from empty settings", ""},
        {R"({"application": {"last-level": "3"}})", "",
         " holds \"application\" that is not text; starting from empty settings", ""},
        {R"({"application": ["last-level^3"]})", "",
         " holds \"application\" that is not text; starting from empty settings", ""},
        {R"({"application": "last-level^3", "other": )" + huge + "}", "last-level^3", "",
         ": a number too large to read was left out"},
        {R"({"other": -)" + huge + R"(e99999, "application": "last-level^3"})", "last-level^3", "",
         ": a number too large to read was left out"},
    };
    for (const auto& c : cases) {
        Write(file, c.text);
        FileSettings settings(file);
        EXPECT_EQ(settings.GetString("application", ""), c.application) << c.text;
        EXPECT_EQ(settings.problem(), c.problem.empty() ? "" : "settings file " + file.string() + c.problem) << c.text;
        EXPECT_EQ(settings.notice(), c.notice.empty() ? "" : "settings file " + file.string() + c.notice) << c.text;
    }
}

// A link planted where the save writes its temporary file is removed, not
// written through, and the settings file stays a file of the player's alone.
TEST(HostileSave, APlantedTemporaryLinkIsNeverWrittenThrough) {
    testing::TempFolder folder{"slidecoop-hostile-files"};
    const fs::path target = folder.path / "elsewhere.txt", saves = folder.path / "save";
    Write(target, "precious");
    fs::create_directories(saves);
    // The old temporary name, and names this process's saves would take.
    std::vector<fs::path> planted{saves / "settings.json.tmp"};
    for (int n = 0; n < 5; ++n)
        planted.push_back(saves /
                          (TemporaryPrefix("settings.json") + std::to_string(getpid()) + "-" + std::to_string(n)));
    for (const fs::path& link : planted) fs::create_symlink(target, link);
    FileSettings settings(saves / "settings.json");
    settings.SetString("application", "last-level^7");
    settings.Save();
    EXPECT_EQ(settings.problem(), "");
    EXPECT_EQ(slidecoop::testing::FileBytes(target), "precious");
    EXPECT_FALSE(fs::is_symlink(saves / "settings.json"));
    EXPECT_EQ(Mode(saves / "settings.json"), 0600);
    EXPECT_EQ(FileSettings(saves / "settings.json").GetString("application", ""), "last-level^7");
    for (const fs::path& link : planted) EXPECT_FALSE(fs::exists(fs::symlink_status(link))) << link;
}

// However open the umask, the folders the game makes and the files it
// writes there are the player's alone; a folder that exists keeps its mode.
TEST(HostileSave, MadeFoldersAndWrittenFilesArePrivateUnderAnOpenUmask) {
    testing::TempFolder folder{"slidecoop-hostile-files"};
    const mode_t old = ::umask(0);
    const fs::path saves = folder.path / "made" / "save";
    FileSettings settings(saves / "settings.json");
    settings.Save();
    FileAnalytics events(saves / "events.jsonl");
    events.LogEvent("LevelStarted1");
    ::umask(old);
    EXPECT_EQ(settings.problem(), "");
    EXPECT_EQ(Mode(folder.path / "made"), 0700);
    EXPECT_EQ(Mode(saves), 0700);
    EXPECT_EQ(Mode(saves / "settings.json"), 0600);
    EXPECT_EQ(Mode(saves / "events.jsonl"), 0600);
    EXPECT_EQ(Mode(folder.path), 0700) << "mkdtemp's own mode, left as it was";
}

TEST(HostileSave, ALinkInPlaceOfTheEventsFileIsNotFollowed) {
    testing::TempFolder folder{"slidecoop-hostile-files"};
    Write(folder.path / "elsewhere.txt", "precious");
    fs::create_symlink(folder.path / "elsewhere.txt", folder.path / "events.jsonl");
    FileAnalytics events(folder.path / "events.jsonl");
    events.LogEvent("LevelStarted1");
    EXPECT_NE(events.problem(), "");
    EXPECT_EQ(slidecoop::testing::FileBytes(folder.path / "elsewhere.txt"), "precious");
}

// Links inside the data folder are followed only while they stay inside it;
// the check looks at where a link leads, not at the path's text.
TEST(HostileData, LinksLeadingOutOfTheDataFolderAreRefusedAndReported) {
    testing::TempFolder folder{"slidecoop-hostile-files"};
    const fs::path data = folder.path / "data";
    Write(folder.path / "outside" / "en.txt", "Level^STOLEN");
    Write(data / "_Translations" / "de.txt", "Level^Stufe");
    fs::create_symlink(folder.path / "outside" / "en.txt", data / "_Translations" / "en.txt");
    fs::create_symlink("../../outside/en.txt", data / "_Translations" / "fr.txt");
    fs::create_symlink(folder.path / "outside", data / "_Levels");
    fs::create_symlink("de.txt", data / "_Translations" / "at.txt");
    Write(data / "_Translations" / "xx.txt", std::string(kMaxTextBytes + 1, 'x'));
    std::vector<std::string> reports;
    FolderResources resources(data, [&](const std::string& line) { reports.push_back(line); });

    for (const char* out : {"_Translations/en", "_Translations/fr", "_Levels/en"}) {
        EXPECT_FALSE(resources.LoadText(out)) << out;
        EXPECT_FALSE(resources.Resolve(out)) << out;
    }
    EXPECT_EQ(resources.LoadText("_Translations/at"), "Level^Stufe") << "a link that stays inside is fine";
    EXPECT_FALSE(resources.LoadText("_Translations/xx"));
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_NE(reports[0].find("_Translations/en leads out of the data folder"), std::string::npos) << reports[0];
    EXPECT_EQ(reports[3], "_Translations/xx is larger than 1 MB; not read");
}

}  // namespace
}  // namespace slidecoop::platform

// Level files that are not well formed must be refused with a located
// reason, never crash the start-up that reads them all.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "board/LevelFile.h"
#include "platform/FolderResources.h"
#include "tests/support/Files.h"

namespace slidecoop {
namespace {

namespace fs = std::filesystem;

struct HostileRecord {
    const char* name;
    std::string text;
    std::string field;  // what the reason names ("" when it is the file as a whole)
    friend void PrintTo(const HostileRecord& r, std::ostream* os) { *os << r.name; }
};

class HostileLevelFile : public ::testing::TestWithParam<HostileRecord> {};

TEST_P(HostileLevelFile, IsRefusedWithItsReason) {
    try {
        ReadLevel(GetParam().text, "hostile.json", "Level 1");
        FAIL() << "read without complaint";
    } catch (const LevelFileError& e) {
        EXPECT_EQ(e.file, "hostile.json");
        EXPECT_EQ(e.field, GetParam().field) << e.what();
    }
}

const std::string kOneCell = R"("LevelHeight": 1, "LevelWidth": 1, "InteractableObjects": [{"Type": "Player"}])";

INSTANTIATE_TEST_SUITE_P(
    Records, HostileLevelFile,
    ::testing::Values(
        // A number beyond every number type used to escape the reader as a
        // JSON library exception and end the game at start-up.
        HostileRecord{"NumberTooLargeForAnyType", R"({"LevelHeight": 71e397777777777777777777})", ""},
        HostileRecord{"HugeNumberInAnEntry",
                      R"({"LevelHeight": 1, "LevelWidth": 1, "InteractableObjects": [{"SnakeDeath": -1e99999}]})", ""},
        HostileRecord{"IntegerOutOfRange", "{\"LevelHeight\": 2147483648, " + kOneCell.substr(18) + "}", "LevelHeight"},
        HostileRecord{"NegativeBoard", R"({"LevelHeight": -1, "LevelWidth": 1, "InteractableObjects": []})",
                      "LevelHeight"},
        HostileRecord{"Truncated", "{" + kOneCell.substr(0, 40), ""},
        HostileRecord{"NotUtf8", "{\"HintKey\": \"\xff\xfe\", " + kOneCell + "}", ""},
        HostileRecord{"NulInside", std::string("{\"LevelKey\": \"R\0", 16) + "1\", " + kOneCell + "}", ""},
        HostileRecord{"TooFewEntries", R"({"LevelHeight": 10, "LevelWidth": 10, "InteractableObjects": [{}]})",
                      "InteractableObjects"},
        HostileRecord{
            "SnakeOffTheBoard",
            R"({"LevelHeight": 1, "LevelWidth": 1, "InteractableObjects": [{"Type": "SnakeUp", "SnakeDeath": 100}]})",
            "SnakeDeath"},
        HostileRecord{"CountNotANumber", "{\"LevelKey\": \"RR-x\", " + kOneCell + "}", "LevelKey"},
        // Beyond a float (infinite), past what the drawing can scale, none at all.
        HostileRecord{"ScaleBeyondAFloat", "{\"Scale\": 1e39, " + kOneCell + "}", "Scale"},
        HostileRecord{"ScaleHuge", "{\"Scale\": 1e10, " + kOneCell + "}", "Scale"},
        HostileRecord{"ScaleAboveOne", "{\"Scale\": 1.01, " + kOneCell + "}", "Scale"},
        HostileRecord{"ScaleBelowATenth", "{\"Scale\": 0.09, " + kOneCell + "}", "Scale"},
        HostileRecord{"ScaleZero", "{\"Scale\": 0, " + kOneCell + "}", "Scale"},
        HostileRecord{"ScaleNegative", "{\"Scale\": -0.5, " + kOneCell + "}", "Scale"},
        HostileRecord{"DeepNesting", std::string(100000, '[') + std::string(100000, ']'), ""},
        HostileRecord{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HostileLevelFile, TheScaleRangeTheGeneratorUsesIsAccepted) {
    for (const char* scale : {"0.1", "0.35", "1"})
        EXPECT_NO_THROW(ReadLevel(std::string("{\"Scale\": ") + scale + ", " + kOneCell + "}", "x.json", "Level 1"))
            << scale;
    try {
        ReadLevel("{\"Scale\": 1e39, " + kOneCell + "}", "x.json", "Level 1");
    } catch (const LevelFileError& e) {
        EXPECT_STREQ(e.what(), "x.json: field \"Scale\": must be from 0.1 to 1, is 1e+39");
    }
}

// One hostile file in the folder is reported and left out, and the others
// still load.
TEST(HostileLevelFolder, AHostileFileIsReportedAndTheRestLoad) {
    const testing::TempFolder folder("slidecoop-levels");
    const fs::path& base = folder.path;
    fs::create_directories(base / "_Levels");
    std::ofstream(base / "_Levels" / "Level 1.json") << "{" << kOneCell << "}";
    std::ofstream(base / "_Levels" / "Level 2.json") << R"({"Scale": 1e400000})";
    platform::FolderResources resources(base);
    std::vector<LevelFileError> errors;
    LevelShelf shelf(resources, "_Levels", [&](const LevelFileError& e) { errors.push_back(e); });
    EXPECT_EQ(shelf.Find("Level 2"), nullptr);
    ASSERT_NE(shelf.Find("Level 1"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "_Levels/Level 2");
    std::error_code ec;
    fs::remove_all(base, ec);
}

}  // namespace
}  // namespace slidecoop

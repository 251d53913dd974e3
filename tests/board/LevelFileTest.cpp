// Level files: every error says where it is, and what is written reads back
// as the same record.
#include <gtest/gtest.h>

#include "board/LevelFile.h"
#include "platform/FolderResources.h"

namespace slidecoop {
namespace {

// One row of the error table. `what` ends up in the test's name, so it has to be unique and made
// of letters, digits or underscores. An `entry` of -1 means the error belongs to the record as a
// whole, and an empty `field` means no single field is to blame.
struct BadFile {
    std::string what;
    std::string text;
    int entry;
    std::string field;
};

class LevelFileErrorTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(LevelFileErrorTest, NamesFileEntryAndField) {
    const auto& c = GetParam();
    try {
        // FAIL() ends the test if ReadLevel returns at all. An exception of another type is not
        // caught below, so gtest reports it as a failure of this row.
        ReadLevel(c.text, "_Levels/Level 7.json", "Level 7");
        FAIL() << "read without an error";
    } catch (const LevelFileError& e) {
        EXPECT_EQ(e.file, "_Levels/Level 7.json");
        EXPECT_EQ(e.entry, c.entry);
        EXPECT_EQ(e.field, c.field);
        std::string message = e.what();
        EXPECT_NE(message.find("_Levels/Level 7.json"), std::string::npos) << message;
        // The structured members are not enough: the message has to carry the same place. Entries
        // are counted from 0 in it, so the second one must read "entry 1", and with -1 no number
        // is asked for.
        if (c.entry >= 0) {
            EXPECT_NE(message.find("entry " + std::to_string(c.entry)), std::string::npos) << message;
        }
        if (!c.field.empty()) {
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
        }
    }
}

// A 1 x 2 board with its two entries; `second` replaces the second entry.
std::string TwoSquares(const std::string& second, const std::string& extra = "") {
    // `extra` lands in front of "InteractableObjects", so a non-empty value must end with its own
    // comma. With "{}" as `second` the two entries match the 1 x 2 size, which leaves `extra` as
    // the only thing to complain about.
    return R"({ "LevelWidth": 1, "LevelHeight": 2, )" + extra + R"("InteractableObjects": [ {"Type": "Player"}, )" +
           second + " ] }";
}

// TwoSquares puts the player at entry 0, so the rows that spoil its second entry expect 1. A
// nested field is named by its path, as in "Fences.Up". TooFewEntries has three entries where 2 x
// 2 needs four, and the error names index 3, the first one absent. SnakeDeath 2 is the first index
// off a two-cell board, whose cells are 0 and 1. LevelHeight 11 is reported itself, ahead of the
// entry count that does not match it either.
INSTANTIATE_TEST_SUITE_P(
    Errors, LevelFileErrorTest,
    ::testing::Values(
        BadFile{"NotJson", "{ \"Scale\": ", -1, ""}, BadFile{"NotAnObject", "[1, 2]", -1, ""},
        BadFile{"UnknownField", TwoSquares("{}", R"("Colour": "Green", )"), -1, "Colour"},
        BadFile{"UnknownColour", TwoSquares("{}", R"("Ground": "Purple", )"), -1, "Ground"},
        BadFile{"ScaleIsText", TwoSquares("{}", R"("Scale": "big", )"), -1, "Scale"},
        BadFile{"SizeNotWhole", R"({ "LevelWidth": 1.5, "InteractableObjects": [] })", -1, "LevelWidth"},
        BadFile{"PositionField", TwoSquares("{}", R"("GenerationPosition": {"x": 1, "z": 2}, )"), -1,
                "GenerationPosition.z"},
        BadFile{"UnknownType", TwoSquares(R"({"Type": "Goal"})"), 1, "Type"},
        BadFile{"TypeAsNumber", TwoSquares(R"({"Type": 5})"), 1, "Type"},
        BadFile{"UnknownEntryField", TwoSquares(R"({"Type": "Final", "Flipped": true})"), 1, "Flipped"},
        BadFile{"FlipNotBool", TwoSquares(R"({"Type": "ZombieUp", "Flip": 1})"), 1, "Flip"},
        BadFile{"FenceField", TwoSquares(R"({"Fences": {"Up": true}})"), 1, "Fences.Up"},
        BadFile{"FenceNotBool", TwoSquares(R"({"Fences": {"Top": "yes"}})"), 1, "Fences.Top"},
        BadFile{"EntryNotObject", TwoSquares(R"("Final")"), 1, ""},
        BadFile{"UnknownDirection",
                R"({ "LevelWidth": 1, "LevelHeight": 2,
                     "InteractableObjects": [ {"Type": "Player", "direction": "North"}, {} ] })",
                0, "direction"},
        BadFile{"TooFewEntries", R"({ "LevelWidth": 2, "LevelHeight": 2, "InteractableObjects": [{}, {}, {}] })", 3,
                "InteractableObjects"},
        BadFile{"BoardTooWide", R"({ "LevelWidth": 1, "LevelHeight": 11, "InteractableObjects": [] })", -1,
                "LevelHeight"},
        BadFile{"SnakeDeathOffBoard", TwoSquares(R"({"Type": "SnakeUp", "SnakeDeath": 2})"), 1, "SnakeDeath"},
        BadFile{"CountNotNumber", TwoSquares("{}", R"("LevelKey": "RL-two", )"), -1, "LevelKey"},
        BadFile{"ShortKeyWithoutCount", TwoSquares("{}", R"("LevelKey": "RL", )"), -1, "LevelKey"}),
    [](const auto& info) { return info.param.what; });

TEST(LevelFile, OmittedFieldsTakeTheirDefaults) {
    // Sixteen entries are needed because the omitted width and height both default to 4. The
    // player is the last, at index 15.
    auto level = ReadLevel(R"({ "InteractableObjects": [ {}, {}, {}, {}, {}, {}, {}, {},
                                                     {}, {}, {}, {}, {}, {}, {}, {"Type": "Player"} ] })",
                           "x.json", "Level 1");
    Level expected;
    // The name is not in the text: ReadLevel takes it from its third argument, so the expected
    // record needs it too.
    expected.name = "Level 1";
    expected.InteractableObjects.resize(16);
    expected.InteractableObjects[15].Type = InteractableObjectType::Player;
    EXPECT_EQ(level, expected);
    // Comparing with `expected` cannot catch a changed default, since both sides would take it
    // from the same type. This line pins the direction itself.
    EXPECT_EQ(level.InteractableObjects[15].direction, Direction::Right);
}

// A value equal to its default could get lost in writing or reading without a trace, because it
// would come back anyway. So the record moves away from the defaults: Scale 0.7 and not 1, a 2 x 3
// board and not 4 x 4, a player facing Left and not Right.
TEST(LevelFile, WrittenRecordReadsBackEqual) {
    Level level;
    level.name = "Challenge 3";
    level.GenerationPosition = {-12.5f, 310.f};
    level.Scale = 0.7f;
    level.Ground = GroundColor::BlueLight;
    level.Finish = GroundColor::Yellow;
    level.LevelKey = "URRDLLURDRUL-10";
    level.HintKey = "Hint-Level-3";
    level.LevelWidth = 2;
    level.LevelHeight = 3;
    // Has to stay equal to LevelWidth x LevelHeight, here 2 x 3, or the reader refuses the text.
    level.InteractableObjects.resize(6);
    auto& e = level.InteractableObjects;
    e[0].Type = InteractableObjectType::Player;
    e[0].direction = Direction::Left;
    e[0].wasOnSpikes = true;
    e[0].wasFinalWithBlock = true;
    e[1].Type = InteractableObjectType::SnakeDown;
    // A cell index, which must lie on the board: 0 to 5 here. It points at e[2], the SnakeDeathUp
    // entry set up below.
    e[1].SnakeDeath = 2;
    e[1].Flip = true;
    // This pattern and its opposite in e[5] give each of the four sides one true and one false, so
    // swapping two neighbouring sides on the way would break the equality.
    e[1].Fences = {true, false, true, false};
    e[2].Type = InteractableObjectType::SnakeDeathUp;
    e[2].SnakePoint = SnakeEnum::TopSnake;
    e[3].Type = InteractableObjectType::Block;
    e[3].IsOpened = true;
    e[3].wasOnHole = true;
    e[3].wasOnPumkin = true;
    e[4].Type = InteractableObjectType::Final;
    e[4].wasFinalCell = true;
    e[5].Fences = {false, true, false, true};

    std::string text = WriteLevel(level);
    EXPECT_EQ(text.find("\"Type\":\"None\""), std::string::npos) << "defaults are left out:\n" << text;
    // A float cannot hold 0.7 exactly; widened to double it prints as 0.699999988. The writer must
    // give the short form that still reads back to the same float.
    EXPECT_NE(text.find("\"Scale\": 0.7,"), std::string::npos) << text;
    EXPECT_EQ(ReadLevel(text, "Challenge 3.json", "Challenge 3"), level) << text;

    // A record of defaults only is written as (almost) nothing and still reads back.
    Level plain;
    // One cell to go with one entry: under the default 4 x 4 the reader would miss fifteen.
    plain.LevelWidth = 1;
    plain.LevelHeight = 1;
    plain.InteractableObjects.resize(1);
    EXPECT_EQ(ReadLevel(WriteLevel(plain), "p.json", ""), plain) << WriteLevel(plain);
}

TEST(LevelFile, EveryEnumerationNameReadsBack) {
    // The bounds of these loops are written by hand. A value added at the end of an enumeration
    // goes untested until its bound is raised.
    for (int v = 0; v <= 15; ++v) {
        auto type = static_cast<InteractableObjectType>(v);
        // The lookup gives an optional, which equals `type` only if it holds a value, so a type
        // whose name is not known fails here too.
        EXPECT_EQ(ObjectTypeNamed(NameOf(type)), type);
    }
    for (int v = 0; v <= 10; ++v) {
        auto color = static_cast<GroundColor>(v);
        EXPECT_EQ(GroundColorNamed(NameOf(color)), color);
    }
    for (int v = 0; v <= 4; ++v) EXPECT_EQ(SnakeNamed(NameOf(static_cast<SnakeEnum>(v))), static_cast<SnakeEnum>(v));
    for (int v = 0; v <= 3; ++v)
        EXPECT_EQ(DirectionNamed(NameOf(static_cast<Direction>(v))), static_cast<Direction>(v));
    EXPECT_FALSE(ObjectTypeNamed("pumkin")) << "names are exact";
    // The dictionary spelling is no alias; the records spell the word without the second p, as in
    // wasOnPumkin.
    EXPECT_FALSE(ObjectTypeNamed("Pumpkin"));
}

TEST(LevelFile, ShelfReadsARecordWhenAskedAndReportsABadOneOnce) {
    platform::FolderResources resources(SLIDECOOP_TEST_FIXTURES "/board/data");
    // Declared before the shelf, whose callback holds a reference to it, so that it is destroyed
    // after the shelf.
    std::vector<LevelFileError> errors;
    LevelShelf shelf(resources, "_Levels", [&](const LevelFileError& e) { errors.push_back(e); });
    EXPECT_EQ(shelf.names(), (std::vector<std::string>{"Level 1", "Level 2", "Level 3"}));
    const Level* first = shelf.Find("Level 1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "Level 1");
    EXPECT_EQ(first->LevelKey, "R1");
    // Compares addresses, not contents: a second read into a new record could be equal and still
    // fail here.
    EXPECT_EQ(shelf.Find("Level 1"), first) << "read once, then kept";
    EXPECT_TRUE(errors.empty()) << "nothing else was read yet";
    EXPECT_EQ(shelf.Find("Level 2"), nullptr);
    // Asked twice on purpose. The failure has to be remembered, or the callback would run again
    // and `errors` would hold two.
    EXPECT_EQ(shelf.Find("Level 2"), nullptr);
    ASSERT_EQ(errors.size(), 1u) << "a bad record is reported once";
    // The shelf names the file by folder and record name, without an extension.
    EXPECT_EQ(errors[0].file, "_Levels/Level 2");
    EXPECT_EQ(errors[0].entry, 1);
    EXPECT_EQ(errors[0].field, "Type");
    ASSERT_NE(shelf.Find("Level 3"), nullptr);
    EXPECT_EQ(shelf.Find("Level 4"), nullptr);
    EXPECT_EQ(shelf.Find("../Level 1"), nullptr) << "only names the folder lists";
    // The callback may be left out, and Find still answers with null. The shelf is a temporary
    // that lives until the end of this statement, so a pointer from it must not be kept.
    EXPECT_EQ(LevelShelf(resources, "_Challenges").Find("Challenge 1"), nullptr);
}

TEST(LevelFile, MissingFileIsAnError) {
    // A file that cannot be opened gives the same exception type as bad text, so a caller needs
    // only one handler.
    EXPECT_THROW(ReadLevelFile(SLIDECOOP_TEST_FIXTURES "/board/no such level.json"), LevelFileError);
}

}  // namespace
}  // namespace slidecoop

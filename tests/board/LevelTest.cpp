// Solution keys, board geometry and finding records by name.
#include <gtest/gtest.h>

#include "board/Level.h"
#include "flow/Manager.h"

namespace slidecoop {
namespace {

using D = Direction;

// A solution key with the moves and the number of hint moves that SetLevelKeys should take from
// it.
struct KeyCase {
    std::string key;
    std::vector<D> moves;
    int moveCount;
};

class LevelKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(LevelKeyTest, ParsesMovesAndHintCount) {
    const auto& c = GetParam();
    Manager manager;
    // Leftovers of the previous board must not survive the parse.
    manager.levelKeys = {D::Left, D::Left};
    // No row of the table expects 9, so a count left over from before cannot pass for a parsed
    // one.
    manager.MoveCount = 9;
    manager.SetLevelKeys(c.key);
    EXPECT_EQ(manager.levelKeys, c.moves);
    EXPECT_EQ(manager.MoveCount, c.moveCount);
}

// The hyphen before the count is optional: "LRUD2" and "LRUD-2" give the same result. Of
// "LRUD-2-7" only the 2 counts. A key may have no moves at all, as "3" and "-4" do. A letter that
// is not known still takes up a move, so "ULX-1" gives Up, Left, Up.
INSTANTIATE_TEST_SUITE_P(Forms, LevelKeyTest,
                         ::testing::Values(KeyCase{"", {}, 0}, KeyCase{"3", {}, 3},
                                           KeyCase{"LRUD2", {D::Left, D::Right, D::Up, D::Down}, 2},
                                           KeyCase{"LRUD-2", {D::Left, D::Right, D::Up, D::Down}, 2},
                                           KeyCase{"LRUD-2-7", {D::Left, D::Right, D::Up, D::Down}, 2},
                                           KeyCase{"ULX-1", {D::Up, D::Left, D::Up}, 1},
                                           KeyCase{"uR1", {D::Up, D::Right}, 1}, KeyCase{"-4", {}, 4},
                                           KeyCase{"URRDLLURDRUL-10",
                                                   {D::Up, D::Right, D::Right, D::Down, D::Left, D::Left, D::Up,
                                                    D::Right, D::Down, D::Right, D::Up, D::Left},
                                                   10},
                                           // A count that is not a number gives no hint moves rather than
                                           // keeping the previous board's count.
                                           KeyCase{"RD-x", {D::Right, D::Down}, 0}));

TEST(LevelKey, LettersAreCaseSensitiveAndUnknownOnesMeanUp) {
    Manager manager;
    // Even a digit means Up here, so SetLevelKeys has to take the count off before it turns
    // letters into moves; otherwise "LRUD2" would end in a fifth move.
    for (char c : {'u', 'x', '7', 'r', 'U'}) EXPECT_EQ(manager.GetDirection(c), D::Up) << c;
    EXPECT_EQ(manager.GetDirection('R'), D::Right);
    EXPECT_EQ(manager.GetDirection('D'), D::Down);
    EXPECT_EQ(manager.GetDirection('L'), D::Left);
}

// The result is empty for a good key and holds something for a bad one, so EXPECT_FALSE means
// valid. The check is stricter than the parser: SetLevelKeys accepts lower-case letters and a
// count that is not a number, while both are reported here. An empty key passes.
TEST(LevelKey, ValidationNamesWhatIsWrong) {
    EXPECT_FALSE(ValidateLevelKey(""));
    EXPECT_FALSE(ValidateLevelKey("LRUD2"));
    EXPECT_FALSE(ValidateLevelKey("URRDLLURDRUL-10"));
    EXPECT_TRUE(ValidateLevelKey("LRUD"));  // no count digit
    EXPECT_TRUE(ValidateLevelKey("LR-x"));  // count not a number
    EXPECT_TRUE(ValidateLevelKey("LuR1"));  // not a move letter
    EXPECT_TRUE(ValidateLevelKey("LR-5"));  // more hint moves than moves
}

// LevelWidth counts the rows and LevelHeight the cells in a row, which is the reverse of what one
// may expect. Cell 7 is therefore in row 7 / 5 = 1 and column 7 % 5 = 2, and moving up or down
// changes the index by 5.
TEST(BoardGeometry, ThreeRowsOfFive) {
    Level level;
    level.LevelWidth = 3;
    level.LevelHeight = 5;
    EXPECT_EQ(level.CellCount(), 15);
    EXPECT_EQ(RowOf(7, 5), 1);
    EXPECT_EQ(ColumnOf(7, 5), 2);
    EXPECT_EQ(Neighbour(7, D::Up, 3, 5), 2);
    EXPECT_EQ(Neighbour(7, D::Down, 3, 5), 12);
    EXPECT_EQ(Neighbour(7, D::Right, 3, 5), 8);
    EXPECT_EQ(Neighbour(7, D::Left, 3, 5), 6);
    EXPECT_FALSE(Neighbour(2, D::Up, 3, 5));
    EXPECT_FALSE(Neighbour(12, D::Down, 3, 5));
    EXPECT_FALSE(Neighbour(10, D::Left, 3, 5));
    // Cell 9 is in column 4, the last; plain 9 + 1 would give cell 10, at the start of the row
    // below.
    EXPECT_FALSE(Neighbour(9, D::Right, 3, 5)) << "the last column does not wrap to the next row";
}

// Level files leave out values equal to these defaults, so changing one here changes the meaning
// of every stored file that omits it.
TEST(LevelRecord, DefaultsAndNames) {
    Level level;
    EXPECT_EQ(level.LevelWidth, 4);
    EXPECT_EQ(level.LevelHeight, 4);
    EXPECT_EQ(level.Scale, 1.f);
    EXPECT_EQ(level.Ground, GroundColor::Green);
    EXPECT_EQ(level.Finish, GroundColor::Finish);
    EXPECT_TRUE(level.LevelKey.empty());
    EXPECT_TRUE(level.HintKey.empty());
    InteractableObject entry;
    EXPECT_EQ(entry.direction, D::Right);
    EXPECT_EQ(entry.SnakePoint, SnakeEnum::None);
    EXPECT_EQ(GroundSprite(GroundColor::BlueLight), "_Grounds/BlueLight");
    EXPECT_EQ(LevelName(12), "Level 12");
    EXPECT_EQ(ChallengeName(3), "Challenge 3");
}

// Names are compared as whole text: "Level 50" does not match by its beginning, nor "Level 05" by
// its number. With two records called "Level 5" the earlier one, with key R1, is returned.
TEST(LevelRecord, FirstRecordOfANameWins) {
    std::vector<Level> levels(3);
    levels[0].name = "Level 4";
    levels[1].name = "Level 5";
    levels[1].LevelKey = "R1";
    levels[2].name = "Level 5";
    levels[2].LevelKey = "L1";
    ASSERT_NE(FindLevel(levels, "Level 5"), nullptr);
    EXPECT_EQ(FindLevel(levels, "Level 5")->LevelKey, "R1");
    EXPECT_EQ(FindLevel(levels, "Level 50"), nullptr);
    EXPECT_EQ(FindLevel(levels, "Level 05"), nullptr);
}

}  // namespace
}  // namespace slidecoop

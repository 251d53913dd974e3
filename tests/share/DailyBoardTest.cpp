// Today's board: the calendar it is named by, and the board itself: the same
// bytes for a date every time (and as the record kept in the fixtures, made
// by `levelkit daily`), built as the daily board is promised to be.
#include <gtest/gtest.h>

#include <string>

#include "board/LevelFile.h"
#include "levelkit/Analyze.h"
#include "levelkit/Solver.h"
#include "share/DailyBoard.h"
#include "share/Playable.h"
#include "tests/support/Files.h"

namespace slidecoop::share {
namespace {

TEST(Calendar, DatesReadOnlyAsRealDaysAndCountDaysAcrossLeapYears) {
    const struct {
        const char* text;
        bool real;
    } cases[] = {
        {"2027-01-04", true},   {"2028-02-29", true},  {"2000-02-29", true},  {"2100-02-28", true},
        {"2027-02-29", false},  {"2100-02-29", false}, {"2027-04-31", false}, {"2027-13-01", false},
        {"2027-00-10", false},  {"1999-12-31", false}, {"2027-1-04", false},  {"20270104", false},
        {"2027-01-04 ", false}, {"2027/01/04", false}, {"2027-01-0x", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDate(c.text).has_value(), c.real) << c.text;
    EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
    EXPECT_EQ(DayNumber({2027, 1, 4}), 20822);
    for (std::int64_t day = DayNumber({2000, 1, 1}); day < DayNumber({2101, 1, 1}); day += 1) {
        const auto date = DateOfDay(day);
        ASSERT_EQ(DayNumber(date), day);
        ASSERT_EQ(ParseDate(share::DateText(date)), date) << share::DateText(date);
    }
    EXPECT_EQ(share::DateKey({2027, 1, 4}), "20270104");
}

TEST(DailyBoard, ADateGivesTheSameRecordEveryTimeAsLevelkitDailyWroteIt) {
    const std::string fixture =
        slidecoop::testing::FileBytes(std::string(SLIDECOOP_TEST_FIXTURES) + "/share/daily-2027-01-04.json");
    const auto first = MakeDailyBoard({2027, 1, 4});
    const auto again = MakeDailyBoard({2027, 1, 4});
    ASSERT_TRUE(first && again);
    EXPECT_EQ(WriteLevel(first->level), WriteLevel(again->level));
    // A change here changes every player's board of every day, past ones too:
    // if that is meant, write the fixture again with `levelkit daily 2027-01-04`.
    EXPECT_EQ(WriteLevel(first->level), fixture);
    const auto next = MakeDailyBoard({2027, 1, 5});
    ASSERT_TRUE(next);
    EXPECT_NE(WriteLevel(next->level), WriteLevel(first->level));
}

TEST(DailyBoard, EveryBoardHasThreeKindsThatAllMatterAndAShortestKeyOf8To30) {
    for (const auto& date : {share::CalendarDate{2027, 1, 4}, {2027, 3, 1}, {2028, 2, 29}}) {
        SCOPED_TRACE(share::DateText(date));
        const auto board = MakeDailyBoard(date);
        ASSERT_TRUE(board);
        const Level& level = board->level;
        EXPECT_EQ(WhyNotPlayable(level), "");
        const auto key = ParseLevelKey(level.LevelKey).moves;
        EXPECT_GE(key.size(), 8u);
        EXPECT_LE(key.size(), 30u);
        levelkit::Analyzer analyzer;
        const levelkit::Analysis a = analyzer.Analyze(level, {});
        EXPECT_EQ(a.shortest.length, static_cast<int>(key.size()));
        EXPECT_EQ(a.piecesThatMatter(), static_cast<int>(a.pieces.size()));
        EXPECT_GE(a.kinds.size(), 3u);
    }
}

}  // namespace
}  // namespace slidecoop::share

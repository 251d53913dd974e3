// Today's board and shared boards played in the whole game: a win keeps the
// day's best and streak and nothing else of the progress changes (no level,
// star, character, offer or last level), the result can be shared with the
// board's link, and the player goes back to their level.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "board/LevelFile.h"
#include "scene/Screens.h"
#include "share/DailyBoard.h"
#include "share/DailyScores.h"
#include "share/ShareCode.h"
#include "share/SideBoard.h"
#include "tests/flow/GameFixture.h"

namespace slidecoop::testing {
namespace {

const std::string kShippedLevel150 = std::string(SLIDECOOP_DATA_DIR) + "/_Levels/Level 150.json";

// Adds to the game fixture what both kinds of side board need: access to the side board, a way to
// win it, and a comparison of the save before and after. Each test launches the game before using
// these helpers.
class SideBoards : public GameTest {
protected:
    share::SideBoard& side() { return *scene::FindScreens(scene())->sideBoard; }
    // Keys and values are parallel lists, paired by index. The result is a copy, so a snapshot
    // taken early does not follow later saves.
    std::map<std::string, std::string> Stored() {
        std::map<std::string, std::string> out;
        for (std::size_t i = 0; i < save().keys().size(); ++i) out[save().keys()[i]] = save().values()[i];
        return out;
    }
    // Plays the board's own key, each move once the last came to rest.
    void PlayKey() {
        // Swiping while pieces still move is avoided by waiting for rest before each move. A fatal
        // check in here leaves only this helper, not the test that called it.
        for (Direction d : ParseLevelKey(side().board()->LevelKey).moves) {
            ASSERT_TRUE(AtRest());
            manager().DirectionSwipe->SwipeDirection(d);
        }
        // The result screen comes up some time after the last move; on return it is showing, so
        // callers can read the result at once.
        ASSERT_TRUE(Until([&] { return side().resultScreen->activeSelf(); }));
    }
    // The keys the run added or changed, with their values.
    std::map<std::string, std::string> Changes(const std::map<std::string, std::string>& before) {
        std::map<std::string, std::string> out;
        // Asking contains first matters, since at throws for a key the snapshot lacks.
        for (const auto& [key, value] : Stored())
            if (!before.contains(key) || before.at(key) != value) out[key] = value;
        return out;
    }
};

TEST_F(SideBoards, ADailyWinKeepsOnlyTheDaysBestAndTheStreak) {
    // Won the day before and three days before: the streak is two days.
    Launch(TutorialDone("@last-level^2@daily-best-20270103^20@daily-best-20270101^9"));
    // Taken after launching, so anything written while the game starts does not count as a change.
    const auto before = Stored();
    side().PlayDaily({2027, 1, 4});
    ASSERT_TRUE(Until([&] { return side().playing(); }));
    // While a side board is in play the level index reads 0; it is 2 again after leaving.
    EXPECT_EQ(generator().CurrentLevelIndex(), 0);
    const auto made = share::MakeDailyBoard({2027, 1, 4});
    ASSERT_TRUE(made);
    EXPECT_EQ(WriteLevel(*side().board()), WriteLevel(made->level));
    // Par is the length of the board's key. PlayKey makes exactly those moves, so moves and par
    // are the same number in the texts below.
    const int par = static_cast<int>(ParseLevelKey(made->level.LevelKey).moves.size());

    PlayKey();
    const std::string moves = std::to_string(par);
    EXPECT_EQ(side().result(), "Slide Coop 2027-01-04 · " + moves + " moves (par " + moves + ")");
    // The save held wins for the 3rd and the 1st. With the 4th won, counting back finds the 4th
    // and 3rd and stops at the missing 2nd: a streak of 2.
    EXPECT_EQ(Changes(before),
              (std::map<std::string, std::string>{{"daily-best-20270104", moves}, {"daily-streak", "2"}}));
    EXPECT_EQ(side().recordLine->text, "Best today: " + moves + " · days in a row: 2");

    side().ShareResult();
    ASSERT_EQ(platform.share.shared.size(), 1u);
    EXPECT_EQ(platform.share.shared[0], side().result() + "\nhttps://slidecoop.org/#code=" + side().code());
    const share::Decoded linked = share::DecodeShareCode(side().code());
    ASSERT_TRUE(linked.level);
    EXPECT_EQ(ToJson(*linked.level), ToJson(made->level));

    side().Leave();
    ASSERT_TRUE(AtRest());
    EXPECT_EQ(generator().CurrentLevelIndex(), 2);
    EXPECT_FALSE(side().playing());
    // Still the two keys of the win: leaving the board stores nothing more.
    EXPECT_EQ(Changes(before).size(), 2u);
}

TEST_F(SideBoards, ASharedBoardIsPlayedAndSkippedWithoutTouchingProgress) {
    Launch(TutorialDone("@last-level^2"));
    const auto before = Stored();
    // The code is kept because the link checked further down must carry this same text.
    const std::string code = share::EncodeShareCode(ReadLevelFile(kShippedLevel150)).code;
    side().PlayCode(code);
    ASSERT_TRUE(Until([&] { return side().playing(); }));
    PlayKey();
    const std::string par = std::to_string(ParseLevelKey(side().board()->LevelKey).moves.size());
    EXPECT_EQ(side().result(), "Slide Coop · shared board · " + par + " moves (par " + par + ")");
    EXPECT_EQ(side().Link(), "https://slidecoop.org/#code=" + code);
    side().Leave();
    ASSERT_TRUE(AtRest());

    // A skip from the hints window goes back to the level, not on to the next.
    side().PlayCode(code);
    ASSERT_TRUE(Until([&] { return side().playing(); }));
    // The reward has to be chosen first, as GetReward hands out the current one.
    manager().SetCurrentReward(static_cast<int>(Reward::Skip));
    manager().GetReward();
    ASSERT_TRUE(AtRest());
    EXPECT_EQ(generator().CurrentLevelIndex(), 2);
    // The snapshot dates from before both rounds, so this covers the win as well as the skip.
    EXPECT_EQ(Changes(before), (std::map<std::string, std::string>{}));
}

TEST_F(SideBoards, ARefusedCodeSaysSoAndLeavesTheBoardInFront) {
    Launch(TutorialDone("@last-level^2"));
    side().PlayCode("BAAAAAAAAAA");
    EXPECT_TRUE(side().resultScreen->activeSelf());
    EXPECT_FALSE(side().playing());
    EXPECT_EQ(side().resultLine->text, "This code holds no board this game can open.");
    // With no board opened there is no result to share, so the button is hidden.
    EXPECT_FALSE(side().shareButton->gameObject().activeSelf());
    side().Leave();
    EXPECT_FALSE(side().resultScreen->activeSelf());
    EXPECT_EQ(generator().CurrentLevelIndex(), 2);
}

TEST(DailyScores, TheBestIsTheFewestMovesAndTheStreakRunsAcrossMonthsAndYears) {
    platform::headless::Platform platform{SLIDECOOP_DATA_DIR};
    platform::Scene scene(platform.services());
    auto save = scene.CreateObject("SaveData")->AddComponent<SaveData>();
    scene.Step(0);
    const struct {
        share::CalendarDate date;
        int moves, best, streak;
    } wins[] = {
        {{2026, 12, 30}, 20, 20, 1}, {{2026, 12, 31}, 18, 18, 2}, {{2026, 12, 31}, 25, 18, 2},
        {{2027, 1, 1}, 16, 16, 3},   {{2027, 1, 3}, 14, 14, 1},   {{2026, 12, 31}, 12, 12, 2},
    };
    // The wins share one save, so their order matters. On 31 December 25 moves do not replace 18;
    // 3 January starts again at 1 because the 2nd was not won. The last row returns to 31 December
    // with 12 moves: the best drops to 12 and the streak, counted back from that date, is 2, which
    // is also what is stored.
    for (const auto& w : wins) {
        const share::DailyRecord r = share::RecordDailyWin(*save, w.date, w.moves);
        EXPECT_EQ(r.best, w.best) << share::DateText(w.date);
        EXPECT_EQ(r.streak, w.streak) << share::DateText(w.date);
        EXPECT_EQ(save->GetInt("daily-streak"), w.streak);
    }
    // Asking about a day without a win gives a best of 0 and must not create its key.
    EXPECT_EQ(share::DailyRecordOf(*save, {2027, 1, 2}).best, 0);
    EXPECT_FALSE(save->IsKeyExist("daily-best-20270102"));
}

}  // namespace
}  // namespace slidecoop::testing

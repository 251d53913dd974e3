// The stored text of two copies of the game brought together key by key.
#include <gtest/gtest.h>

#include "save/SaveMerge.h"

namespace slidecoop {
namespace {

// One merge to check. Each text is a list of key^value entries joined by @, and `base` is the
// state both copies started from, which shows whether a setting was changed in `mine` or left
// alone.
struct MergeCase {
    const char* name;
    const char* base;
    const char* theirs;
    const char* mine;
    const char* merged;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MergeCase; failures then show the case's name instead of raw bytes.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class Merge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(Merge, KeepsProgressAndTheLastChangedSetting) {
    const MergeCase& c = GetParam();
    // The whole text is compared, so the order of the keys counts as well as their values: keys of
    // `mine` come first, then those found in `theirs` alone.
    EXPECT_EQ(MergeSaveText(c.base, c.theirs, c.mine), c.merged);
}

// In ASettingChangedHereWins both copies changed language, and ru from `mine` beats de; mute-sfx
// is still False here as in `base`, so the other copy's True is taken. Bests ignore `base`: 12
// against 8 gives 8, while a stored 0 loses to 6.
INSTANTIATE_TEST_SUITE_P(
    Keys, Merge,
    ::testing::Values(
        MergeCase{"CompletedUnlockedAvailableOnlyGrow", "",
                  "level-completed-5^True@level-unlocked-9^True@skin-available-4^True@tutorial^True",
                  "level-completed-5^False@level-unlocked-9^False@skin-available-4^False@tutorial^False",
                  "level-completed-5^True@level-unlocked-9^True@skin-available-4^True@tutorial^True"},
        MergeCase{"BestsOnlyGetLower", "level-best-3^9@daily-best-20270104^9",
                  "level-best-3^5@challenge-best-2^4@daily-best-20270104^12",
                  "level-best-3^7@challenge-best-2^6@daily-best-20270104^8",
                  "level-best-3^5@challenge-best-2^4@daily-best-20270104^8"},
        MergeCase{"ABestThatIsNoneOrUnreadableNeverWins", "", "level-best-3^0@level-best-4^7",
                  "level-best-3^6@level-best-4^x", "level-best-3^6@level-best-4^7"},
        MergeCase{"ASettingChangedHereWins", "language^en@mute-sfx^False@text-scale^100",
                  "language^de@mute-sfx^True@text-scale^100", "language^ru@mute-sfx^False@text-scale^150",
                  "language^ru@mute-sfx^True@text-scale^150"},
        MergeCase{"ASettingLeftAloneHereFollowsTheOtherCopy", "current-skin^1@daily-streak^2@last-level^4",
                  "current-skin^5@daily-streak^3@last-level^9", "current-skin^1@daily-streak^2@last-level^4",
                  "current-skin^5@daily-streak^3@last-level^9"},
        MergeCase{"KeysOfTheOtherCopyAloneFollow", "", "review-13^True@reduced-motion^True", "tap-to-move^True",
                  "tap-to-move^True@review-13^True@reduced-motion^True"},
        MergeCase{"AKeyTwiceReadsTheLastAndIsWrittenOnce", "", "", "last-level^2@last-level^6", "last-level^6"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MergeRules, FamiliesMatchByTheirStartAndSingleKeysWhole) {
    EXPECT_EQ(RuleOf("level-completed-12"), MergeRule::Grows);
    EXPECT_EQ(RuleOf("daily-best-20270104"), MergeRule::Lowest);
    EXPECT_EQ(RuleOf("tutorial"), MergeRule::Grows);
    // Only the whole key tutorial grows; a longer key that starts with it gets Latest.
    EXPECT_EQ(RuleOf("tutorial-x"), MergeRule::Latest);
    EXPECT_EQ(RuleOf("daily-streak"), MergeRule::Latest);
    EXPECT_EQ(RuleOf("language"), MergeRule::Latest);
    // Rules passed along with the key are consulted too, here for a key of the caller's own.
    const KeyRule extra[] = {{"coins", MergeRule::Grows}};
    EXPECT_EQ(RuleOf("coins", extra), MergeRule::Grows);
}

}  // namespace
}  // namespace slidecoop

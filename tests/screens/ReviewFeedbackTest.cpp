// The store review prompt (automatic at boards 13 and 36, and from the rate
// button) and the feedback mail link.
#include "board/LevelGenerator.h"
#include "localization/Localization.h"
#include "tests/screens/ScreensFixture.h"

namespace slidecoop::testing {
namespace {

// A board to build and the number of review flows its first build must start.
struct ReviewCase {
    int board;
    int prompts;  // flows started by the first build; a second build starts none
};

class AutomaticReview : public ScreensTest, public ::testing::WithParamInterface<ReviewCase> {
protected:
    // Starts the board's coroutine directly, without going through the level buttons, and then
    // runs two frames so the review flow can request and launch. A failed ASSERT_NE leaves only
    // this helper, not the calling test.
    void Build(int n) {
        const Level* level = manager().GetLevel(n);
        ASSERT_NE(level, nullptr);
        manager().LevelGenerator->StartCoroutine(manager().LevelGenerator->GenerateLevel(*level, n, true));
        Frames(2);
    }
};

TEST_P(AutomaticReview, TheFirstBuildOfBoardThirteenOrThirtySixAsksOnce) {
    const auto& c = GetParam();
    Launch(Returning("@last-level^22"));
    Build(c.board);
    EXPECT_EQ(platform.review.requests, c.prompts);
    EXPECT_EQ(platform.review.launches, c.prompts);
    // Both flags are read each time: after board 13 only "review-13" is set, and after board 35
    // neither is.
    for (int n : {13, 36}) EXPECT_EQ(save().GetBool("review-" + std::to_string(n)), n == c.board) << n;
    Build(c.board);  // replay or level selection
    // The count is a running total, so staying at the same value means the second build asked for
    // nothing.
    EXPECT_EQ(platform.review.requests, c.prompts);
}

// Boards 35 and 37 lie on either side of 36 and show that the prompt depends on the exact number,
// not on reaching it.
INSTANTIATE_TEST_SUITE_P(Boards, AutomaticReview,
                         ::testing::Values(ReviewCase{13, 1}, ReviewCase{36, 1}, ReviewCase{35, 0}, ReviewCase{37, 0}));

TEST_F(ScreensTest, TheRateButtonRequestsThenLaunchesTheFlow) {
    Launch(Returning("@last-level^22"));
    ui().OnShowSettingsButtonClick(true);
    ASSERT_TRUE(ButtonAt("SettingsScreen/Window/Rate").Press());
    Frames(3);
    EXPECT_EQ(platform.review.requests, 1);
    EXPECT_EQ(platform.review.launches, 1);
    const auto& lines = platform.log.lines;
    // The flow's two steps each write a log line, and the positions of those lines show which step
    // ran first.
    auto request = std::find(lines.begin(), lines.end(), "Request Flow Operation Routine");
    auto launch = std::find(lines.begin(), lines.end(), "Launch Flow Operation Routine");
    // Rules out a missing request line before the order is compared.
    EXPECT_NE(request, lines.end());
    EXPECT_LT(request, launch);
}

// The error each step reports, how often the launch is reached and the line to be logged. A failed
// request never gets to the launch, so its count is 0; a failed launch was still started once.
struct ReviewError {
    const char* request;
    const char* launch;
    int launches;
    const char* line;
};

class ReviewErrors : public ScreensTest, public ::testing::WithParamInterface<ReviewError> {};

TEST_P(ReviewErrors, AreLoggedByNameAndTheGameGoesOn) {
    const auto& c = GetParam();
    Launch(Returning("@last-level^22"));
    platform.review.requestError = c.request;
    platform.review.launchError = c.launch;
    // Calls the handler directly, so the settings screen is never opened and does not lock swipes;
    // the last check depends on that.
    ui().OnRateUsButtonClick();
    Frames(3);
    EXPECT_EQ(platform.review.launches, c.launches);
    // Exactly one line: the error must be neither lost nor repeated over the three frames.
    EXPECT_EQ(Count(platform.log.lines, c.line), 1);
    EXPECT_TRUE(manager().IsCanSwipe);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ReviewErrors,
    ::testing::Values(ReviewError{"PlayStoreNotFound", "", 0, "review info error: PlayStoreNotFound"},
                      ReviewError{"", "InvalidRequest", 1, "review launch error: InvalidRequest"}));

struct EscapeCase {
    const char* text;
    const char* escaped;
};

class Escape : public ::testing::TestWithParam<EscapeCase> {};

// The two must stay apart in a mail link: a space turns into %20 and not into a plus, and a real
// plus turns into %2B.
TEST_P(Escape, SpacesBecomePercentTwentyAndAPlusStaysAPlus) {
    EXPECT_EQ(UIController::MyEscapeURL(GetParam().text), GetParam().escaped);
}

// Escaping works on UTF-8 bytes, so each Cyrillic letter gives two groups, the first here being
// %D0%9E. Letters, digits and the dot pass unchanged.
INSTANTIATE_TEST_SUITE_P(Texts, Escape,
                         ::testing::Values(EscapeCase{"Feedback from Game 1.2", "Feedback%20from%20Game%201.2"},
                                           EscapeCase{"C++ & more?", "C%2B%2B%20%26%20more%3F"},
                                           EscapeCase{"Отзыв", "%D0%9E%D1%82%D0%B7%D1%8B%D0%B2"}, EscapeCase{"", ""}));

TEST_F(ScreensTest, TheFeedbackButtonOpensAMailToSupportWithTheTranslatedSubject) {
    platform.app.productName = "Game";
    platform.app.version = "1.2";
    platform.app.settings["support-mail"] = "help@example.org";
    Launch(Returning("@last-level^22"));
    // The expected link is built on this English template, with the product name for {0} and the
    // version for {1}, so a changed translation fails here with a clear cause.
    ASSERT_EQ(Localization::Use().Translate("Feedback"), "Feedback on {0} {1}");
    ui().OnShowSettingsButtonClick(true);
    ASSERT_TRUE(ButtonAt("SettingsScreen/Window/Feedback").Press());
    ASSERT_EQ(platform.app.openedUrls.size(), 1u);
    // Only the subject is escaped and filled in; the body is left empty for the player.
    EXPECT_EQ(platform.app.openedUrls[0], "mailto:help@example.org?subject=Feedback%20on%20Game%201.2&body=");
}

}  // namespace
}  // namespace slidecoop::testing

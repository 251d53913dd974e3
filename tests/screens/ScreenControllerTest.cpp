// The screen controller: the swipe lock and its quarter-second release, the
// failed screen's fade, the board-button checks, the challenge window
// and the unlock screen, on the full game scene.
#include <limits>

#include "input/Tutorial.h"
#include "platform/Widgets.h"
#include "rules/PlayerController.h"
#include "scene/BoardScene.h"
#include "screens/SkinButton.h"
#include "screens/SkinsGenerator.h"
#include "tests/screens/ScreensFixture.h"

namespace slidecoop::testing {
namespace {

using Open = void (UIController::*)(bool);

// Runs the screen controller on the full scene and checks what each call does to the screens, the
// swipe lock and the stored state. Tests launch from a save, act through controller methods,
// buttons or keys, and step the clock with Seconds or Frames. Two timings shape most of them:
// swipes return a quarter second after a covering screen closes, and the failed screen refuses
// presses until its one-second fade is over. The Failure tests reach that screen by a real fatal
// move. This struct carries one covering screen through the parameterised tests.
struct CoveringScreen {
    const char* name;
    Open open;
    const char* object;
};

// Lets the test framework print the screen's name in messages instead of the struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const CoveringScreen& s) { return os << s.name; }

// Each TEST_P below runs once for every screen listed in the instantiation, which it reads through
// GetParam.
class SwipeLock : public ScreensTest, public ::testing::WithParamInterface<CoveringScreen> {};

TEST_P(SwipeLock, OpeningStopsSwipesAndClosingGivesThemBackAQuarterSecondLater) {
    Launch(Returning("@last-level^22"));
    const auto& screen = GetParam();
    ASSERT_TRUE(manager().IsCanSwipe);

    (ui().*screen.open)(true);
    EXPECT_TRUE(Find(screen.object).activeSelf());
    EXPECT_FALSE(manager().IsCanSwipe);

    (ui().*screen.open)(false);
    EXPECT_FALSE(Find(screen.object).activeSelf());
    EXPECT_FALSE(manager().IsCanSwipe) << "not at once";
    Seconds(0.2f);
    EXPECT_FALSE(manager().IsCanSwipe);
    // 0.2 + 0.07 = 0.27 seconds, just past the quarter second, while the check before it at 0.2
    // lies just short of it. Together they pin the delay from both sides.
    Seconds(0.07f);
    EXPECT_TRUE(manager().IsCanSwipe);
}

TEST_P(SwipeLock, RefusesToOpenOrCloseWhileASolutionPlaysByItself) {
    Launch(Returning("@last-level^22"));
    const auto& screen = GetParam();
    manager().isForcePlay = true;
    (ui().*screen.open)(true);
    EXPECT_FALSE(Find(screen.object).activeSelf());
    EXPECT_TRUE(manager().IsCanSwipe);

    // The flag has to be off for the opening, or there would be no open screen whose closing could
    // be refused.
    manager().isForcePlay = false;
    (ui().*screen.open)(true);
    manager().isForcePlay = true;
    (ui().*screen.open)(false);
    // Twice the release delay, so a release wrongly scheduled by the refused closing would have
    // come by now.
    Seconds(0.5f);
    EXPECT_TRUE(Find(screen.object).activeSelf());
    EXPECT_FALSE(manager().IsCanSwipe);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SwipeLock,
    ::testing::Values(CoveringScreen{"levels", &UIController::OnShowLevelsButtonClick, "LevelsScreen"},
                      CoveringScreen{"characters", &UIController::OnShowCharactersButtonClick, "CharactersScreen"},
                      CoveringScreen{"hints", &UIController::OnShowHintsScreenButtonClick, "HintsScreen"},
                      CoveringScreen{"settings", &UIController::OnShowSettingsButtonClick, "SettingsScreen"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, AReopenWithinTheQuarterSecondStillGetsTheSwipesBack) {
    Launch(Returning("@last-level^22"));
    ui().OnShowLevelsButtonClick(true);
    ui().OnShowLevelsButtonClick(false);
    // The closing schedules a release for 0.25 s. The screen opens again at 0.1 s, and at 0.3 s
    // that release has already run, with the screen still open.
    Seconds(0.1f);
    ui().OnShowLevelsButtonClick(true);
    Seconds(0.2f);
    EXPECT_TRUE(Find("LevelsScreen").activeSelf());
    EXPECT_TRUE(manager().IsCanSwipe) << "the delayed call is not cancelled by the new opening";
}

TEST_F(ScreensTest, ChallengeWindowLocksAndReleasesLikeTheOtherScreens) {
    Launch(Returning("@last-level^22"));
    ui().ShowChallengeWindow(true, 2);
    EXPECT_FALSE(manager().IsCanSwipe);
    EXPECT_EQ(ui().CurrentLoadedChallenge, 2);
    EXPECT_EQ(ui().m_challangeCharacterIcon->sprite, "_Skins/Char_5_1") << "challenge 2 wins character 5";
    // -1 stands for no challenge and is what CurrentLoadedChallenge must hold once the window is
    // closed.
    ui().ShowChallengeWindow(false, -1);
    EXPECT_EQ(ui().CurrentLoadedChallenge, -1);
    Seconds(0.2f);
    EXPECT_FALSE(manager().IsCanSwipe);
    Seconds(0.07f);
    EXPECT_TRUE(manager().IsCanSwipe);
}

TEST_F(ScreensTest, UnlockAndFinalScreensLockSwipesAndTheFailedScreenLeavesThemAlone) {
    Launch(Returning("@last-level^22"));
    ui().ShowFailedScreen(true);
    EXPECT_TRUE(manager().IsCanSwipe);
    ui().ShowFailedScreen(false);

    ui().ShowFinalScreen(true);
    EXPECT_FALSE(manager().IsCanSwipe);
    ui().ShowFinalScreen(false);
    Seconds(1);
    EXPECT_FALSE(manager().IsCanSwipe) << "hiding the final screen gives nothing back";
    EXPECT_FALSE(Find("FinalScreen").activeSelf());

    // Given back by hand, since the final screen keeps the lock. Otherwise the next check would
    // hold even if UnlockCharacter did not lock anything.
    manager().IsCanSwipe = true;
    ui().UnlockCharacter(7);
    EXPECT_FALSE(manager().IsCanSwipe);
    EXPECT_TRUE(Find("UnlockScreen").activeSelf());
}

// Nothing of the title and the board buttons shows around an open window;
// under the failed screen they go as its backdrop comes.
TEST_F(ScreensTest, TheBoardButtonsAndTitleHideUnderAnOpenWindow) {
    Launch(Returning("@last-level^22"));
    auto& hud = *Find("Hud").GetComponent<platform::CanvasGroup>();
    Frames(1);
    EXPECT_EQ(hud.alphaValue, 1);
    ui().OnShowLevelsButtonClick(true);
    Frames(1);
    EXPECT_EQ(hud.alphaValue, 0);
    ui().OnShowLevelsButtonClick(false);
    Frames(1);
    EXPECT_EQ(hud.alphaValue, 1);
    ui().ShowFailedScreen(true);
    Seconds(0.5f);
    // The buttons fade out exactly as the backdrop fades in: a backdrop at 0.5 leaves them at 0.5.
    // The lower bound that follows rules out a jump straight to hidden.
    EXPECT_NEAR(hud.alphaValue, 1 - ui().m_failedScreenGroup->alphaValue, 0.02f);
    EXPECT_GT(hud.alphaValue, 0.2f);
    // 1.1 seconds in total, past the end of the one-second fade.
    Seconds(0.6f);
    EXPECT_EQ(hud.alphaValue, 0);
}

TEST_F(ScreensTest, FailedScreenFadesInAndTakesPressesOnlyOnceItIsThere) {
    Launch(Returning("@last-level^22"));
    auto& group = *ui().m_failedScreenGroup;
    auto& retry = ButtonAt("FailedScreen/Window/Retry");
    ui().ShowFailedScreen(true);
    EXPECT_TRUE(Find("FailedScreen").activeSelf());
    EXPECT_FALSE(group.interactable);
    // back() on an empty list is undefined, so the test has to stop here if no fade was recorded.
    ASSERT_FALSE(scene().records().empty());
    const auto& fade = scene().records().back();
    EXPECT_EQ(fade.what, "fade");
    EXPECT_FLOAT_EQ(fade.value, 1);
    EXPECT_FLOAT_EQ(fade.duration, 1);

    Seconds(0.5f);
    // Halfway through, the alpha should be near the middle; the wide range leaves the fade free to
    // ease in and out.
    EXPECT_GT(group.alphaValue, 0.3f);
    EXPECT_LT(group.alphaValue, 0.7f);
    EXPECT_FALSE(retry.Press()) << "the buttons wait for the fade-in";
    // 0.5 + 0.52 = 1.02 seconds, just past the end of the fade.
    Seconds(0.52f);
    EXPECT_TRUE(group.interactable);
    EXPECT_FLOAT_EQ(group.alphaValue, 1);

    ui().ShowFailedScreen(false);
    EXPECT_FALSE(Find("FailedScreen").activeSelf());
    EXPECT_FALSE(group.interactable);
    // Hiding switches presses off at once, but the alpha drops and presses come back only when the
    // next frame runs. That leaves the group ready for its next showing.
    Frames(1);
    EXPECT_FLOAT_EQ(group.alphaValue, 0) << "hiding fades out at once";
    EXPECT_TRUE(group.interactable);
}

TEST_F(ScreensTest, ASolutionPlayingByItselfDisablesTheBoardButtonsInTheNextFrame) {
    Launch(Returning("@last-level^22"));
    auto controls = ui().m_controlButtons;
    auto first = ui().m_firstLevelButtons;
    ASSERT_FALSE(controls.empty());
    ASSERT_FALSE(first.empty());
    manager().isForcePlay = true;
    // Setting the flag changes no button by itself; the check that runs with the frame does, so
    // one frame must pass before looking, both here and after the flag is cleared.
    Frames(1);
    for (auto& b : controls) EXPECT_FALSE(b->interactable) << b->gameObject().name;
    for (auto& b : first) EXPECT_FALSE(b->interactable) << b->gameObject().name;
    EXPECT_FALSE(ButtonAt("Hud/Controls/Levels").Press());

    manager().isForcePlay = false;
    Frames(1);
    for (auto& b : controls) EXPECT_TRUE(b->interactable);
    for (auto& b : first) EXPECT_TRUE(b->interactable);
}

// The button checks follow the frames: a board at rest has nothing due, so a
// loop may sleep until the player does something.
TEST_F(ScreensTest, ABoardAtRestHasNothingDue) {
    Launch(Returning("@last-level^22"));
    // Long enough for the animations of the launch to end. Infinity then means that no timed work
    // is waiting at all.
    Seconds(3);
    ASSERT_FALSE(scene().Animating());
    EXPECT_EQ(scene().NextDue(), std::numeric_limits<double>::infinity());
}

TEST_F(ScreensTest, DuringTheTutorialTheHintsStayShutButLevelsAndCharactersOpen) {
    Launch(Returning("@last-level^22"));
    // Set by hand to get the tutorial's state on an ordinary board. It shuts the
    // m_firstLevelButtons group and leaves m_controlButtons open, whereas a solution playing by
    // itself shuts both.
    Tutorial::Use->IsTutorialNow = true;
    Seconds(0.1f);
    for (auto& b : ui().m_firstLevelButtons) EXPECT_FALSE(b->interactable);
    for (auto& b : ui().m_controlButtons) EXPECT_TRUE(b->interactable);

    // Called directly and not through its disabled button, so the method itself has to refuse. A
    // refused opening must not take the swipes away either.
    ui().OnShowHintsScreenButtonClick(true);
    EXPECT_FALSE(Find("HintsScreen").activeSelf());
    EXPECT_TRUE(manager().IsCanSwipe);
    ui().OnShowLevelsButtonClick(true);
    EXPECT_TRUE(Find("LevelsScreen").activeSelf());
    ui().OnShowLevelsButtonClick(false);
    ui().OnShowCharactersButtonClick(true);
    EXPECT_TRUE(Find("CharactersScreen").activeSelf());
}

TEST_F(ScreensTest, PlayingTheOfferedChallengeStartsItAndClosesTheWindowAndTheCharacterScreen) {
    Launch(Returning("@last-level^22"));
    // Opened first, so that Play has both this screen and the challenge window to close.
    ui().OnShowCharactersButtonClick(true);
    ui().ShowChallengeWindow(true, 2);
    ASSERT_TRUE(ButtonAt("ChallengeScreen/Window/Play").Press());
    EXPECT_TRUE(manager().IsChallengeNow);
    // The level index now counts challenges: it reads 2 where the player's own level was 22.
    EXPECT_EQ(manager().LevelGenerator->CurrentLevelIndex(), 2);
    EXPECT_EQ(Count(platform.analytics.events, "ChallengeStarted2"), 1);
    EXPECT_EQ(Find("Hud/TitlePlate/Title").GetComponent<platform::Text>()->text, "Challenge 2");
    EXPECT_FALSE(Find("ChallengeScreen").activeSelf());
    EXPECT_FALSE(Find("CharactersScreen").activeSelf());
    EXPECT_EQ(ui().CurrentLoadedChallenge, -1);
}

TEST_F(ScreensTest, LaterShowsThePrizeFlyingAwayWithoutStartingTheChallenge) {
    Launch(Returning("@last-level^22"));
    ui().ShowChallengeWindow(true, 2);
    ASSERT_TRUE(ButtonAt("ChallengeScreen/Window/Later").Press());
    EXPECT_EQ(ui().m_challangeAnimationIcon->sprite, "_Skins/Char_5_1");
    ASSERT_FALSE(ui().m_animator->triggers().empty());
    EXPECT_EQ(ui().m_animator->triggers().back(), "Character");
    EXPECT_FALSE(Find("ChallengeScreen").activeSelf());
    EXPECT_FALSE(manager().IsChallengeNow);
    // The board under the window is still the player's level, so putting the challenge off loses
    // nothing.
    EXPECT_EQ(manager().LevelGenerator->CurrentLevelIndex(), 22);
    EXPECT_TRUE(Find("SkinAnimation").activeSelf());
    Seconds(1);
    EXPECT_FALSE(Find("SkinAnimation").activeSelf()) << "the picture is gone once it has arrived";
}

TEST_F(ScreensTest, AnUnlockedCharacterIsStoredAtOnceAndChosenWhenClaimed) {
    Launch(Returning("@last-level^22"));
    ui().OnShowCharactersButtonClick(true);
    ui().UnlockCharacter(5);
    EXPECT_TRUE(save().GetBool("skin-available-5")) << "before the player claims it";
    EXPECT_EQ(ui().m_currentUnlockedCharacterIcon->sprite, "_Skins/Char_5_1");
    EXPECT_EQ(ui().LastUnlockedCharactedID, 5);

    ASSERT_TRUE(ButtonAt("UnlockScreen/Window/Claim").Press());
    EXPECT_FALSE(Find("UnlockScreen").activeSelf());
    EXPECT_EQ(save().GetInt("current-skin"), 5);
    EXPECT_EQ(manager().DirectionSwipe->playerFront(), "_Skins/Char_5_1");
    // The list counts from 0 and the characters from 1, so character 5 sits at index 4; the ID
    // check confirms it.
    auto& card = *ui().SkinsGenerator->Buttons().at(4);
    EXPECT_EQ(card.ID(), 5);
    EXPECT_TRUE(card.m_selectedIcon->activeSelf()) << "the character buttons were refreshed";
    EXPECT_EQ(card.m_status->text, "Selected");
    EXPECT_FALSE(manager().IsCanSwipe);
    Seconds(0.2f);
    EXPECT_FALSE(manager().IsCanSwipe);
    Seconds(0.07f);
    EXPECT_TRUE(manager().IsCanSwipe) << "claiming gives the swipes back a quarter second later";
}

}  // namespace
}  // namespace slidecoop::testing

namespace slidecoop::testing {
namespace {

// Level 37: the character stands left of an open hole.
class Failure : public ScreensTest {
protected:
    // Returns as soon as the failed screen appears, at the start of its fade-in. A test that wants
    // to press a button there has to wait another second first.
    void Die() {
        Launch(Returning("@last-level^37"));
        manager().DirectionSwipe->SwipeDirection(Direction::Right);
        ASSERT_TRUE(Until([&] { return Find("FailedScreen").activeSelf(); }));
        ASSERT_TRUE(manager().IsPlayerDead);
    }
};

TEST_F(Failure, UndoOnTheFailedScreenTakesBackTheFatalMoveAndTheCharacterCanMoveAgain) {
    Die();
    auto& undo = ButtonAt("FailedScreen/Window/Undo");
    EXPECT_FALSE(undo.Press()) << "not during the fade-in";
    Seconds(1);
    ASSERT_TRUE(undo.Press());
    EXPECT_FALSE(Find("FailedScreen").activeSelf());
    EXPECT_FALSE(manager().IsPlayerDead);
    // Undo gives the swipes back at once, without the quarter-second wait of the other screens.
    EXPECT_TRUE(manager().IsCanSwipe);
    EXPECT_EQ(manager().PlayerCell, 0);
    // The fatal swipe was the only move, so taking it back leaves no earlier state to return to.
    EXPECT_TRUE(manager().SaveCells.empty());
}

// The rules' timings stay (the screen at 0.6 + 2 x velocity after the death,
// presses after its 1 s fade); around them the window waits below the board,
// so the place of the death stays in sight through the backdrop, and is in
// place before its buttons take presses.
TEST_F(Failure, TheBoardStaysInSightThroughTheBackdropBeforeTheWindowRises) {
    Launch(Returning("@last-level^37"));
    // The steps of Die are repeated here because the clock has to be read just before the swipe.
    const double death = scene().time();
    manager().DirectionSwipe->SwipeDirection(Direction::Right);
    ASSERT_TRUE(Until([&] { return Find("FailedScreen").activeSelf(); }));
    // Allows two sixtieths of a second, since the screen can only appear on a frame. With a
    // velocity of 0.2, for example, it would be due after 0.6 + 0.4 = 1 second.
    EXPECT_NEAR(scene().time() - death, 0.6 + 2 * rules().velocity, 2.0 / 60);

    auto& window = Find("FailedScreen/Window");
    auto& undo = ButtonAt("FailedScreen/Window/Undo");
    // The origin is the board's centre and y grows upwards, so half the height is taken off to
    // reach its lower edge.
    const float boardBottom = scene::kBoardOrigin.y - scene::kBoardArea.y / 2;
    const float windowTop = 430;  // half the small window's height
    Seconds(0.4f);
    EXPECT_LT(window.localPosition.y + windowTop, boardBottom) << "below the board";
    EXPECT_GT(ui().m_failedScreenGroup->alphaValue, 0.2f) << "while the backdrop darkens";
    // 0.9 seconds after the screen appeared: the window has arrived, but the fade has a tenth of a
    // second to go. The last step brings it to 1.02, when a press must work.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(window.localPosition.y, 0) << "in place";
    EXPECT_FALSE(undo.Press()) << "before the fade-in ends";
    Seconds(0.12f);
    EXPECT_TRUE(undo.Press());
}

TEST_F(Failure, RetryStartsTheBoardAgainAndClosesTheScreen) {
    Die();
    Seconds(1);
    ASSERT_TRUE(ButtonAt("FailedScreen/Window/Retry").Press());
    EXPECT_FALSE(Find("FailedScreen").activeSelf());
    EXPECT_FALSE(manager().IsPlayerDead);
    EXPECT_EQ(Count(platform.analytics.events, "LevelRestarted37"), 1);
}

TEST_F(Failure, KeysPressTheFailedScreensButtonsAndBackLeavesTheChoiceOpen) {
    Die();
    // The return value tells whether the key did anything. Keys obey the same wait as the buttons
    // they press.
    EXPECT_FALSE(scene::HandleScreenKey(Screens(), platform::Key::Undo)) << "the screen is still fading in";
    Seconds(1);
    // Refused even after the fade: the player has to pick one of the window's choices, and the
    // screen stays until then.
    EXPECT_FALSE(scene::HandleScreenKey(Screens(), platform::Key::Back));
    EXPECT_TRUE(Find("FailedScreen").activeSelf());
    EXPECT_TRUE(scene::HandleScreenKey(Screens(), platform::Key::Undo));
    EXPECT_FALSE(Find("FailedScreen").activeSelf());
    EXPECT_FALSE(manager().IsPlayerDead);
}

TEST_F(ScreensTest, BackClosesTheTopScreenAndUndoAndReplayOnlyReachTheBoardWhenNoneIsOpen) {
    Launch(Returning("@last-level^22"));
    ui().OnShowLevelsButtonClick(true);
    // Opened on top of the levels screen, so Back has to close the settings first and the levels
    // only on the second press.
    ui().OnShowSettingsButtonClick(true);
    EXPECT_FALSE(scene::HandleScreenKey(Screens(), platform::Key::Replay));
    // The event count shows that the key did not restart the board behind the open screens.
    EXPECT_EQ(Count(platform.analytics.events, "LevelRestarted22"), 0);
    EXPECT_TRUE(scene::HandleScreenKey(Screens(), platform::Key::Back));
    EXPECT_FALSE(Find("SettingsScreen").activeSelf());
    EXPECT_TRUE(Find("LevelsScreen").activeSelf());
    EXPECT_TRUE(scene::HandleScreenKey(Screens(), platform::Key::Back));
    EXPECT_FALSE(Find("LevelsScreen").activeSelf());
    EXPECT_FALSE(scene::HandleScreenKey(Screens(), platform::Key::Back)) << "nothing left to close";

    // Lets the quarter-second release after the last closing pass before the board is asked to
    // restart.
    Seconds(0.3f);
    EXPECT_TRUE(scene::HandleScreenKey(Screens(), platform::Key::Replay));
    EXPECT_EQ(Count(platform.analytics.events, "LevelRestarted22"), 1);
}

}  // namespace
}  // namespace slidecoop::testing

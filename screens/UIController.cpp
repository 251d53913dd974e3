/*
 * Shows and hides the screens laid over the board and decides when swipes and buttons respond.
 * Screens are switched through SwitchScreen; those that cover the board also clear the manager's
 * IsCanSwipe, and closing most of them gives it back through a delayed call to ActivateSwipes.
 * Play state is reached through the Use pointers of Manager, Tutorial, SaveData and
 * SkinController, which are tested before use because they may be null. The store review runs as
 * two routines, the second started by the first once its request has succeeded.
 */
#include "screens/UIController.h"

#include <stdexcept>

#include "board/LevelGenerator.h"
#include "flow/Manager.h"
#include "input/DirectionSwipe.h"
#include "input/Tutorial.h"
#include "localization/LanguageButton.h"
#include "localization/Localization.h"
#include "localization/TextFormat.h"
#include "platform/Scene.h"
#include "save/SaveData.h"
#include "screens/SkinController.h"
#include "screens/SkinsGenerator.h"

namespace slidecoop {

// Being thread_local, the pointer is seen only on the thread whose Awake set it; other threads
// read null.
thread_local UIController* UIController::Use = nullptr;

UIController::UIController() {
    // These strings are the ones handed to Invoke below, so a name changed here has to change in
    // those calls too.
    RegisterMethod("ActivateSwipes", &UIController::ActivateSwipes);
    RegisterMethod("FailedScreenInteractible", &UIController::FailedScreenInteractible);
}

void UIController::Awake() { Use = this; }

void UIController::OnDestroy() {
    // The test keeps a controller that is destroyed late from clearing the pointer of another that
    // has woken since.
    if (Use == this) Use = nullptr;
}

void UIController::Start() { UpdateCurrentLanguageText(); }

// The play state the buttons follow changes only in a frame's work (a press,
// a swipe, a routine, a delayed call), so looking at it once a frame, after
// that work, keeps them in step without waking a scene at rest.
void UIController::LateUpdate() {
    // The order matters for a button in both lists: the second check writes last and adds the
    // tutorial condition, so the stricter result stands.
    CheckReplayButton();
    CheckFirstLevelButtons();
}

// ---- delayed targets and the button checks ----

void UIController::ActivateSwipes() {
    if (Manager::Use) Manager::Use->IsCanSwipe = true;
}

void UIController::FailedScreenInteractible() {
    if (m_failedScreenGroup) m_failedScreenGroup->interactable = true;
}

void UIController::CheckReplayButton() {
    // Without a manager nothing counts as forced play, and the buttons stay on.
    const bool force = Manager::Use && Manager::Use->isForcePlay;
    for (auto& button : m_controlButtons)
        if (button) button->interactable = !force;
}

void UIController::CheckFirstLevelButtons() {
    const bool force = Manager::Use && Manager::Use->isForcePlay;
    const bool tutorial = Tutorial::Use && Tutorial::Use->IsTutorialNow;
    for (auto& button : m_firstLevelButtons)
        if (button) button->interactable = !force && !tutorial;
}

// ---- screens ----

void UIController::SwitchScreen(const ObjectRef& screen, bool show) {
    if (screen) screen->SetActive(show);
}

void UIController::SetIcon(const Ref<platform::Image>& image, int character) {
    if (!image) return;
    // A character without a picture leaves the image empty rather than naming a missing file.
    std::string sprite = CharacterSprite(character, 1);
    // With no resource service the file cannot be looked up, so the name is used unchecked.
    platform::IResources* resources = scene().services().resources;
    image->sprite = resources && !resources->Exists(sprite) ? std::string() : sprite;
}

void UIController::CoverBoard(const ObjectRef& screen, bool show) {
    if (show) {
        if (Manager::Use) Manager::Use->IsCanSwipe = false;
    } else {
        Invoke("ActivateSwipes", kSwipeReturnDelay);
    }
    SwitchScreen(screen, show);
}

// The forced-play test comes before `show` is looked at, so closing is refused as well as opening
// while it is set. The other CoverBoard handlers follow the same rule.
void UIController::OnShowLevelsButtonClick(bool show) {
    if (Manager::Use && Manager::Use->isForcePlay) return;
    CoverBoard(m_levelsScreen, show);
}

void UIController::OnShowCharactersButtonClick(bool show) {
    if (Manager::Use && Manager::Use->isForcePlay) return;
    CoverBoard(m_charactersScreen, show);
}

void UIController::OnShowHintsScreenButtonClick(bool show) {
    if (Manager::Use && Manager::Use->isForcePlay) return;
    if (Tutorial::Use && Tutorial::Use->IsTutorialNow) return;
    CoverBoard(m_hintsScreen, show);
}

void UIController::OnShowSettingsButtonClick(bool show) {
    if (Manager::Use && Manager::Use->isForcePlay) return;
    CoverBoard(m_settingsScreen, show);
}

// Presses are blocked first in both directions. Showing fades to 1 over one second and unblocks
// after that second; hiding uses a zero time for both the fade and the delayed call, so the group
// is left ready to take presses.
void UIController::ShowFailedScreen(bool show) {
    if (m_failedScreenGroup) {
        m_failedScreenGroup->interactable = false;
        scene().tweens().Fade(m_failedScreenGroup.weak(), show ? 1.f : 0.f, show ? kFailedFadeTime : 0.f);
    }
    SwitchScreen(m_failedScreen, show);
    // The buttons take presses only once the screen has faded in.
    Invoke("FailedScreenInteractible", show ? kFailedFadeTime : 0.f);
}

void UIController::OnFailedUndoButtonClick() {
    Manager* manager = Manager::Use;
    if (!manager || !manager->LevelGenerator) return;
    // The undo's outcome is read from the number of saved cells. Going from 5 to 4 means a move
    // was taken back, so the death is cleared and the screen closes; 5 staying 5 means nothing was
    // undone, and both are left alone.
    const std::size_t before = manager->SaveCells.size();
    manager->LevelGenerator->OnUndoButtonClick();
    if (manager->SaveCells.size() >= before) return;
    // The board undo leaves the death on record, which would keep every swipe
    // away from a character that stands alive again.
    manager->IsPlayerDead = false;
    ShowFailedScreen(false);
}

void UIController::OnFailedRetryButtonClick() {
    Manager* manager = Manager::Use;
    if (!manager || !manager->LevelGenerator) return;
    manager->LevelGenerator->OnReplayLastLevelButtonClick();
    // A death still on record after the call means the board did not start again, so the screen
    // stays up.
    if (!manager->IsPlayerDead) ShowFailedScreen(false);
}

void UIController::ShowFinalScreen(bool show) {
    // Only opening touches the swipes; closing this screen leaves IsCanSwipe as it was.
    if (show && Manager::Use) Manager::Use->IsCanSwipe = false;
    SwitchScreen(m_finalScreen, show);
}

// Challenge n is pictured by character n + 3, so challenge 0 shows character 3. Closing with the
// default -1 also forgets the offered challenge, so callers that still need CurrentLoadedChallenge
// must read it before they close the window.
void UIController::ShowChallengeWindow(bool show, int challenge) {
    CurrentLoadedChallenge = challenge;
    SwitchScreen(m_challengeScreen, show);
    SetIcon(m_challangeCharacterIcon, challenge + 3);
    if (show) {
        if (Manager::Use) Manager::Use->IsCanSwipe = false;
    } else {
        Invoke("ActivateSwipes", kSwipeReturnDelay);
    }
}

void UIController::OnPlayChallengeButtonClick() {
    // This has to come before the window is closed below, which resets CurrentLoadedChallenge to
    // -1.
    if (Manager::Use) Manager::Use->GenerateChallenge(CurrentLoadedChallenge);
    OnShowCharactersButtonClick(false);
    ShowChallengeWindow(false, -1);
}

void UIController::PlaySkinAnimation() {
    // The icon is set while the challenge is still known: challenge 2 gives character 5, but after
    // the reset to -1 the sum would be 2.
    SetIcon(m_challangeAnimationIcon, CurrentLoadedChallenge + 3);
    if (m_animator) m_animator->SetTrigger("Character");
    ShowChallengeWindow(false, -1);
}

// The unlock is recorded under a key such as "skin-available-5" before the screen opens, so it
// does not depend on the claim button. The remembered id only tells OnClaimCharacterButtonClick
// which skin to put on.
void UIController::UnlockCharacter(int id) {
    if (SaveData::Use) SaveData::Use->SetBool("skin-available-" + std::to_string(id), true);
    SetIcon(m_currentUnlockedCharacterIcon, id);
    LastUnlockedCharactedID = id;
    SwitchScreen(m_unlockCharacterScreen, true);
    if (Manager::Use) Manager::Use->IsCanSwipe = false;
}

void UIController::OnClaimCharacterButtonClick() {
    SwitchScreen(m_unlockCharacterScreen, false);
    // Nothing has been announced yet: there is no character to take.
    if (LastUnlockedCharactedID > 0 && SkinController::Use) SkinController::Use->SetSkin(LastUnlockedCharactedID);
    // Refreshing comes after SetSkin, so the buttons are configured with the new choice already
    // made.
    if (SkinsGenerator) SkinsGenerator->ConfigureAll();
    Invoke("ActivateSwipes", kSwipeReturnDelay);
}

// ---- settings ----

void UIController::OnUpdateLanguageButtonClick() {
    LanguageButton::OnUpdateLanguageButtonClick(m_languages, m_currentLanguageText.get());
}

void UIController::UpdateCurrentLanguageText() {
    LanguageButton::UpdateCurrentLanguageText(m_currentLanguageText.get());
}

void UIController::OnRateUsButtonClick() { StartCoroutine(InAppReviewAndroid()); }

// Relies on EscapeURL encoding a literal plus sign as %2B, so that a '+' in its result stands for
// a space: "a b" becomes "a+b" and then "a%20b". Mail links do not read '+' as a space and would
// show it as typed.
std::string UIController::MyEscapeURL(const std::string& text) {
    std::string escaped = platform::EscapeURL(text);
    std::string out;
    for (char c : escaped) {
        if (c == '+')
            out += "%20";
        else
            out += c;
    }
    return out;
}

void UIController::OnFeedbackButtonClick() {
    platform::IApp* app = scene().services().app;
    if (!app) return;
    const std::string format = Localization::Use().Translate("Feedback");
    std::string subject;
    try {
        subject = FormatText(format, {app->ProductName(), app->Version()});
    } catch (const std::invalid_argument&) {
        // A translation with broken braces still gives a usable subject.
        subject = format;
    }
    // The address is escaped too, each side of its '@', so a setting cannot
    // add fields of its own to the mail either.
    const std::string mail = app->Setting("support-mail");
    // The last '@' is taken as the separator and stays unescaped; an earlier one falls into the
    // first part and is escaped. Without an '@' the whole setting is escaped as one piece.
    const auto at = mail.rfind('@');
    const std::string address = at == std::string::npos
                                    ? MyEscapeURL(mail)
                                    : MyEscapeURL(mail.substr(0, at)) + "@" + MyEscapeURL(mail.substr(at + 1));
    // Escaping the subject keeps a '&' in a translation or product name from ending the field
    // early.
    const std::string link = "mailto:" + address + "?subject=" + MyEscapeURL(subject) + "&body=";
    app->OpenURL(link);
}

// ---- store review ----

void UIController::AutomaticReviewPrompt(int n) {
    SaveData* save = SaveData::Use;
    // Without a save the prompt could not be remembered as made, so none is started.
    if (!save) return;
    for (int number : {13, 36}) {
        const std::string key = "review-" + std::to_string(number);
        if (n != number || save->GetBool(key)) continue;
        StartCoroutine(InAppReviewAndroid());
        // The flag is set as soon as the routine is started, whatever the store answers, so a
        // request that fails is not repeated for this board.
        save->SetBool(key, true);
    }
}

// Asks the store for a review and polls once a frame until the answer is in. The service is kept
// in m_androidReview because the launch routine uses it after this one has ended.
platform::Routine UIController::InAppReviewAndroid() {
    scene().Log("Request Flow Operation Routine");
    m_androidReview = scene().services().review;
    if (!m_androidReview) {
        scene().Log("review info error: NoReviewService");
        co_return;
    }
    auto request = m_androidReview->RequestReviewFlow();
    while (request && !request->done) co_await platform::Wait::NextFrame();
    // A null request skips the wait loop and ends here, reported like a missing service.
    if (!request || !request->error.empty()) {
        scene().Log("review info error: " + (request ? request->error : std::string("NoReviewService")));
        co_return;
    }
    m_playerReviewInfo = request;
    StartCoroutine(LaunchFlowOperationRoutine());
}

platform::Routine UIController::LaunchFlowOperationRoutine() {
    scene().Log("Launch Flow Operation Routine");
    auto launch = m_androidReview ? m_androidReview->LaunchReviewFlow() : nullptr;
    while (launch && !launch->done) co_await platform::Wait::NextFrame();
    // The answer is dropped once the launch is over, failed or not, so a later prompt has to make
    // a new request.
    m_playerReviewInfo.reset();
    if (!launch || !launch->error.empty()) {
        scene().Log("review launch error: " + (launch ? launch->error : std::string("NoReviewService")));
        co_return;
    }
    co_await platform::Wait::NextFrame();
}

}  // namespace slidecoop

#pragma once
// Opens and closes the overlay screens (levels, characters, hints, failed,
// final, challenge, unlock) and keeps the board buttons in step with the play
// state. While a screen covers the board, swipes are held back; they come back
// a quarter of a second after it closes. Also hosts the language, rate and
// feedback buttons of the settings.
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

namespace slidecoop {

class LevelsGenerator;
class SkinsGenerator;

class UIController : public platform::ComponentOf<UIController> {
public:
    template <class T>
    using Ref = platform::Ref<T>;
    using ObjectRef = Ref<platform::GameObject>;

    // The controller of the running scene; set at creation.
    static thread_local UIController* Use;

    // How long after a screen closes the swipes come back.
    static constexpr float kSwipeReturnDelay = 0.25f;
    // The failed screen fades in for this long and takes presses only afterwards.
    static constexpr float kFailedFadeTime = 1.f;

    UIController();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // ---- set in the scene ----
    Ref<slidecoop::LevelsGenerator> LevelsGenerator;
    Ref<slidecoop::SkinsGenerator> SkinsGenerator;
    Ref<platform::Animator> m_animator;                      // trigger "Character"
    std::vector<Ref<platform::Button>> m_controlButtons;     // off while a solution plays by itself
    std::vector<Ref<platform::Button>> m_firstLevelButtons;  // also off during the tutorial
    Ref<platform::Text> HintText;                            // written by board generation
    ObjectRef HintHeader;
    Ref<platform::CanvasGroup> m_failedScreenGroup;
    ObjectRef m_failedScreen;
    ObjectRef m_unlockCharacterScreen;
    Ref<platform::Image> m_currentUnlockedCharacterIcon;
    ObjectRef m_challengeScreen;
    Ref<platform::Image> m_challangeCharacterIcon;
    Ref<platform::Image> m_challangeAnimationIcon;
    ObjectRef m_hintsScreen;
    ObjectRef m_levelsScreen;
    ObjectRef m_finalScreen;
    ObjectRef m_charactersScreen;
    ObjectRef m_settingsScreen;
    Ref<platform::Text> m_currentLanguageText;
    std::vector<std::string> m_languages;

    int CurrentLoadedChallenge = -1;   // the challenge the window offers
    int LastUnlockedCharactedID = -1;  // the character the unlock screen announces

    // ---- delayed targets and the board-button checks (every frame) ----
    void ActivateSwipes();
    void FailedScreenInteractible();
    void CheckReplayButton();
    void CheckFirstLevelButtons();

    // ---- screens ----
    void OnShowLevelsButtonClick(bool show);
    void OnShowCharactersButtonClick(bool show);
    void OnShowHintsScreenButtonClick(bool show);
    // The settings cover the board like the level screen and hold swipes back the same way.
    void OnShowSettingsButtonClick(bool show);
    void ShowFailedScreen(bool show);
    // The failed screen's undo: takes back the fatal move and lets the
    // character, standing again, be moved. The screen stays when there was
    // nothing to take back or the board refused.
    void OnFailedUndoButtonClick();
    // The failed screen's retry: the board starts again; the screen goes once it has.
    void OnFailedRetryButtonClick();
    void ShowFinalScreen(bool show);
    void ShowChallengeWindow(bool show, int challenge = -1);
    void OnPlayChallengeButtonClick();
    void PlaySkinAnimation();
    void UnlockCharacter(int id);
    void OnClaimCharacterButtonClick();

    // ---- settings ----
    void OnUpdateLanguageButtonClick();
    void UpdateCurrentLanguageText();
    void OnRateUsButtonClick();
    void OnFeedbackButtonClick();

    // ---- store review ----
    // The automatic prompt made when board n is built: once per installation
    // for board 13 and once for board 36.
    void AutomaticReviewPrompt(int n);
    platform::Routine InAppReviewAndroid();
    platform::Routine LaunchFlowOperationRoutine();
    // Link escaping for the mail link: spaces become "%20", not '+'.
    static std::string MyEscapeURL(const std::string& text);

private:
    void SwitchScreen(const ObjectRef& screen, bool show);
    // Opening a covering screen stops the swipes; closing it gives them back a little later.
    void CoverBoard(const ObjectRef& screen, bool show);
    void SetIcon(const Ref<platform::Image>& image, int character);

    platform::IReview* m_androidReview = nullptr;
    // What the review request answered; kept for the launch.
    std::shared_ptr<platform::AsyncOperation> m_playerReviewInfo;
};

}  // namespace slidecoop

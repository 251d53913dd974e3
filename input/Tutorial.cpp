/*
 * Runs a three-stage swipe lesson in which each stage pairs a header text with an expected
 * direction. StartTutorial blocks swiping and schedules StartTutorialInvoke, which unblocks it and
 * shows the first stage. IncreaseStage then advances one stage per call until Stage3. EndTutorial
 * hides the lesson and saves it as done, while LeaveTutorial hides it without saving.
 */
#include "input/Tutorial.h"

#include "flow/Manager.h"
#include "localization/Localization.h"
#include "save/SaveData.h"

namespace slidecoop {

thread_local Tutorial* Tutorial::Use = nullptr;

const char* StageName(TutorialStage stage) {
    switch (stage) {
        case TutorialStage::Stage1:
            return "Stage1";
        case TutorialStage::Stage2:
            return "Stage2";
        case TutorialStage::Stage3:
            return "Stage3";
    }
    return "";
}

Tutorial::Tutorial() {
    Stages = {{TutorialStage::Stage1, Direction::Right},
              {TutorialStage::Stage2, Direction::Down},
              {TutorialStage::Stage3, Direction::Left}};
    // The string must match the one passed to Invoke and CancelInvoke, which refer to the method
    // by name.
    RegisterMethod("StartTutorialInvoke", &Tutorial::StartTutorialInvoke);
}

void Tutorial::Awake() { Use = this; }

void Tutorial::OnDestroy() {
    // Cleared only by its current holder, so destroying an older instance leaves a newer one's
    // registration intact.
    if (Use == this) Use = nullptr;
}

void Tutorial::Start() { GetHeaderText(); }

void Tutorial::GetHeaderText() {
    // Rebuilt each time the tutorial shows, so the header follows a language
    // chosen in between.
    const auto& table = Localization::Use();
    m_headerText = {{TutorialStage::Stage1, table.Translate("Tutorial-Hint-1")},
                    {TutorialStage::Stage2, table.Translate("Tutorial-Hint-2")},
                    {TutorialStage::Stage3, table.Translate("Tutorial-Hint-3")}};
}

void Tutorial::StartTutorial() {
    IsTutorialNow = true;
    if (Manager::Use) Manager::Use->IsCanSwipe = false;
    Invoke("StartTutorialInvoke", 0.5f);
}

void Tutorial::StartTutorialInvoke() {
    // Must precede ShowStage, which reads the header from this map.
    GetHeaderText();
    if (Manager::Use) Manager::Use->IsCanSwipe = true;
    IsTutorial = true;
    if (TutorialHand) TutorialHand->SetActive(true);
    CurrentStage = TutorialStage::Stage1;
    if (TutorialHeader) TutorialHeader->SetActive(true);
    ShowStage();
}

void Tutorial::IncreaseStage() {
    StopAllCoroutines();
    if (CurrentStage == TutorialStage::Stage3) return;  // the last stage ends the tutorial instead
    // Relies on consecutive enumerator values: Stage1 (0) becomes Stage2 (1).
    CurrentStage = static_cast<TutorialStage>(static_cast<int>(CurrentStage) + 1);
    ShowStage();
}

void Tutorial::EndTutorial() {
    IsTutorial = false;
    if (TutorialHeader) TutorialHeader->SetActive(false);
    if (TutorialHand) TutorialHand->SetActive(false);
    IsTutorialNow = false;
    if (SaveData::Use) SaveData::Use->SetBool("tutorial", true);
    StopAllCoroutines();
}

void Tutorial::LeaveTutorial() {
    if (!IsTutorialNow) return;
    // The delayed start may still be pending; left alone, it would set IsTutorial and show the
    // hand after the tutorial was put away.
    CancelInvoke("StartTutorialInvoke");
    IsTutorial = false;
    if (TutorialHeader) TutorialHeader->SetActive(false);
    if (TutorialHand) TutorialHand->SetActive(false);
    IsTutorialNow = false;
    StopAllCoroutines();
}

void Tutorial::ShowStage() {
    if (TutorialText) TutorialText->text = m_headerText[CurrentStage];
    if (m_animator) m_animator->SetTrigger(StageName(CurrentStage));
}

}  // namespace slidecoop

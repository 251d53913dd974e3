#pragma once
// The first level teaches the swipe: a pointing hand and a header ask for
// three swipes in a fixed order, and only the asked one moves the character.
#include <map>
#include <string>

#include "board/Level.h"
#include "platform/Object.h"
#include "platform/Widgets.h"

namespace slidecoop {

enum class TutorialStage { Stage1 = 0, Stage2 = 1, Stage3 = 2 };

// "Stage1", "Stage2", "Stage3": the animator trigger of each stage.
const char* StageName(TutorialStage stage);

class Tutorial : public platform::ComponentOf<Tutorial> {
public:
    static thread_local Tutorial* Use;

    Tutorial();

    // Set in the scene.
    platform::Ref<platform::GameObject> TutorialHand;
    platform::Ref<platform::Text> TutorialText;
    platform::Ref<platform::GameObject> TutorialHeader;
    platform::Ref<platform::Animator> m_animator;

    bool IsTutorialNow = false;  // started and not yet ended
    bool IsTutorial = false;     // the stages are showing: a swipe must match the stage
    TutorialStage CurrentStage = TutorialStage::Stage1;
    std::map<TutorialStage, std::string> m_headerText;
    std::map<TutorialStage, Direction> Stages;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void StartTutorial();
    void StartTutorialInvoke();
    void IncreaseStage();
    void EndTutorial();
    // Puts the tutorial away unfinished when the board changes to another
    // than level 1 (a challenge, a chosen level): it shows again the next
    // time level 1 is played.
    void LeaveTutorial();
    void GetHeaderText();

private:
    void ShowStage();
};

}  // namespace slidecoop

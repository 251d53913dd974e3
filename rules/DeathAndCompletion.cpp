// The two ways a move ends a level: the death sequence with the failure
// screen, and the completion with its progress, offers and the next board.
#include "audio/SoundManager.h"
#include "board/LevelGenerator.h"
#include "flow/Manager.h"
#include "rules/PlayerController.h"
#include "save/SaveData.h"
#include "screens/UIController.h"
#include "services/AnalyticsController.h"
#include "share/SideBoard.h"

namespace slidecoop {

void PlayerController::PlayerDeath() {
    IsCanRestartClick = false;
    Manager::Use->IsPlayerDead = true;  // touches are ignored from now on
    StartCoroutine(DeathOfPlayer());
}

platform::Routine PlayerController::DeathOfPlayer() {
    co_await platform::Wait::Seconds(0.1f);
    PlayFirstChildEffect(player);
    Sound("Death", 0.8f);
    co_await platform::Wait::Seconds(velocity);
    if (playerImage) scene().tweens().Fade(playerImage.weak(), 0, velocity);
    co_await platform::Wait::Seconds(velocity + 0.5f);
    if (UIController::Use) UIController::Use->ShowFailedScreen(true);
    IsCanRestartClick = true;
}

void PlayerController::UnsetChickenBox() {
    Manager& game = *Manager::Use;
    // The hint and solution player ends its run by itself; an automatic win
    // earns nothing.
    if (game.isForcePlay) return;
    IsCanRestartClick = false;
    m_rules.FreeChickens();
    if (auto* box = chickenBox.get())
        if (auto image = box->GetComponent<platform::Image>()) scene().tweens().Fade(image.weak(), 0, 0.5f);
    if (auto* chickens = chickenOut.get()) chickens->SetActive(true);

    // A board beside the numbered set changes no level, star, character or
    // offer: it has its own result.
    if (sideBoard && sideBoard->playing()) {
        Sound("Win", 0.8f);
        if (m_endLevelEffect) m_endLevelEffect->Play();
        sideBoard->Won();
        return;
    }

    int level = game.LevelGenerator ? game.LevelGenerator->CurrentLevelIndex() : 0;
    SaveData* save = SaveData::Use;
    if (game.CurrentSolutionIndex != level && game.CurrentHintIndex != level && !game.IsChallengeNow && save)
        save->SetBool("level-completed-" + std::to_string(level), true);
    if (game.IsChallengeNow) {
        int character = level + 3;
        bool available = save && save->GetBool("skin-available-" + std::to_string(character));
        if (!available && UIController::Use) UIController::Use->UnlockCharacter(character);
    }
    // Challenges take part too, with their own number: challenge 20 shares
    // the offer flag of level 20.
    if (game.ChallengeFrequency > 0 && level % game.ChallengeFrequency == 0) {
        std::string offered = "challenge-on-level-" + std::to_string(level);
        if (save && !save->GetBool(offered)) {
            save->SetBool(offered, true);
            m_challengeIndexBufer = level / game.ChallengeFrequency;
            if (m_challengeIndexBufer <= game.ChallengesCount) Invoke("ShowChallengeWindow", 1);
        }
    }
    Sound("Win", 0.8f);
    if (m_endLevelEffect) m_endLevelEffect->Play();
    if (AnalyticsController::Use)
        AnalyticsController::Use->LogEvent(game.IsChallengeNow ? AnalyticsController::LogType::ChallengeCompleted
                                                               : AnalyticsController::LogType::LevelCompleted,
                                           level);
    game.SaveProgress();
    Invoke("GoToNextLevel", 1);
}

void PlayerController::ShowChallengeWindow() {
    if (UIController::Use) UIController::Use->ShowChallengeWindow(true, m_challengeIndexBufer);
}

void PlayerController::GoToNextLevel() {
    IsCanRestartClick = true;
    Manager::Use->PlayNextLevel();
}

}  // namespace slidecoop

// The level screen's buttons: undo, replay, hint, solution and skip. They sit
// on the board generator because they act on the board it built.
#include "audio/SoundManager.h"
#include "board/LevelGenerator.h"
#include "flow/Manager.h"
#include "input/Tutorial.h"
#include "platform/Scene.h"
#include "rules/PlayerController.h"
#include "services/AnalyticsController.h"

namespace slidecoop {

namespace {

void LogRestart(const Manager& manager, int board) {
    if (!AnalyticsController::Use) return;
    using LogType = AnalyticsController::LogType;
    AnalyticsController::Use->LogEvent(manager.IsChallengeNow ? LogType::ChallengeRestarted : LogType::LevelRestarted,
                                       board);
}

// Besides a play already running: not while the character dies, whose death
// the moves would cut short before the failure screen (leaving a dead
// character on a board that refuses undo and replay), and not while a won
// level waits for the next board, which would be built under the moves.
bool AutomaticPlayRefused(const Manager& manager) {
    return manager.isForcePlay || manager.IsPlayerDead ||
           (manager.PlayerController && manager.PlayerController->IsInvoking("GoToNextLevel"));
}

// A hint (the solution's first moves) or the whole solution, played from the
// level's start as the generator's routine, which its other buttons stop.
void StartAutomaticPlay(LevelGenerator& generator, bool hint) {
    Manager* manager = Manager::Use;
    if (!manager || AutomaticPlayRefused(*manager)) return;
    generator.StopAllCoroutines();
    manager->isForcePlay = true;
    manager->LoadMap(true);
    generator.StartCoroutine(manager->StartForceLevel(hint));
}

}  // namespace

void LevelGenerator::OnUndoButtonClick() {
    Manager* manager = Manager::Use;
    // Not while a move or an automatic play is running.
    if (!manager || manager->isForcePlay || !manager->IsCanSwipe) return;
    StopAllCoroutines();
    manager->LoadMap(false);
}

void LevelGenerator::OnReplayLastLevelButtonClick() {
    Manager* manager = Manager::Use;
    if (!manager || manager->isForcePlay || !manager->IsCanSwipe) return;
    auto& rules = manager->PlayerController;
    if (!rules || !rules->IsCanRestartClick) return;

    StopAllCoroutines();
    manager->SaveCells.clear();
    rules->ResetVariables();

    if (Tutorial::Use && Tutorial::Use->IsTutorial) {
        LogRestart(*manager, m_currentLevelIndex);
        // The reload builds the whole game again from the stored text, so
        // store first: progress of this run (completed levels, characters
        // won) would otherwise be lost with the old scene.
        manager->SaveGameData();
        if (auto* app = scene().services().app) app->ReloadScene();
    }

    manager->isForcePlay = false;
    manager->IsPlayerDead = false;
    manager->IsCanSwipe = true;
    SoundManager::PlaySound("Click", 0.3f);
    LogRestart(*manager, m_currentLevelIndex);
    // A challenge replays as the same challenge; "last-level" stays as it is.
    if (m_lastLevel) StartCoroutine(GenerateLevel(*m_lastLevel, m_currentLevelIndex));
}

void LevelGenerator::OnGetHintButtonClick() { StartAutomaticPlay(*this, true); }

void LevelGenerator::OnGetSolutionButtonClick() { StartAutomaticPlay(*this, false); }

void LevelGenerator::OnPlayNextLevelButtonClick() {
    Manager* manager = Manager::Use;
    if (!manager || manager->isForcePlay) return;
    StopAllCoroutines();
    manager->SaveCells.clear();
    if (manager->PlayerController) manager->PlayerController->ResetVariables();
    manager->PlayNextLevel();
}

}  // namespace slidecoop

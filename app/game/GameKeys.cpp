/*
 * Turns one key press into one call on the live Manager or UIController: arrows go to the swipe
 * component, undo and replay to the level generator, Back to whichever screen is open. Nothing is
 * remembered between keys, and a key whose target does not exist at that moment is dropped.
 */
#include "app/game/GameKeys.h"

#include "board/LevelGenerator.h"
#include "flow/Manager.h"
#include "input/DirectionSwipe.h"
#include "screens/UIController.h"

namespace slidecoop::game {

namespace {

// A missing screen counts as closed, so the chain below needs no null checks of its own.
bool Open(const platform::Ref<platform::GameObject>& screen) { return screen && screen->activeInHierarchy(); }

// The screens a player can close again, the one drawn last (on top) first.
void CloseTopScreen(UIController& ui) {
    // One key press closes at most one screen: with hints open above levels, the first Back closes
    // hints and the second closes levels.
    if (Open(ui.m_challengeScreen))
        ui.ShowChallengeWindow(false, -1);
    else if (Open(ui.m_hintsScreen))
        ui.OnShowHintsScreenButtonClick(false);
    else if (Open(ui.m_charactersScreen))
        ui.OnShowCharactersButtonClick(false);
    else if (Open(ui.m_levelsScreen))
        ui.OnShowLevelsButtonClick(false);
}

void Move(Manager& manager, Direction direction) {
    if (auto* swipe = manager.DirectionSwipe.get()) swipe->KeyDirection(direction);
}

}  // namespace

void HandleGameKey(platform::Key key) {
    Manager* manager = Manager::Use;
    if (!manager) return;
    switch (key) {
        case platform::Key::Up: Move(*manager, Direction::Up); break;
        case platform::Key::Right: Move(*manager, Direction::Right); break;
        case platform::Key::Down: Move(*manager, Direction::Down); break;
        case platform::Key::Left: Move(*manager, Direction::Left); break;
        case platform::Key::Undo:
            if (auto* generator = manager->LevelGenerator.get()) generator->OnUndoButtonClick();
            break;
        case platform::Key::Replay:
            if (auto* generator = manager->LevelGenerator.get()) generator->OnReplayLastLevelButtonClick();
            break;
        case platform::Key::Back:
            if (UIController::Use) CloseTopScreen(*UIController::Use);
            break;
    }
}

}  // namespace slidecoop::game

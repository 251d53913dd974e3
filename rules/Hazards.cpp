// Pumpkins and spikes: passable while open, closed for good once the
// character has crossed them. The cell the character stops on stays open
// until a later move carries it off.
#include "flow/Manager.h"
#include "rules/PlayerController.h"

namespace slidecoop {

void PlayerController::CheckActionAnimations() {
    CellRef cell = CellAt(Manager::Use->PlayerCell);
    if (cell && (cell->isOpenPumkin || cell->isOpenSpikes)) interactibleCells.push_back(cell);
}

void PlayerController::CheckStopAnimations() {
    // Only the first step of a move leaves a cell the character stood on.
    if (!IsStopMove) return;
    if (currentCell->isOpenPumkin && !currentCell->isClosePumkin) PlayPumkinAnimation(currentCell);
    if (currentCell->isOpenSpikes && !currentCell->isCloseSpikes) PlaySpikesAnimation(currentCell);
}

void PlayerController::StartObjectsChecking() {
    if (interactibleCells.empty()) return;
    for (const CellRef& cell : interactibleCells) {
        if (!cell || cell == stopCell) continue;
        if (cell->isOpenSpikes && !cell->isCloseSpikes) PlaySpikesAnimation(cell);
        if (cell->isOpenPumkin && !cell->isClosePumkin) PlayPumkinAnimation(cell);
    }
    interactibleCells.clear();
}

void PlayerController::CheckMapObjects() {
    CellRef next = nextCell;
    CellRef current = currentCell;
    StartObjectsChecking();
    if (!next || !current) return;
    if (next->isBlocked || next->isEnemy || next->isDeadEnemy || IsStopMove) return;
    // The move ended without a stop (a death mid-slide, a released block):
    // the cell the character is on settles too.
    if (current->isOpenPumkin) {
        if (!current->isClosePumkin) PlayPumkinAnimation(current);
    } else if (current->isClosePumkin) {
        current->isBlocked = true;
    }
    if (current->isOpenSpikes) {
        if (!current->isCloseSpikes) PlaySpikesAnimation(current);
    } else if (current->isCloseSpikes) {
        current->isDeadly = true;
    }
}

void PlayerController::PlayPumkinAnimation(CellRef cell) {
    if (cell->animator) cell->animator->Play(m_pumkinAnimation, 1);
    Sound("Pumpkin", 0.9f);
    cell->isClosePumkin = true;
    cell->isOpenPumkin = false;
    cell->isBlocked = true;
}

void PlayerController::PlaySpikesAnimation(CellRef cell) {
    if (cell->animator) cell->animator->Play(m_spikesAnimation, 1);
    Sound("Thorns", 0.7f);
    cell->isOpenSpikes = false;
    cell->isCloseSpikes = true;
    cell->isDeadly = true;
}

}  // namespace slidecoop

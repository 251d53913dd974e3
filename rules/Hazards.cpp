// Pumpkins and spikes, as the rules close them: passable while open, closed
// for good once the character has crossed them.
#include "rules/PlayerController.h"

namespace slidecoop {

void PlayerController::Board::PumpkinClosed(int cell) {
    CellRef c = pc.CellAt(cell);
    if (c && c->animator) c->animator->Play(pc.m_pumkinAnimation, 1);
    pc.Sound("Pumpkin", 0.9f);
}

void PlayerController::Board::SpikesClosed(int cell) {
    CellRef c = pc.CellAt(cell);
    if (c && c->animator) c->animator->Play(pc.m_spikesAnimation, 1);
    pc.Sound("Thorns", 0.7f);
}

}  // namespace slidecoop

// Pushing the block, as the rules leave it: the character follows one cell
// behind the block, and the push ends with both pieces settled, the block
// released, or the block in a hole.
#include "flow/Manager.h"
#include "rules/PlayerController.h"

namespace slidecoop {

void PlayerController::Board::BlockTaken(int cell) {
    // A pushed block belongs to no cell until the push ends.
    if (CellRef c = pc.CellAt(cell)) {
        pc.block = c->subBlock;
        c->subBlock = nullptr;
    }
}

void PlayerController::Board::BlockReleased(int cell) {
    pc.localPosition = PositionOf(Player());
    pc.Tween(pc.player, pc.localPosition, pc.velocity);
    pc.Tween(pc.block, PositionOf(cell), pc.velocity);
    if (CellRef c = pc.CellAt(cell)) c->subBlock = pc.block;
    pc.block = nullptr;
}

void PlayerController::Board::BlockSet() {
    pc.WasBlockConnected = true;
    // block keeps naming the block so the draw-order update can place it.
    if (CellRef c = pc.CellAt(Block())) c->subBlock = pc.block;
}

void PlayerController::Board::ShowBlockAtEdge() {
    pc.localPosition = PositionOf(Player());
    pc.Tween(pc.player, pc.localPosition, pc.velocity / 2);
    pc.CheckPlayerSibling(pc.CellAt(Player()));
}

// The goal, an obstacle, a fence or an enemy beyond the block.
void PlayerController::Board::ShowBlockStopped() {
    pc.localPosition = PositionOf(Player());
    pc.Tween(pc.player, pc.localPosition, pc.velocity / 2);
    pc.Tween(pc.block, PositionOf(Block()), pc.velocity);
    pc.CheckPlayerSibling(pc.CellAt(slide.current));
}

void PlayerController::Board::ShowBlockStoppedBeyond() {
    pc.Tween(pc.block, PositionOf(Block()), pc.velocity);
    pc.localPosition = PositionOf(Player());
    pc.Tween(pc.player, pc.localPosition, pc.velocity / 2);
    pc.CheckPlayerSibling(pc.CellAt(slide.next));
}

void PlayerController::Board::ShowBlockToEdge() {
    pc.localBlock = PositionOf(Block());
    pc.Tween(pc.player, pc.localPosition, pc.velocity / 2);
    pc.Tween(pc.block, pc.localBlock, pc.velocity);
    pc.CheckPlayerSibling(pc.CellAt(slide.next));
}

void PlayerController::Board::ShowPushedOn() { pc.subCell = pc.CellAt(slide.next); }

void PlayerController::Board::BlockFell(int hole) {
    pc.isFinalMove = true;  // swiping returns once the block has settled
    pc.WasBlockConnected = true;
    pc.localBlock = PositionOf(hole);
    pc.localPosition = PositionOf(Player());
    pc.Tween(pc.player, pc.localPosition, pc.velocity / 2);
    pc.Tween(pc.block, pc.localBlock, pc.velocity);
    pc.subCell = pc.CellAt(Player());
    pc.CheckPlayerSibling(pc.subCell);
}

void PlayerController::BlockPlayingAnimation() {
    auto* target = block.get();
    auto animation =
        target ? target->GetComponent<platform::FrameAnimation>() : platform::Ref<platform::FrameAnimation>();
    if (animation) {
        animation->Play(m_cubeAnimation, 1);
    } else {
        scene().Log("Error in playing");
    }
    // Swiping comes back even when the animation could not play; otherwise
    // the board would stay locked with no way to undo or replay.
    isFinalMove = false;
    Invoke("SetCanSwipe", velocity);
}

}  // namespace slidecoop

// Pushing the block: the character follows one cell behind it, and the push
// ends with both pieces settled, the block released, or the block in a hole.
#include "flow/Manager.h"
#include "rules/PlayerController.h"

namespace slidecoop {

void PlayerController::BlockConnectionMove() {
    Manager& game = *Manager::Use;
    BlockConnected = true;
    game.BlockCell = nextCell->ID;
    block = nextCell->subBlock;
    // A pushed block belongs to no cell until the push ends.
    nextCell->isBlock = false;
    nextCell->subBlock = nullptr;
    currentBlock = CellAt(game.BlockCell);
}

void PlayerController::UnsetBlock(CellRef next) {
    Manager& game = *Manager::Use;
    CellRef own = CellAt(game.PlayerCell);
    localPosition = PositionOf(own);
    Tween(player, localPosition, velocity);
    Tween(block, PositionOf(next), velocity);
    BlockConnected = false;
    next->isBlock = true;
    if (own) own->isPlayer = true;
    next->subBlock = block;
    block = nullptr;
}

void PlayerController::EdgeBlockStop(int multiply) {
    Manager& game = *Manager::Use;
    CheckActionAnimations();
    game.PlayerCell = game.BlockCell - multiply;
    CellRef own = CellAt(game.PlayerCell);
    localPosition = PositionOf(own);
    if (CellRef blockCell = CellAt(game.BlockCell)) {
        blockCell->isBlock = true;
        blockCell->subBlock = block;
    }
    CheckActionAnimations();
    Tween(player, localPosition, velocity / 2);
    BlockConnected = false;
    currentCell = own;
    SetBlock();
    CheckPlayerSibling(own);
    PlayerStop();
}

// The final cell, an obstacle, a fence or an enemy beyond the block: the push
// ends with both pieces where they are.
void PlayerController::BlockStopMove() {
    Manager& game = *Manager::Use;
    CellRef own = CellAt(game.PlayerCell);
    localPosition = PositionOf(own);
    Tween(player, localPosition, velocity / 2);
    Tween(block, PositionOf(CellAt(game.BlockCell)), velocity);
    currentCell = own;
    SetBlock();
    PlayerStop();
    CheckPlayerSibling(currentCell);
}

void PlayerController::NextBlockObtaclesStop() { BlockStopMove(); }
void PlayerController::BlockFencesStop() { BlockStopMove(); }
void PlayerController::BlockEnemyStop() { BlockStopMove(); }

void PlayerController::NextBlockStopMove(int multiply, CellRef nextBlock) {
    Manager& game = *Manager::Use;
    CheckActionAnimations();
    game.PlayerCell += multiply;
    game.BlockCell += multiply;
    Tween(block, PositionOf(nextBlock), velocity);
    CellRef own = CellAt(game.PlayerCell);
    localPosition = PositionOf(own);
    Tween(player, localPosition, velocity / 2);
    currentCell = own;
    CheckActionAnimations();
    SetBlock();
    PlayerStop();
    CheckPlayerSibling(nextCell);
}

void PlayerController::EdgeBlockMove(int multiply) {
    Manager& game = *Manager::Use;
    game.PlayerCell += multiply;
    game.BlockCell += multiply;
    localBlock = PositionOf(CellAt(game.BlockCell));
    Tween(player, localPosition, velocity / 2);
    Tween(block, localBlock, velocity);
    currentCell = CellAt(game.PlayerCell);
    SetBlock();
    PlayerStop();
    CheckPlayerSibling(nextCell);
}

void PlayerController::NotEdgeBlockMove(int multiply) {
    Manager& game = *Manager::Use;
    CheckStopAnimations();
    CheckActionAnimations();
    IsStopMove = false;
    game.PlayerCell += multiply;
    game.BlockCell += multiply;
    subCell = nextCell;
    currentCell = CellAt(game.PlayerCell);
    CheckActionAnimations();
    StartCoroutine(MovePlayer(multiply));
}

void PlayerController::SetBlock() {
    CheckStopMove();
    WasBlockConnected = true;
    CellRef blockCell = CellAt(Manager::Use->BlockCell);
    if (blockCell) blockCell->isBlock = true;
    BlockConnected = false;
    // block keeps naming the block so the draw-order update can place it.
    if (blockCell) blockCell->subBlock = block;
}

void PlayerController::HoleMove(int multiply, CellRef nextBlock) {
    Manager& game = *Manager::Use;
    CheckActionAnimations();
    isFinalMove = true;  // swiping returns once the block has settled
    game.PlayerCell = game.BlockCell;
    game.BlockCell += multiply;
    localBlock = PositionOf(nextBlock);
    CellRef own = CellAt(game.PlayerCell);
    localPosition = PositionOf(own);
    BlockConnected = false;
    WasBlockConnected = true;
    // The block becomes part of the ground: walkable, and no block stands here.
    nextBlock->isHole = false;
    nextBlock->isCloseHole = true;
    nextBlock->isDeadly = false;
    Tween(player, localPosition, velocity / 2);
    Tween(block, localBlock, velocity);
    subCell = own;
    currentCell = own;
    CheckStopMove();
    CheckPlayerSibling(subCell);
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

// One move: a direction comes in, the character slides one cell per frame
// until a rule stops it, and one tween shows the whole slide afterwards.
#include <stdexcept>

#include "flow/Manager.h"
#include "input/DirectionSwipe.h"
#include "rules/PlayerController.h"
#include "rules/Sides.h"

namespace slidecoop {

using sides::EdgeOn;
using sides::FenceOn;
using sides::FenceOpposite;

void PlayerController::ActionMove(Direction direction) {
    Manager* game = Manager::Use;
    if (!game) return;
    // A slide or a death still running ends here; its delayed calls stay.
    // A slide cut between two cells puts its pieces down where its last step
    // left them, or the snapshot below (the board an undo gives back) would
    // hold neither the character nor a block being pushed, and this move
    // would carry on the old push in its own direction.
    if (m_stepPending) AbandonMove();
    StopAllCoroutines();
    game->CurrentDirection = game->WasPlayerDirection;
    game->WasPlayerDirection = direction;
    // The snapshot records CurrentDirection, the facing before this move.
    game->SaveMap(false);
    isFinalMove = false;
    try {
        game->DirectionSwipe->PlayerRotate(static_cast<int>(direction));
        CellRef cell = CellAt(game->PlayerCell);
        if (!cell) throw std::out_of_range("the character's cell is not on the board");
        // A swipe against the board's edge only turns the character. Fences
        // are left to the routine's first step.
        int value = static_cast<int>(direction);
        if (value >= 0 && value <= 3 && !EdgeOn(*cell, direction))
            StartCoroutine(MovePlayer(BoardOffset(direction, game->Column)));
        Invoke("SetCanSwipe", velocity);
    } catch (const std::exception&) {
        // Let the player swipe again rather than lose the input for good.
        StopAllCoroutines();
        SetCanSwipe();
    }
}

platform::Routine PlayerController::MovePlayer(int multiply) {
    Manager& game = *Manager::Use;

    // ---- the step's first half, inside the call that starts it: the next
    // cell, and a stop at once when it is blocked ----
    stopCell = nullptr;
    CellRef current = CellAt(game.PlayerCell);
    CellRef next = CellAt(game.PlayerCell + multiply);
    if (!current || !next) {
        AbandonMove();
        co_return;
    }
    currentCell = current;
    nextCell = next;
    currentCell->isPlayer = false;  // a stop sets it again on the character's cell
    localPosition = PositionOf(nextCell);
    if (nextCell->isBlocked) {
        FinalPlayerMove();
        if (IsStopMove) SnakeStopMove();
        co_return;
    }

    // One cell per frame.
    m_stepPending = true;
    co_await platform::Wait::EndOfFrame();
    m_stepPending = false;

    // ---- the second half, a frame later: the block, a snake, what the next cell holds ----
    if (nextCell->isBlock) BlockConnectionMove();
    if (currentCell->isSnakeDeathNext && nextCell->isSnake) {
        SnakeDeathMove();
        co_return;
    }
    Direction d;
    if (!DirectionOf(multiply, d)) co_return;

    if (BlockConnected) {
        CellRef blockCell = CellAt(game.BlockCell);
        CellRef connection = currentBlock;
        if (!blockCell || !connection) {
            AbandonMove();
            co_return;
        }
        // Moving Down, a fence on the block's own far side does not release
        // it here: the block is pushed up to that fence and stops against it
        // (BlockFencesStop below, after the obstacles in the next cell).
        bool released = d == Direction::Down
                            ? FenceOn(*currentCell, d) || FenceOpposite(*connection, d)
                            : FenceOn(*connection, d) || FenceOn(*currentCell, d) || FenceOpposite(*connection, d);
        if (released) {
            UnsetBlock(nextCell);
        } else if (EdgeOn(*blockCell, d)) {
            EdgeBlockStop(multiply);
            CheckMapObjects();
        } else {
            CellRef nextBlock = CellAt(game.BlockCell + multiply);
            if (!nextBlock) {
                AbandonMove();
                co_return;
            }
            localBlock = PositionOf(nextBlock);
            if (nextBlock->isHole) {
                HoleMove(multiply, nextBlock);
                Sound("Block Fall", 0.8f);
                co_await platform::Wait::Seconds(velocity);
                BlockPlayingAnimation();
                co_await platform::Wait::Seconds(velocity);
                HoleSiblingMove(nextBlock->subHole);
            } else if (nextBlock->isFinal) {
                BlockStopMove();
            } else if (nextBlock->isCloseSpikes || nextBlock->isClosePumkin || nextBlock->isBlock ||
                       nextBlock->isBlocked) {
                NextBlockObtaclesStop();
            } else if (d == Direction::Down && FenceOn(*connection, d)) {
                BlockFencesStop();
            } else if (FenceOpposite(*nextBlock, d)) {
                BlockFencesStop();
            } else if (nextBlock->isEnemy) {
                BlockEnemyStop();
            } else if (FenceOn(*nextBlock, d)) {
                NextBlockStopMove(multiply, nextBlock);
            } else if (EdgeOn(*nextBlock, d)) {
                EdgeBlockMove(multiply);
            } else {
                NotEdgeBlockMove(multiply);
                co_return;
            }
        }
    } else {
        if (FenceOn(*currentCell, d) || FenceOpposite(*nextCell, d)) {
            PlayerFencesStop();
        } else if (nextCell->isDeadly || nextCell->isCloseSpikes) {
            DeadMove();
        } else if (nextCell->isFinal) {
            FinalVinMove();
        } else if (nextCell->isEnemy) {
            NextPlayerEnemyMove();
        } else if (FenceOn(*nextCell, d)) {
            NextPlayerStopMove(multiply);
        } else if (EdgeOn(*nextCell, d)) {
            EdgePlayerMove(multiply);
            // Moving Left the draw order is refreshed once the tween is over,
            // or the character would be drawn under the cells it passes.
            if (d == Direction::Left) co_await platform::Wait::Seconds(velocity);
            CheckSibling();
        } else {
            NotEdgePlayerMove(multiply);
            co_return;
        }
    }

    // ---- closing checks ----
    if (IsStopMove) SnakeStopMove();
    CheckMapObjects();
}

void PlayerController::FinalPlayerMove() {
    CheckActionAnimations();
    localPosition = PositionOf(currentCell);
    Tween(player, localPosition, velocity);
    currentCell = Manager::Use->GetPlayerCell();
    subCell = currentCell;
    CheckSibling();
    PlayerStop();
    CheckMapObjects();
}

void PlayerController::PlayerFencesStop() {
    Tween(player, PositionOf(currentCell), velocity);
    currentCell = Manager::Use->GetPlayerCell();
    subCell = currentCell;
    CheckSibling();
    PlayerStop();
}

void PlayerController::DeadMove() {
    // Seen stepping onto the deadly cell; PlayerCell stays on the last safe one.
    Tween(player, PositionOf(nextCell), velocity);
    subCell = nextCell;
    CheckSibling();
    PlayerDeath();
}

void PlayerController::FinalVinMove() {
    PlayerStop();
    CheckPlayerSibling(currentCell);
    Tween(player, PositionOf(currentCell), velocity);
    // The character stops in front of the goal. On a live death point that is
    // a stop like any other: the snake bites (the closing checks) before the
    // chickens could be freed, and the level is not won.
    if (currentCell->isSnakeDeathNext) return;
    Manager::Use->IsCanSwipe = false;
    isFinalMove = true;
    Invoke("UnsetChickenBox", velocity);
}

void PlayerController::NextPlayerEnemyMove() {
    CheckStopMove();
    currentCell = Manager::Use->GetPlayerCell();
    MoveOnEnemy(currentCell, nextCell);
    PlayerStop();
}

void PlayerController::NextPlayerStopMove(int multiply) {
    CheckActionAnimations();
    Manager::Use->PlayerCell += multiply;
    Tween(player, PositionOf(nextCell), velocity);
    currentCell = Manager::Use->GetPlayerCell();
    CheckActionAnimations();
    subCell = nextCell;
    CheckSibling();
    PlayerStop();
}

void PlayerController::EdgePlayerMove(int multiply) {
    CheckStopAnimations();
    Manager::Use->PlayerCell += multiply;
    currentCell = Manager::Use->GetPlayerCell();
    Tween(player, localPosition, velocity);
    subCell = nextCell;
    PlayerStop();
    BlockConnected = false;
}

void PlayerController::NotEdgePlayerMove(int multiply) {
    CheckStopAnimations();
    CheckActionAnimations();  // the cell being left
    IsStopMove = false;
    Manager::Use->PlayerCell += multiply;
    currentCell = Manager::Use->GetPlayerCell();
    CheckActionAnimations();  // the cell entered
    StartCoroutine(MovePlayer(multiply));
}

void PlayerController::PlayerStop() {
    Manager::Use->VibratePop();
    CheckStopMove();
}

void PlayerController::CheckStopMove() {
    if (CellRef cell = CellAt(Manager::Use->PlayerCell)) cell->isPlayer = true;
    stopCell = currentCell;
    IsStopMove = true;
}

}  // namespace slidecoop

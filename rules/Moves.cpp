// One move: a direction comes in, the rules advance the character one cell
// per frame until one of them stops it, and one tween shows the whole slide
// afterwards.
#include <stdexcept>

#include "flow/Manager.h"
#include "input/DirectionSwipe.h"
#include "rules/PlayerController.h"

namespace slidecoop {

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
        if (!CellAt(game->PlayerCell)) throw std::out_of_range("the character's cell is not on the board");
        // A swipe against the board's edge only turns the character. Fences
        // are left to the first step.
        const int value = static_cast<int>(direction);
        if (value >= 0 && value <= 3 && m_rules.Leaves(value)) StartCoroutine(MovePlayer(m_rules.OffsetOf(value)));
        Invoke("SetCanSwipe", velocity);
    } catch (const std::exception& e) {
        scene().LogError(std::string("the move cannot be played: ") + e.what());
        // Let the player swipe again rather than lose the input for good.
        StopAllCoroutines();
        SetCanSwipe();
    }
}

platform::Routine PlayerController::MovePlayer(int multiply) {
    for (;;) {
        // The step's first half, at once: the next cell, and a stop in front
        // of a log or a closed pumpkin.
        if (!m_rules.BeginStep(multiply)) {
            if (m_rules.lastRule() == Rule::OffBoard) AbandonMove();
            co_return;
        }
        // One cell per frame.
        m_stepPending = true;
        co_await platform::Wait::EndOfFrame();
        m_stepPending = false;

        // The second half, a frame later.
        const Rule rule = m_rules.FinishStep(multiply);
        switch (After(rule)) {
            case AfterStep::NextStep:
                continue;
            case AfterStep::Nothing:
                if (rule == Rule::OffBoard) AbandonMove();
                co_return;
            case AfterStep::HoleClose: {
                // The block falls, settles, and joins the ground before the
                // closing checks.
                const int hole = m_rules.lastCause();
                Sound("Block Fall", 0.8f);
                co_await platform::Wait::Seconds(velocity);
                BlockPlayingAnimation();
                co_await platform::Wait::Seconds(velocity);
                if (CellRef cell = CellAt(hole)) HoleSiblingMove(cell->subHole);
                break;
            }
            case AfterStep::Close:
                if (rule == Rule::Edge) {
                    // Moving Left the draw order is refreshed once the tween
                    // is over, or the character would be drawn under the cells
                    // it passes.
                    if (multiply == -1) co_await platform::Wait::Seconds(velocity);
                    CheckSibling();
                }
                break;
        }
        m_rules.ClosingChecks();
        co_return;
    }
}

// ---- the character, as the rules leave it ----

void PlayerController::Board::StepBegun() { pc.localPosition = PositionOf(pc.m_rules.slide.next); }

void PlayerController::Board::ShowCharacter(int tweenTo, int drawnWith) {
    pc.Tween(pc.player, PositionOf(tweenTo), pc.velocity);
    pc.subCell = pc.CellAt(drawnWith);
    pc.CheckSibling();
}

void PlayerController::Board::ShowStopInPlace() { ShowCharacter(slide.current, slide.current); }

// PlayerCell stays on the last safe cell.
void PlayerController::Board::ShowStepOntoDeath() { ShowCharacter(slide.next, slide.next); }

void PlayerController::Board::ShowAtGoal() {
    pc.CheckPlayerSibling(pc.CellAt(slide.current));
    pc.Tween(pc.player, PositionOf(slide.current), pc.velocity);
}

void PlayerController::Board::WinDue() {
    Manager::Use->IsCanSwipe = false;
    pc.isFinalMove = true;
    pc.Invoke("UnsetChickenBox", pc.velocity);
}

void PlayerController::Board::ShowStopBeforeFence() { ShowCharacter(slide.next, slide.next); }

void PlayerController::Board::ShowAtEdge() {
    // Drawn in order once the step is over (the driver).
    pc.Tween(pc.player, pc.localPosition, pc.velocity);
    pc.subCell = pc.CellAt(slide.next);
}

void PlayerController::Board::Stopped() { Manager::Use->VibratePop(); }

void PlayerController::Board::Dropped(bool sliding, bool block) {
    if (block) {
        const int at = Block();
        if (CellRef cell = pc.CellAt(at)) cell->subBlock = pc.block;
        if (sliding) pc.Tween(pc.block, PositionOf(at), pc.velocity);
    } else if (sliding) {
        pc.Tween(pc.player, PositionOf(Player()), pc.velocity);
    }
}

}  // namespace slidecoop

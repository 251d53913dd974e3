#pragma once
// The move rules, free of frames, sounds and scene objects.
//
// A move is a run of steps. Each step has two halves: the first picks the
// next cell and stops at once in front of a log or a closed pumpkin; the
// second (a frame later in the game) takes up the block, lets a snake bite,
// and applies the first rule that matches what lies ahead. A step either
// slides on, or ends the move with one `Rule`; the closing checks (a live
// death point bites, crossed pumpkins and spikes close) follow, at once or
// after the block's fall into a hole. Some parts of a move fall due later:
// the removal of a zombie (and with the last one the goal opening), the
// removal of a spent death point, the freeing of the chickens.
//
// The rules are written once, here, over a host that keeps the board: the
// game's rules component drives them one step per frame over its cells and
// turns the hooks below into tweens, sounds and delays; the level tools drive
// them over a few bit flags per cell and run every delayed part as soon as the
// move has come to rest (`PlayAtRest`).
//
// The host derives from MoveRules<Host> and provides:
//   bool OnBoard(int cell) const, int Columns() const, int FinalCell() const
//   bool Has(int cell, std::uint32_t flags) const   any of the flags
//   void Set(int cell, std::uint32_t flags), void Clear(int cell, std::uint32_t flags)
//     (the rules pass these only cells that OnBoard takes)
//   bool Fence(int cell, int side) const, bool Edge(int cell, int side) const
//   int SnakeDeathOf(int cell) const, void ClearObjects(int cell)
//   int& Player(), int& Block()   the cells of the character and the pushed block
//   bool& Standing(), bool& Pushing()
//   bool RemoveZombie(int cell)   the zombie of that cell leaves the count
//   bool ZombiesLeft() const
// and may hide any of the hooks of MoveHooks (each does nothing here).
#include <array>
#include <cstdint>

#include "board/Level.h"

namespace slidecoop {

// What the rules know of a cell, one bit each.
enum CellFlag : std::uint32_t {
    isPlayer = 1u << 0,
    isEnemy = 1u << 1,
    isFinal = 1u << 2,
    isBlocked = 1u << 3,
    isClosePumkin = 1u << 4,
    isOpenPumkin = 1u << 5,
    isOpenSpikes = 1u << 6,
    isCloseSpikes = 1u << 7,
    isHole = 1u << 8,
    isCloseHole = 1u << 9,
    isDeadly = 1u << 10,
    isSnakeDeathNext = 1u << 11,
    isSnakeDeathPoint = 1u << 12,
    isSnake = 1u << 13,
    isBlock = 1u << 14,
    isDeadEnemy = 1u << 15,
};
constexpr int kCellFlagCount = 16;

// A board has at most ten rows of ten cells.
constexpr int kMaxCells = 100;

// The rule that ended a step. `Slide` goes on to the next cell.
enum class Rule : std::uint8_t {
    None,
    Slide,
    OffBoard,  // an index left the board: the pieces were put down where they stood
    Turn,      // a swipe towards the board's edge only turns the character
    Blocked,
    Fence,
    Dead,
    Final,
    Enemy,
    FenceBeyond,
    Edge,
    SnakeBite,
    BlockReleased,
    BlockAtEdge,
    BlockInHole,
    BlockStopped,
    BlockFenceBeyond,
    BlockToEdge,
};

// What follows a step that ended with a rule.
enum class AfterStep : std::uint8_t {
    NextStep,   // the slide goes on
    Close,      // the closing checks
    HoleClose,  // the closing checks once the block has settled in its hole
    Nothing,
};

constexpr AfterStep After(Rule rule) {
    switch (rule) {
        case Rule::Slide:
            return AfterStep::NextStep;
        case Rule::BlockInHole:
            return AfterStep::HoleClose;
        case Rule::None:
        case Rule::OffBoard:
        case Rule::Turn:
        case Rule::Blocked:
        case Rule::SnakeBite:
            return AfterStep::Nothing;
        default:
            return AfterStep::Close;
    }
}

// The cells a move works with; -1 stands for none.
struct SlideCells {
    int current = -1;     // the character's cell as the step began
    int next = -1;        // the cell the step leads to
    int stop = -1;        // where the character stopped; its hazard stays open
    int pushStart = -1;   // where the block stood when the push began
    int enemy = 0;        // the enemy being removed
    int deathPoint = -1;  // the death point of the snake being removed
    // Open pumpkins and spikes crossed in this move, each once, in the order
    // first crossed (a move cut short keeps its list for the next one).
    std::array<std::uint8_t, kMaxCells> crossed;
    int crossedCount = 0;
};

// Parts of a move that fall due after it, in the order they are run at rest.
struct DueParts {
    bool died = false, removeEnemy = false, removeDeathPoint = false, win = false, holeEnd = false;
};

// The hooks a host may hide to show what the rules did. Each is called where
// the rules have just changed what it shows.
struct MoveHooks {
    void StepBegun() {}                     // the step heads for SlideCells::next
    void ShowStopInPlace() {}               // stopped in front of a log, a pumpkin or a fence
    void ShowStepOntoDeath() {}             // seen stepping onto the deadly next cell
    void ShowAtGoal() {}                    // stopped in front of the goal
    void WinDue() {}                        // the chickens are freed a moment later
    void ShowStopBeforeFence() {}           // one cell on, stopped by the fence beyond it
    void ShowAtEdge() {}                    // one cell on, at the board's edge
    void ZombieHit() {}                     // SlideCells::enemy is removed a moment later
    void SnakeHit() {}                      // its death point is removed a moment later
    void ShowEnemyHit() {}                  // stopped in front of the enemy
    void ShowBitten() {}                    // the snake bit as the character left its death point
    void ShowBittenStanding() {}            // the snake bit the character standing on its death point
    void Stopped() {}                       // the character came to a stop
    void Died() {}                          // the character dies
    void BlockTaken(int /*cell*/) {}        // the block leaves the cell to be pushed
    void BlockReleased(int /*cell*/) {}     // the push let the block go on that cell
    void BlockSet() {}                      // the block stands on BlockCell again
    void ShowBlockAtEdge() {}               // the push ended with the block at the board's edge
    void ShowBlockStopped() {}              // the push ended against what is beyond the block
    void ShowBlockStoppedBeyond() {}        // both moved on one cell, the fence beyond stops them
    void ShowBlockToEdge() {}               // both moved on one cell up to the edge
    void ShowPushedOn() {}                  // both moved on one cell and slide on
    void BlockFell(int /*hole*/) {}         // the block fell into the hole and fills it
    void PumpkinClosed(int /*cell*/) {}     // it closes and blocks from now on
    void SpikesClosed(int /*cell*/) {}      // they close and kill from now on
    void GoalBlockRemoved(int /*cell*/) {}  // a block parked on the goal goes
    void GoalOpened() {}                    // the last zombie is gone
    void DeathPointRemoved(int /*cell*/) {}
    void Dropped(bool /*sliding*/, bool /*block*/) {}  // a cut move put the pieces down
    void HoleEndBegins() {}                            // at rest: the closing checks after a fall
    void HoleEndEnded() {}
};

template <class Host>
class MoveRules : public MoveHooks {
public:
    SlideCells slide;
    DueParts due;

    // The rule that ended the last step, and the cell whose contents decided
    // it (the one ahead of the character or beyond the block), -1 when none.
    Rule lastRule() const { return m_lastRule; }
    int lastCause() const { return m_lastCause; }

    // ---- driving a move ----

    // Whether a swipe in direction d starts a slide: towards the board's
    // edge it only turns the character.
    bool Leaves(int d) { return !H().Edge(H().Player(), d); }

    // The board offset of one step in direction d.
    int OffsetOf(int d) { return BoardOffset(static_cast<Direction>(d), H().Columns()); }

    // The first half of a step. True when the second half is to follow.
    bool BeginStep(int multiply) {
        Host& h = H();
        slide.stop = -1;
        const int current = h.Player(), next = current + multiply;
        if (!OnBoard(current) || !OnBoard(next)) {
            Ended(Rule::OffBoard, -1);
            Abandon();
            return false;
        }
        slide.current = current;
        slide.next = next;
        h.Clear(current, isPlayer);  // a stop sets it again on the character's cell
        h.StepBegun();
        if (h.Has(next, isBlocked)) {
            Ended(Rule::Blocked, next);
            FinalPlayerMove();
            if (h.Standing()) SnakeStopMove();
            return false;
        }
        return true;
    }

    // The second half of a step: the rule it ended with, or Rule::Slide.
    Rule FinishStep(int multiply) {
        Host& h = H();
        const int next = slide.next;
        if (h.Has(next, isBlock)) BlockConnectionMove();
        if (h.Has(slide.current, isSnakeDeathNext) && h.Has(next, isSnake)) {
            Ended(Rule::SnakeBite, next);
            SnakeDeathMove();
            return Rule::SnakeBite;
        }
        int d;
        if (!DirectionOf(multiply, d)) return Ended(Rule::None, -1);
        return h.Pushing() ? BlockRules(d, multiply) : CharacterRules(d, multiply);
    }

    // After a step that ended the move: the character standing on a live
    // death point is bitten, crossed pumpkins and spikes close.
    void ClosingChecks() {
        if (H().Standing()) SnakeStopMove();
        CheckMapObjects();
    }

    // Ends a move cut short: the pieces are put down where the last step left
    // them, the block back on its cell, the character on its own.
    void Abandon() {
        Host& h = H();
        const bool sliding = !h.Standing();
        if (h.Pushing()) {
            h.Pushing() = false;
            if (OnBoard(h.Block())) {
                h.Set(h.Block(), isBlock);
                h.Dropped(sliding, true);
            }
        }
        if (OnBoard(h.Player())) {
            h.Set(h.Player(), isPlayer);
            h.Dropped(sliding, false);
        }
        h.Standing() = true;
    }

    // ---- the parts that fall due after a move ----

    // The enemy hit is gone; with the last zombie the goal opens (and the
    // character standing on it dies: the goal opens under it).
    void UnsetEnemy() {
        Host& h = H();
        h.RemoveZombie(slide.enemy);
        if (h.ZombiesLeft()) return;
        const int goal = h.FinalCell();
        if (OnBoard(goal)) {
            if (h.Has(goal, isBlock)) {
                h.GoalBlockRemoved(goal);
                h.Clear(goal, isBlock);
            }
            if (goal == h.Player()) PlayerDeath();
            h.Set(goal, isFinal);
        }
        h.GoalOpened();
    }

    void DestroyDeathPoint() {
        Host& h = H();
        if (!OnBoard(slide.deathPoint)) return;
        h.ClearObjects(slide.deathPoint);
        h.DeathPointRemoved(slide.deathPoint);
    }

    // The chickens are freed; the goal closes behind them.
    void FreeChickens() {
        if (OnBoard(H().FinalCell())) H().Clear(H().FinalCell(), isFinal);
    }

    // ---- a whole move at rest ----

    // Plays a move in direction d to its end, then every part that falls due
    // after it, in the order they fall due. What became due is left in `due`.
    void PlayAtRest(int d) {
        Host& h = H();
        due = {};
        Ended(Rule::Turn, -1);
        if (d < static_cast<int>(Direction::Up) || d > static_cast<int>(Direction::Left)) return;
        if (Leaves(d)) {
            const int multiply = OffsetOf(d);
            for (;;) {
                if (!BeginStep(multiply)) break;
                const AfterStep after = After(FinishStep(multiply));
                if (after == AfterStep::NextStep) continue;
                if (after == AfterStep::Close) ClosingChecks();
                if (after == AfterStep::HoleClose) due.holeEnd = true;
                break;
            }
        }
        if (due.removeEnemy) UnsetEnemy();
        if (due.removeDeathPoint) DestroyDeathPoint();
        if (due.win) FreeChickens();
        if (due.holeEnd) {
            h.HoleEndBegins();
            ClosingChecks();
            h.HoleEndEnded();
        }
    }

protected:
    MoveRules() = default;

private:
    static constexpr int kDown = static_cast<int>(Direction::Down);
    Host& H() { return static_cast<Host&>(*this); }
    bool OnBoard(int cell) { return H().OnBoard(cell); }
    Rule Ended(Rule rule, int cause) {
        m_lastRule = rule;
        m_lastCause = cause;
        return rule;
    }
    Rule m_lastRule = Rule::None;
    int m_lastCause = -1;

    // Left and Right are tested first: on a board whose rows hold one cell
    // the vertical steps have the same offsets and count as horizontal ones.
    bool DirectionOf(int multiply, int& d) {
        const int columns = H().Columns();
        Direction found;
        if (multiply == -1)
            found = Direction::Left;
        else if (multiply == 1)
            found = Direction::Right;
        else if (multiply == -columns)
            found = Direction::Up;
        else if (multiply == columns)
            found = Direction::Down;
        else
            return false;
        d = static_cast<int>(found);
        return true;
    }

    Rule CharacterRules(int d, int multiply) {
        Host& h = H();
        const int current = slide.current, next = slide.next, opposite = (d + 2) % 4;
        if (h.Fence(current, d) || h.Fence(next, opposite)) {
            PlayerFencesStop();
            return Ended(Rule::Fence, next);
        }
        if (h.Has(next, isDeadly | isCloseSpikes)) {
            DeadMove();
            return Ended(Rule::Dead, next);
        }
        if (h.Has(next, isFinal)) {
            FinalVinMove();
            return Ended(Rule::Final, next);
        }
        if (h.Has(next, isEnemy)) {
            NextPlayerEnemyMove();
            return Ended(Rule::Enemy, next);
        }
        if (h.Fence(next, d)) {
            NextPlayerStopMove(multiply);
            return Ended(Rule::FenceBeyond, next);
        }
        if (h.Edge(next, d)) {
            EdgePlayerMove(multiply);
            return Ended(Rule::Edge, next);
        }
        NotEdgePlayerMove(multiply);
        return Rule::Slide;
    }

    Rule BlockRules(int d, int multiply) {
        Host& h = H();
        const int current = slide.current, start = slide.pushStart, opposite = (d + 2) % 4;
        if (!OnBoard(h.Block()) || !OnBoard(start)) {
            Abandon();
            return Ended(Rule::OffBoard, -1);
        }
        // Moving Down, a fence on the block's own far side does not release
        // it here: the block is pushed up to that fence and stops against it
        // (after the obstacles in the cell beyond).
        const bool released = d == kDown ? h.Fence(current, d) || h.Fence(start, opposite)
                                         : h.Fence(start, d) || h.Fence(current, d) || h.Fence(start, opposite);
        if (released) {
            UnsetBlock(slide.next);
            return Ended(Rule::BlockReleased, slide.next);
        }
        if (h.Edge(h.Block(), d)) {
            Ended(Rule::BlockAtEdge, h.Block());
            EdgeBlockStop(multiply);
            CheckMapObjects();
            return Rule::BlockAtEdge;
        }
        const int beyond = h.Block() + multiply;
        if (!OnBoard(beyond)) {
            Abandon();
            return Ended(Rule::OffBoard, -1);
        }
        if (h.Has(beyond, isHole)) {
            HoleMove(multiply, beyond);
            return Ended(Rule::BlockInHole, beyond);
        }
        if (h.Has(beyond, isFinal | isCloseSpikes | isClosePumkin | isBlock | isBlocked) ||
            (d == kDown && h.Fence(start, d)) || h.Fence(beyond, opposite) || h.Has(beyond, isEnemy)) {
            BlockStopMove();
            return Ended(Rule::BlockStopped, beyond);
        }
        if (h.Fence(beyond, d)) {
            NextBlockStopMove(multiply);
            return Ended(Rule::BlockFenceBeyond, beyond);
        }
        if (h.Edge(beyond, d)) {
            EdgeBlockMove(multiply);
            return Ended(Rule::BlockToEdge, beyond);
        }
        NotEdgeBlockMove(multiply);
        return Rule::Slide;
    }

    // ---- the character ----

    void FinalPlayerMove() {
        Host& h = H();
        CheckActionAnimations();
        slide.current = h.Player();
        h.ShowStopInPlace();
        PlayerStop();
        CheckMapObjects();
    }

    void PlayerFencesStop() {
        Host& h = H();
        slide.current = h.Player();
        h.ShowStopInPlace();
        PlayerStop();
    }

    void FinalVinMove() {
        Host& h = H();
        PlayerStop();
        h.ShowAtGoal();
        // On a live death point this is a stop like any other: the snake
        // bites (the closing checks) before the chickens could be freed.
        if (h.Has(slide.current, isSnakeDeathNext)) return;
        due.win = true;
        h.WinDue();
    }

    void NextPlayerEnemyMove() {
        Host& h = H();
        CheckStopMove();
        slide.current = h.Player();
        MoveOnEnemy();
        PlayerStop();
    }

    void NextPlayerStopMove(int multiply) {
        Host& h = H();
        CheckActionAnimations();
        h.Player() += multiply;
        slide.current = h.Player();
        CheckActionAnimations();
        h.ShowStopBeforeFence();
        PlayerStop();
    }

    void EdgePlayerMove(int multiply) {
        Host& h = H();
        CheckStopAnimations();
        h.Player() += multiply;
        slide.current = h.Player();
        h.ShowAtEdge();
        PlayerStop();
        h.Pushing() = false;
    }

    void NotEdgePlayerMove(int multiply) {
        Host& h = H();
        CheckStopAnimations();
        CheckActionAnimations();  // the cell being left
        h.Standing() = false;
        h.Player() += multiply;
        slide.current = h.Player();
        CheckActionAnimations();  // the cell entered
    }

    void PlayerStop() {
        H().Stopped();
        CheckStopMove();
    }

    void CheckStopMove() {
        Host& h = H();
        if (OnBoard(h.Player())) h.Set(h.Player(), isPlayer);
        slide.stop = slide.current;
        h.Standing() = true;
    }

    // ---- the block ----

    void BlockConnectionMove() {
        Host& h = H();
        h.Pushing() = true;
        h.Block() = slide.next;
        h.BlockTaken(slide.next);
        // A pushed block belongs to no cell until the push ends.
        h.Clear(slide.next, isBlock);
        slide.pushStart = h.Block();
    }

    void UnsetBlock(int next) {
        Host& h = H();
        h.Pushing() = false;
        h.Set(next, isBlock);
        if (OnBoard(h.Player())) h.Set(h.Player(), isPlayer);
        h.BlockReleased(next);
    }

    void EdgeBlockStop(int multiply) {
        Host& h = H();
        CheckActionAnimations();
        h.Player() = h.Block() - multiply;
        h.Set(h.Block(), isBlock);
        CheckActionAnimations();
        h.Pushing() = false;
        slide.current = h.Player();
        SetBlock();
        h.ShowBlockAtEdge();
        PlayerStop();
    }

    // The goal, an obstacle, a fence or an enemy beyond the block: the push
    // ends with both pieces where they are.
    void BlockStopMove() {
        Host& h = H();
        slide.current = h.Player();
        SetBlock();
        PlayerStop();
        h.ShowBlockStopped();
    }

    void NextBlockStopMove(int multiply) {
        Host& h = H();
        CheckActionAnimations();
        h.Player() += multiply;
        h.Block() += multiply;
        slide.current = h.Player();
        CheckActionAnimations();
        SetBlock();
        PlayerStop();
        h.ShowBlockStoppedBeyond();
    }

    void EdgeBlockMove(int multiply) {
        Host& h = H();
        h.Player() += multiply;
        h.Block() += multiply;
        slide.current = h.Player();
        SetBlock();
        PlayerStop();
        h.ShowBlockToEdge();
    }

    void NotEdgeBlockMove(int multiply) {
        Host& h = H();
        CheckStopAnimations();
        CheckActionAnimations();
        h.Standing() = false;
        h.Player() += multiply;
        h.Block() += multiply;
        h.ShowPushedOn();
        slide.current = h.Player();
        CheckActionAnimations();
    }

    void SetBlock() {
        Host& h = H();
        CheckStopMove();
        if (OnBoard(h.Block())) h.Set(h.Block(), isBlock);
        h.Pushing() = false;
        h.BlockSet();
    }

    // The block drops into the hole ahead of it and becomes ground: walkable,
    // and no block stands there. The character takes the block's cell.
    void HoleMove(int multiply, int hole) {
        Host& h = H();
        CheckActionAnimations();
        h.Player() = h.Block();
        h.Block() += multiply;
        h.Pushing() = false;
        h.Clear(hole, isHole | isDeadly);
        h.Set(hole, isCloseHole);
        slide.current = h.Player();
        CheckStopMove();
        h.BlockFell(hole);
    }

    // ---- death ----

    void DeadMove() {
        H().ShowStepOntoDeath();
        PlayerDeath();
    }

    void PlayerDeath() {
        due.died = true;
        H().Died();
    }

    // ---- pumpkins and spikes ----

    void CheckActionAnimations() {
        Host& h = H();
        const int c = h.Player();
        if (!h.Has(c, isOpenPumkin | isOpenSpikes)) return;
        // A cell crossed again closes no later than the first time.
        for (int i = 0; i < slide.crossedCount; ++i)
            if (slide.crossed[i] == c) return;
        if (slide.crossedCount < kMaxCells) slide.crossed[slide.crossedCount++] = static_cast<std::uint8_t>(c);
    }

    // Only the first step of a move leaves a cell the character stood on.
    void CheckStopAnimations() {
        Host& h = H();
        if (!h.Standing()) return;
        const int c = slide.current;
        if (h.Has(c, isOpenPumkin) && !h.Has(c, isClosePumkin)) PlayPumkinAnimation(c);
        if (h.Has(c, isOpenSpikes) && !h.Has(c, isCloseSpikes)) PlaySpikesAnimation(c);
    }

    void StartObjectsChecking() {
        Host& h = H();
        if (slide.crossedCount == 0) return;
        for (int i = 0; i < slide.crossedCount; ++i) {
            const int c = slide.crossed[i];
            if (c == slide.stop) continue;
            if (h.Has(c, isOpenSpikes) && !h.Has(c, isCloseSpikes)) PlaySpikesAnimation(c);
            if (h.Has(c, isOpenPumkin) && !h.Has(c, isClosePumkin)) PlayPumkinAnimation(c);
        }
        slide.crossedCount = 0;
    }

    void CheckMapObjects() {
        Host& h = H();
        const int next = slide.next, current = slide.current;
        StartObjectsChecking();
        if (!OnBoard(next) || !OnBoard(current)) return;
        if (h.Has(next, isBlocked | isEnemy | isDeadEnemy) || h.Standing()) return;
        // The move ended without a stop (a death mid-slide, a released
        // block): the cell the character is on settles too.
        if (h.Has(current, isOpenPumkin)) {
            if (!h.Has(current, isClosePumkin)) PlayPumkinAnimation(current);
        } else if (h.Has(current, isClosePumkin)) {
            h.Set(current, isBlocked);
        }
        if (h.Has(current, isOpenSpikes)) {
            if (!h.Has(current, isCloseSpikes)) PlaySpikesAnimation(current);
        } else if (h.Has(current, isCloseSpikes)) {
            h.Set(current, isDeadly);
        }
    }

    void PlayPumkinAnimation(int c) {
        Host& h = H();
        h.PumpkinClosed(c);
        h.Set(c, isClosePumkin | isBlocked);
        h.Clear(c, isOpenPumkin);
    }

    void PlaySpikesAnimation(int c) {
        Host& h = H();
        h.SpikesClosed(c);
        h.Clear(c, isOpenSpikes);
        h.Set(c, isCloseSpikes | isDeadly);
    }

    // ---- zombies and snakes ----

    // The enemy's cell is ground from now on, though the enemy goes later.
    void MoveOnEnemy() {
        Host& h = H();
        const int next = slide.next;
        h.Clear(next, isEnemy);
        slide.enemy = next;
        h.Set(next, isDeadEnemy);
        h.ClearObjects(next);
        if (h.Has(next, isSnake)) {
            slide.deathPoint = h.SnakeDeathOf(next);
            due.removeDeathPoint = true;
            h.SnakeHit();
            h.Clear(next, isSnake | isSnakeDeathNext);
            if (OnBoard(slide.deathPoint)) h.Clear(slide.deathPoint, isSnakeDeathNext);
        } else {
            due.removeEnemy = true;
            h.ZombieHit();
        }
        h.ShowEnemyHit();
    }

    void SnakeDeathMove() {
        H().ShowBitten();
        PlayerDeath();
    }

    // Any live death point is deadly to stop on, whichever snake it serves.
    void SnakeStopMove() {
        Host& h = H();
        if (!h.Has(slide.current, isSnakeDeathNext)) return;
        StartObjectsChecking();
        PlayerDeath();
        h.ShowBittenStanding();
        PlayerStop();
    }
};

}  // namespace slidecoop

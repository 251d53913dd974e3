#pragma once
// The solver at the player's side, on screen: the moves of this attempt and
// the board's par in the header. The components here are handed what they
// read (the game manager, the board generator, their labels) by the scene.
#include "assist/Tally.h"
#include "platform/Object.h"

namespace slidecoop {
class Manager;
class LevelGenerator;
class Translate;
}  // namespace slidecoop

namespace slidecoop::scene {

// The tally of the board on screen: its undo list's length against its key.
assist::MoveTally BoardTally(const Manager& manager, const LevelGenerator& generator);

// Keeps the header's "Moves" and "Par" labels on the board's tally; the par
// pill is hidden on a board without a key.
class MoveHeader : public platform::ComponentOf<MoveHeader> {
public:
    platform::Ref<Manager> manager;
    platform::Ref<LevelGenerator> generator;
    platform::Ref<Translate> moves, par;
    platform::Ref<platform::GameObject> parPill;

    // After the frame's input and delayed calls, so an undo shows at once.
    void LateUpdate() override;

private:
    assist::MoveTally m_shown{-1, -1};
};

}  // namespace slidecoop::scene

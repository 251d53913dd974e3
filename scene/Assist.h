#pragma once
// The solver at the player's side, on screen: the moves of this attempt and
// the board's par in the header. The components here are handed what they
// read (the game manager, the board generator, their labels) by the scene.
#include <functional>
#include <memory>
#include <string>

#include "assist/Best.h"
#include "assist/FromHere.h"
#include "assist/Tally.h"
#include "platform/Object.h"
#include "platform/Widgets.h"

namespace slidecoop {
class Manager;
class LevelGenerator;
class Translate;
class SaveData;
class PlayerController;
class UIController;
class AnalyticsController;
class Localization;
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

// Help from the board at hand. It follows the moves of the attempt from the
// undo list (one more snapshot: the latest move's direction; fewer: undone;
// none: a fresh start) and, once a move has come to rest, asks the search
// from the board the game shows: the notice stays up while no win is
// reachable. The next move is shown on request as an arrow from the
// character, until the board changes.
class HelpFromHere : public platform::ComponentOf<HelpFromHere> {
public:
    platform::Ref<Manager> manager;
    platform::Ref<LevelGenerator> generator;
    platform::Ref<PlayerController> rules;
    platform::Ref<platform::GameObject> notice;          // "No win from here"
    platform::Ref<platform::GameObject> tutorialHeader;  // the notice keeps out of the tutorial's way
    platform::Ref<platform::GameObject> arrow;           // the next move, on the board
    platform::Ref<platform::Button> nextMoveChoice;      // takes presses while there is a move to show

    void LateUpdate() override;
    // Another frame is wanted while a changed board has not been looked at.
    bool Animating() const override { return m_dirty; }

    // What the search said of the board at rest (Unknown while it moves).
    const assist::FromHere& here() const { return m_here; }
    // The next move of a shortest win from the board at rest, as the arrow;
    // false (nothing shown) when the board has moved since or has no known win.
    bool ShowNextMove();

private:
    bool AtRest() const;
    void Follow();
    void Hide();

    const void* m_board = nullptr;                    // the board's first cell: a new board has new cells
    std::shared_ptr<const assist::BoardHelp> m_help;  // worked out once per board
    std::vector<Direction> m_moves;
    bool m_lost = false;  // the undo list changed in a way the moves cannot follow
    bool m_dirty = true;
    assist::FromHere m_here;
};

// The next-move choice of the hints window: the window closes and the arrow
// shows the first move of a shortest win from the board at hand. Taking it
// costs the board's completed mark as the hint does, and is logged as its own
// event (HintHere or HintHereChallenge with the board's number).
void TakeNextMove(Manager& manager, const LevelGenerator& generator, UIController& ui, HelpFromHere& help,
                  AnalyticsController* analytics);

// The key a level's or a challenge's fewest moves are kept under.
std::string LevelOrChallengeBestKey(const Manager& manager, const LevelGenerator& generator);

// Whether the level's kept best is within its par (its record read through the manager).
bool WonInPar(Manager& manager, SaveData& save, int level);

// A won board: its tally goes on the banner and its fewest moves are kept.
// A win is the win effect's play, which only a win the player earns starts
// (not the end of a hint's or solution's play).
class WinTally : public platform::ComponentOf<WinTally> {
public:
    platform::Ref<Manager> manager;
    platform::Ref<LevelGenerator> generator;
    platform::Ref<SaveData> save;
    platform::Ref<platform::ParticleEffect> winEffect;
    platform::Ref<platform::Text> line;             // "Moves 12 · par 12"
    platform::Ref<platform::GameObject> inParMark;  // shown for a win in par
    const Localization* words = nullptr;            // the line's texts in the player's language
    // The save key of the board's best ("" keeps none); levels and challenges
    // by default, another kind of board brings its own.
    std::function<std::string(const Manager&, const LevelGenerator&)> bestKey = LevelOrChallengeBestKey;

    void Update() override;

private:
    int m_seen = -1;
};

}  // namespace slidecoop::scene

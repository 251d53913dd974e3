#pragma once
// How a board plays, measured the way a level designer watches people play
// it: three simulated players on the board's whole graph of boards at rest,
// what stops the character and the block along a key, and how often a key
// goes round in circles.
//
// The players choose among the moves that change the board and do not kill
// at once (a swipe that does nothing is no choice; a move into a closed
// spike is seen coming):
//  - random: any of them, each as likely;
//  - greedy: a move that wins, else one that beats an enemy, else one that
//    ends nearest to an enemy (to the goal once it is open);
//  - planner: looks two moves ahead: a move that wins, else the first move
//    of the best pair of moves (most enemies beaten after both, then nearest
//    to the next one), avoiding a move after which every move kills.
// Each has a budget of three times the shortest solution's length. Ties are
// broken at random, each as likely, and the win rates are the exact chances
// worked out on the graph (so they are the same on every run and machine).
// The greedy player that breaks ties in a fixed order (Up, Right, Down,
// Left) plays one game only: it wins or it does not.
#include <array>
#include <cstdint>
#include <vector>

#include "levelkit/CompactBoard.h"

namespace slidecoop::levelkit {

// Where the graph's moves lead: the index of the board after the move, or
// one of these.
constexpr std::uint32_t kDiedEdge = 0xffffffffu;  // the move kills the character
constexpr std::uint32_t kWonEdge = 0xfffffffeu;   // the move wins

// What ends a move: what the character stopped against, or what the block
// it pushed stopped against. The character is stopped by the block whenever
// it pushes one.
enum class Stopper : std::uint8_t { Edge, Enemy, Fence, Log, Pumpkin, Block, Spikes, Hole, Goal, None };
constexpr int kStopperCount = static_cast<int>(Stopper::None);
// "edge", "enemy", "fence", "log", "pumpkin", "block", "spikes", "hole", "goal", "none".
const char* StopperName(Stopper stopper);

struct MoveStop {
    Stopper character = Stopper::None;  // None: the move won, killed or did not move
    Stopper block = Stopper::None;      // None: no block was pushed
};
// What ended the move that took `before` to `after` (a Sim right after Move).
MoveStop StopOf(const Layout& layout, const Sim& before, const Sim& after);

// The stops along a key, counted by what stopped the character and what
// stopped each pushed block.
struct KeyStops {
    std::array<int, kStopperCount> character{}, block{};
    int characterStops() const;
    int pushes() const;
    // Stops against a fence, a log, a pumpkin or the block: the pieces the
    // board was built from rather than its edge and its enemies.
    int pieceStops() const;
};
KeyStops CountStops(const Layout& layout, const std::vector<Direction>& key);

// Runs of four moves in a key, and those among them that go round: three
// turns the same way (Up, Right, Down, Left is one).
struct Circling {
    int runs = 0, circling = 0;
};
Circling CountCircling(const std::vector<Direction>& key);

struct PlayFigures {
    bool measured = false;                       // the graph was whole and the board can be won
    double random = 0, greedy = 0, planner = 0;  // win rates, 0..1
    bool fixedGreedyWins = false;
    // The moves a random player makes, on average, before it wins, starting
    // again whenever it has used its budget or has no move left. It keeps
    // ordering boards where random play almost never wins.
    double difficulty = 0;
    // Of the moves that change a board from which the level can still be
    // won, the share that kill or lead to a board from which it cannot.
    double losingMoveShare = 0;
};

// The figures of a board from its whole graph: `nodes` every board at rest
// reachable from the start (the start first), `edges` four per board (by
// direction) as above, `winnable` per board whether a win can be reached.
PlayFigures MeasurePlay(const Layout& layout, const std::vector<State>& nodes, const std::vector<std::uint32_t>& edges,
                        const std::vector<std::uint8_t>& winnable, int shortest);

}  // namespace slidecoop::levelkit

#pragma once
// The procedural level generator.
//
// A board is drawn at random from the allowed pieces and then improved one
// change at a time (move, add or take away a piece) towards the target. It is
// kept only when its shortest solution and its search tree meet the target:
// long enough, few shortest solutions, many dead ends, a solution that stops
// on several cells and against the pieces rather than the edge, every
// required piece doing real work in it, and how it plays (Play.h): the
// greedy player's fixed-order game lost, the simulated players' win rates
// and the difficulty score within their bands. Then
// every piece that does not matter is taken away (Prune), so that what is
// left is the reason the level is hard; every block is pushed, every
// shortest solution fills a hole when there are holes, and no kind of piece
// can go without changing the solutions. The same seed and settings give the
// same board.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/Level.h"
#include "levelkit/CompactBoard.h"
#include "levelkit/Play.h"
#include "levelkit/Solver.h"

namespace slidecoop::levelkit {

// The pieces a board may hold besides the character, the goal and zombies.
enum Mechanic : unsigned {
    kFences = 1u << 0,
    kLogs = 1u << 1,
    kPumpkins = 1u << 2,
    kSpikes = 1u << 3,
    kBlocks = 1u << 4,
    kHoles = 1u << 5,
    kSnakes = 1u << 6,
};
// "fences,logs" -> bits; nothing on an unknown name.
std::optional<unsigned> ParseMechanics(const std::string& list);
std::string MechanicsName(unsigned mechanics);

struct GenerateOptions {
    std::uint64_t seed = 1;
    int rows = 5, cols = 5;
    unsigned allowed = 0;   // pieces the board may hold
    unsigned required = 0;  // pieces that must appear and matter to the solution
    int minZombies = 1, maxZombies = 3;
    int maxBlocks = 1;
    int maxPieces = 0;               // logs, pumpkins, spikes, blocks, holes, snakes and fences together; 0: no cap
    int minMoves = 3, maxMoves = 6;  // shortest solution length
    std::size_t minStates = 0;       // boards seen by the search before its first win
    int minStops = 2;                // distinct cells the solution stops on
    // How it plays (PlayFigures, on the whole graph; budgets 3 x the shortest length).
    double maxRandomWins = 1.0;  // the random player's win rate at most
    double maxGreedyWins = 1.0;  // the greedy player's (ties at random) at most
    double minPlannerWins = 0, maxPlannerWins = 1.0;
    bool allowGreedyWin = true;                   // may the greedy player that breaks ties in a fixed order win it?
    double minDifficulty = 0, maxDifficulty = 0;  // the difficulty score's band; 0: no bound
    double maxDeadEnds = 1.0;                     // share of dead-end boards at most
    double maxLosingMoves = 1.0;                  // share of losing moves from winnable boards at most
    // Along the solution: the share of the character's stops against a
    // fence, a log, a pumpkin or the block at least; the share of its runs
    // of four moves that circle at most.
    double minPieceStops = 0;
    double maxCircling = 1.0;
    // Pieces (fences, logs, pumpkins, spikes) one of which must stop a pushed
    // block along the solution; 0: any.
    unsigned blockStoppedBy = 0;
    // Every required piece does its work (a stop, a close, a push, a fill, a
    // beaten snake) before the last move, where the player sees it.
    bool requiredBeforeLast = false;
    int attempts = 60;       // fresh boards to start from
    int candidates = 1;      // boards to find before keeping the best of them
    int improveSteps = 250;  // changes tried on each
    std::size_t maxSearchStates = 2'000'000;
    // Take away, once a board meets the target, every piece that does not
    // matter (and any whole kind of piece the board can do without), until
    // every piece left matters; the board is then judged again.
    bool prune = true;
    std::uint64_t maxSolutions = 0;  // distinct shortest solutions at most (a forced order); 0: any
    double minDeadEnds = 0;          // share of reachable boards from which the level can no longer be won
    // Extra test of a finished record (the real components' replay).
    std::function<std::string(const Level&)> check;
};

struct Judgement {
    bool ok = false;
    std::string why;  // the first target it misses
    SolveResult solve;
    int stops = 0;
    PlayFigures play;      // measured once the solution meets the target
    KeyStops keyStops;     // along the solution
    double deadEnds = -1;  // share of dead-end boards; -1 when not measured
    int pieces = 0;        // pieces on the board (fences one by one, a snake with its death point once)
};

struct Generated {
    Level level;  // name, key, hint count, size, scale and position filled in
    Judgement judgement;
    int triedBoards = 0;
    int pruned = 0;  // pieces taken away because they did not matter
};

// A board that meets the target, or nothing when none was found.
std::optional<Generated> Generate(const GenerateOptions& options, std::string* lastReason = nullptr);

// The board with every piece that does not matter taken away, one pass
// after another until every piece left matters: without any of them the
// shortest solution would be shorter or longer, there would be more or fewer
// of them, or the board could not be won. A whole kind of piece whose
// removal keeps both figures goes too. The shortest length and number of
// shortest solutions stay those of the board given.
// On a board with holes a piece also stays when without it a shortest
// solution would fill none; `idle` counts those left that do not matter.
struct Pruned {
    Level board;
    int removed = 0;  // pieces taken away
    int idle = 0;     // pieces left that do not matter
};
Pruned Prune(const Level& puzzle, std::size_t maxStates = 2'000'000);

// A fresh random board of the options' size and pieces, before any
// improvement.
Level RandomPuzzle(const GenerateOptions& options);

// How good a board that meets its target is: one shortest solution, few
// random winners, a large search tree and many stops are better.
double Quality(const Judgement& judgement);

// Tests a board against the target.
Judgement Judge(const Level& puzzle, const GenerateOptions& options);

// The record of a board with its key: about a third of the moves as the
// hint (at least one).
Level MakeRecord(const Level& puzzle, const std::vector<Direction>& solution);
std::string MakeKey(const std::vector<Direction>& solution);

// Scale and origin that put a board of rows x cols in the middle of the
// board area.
struct Placement {
    float scale = 1;
    float x = 0, y = 0;
};
Placement FitBoard(int rows, int cols);

// Pieces that take part in a move sequence, counted on the compact board.
struct Usage {
    int zombies = 0, snakes = 0, pumpkinsClosed = 0, spikesClosed = 0, holesFilled = 0;
    int blockPushes = 0, fenceStops = 0, logStops = 0, pumpkinStops = 0;
};
Usage CountUsage(const Layout& layout, const std::vector<Direction>& moves);

// A deterministic random source that gives the same numbers with every
// standard library.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next();
    int Below(int n);  // 0 .. n-1
    bool Chance(double p);

private:
    std::uint64_t m_state;
};

}  // namespace slidecoop::levelkit

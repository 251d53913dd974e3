#pragma once
// Breadth-first search over whole boards at rest: the first win found is a
// shortest solution (fewest swipes).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "levelkit/CompactBoard.h"

namespace slidecoop::levelkit {

struct SolveOptions {
    // The board to search from (a board at rest); the record's start when unset.
    std::optional<State> from;
    // The search gives up after this many distinct boards.
    std::size_t maxStates = 20'000'000;
    // Keep searching the whole layer of the first win to count the shortest
    // solutions (the generator uses it to judge a board).
    bool countSolutions = false;
    // Search the whole reachable space even when a win was found, to learn
    // its size.
    bool exhaustive = false;
    // Solutions longer than this are not looked for (0: any length).
    int maxDepth = 0;
    // With countSolutions: the shortest solutions whose won board (after the
    // last move) this accepts are also counted on their own.
    std::function<bool(const Sim&)> countWinsWhere;
};

struct SolveResult {
    bool solved = false;
    bool gaveUp = false;                       // maxStates was reached first
    bool tooDeep = false;                      // boards at maxDepth were left unexpanded
    std::vector<Direction> moves;              // a shortest solution
    std::size_t explored = 0;                  // boards expanded
    std::size_t distinct = 0;                  // distinct boards seen
    std::uint64_t shortestSolutions = 0;       // with countSolutions: how many (saturating)
    std::uint64_t shortestSolutionsWhere = 0;  // with countWinsWhere: how many of those it accepts
    std::uint64_t winningFirstMoves = 0;       // with countSolutions: bit d for every first move d that starts one
    int deepest = 0;                           // depth of the last layer reached
    double seconds = 0;
};

SolveResult Solve(const Layout& layout, const SolveOptions& options = {});

// "RDL" for Right, Down, Left.
std::string MovesToLetters(const std::vector<Direction>& moves);
// Parses letters U, R, D, L; false on any other character.
bool LettersToMoves(const std::string& letters, std::vector<Direction>& moves);

}  // namespace slidecoop::levelkit

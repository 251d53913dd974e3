/*
 * Grows a queue of distinct boards layer by layer, trying the four moves from each, until a win, a
 * limit or the end of the queue stops it. What is known of a board lies in parallel vectors under
 * one index; the node list is both the queue and what the hash table compares against. Boards
 * leave the queue in order of depth, so the first win is a shortest one, and parent links lead
 * from it back to the start.
 */
#include "levelkit/Solver.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>

#include "levelkit/StateTable.h"

namespace slidecoop::levelkit {

SolveResult Solve(const Layout& layout, const SolveOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    SolveResult result;
    std::vector<State> nodes;
    std::vector<std::uint32_t> parent;
    std::vector<std::uint8_t> via;
    std::vector<std::uint16_t> depth;
    std::vector<std::uint64_t> paths;
    std::vector<std::uint8_t> firstMoves;  // bit d: reached on a shortest path starting with d
    StateTable table(nodes);

    nodes.push_back(options.from ? *options.from : layout.start());
    parent.push_back(0);
    via.push_back(0);
    depth.push_back(0);
    paths.push_back(1);
    firstMoves.push_back(0);
    table.FindOrAdd(nodes[0], 0);

    int winDepth = -1;
    std::uint32_t winParent = 0;
    int winMove = 0;
    for (std::size_t head = 0; head < nodes.size(); ++head) {
        // When counting, the winning layer is still finished: a win on move 5 lets the other
        // boards at depth 4 run and stops at the first of depth 5.
        if (winDepth >= 0 && !options.exhaustive && depth[head] + 1 > winDepth) break;
        if (options.maxDepth > 0 && depth[head] >= options.maxDepth) {
            result.tooDeep = true;
            break;
        }
        // Tested before a board is expanded, so the list can pass the limit by up to three: 99
        // boards under a limit of 100 may become 103.
        if (nodes.size() >= options.maxStates) {
            result.gaveUp = true;
            break;
        }
        ++result.explored;
        result.deepest = depth[head];
        const Sim atRest(layout, nodes[head]);
        for (int d = 0; d < 4; ++d) {
            Sim sim = atRest;
            const Outcome out = sim.Move(static_cast<Direction>(d));
            const std::uint8_t first = depth[head] == 0 ? static_cast<std::uint8_t>(1u << d) : firstMoves[head];
            if (out == Outcome::Completed) {
                if (winDepth < 0) {
                    winDepth = depth[head] + 1;
                    winParent = static_cast<std::uint32_t>(head);
                    winMove = d;
                }
                if (depth[head] + 1 == winDepth) {
                    // paths[head] is final by now, since the whole layer before it has been
                    // expanded.
                    result.shortestSolutions = SaturatingAdd(result.shortestSolutions, paths[head]);
                    result.winningFirstMoves |= first;
                    if (options.countWinsWhere && options.countWinsWhere(sim))
                        result.shortestSolutionsWhere = SaturatingAdd(result.shortestSolutionsWhere, paths[head]);
                }
                continue;
            }
            if (out == Outcome::Died) continue;
            const State next = sim.Encode();
            const auto idx = static_cast<std::uint32_t>(nodes.size());
            // The table stores idx before the board is in the list, so a new board must be pushed
            // before the next call, which may read it to compare or rehash.
            const std::int64_t found = table.FindOrAdd(next, idx);
            if (found < 0) {
                nodes.push_back(next);
                parent.push_back(static_cast<std::uint32_t>(head));
                via.push_back(static_cast<std::uint8_t>(d));
                depth.push_back(static_cast<std::uint16_t>(depth[head] + 1));
                paths.push_back(paths[head]);
                firstMoves.push_back(first);
            } else if (depth[found] == depth[head] + 1) {
                // Another shortest way into a board of the next layer: 2 paths known and 3 more
                // make 5. A move back to this layer or an earlier one adds nothing.
                paths[found] = SaturatingAdd(paths[found], paths[head]);
                firstMoves[found] |= first;
            }
        }
        if (winDepth >= 0 && !options.countSolutions && !options.exhaustive) break;
    }

    result.distinct = nodes.size();
    if (winDepth >= 0) {
        result.solved = true;
        std::vector<Direction> moves{static_cast<Direction>(winMove)};
        // Gathered from the last move back. Index 0 is the start, which no move led to, so its via
        // is not read.
        for (std::uint32_t at = winParent; at != 0; at = parent[at]) moves.push_back(static_cast<Direction>(via[at]));
        std::reverse(moves.begin(), moves.end());
        result.moves = std::move(moves);
        // A win found before the limit is a shortest one even if the
        // search stopped afterwards.
        result.gaveUp = result.gaveUp && options.exhaustive;
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

std::string MovesToLetters(const std::vector<Direction>& moves) {
    std::string out;
    for (Direction d : moves) out += LetterOf(d);
    return out;
}

// On a bad letter the moves parsed before it stay in the output; an empty string gives true and no
// moves.
bool LettersToMoves(const std::string& letters, std::vector<Direction>& moves) {
    moves.clear();
    for (char c : letters) {
        const std::optional<Direction> d = DirectionOfLetter(c);
        if (!d) return false;
        moves.push_back(*d);
    }
    return true;
}

}  // namespace slidecoop::levelkit

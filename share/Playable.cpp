/*
 * Puts a board through the compact model, its key through the parser, then replays the key. The
 * solver runs only when that replay fails, to tell a wrong key from a board that has no win.
 */
#include "share/Playable.h"

#include "levelkit/CompactBoard.h"
#include "levelkit/Solver.h"

namespace slidecoop::share {

std::string WhyNotPlayable(const Level& level, std::size_t maxStates) {
    using namespace levelkit;
    if (auto problem = CheckPuzzle(level); !problem.empty()) return "the board cannot be played: " + problem;
    if (auto problem = ValidateLevelKey(level.LevelKey)) return "its solution key is not sound: " + *problem;
    const Layout layout(level);
    if (PlayKey(layout, ParseLevelKey(level.LevelKey).moves).outcome != Outcome::Completed) {
        SolveOptions options;
        options.maxStates = maxStates;
        const SolveResult solved = Solve(layout, options);
        // Asked first, since an unfinished search settles nothing about winning.
        if (solved.gaveUp) return "the board is too large to be checked";
        return solved.solved ? "its solution key does not win it" : "the board cannot be won";
    }
    return "";
}

}  // namespace slidecoop::share

#include "assist/FromHere.h"

#include "levelkit/Solver.h"

namespace slidecoop::assist {

using levelkit::Outcome;
using levelkit::Sim;

FromHere SearchFrom(const levelkit::Layout& layout, const levelkit::State& board, std::size_t maxStates) {
    levelkit::SolveOptions options;
    options.from = board;
    options.maxStates = maxStates;
    const levelkit::SolveResult r = levelkit::Solve(layout, options);
    FromHere out;
    if (r.solved && !r.moves.empty()) {
        out.verdict = FromHere::Verdict::Win;
        out.next = r.moves.front();
        out.left = static_cast<int>(r.moves.size());
    } else if (!r.solved && !r.gaveUp) {
        out.verdict = FromHere::Verdict::NoWin;
    }
    return out;
}

BoardHelp::BoardHelp(const Level& record) {
    if (levelkit::CheckPuzzle(record).empty()) m_layout.emplace(record);
}

FromHere BoardHelp::After(const std::vector<Direction>& moves, std::size_t maxStates, bool* ended) const {
    if (ended) *ended = false;
    if (!m_layout) return {};
    Sim sim(*m_layout);
    for (Direction d : moves)
        if (sim.Move(d) != Outcome::Playing) {
            if (ended) *ended = true;
            return {FromHere::Verdict::NoWin};
        }
    return SearchFrom(*m_layout, sim.Encode(), maxStates);
}

FromHere BoardHelp::Shown(const std::vector<Direction>& moves, const std::vector<InteractableObject>& shown,
                          bool standing, std::size_t maxStates) const {
    if (!m_layout) return {};
    Sim sim(*m_layout);
    for (Direction d : moves)
        if (sim.Move(d) != Outcome::Playing) return {};  // the game shows a board still in play
    Direction facing = Direction::Up;
    for (const InteractableObject& e : shown)
        if (e.Type == InteractableObjectType::Player) facing = e.direction;
    if (sim.Snapshot(facing) != shown) return {};
    levelkit::State board = sim.Encode();
    // The game's character may stand where the compact board's still slides
    // (an undo or a replay stands it up); the game's is the board to search.
    board.moving = standing ? 0 : 1;
    return SearchFrom(*m_layout, board, maxStates);
}

}  // namespace slidecoop::assist

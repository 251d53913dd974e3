/*
 * Answers how far a board is from a win, from a graph built once or from a bounded search. The
 * BoardHelp constructor explores forward from the start, reverses the moves and spreads distances
 * back from the wins, storing the graph only when it is finished. At chooses the source of an
 * answer: the graph, a look one move ahead, or SearchFrom. After and Shown replay moves from the
 * start and pass the board they reach to At.
 */
#include "assist/FromHere.h"

#include <array>
#include <limits>

#include "levelkit/Solver.h"
#include "levelkit/StateTable.h"

namespace slidecoop::assist {

using levelkit::Outcome;
using levelkit::Sim;
using levelkit::State;

FromHere SearchFrom(const levelkit::Layout& layout, const State& board, std::size_t maxStates) {
    levelkit::SolveOptions options;
    options.from = board;
    options.maxStates = maxStates;
    const levelkit::SolveResult r = levelkit::Solve(layout, options);
    FromHere out;
    // A board solved in no moves has no first move to give, so it stays Unknown, as does a search
    // that gave up.
    if (r.solved && !r.moves.empty()) {
        out.verdict = FromHere::Verdict::Win;
        out.next = r.moves.front();
        out.left = static_cast<int>(r.moves.size());
    } else if (!r.solved && !r.gaveUp) {
        out.verdict = FromHere::Verdict::NoWin;
    }
    return out;
}

// Every board at rest reachable from the start, standing or not (a fresh
// board and an undo leave the game's character not standing), with its four
// moves and its distance to the nearest win.
struct BoardHelp::Analysis {
    // The two highest values mark moves that end the game, so a target below kWon is an index into
    // nodes.
    static constexpr std::uint32_t kDied = std::numeric_limits<std::uint32_t>::max();
    static constexpr std::uint32_t kWon = kDied - 1;
    static constexpr std::uint16_t kNoWin = std::numeric_limits<std::uint16_t>::max();

    std::vector<State> nodes;
    // Built from nodes, which must therefore stay declared above it.
    levelkit::StateTable table{nodes};
    std::vector<std::array<std::uint32_t, 4>> moves;
    std::vector<std::uint16_t> distance;

    FromHere Answer(std::uint32_t node) const {
        FromHere out;
        const std::uint16_t d = distance[node];
        if (d == kNoWin) return {FromHere::Verdict::NoWin};
        out.verdict = FromHere::Verdict::Win;
        out.left = d;
        for (int m = 0; m < 4; ++m) {
            const std::uint32_t to = moves[node][m];
            // At distance 3 this takes the lowest direction whose target has distance 2. At
            // distance 1 only a winning move fits, since kWon has no entry in distance.
            if (d == 1 ? to == kWon : (to < kWon && distance[to] == d - 1)) {
                out.next = static_cast<Direction>(m);
                break;
            }
        }
        return out;
    }
};

BoardHelp::BoardHelp(const Level& record, std::size_t maxStates, std::size_t searchStates)
    : m_searchStates(searchStates) {
    // Returning here leaves m_layout empty, and every query then answers Unknown.
    if (!levelkit::CheckPuzzle(record).empty()) return;
    m_layout.emplace(record);
    auto a = std::make_unique<Analysis>();
    // A board comes with its twin, the same board with the character standing
    // the other way: an undo leaves the game's character not standing.
    auto add = [&](const State& s) {
        const auto index = static_cast<std::uint32_t>(a->nodes.size());
        // The table gets the index before the board is stored, so the push must follow with
        // nothing added in between.
        const std::int64_t found = a->table.FindOrAdd(s, index);
        if (found >= 0) return static_cast<std::uint32_t>(found);
        a->nodes.push_back(s);
        // Shown sets `moving` from the game's character; storing both forms lets either be found.
        State twin = s;
        twin.moving = s.moving ? 0 : 1;
        if (a->table.FindOrAdd(twin, index + 1) < 0) a->nodes.push_back(twin);
        return index;
    };
    add(m_layout->start());
    // nodes is also the work queue and grows inside the loop, hence the index and the size read
    // again each time. Rows of moves are added in the same order, so moves[i] belongs to nodes[i].
    for (std::size_t head = 0; head < a->nodes.size(); ++head) {
        // The count includes the twins. Leaving now discards the partial graph but keeps m_layout.
        if (a->nodes.size() > maxStates) return;  // too large to know whole: a search per board
        const Sim atRest(*m_layout, a->nodes[head]);
        std::array<std::uint32_t, 4> to{};
        for (int m = 0; m < 4; ++m) {
            Sim sim = atRest;
            const Outcome out = sim.Move(static_cast<Direction>(m));
            to[m] = out == Outcome::Died        ? Analysis::kDied
                    : out == Outcome::Completed ? Analysis::kWon
                                                : add(sim.Encode());
        }
        a->moves.push_back(to);
    }
    // Backwards from the boards one move from a win, layer by layer.
    const std::size_t n = a->nodes.size();
    // Groups the boards that lead to each board in one flat array: those of t lie in
    // from[firstFrom[t]] up to from[firstFrom[t + 1]]. With 2, 0 and 1 incoming moves, the counts
    // 0, 2, 0, 1 sum to the offsets 0, 2, 2, 3.
    std::vector<std::uint32_t> firstFrom(n + 1, 0), from;
    for (const auto& to : a->moves)
        for (std::uint32_t t : to)
            if (t < Analysis::kWon) ++firstFrom[t + 1];
    for (std::size_t i = 0; i < n; ++i) firstFrom[i + 1] += firstFrom[i];
    from.resize(firstFrom[n]);
    // A separate write position per board, so that firstFrom keeps the group starts for the pass
    // below.
    std::vector<std::uint32_t> fill(firstFrom.begin(), firstFrom.end() - 1);
    for (std::uint32_t i = 0; i < n; ++i)
        for (std::uint32_t t : a->moves[i])
            if (t < Analysis::kWon) from[fill[t]++] = i;
    a->distance.assign(n, Analysis::kNoWin);
    std::vector<std::uint32_t> queue;
    // The kNoWin test stops a board with two winning moves from being queued twice.
    for (std::uint32_t i = 0; i < n; ++i)
        for (std::uint32_t t : a->moves[i])
            if (t == Analysis::kWon && a->distance[i] == Analysis::kNoWin) {
                a->distance[i] = 1;
                queue.push_back(i);
            }
    // The queue runs in order of distance, so the first distance a board gets is its shortest.
    // Boards never reached keep kNoWin.
    for (std::size_t q = 0; q < queue.size(); ++q) {
        const std::uint32_t at = queue[q];
        for (std::uint32_t k = firstFrom[at]; k < firstFrom[at + 1]; ++k)
            if (const std::uint32_t p = from[k]; a->distance[p] == Analysis::kNoWin) {
                a->distance[p] = static_cast<std::uint16_t>(a->distance[at] + 1);
                queue.push_back(p);
            }
    }
    m_analysis = std::move(a);
}

// Defined here because the unique_ptr can only destroy Analysis where its definition is known.
BoardHelp::~BoardHelp() = default;

std::size_t BoardHelp::boards() const { return m_analysis ? m_analysis->nodes.size() : 0; }

FromHere BoardHelp::At(const State& board) const {
    if (!m_layout) return {};
    if (!m_analysis) return SearchFrom(*m_layout, board, m_searchStates);
    if (const std::int64_t i = m_analysis->table.Find(board); i >= 0)
        return m_analysis->Answer(static_cast<std::uint32_t>(i));
    // Not among the boards the moves reach: one move further, each may be.
    FromHere best{FromHere::Verdict::NoWin};
    const Sim atRest(*m_layout, board);
    for (int m = 0; m < 4; ++m) {
        Sim sim = atRest;
        const Outcome out = sim.Move(static_cast<Direction>(m));
        if (out == Outcome::Died) continue;
        FromHere after;
        if (out == Outcome::Completed) {
            // Nothing is left after a winning move; the 1 added below counts the move itself.
            after = {FromHere::Verdict::Win, Direction::Up, 0};
        } else {
            const std::int64_t j = m_analysis->table.Find(sim.Encode());
            after = j >= 0 ? m_analysis->Answer(static_cast<std::uint32_t>(j))
                           : SearchFrom(*m_layout, sim.Encode(), m_searchStates);
        }
        // One unknown branch could hide a shorter win, so it voids the whole answer, even when
        // another direction already wins.
        if (after.verdict == FromHere::Verdict::Unknown) return {};
        if (after.verdict == FromHere::Verdict::Win &&
            (best.verdict != FromHere::Verdict::Win || after.left + 1 < best.left))
            best = {FromHere::Verdict::Win, static_cast<Direction>(m), after.left + 1};
    }
    return best;
}

FromHere BoardHelp::After(const std::vector<Direction>& moves, bool* ended) const {
    if (ended) *ended = false;
    if (!m_layout) return {};
    Sim sim(*m_layout);
    for (Direction d : moves)
        if (sim.Move(d) != Outcome::Playing) {
            if (ended) *ended = true;
            return {FromHere::Verdict::NoWin};
        }
    return At(sim.Encode());
}

FromHere BoardHelp::Shown(const std::vector<Direction>& moves, const std::vector<InteractableObject>& shown,
                          bool standing) const {
    if (!m_layout) return {};
    Sim sim(*m_layout);
    for (Direction d : moves)
        if (sim.Move(d) != Outcome::Playing) return {};  // the game shows a board still in play
    Direction facing = Direction::Up;
    for (const InteractableObject& e : shown)
        if (e.Type == InteractableObjectType::Player) facing = e.direction;
    // The facing comes from the shown board and is handed to Snapshot, so the comparison rests on
    // the rest of the board.
    if (sim.Snapshot(facing) != shown) return {};
    State board = sim.Encode();
    // The game's character may stand where the compact board's still slides
    // (an undo or a replay leaves it not standing); the game's is the board.
    board.moving = standing ? 0 : 1;
    return At(board);
}

}  // namespace slidecoop::assist

/*
 * Classifies what stopped each move of a solution, and works out how simulated players would fare
 * on a board. Stops come from replaying a key on a Sim and comparing the board before each move
 * with the rule that ended it. The play figures need no replayed games: each player becomes a
 * table of move chances per board, and the exact win chance and game length follow from the
 * search's finished graph. That graph holds four edges per board, indexed by direction, with board
 * 0 as the start and special edge values for winning and dying.
 */
#include "levelkit/Play.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace slidecoop::levelkit {

const char* StopperName(Stopper stopper) {
    switch (stopper) {
        case Stopper::Edge:
            return "edge";
        case Stopper::Enemy:
            return "enemy";
        case Stopper::Fence:
            return "fence";
        case Stopper::Log:
            return "log";
        case Stopper::Pumpkin:
            return "pumpkin";
        case Stopper::Block:
            return "block";
        case Stopper::Spikes:
            return "spikes";
        case Stopper::Hole:
            return "hole";
        case Stopper::Goal:
            return "goal";
        case Stopper::None:
            break;
    }
    return "none";
}

MoveStop StopOf(const Layout& layout, const Sim& before, const Sim& after) {
    const int cause = after.lastCause();
    // What stood on the square that ended the move, as the move began; a
    // square with nothing that stops stopped it with a fence.
    auto standing = [&]() {
        // A cause of -1 means no square decided the move, so it must not be used as an index.
        if (cause < 0 || cause >= layout.size()) return Stopper::Fence;
        // Flags are read from the board before the move, because the move itself may have changed
        // what stood there.
        const std::uint32_t f = before.cell(cause).f;
        if (layout.fixed(cause).log) return Stopper::Log;
        if (f & isClosePumkin) return Stopper::Pumpkin;
        if (f & isBlock) return Stopper::Block;
        if (f & isEnemy) return Stopper::Enemy;
        if (f & isCloseSpikes) return Stopper::Spikes;
        if (f & isFinal) return Stopper::Goal;
        return Stopper::Fence;
    };
    MoveStop out;
    switch (after.lastRule()) {
        case Rule::Edge:
            out.character = Stopper::Edge;
            break;
        case Rule::Enemy:
            out.character = Stopper::Enemy;
            break;
        case Rule::Fence:
        case Rule::FenceBeyond:
            out.character = Stopper::Fence;
            break;
        case Rule::Blocked:
            out.character = standing();
            break;
        case Rule::BlockReleased:
        case Rule::BlockFenceBeyond:
            out.block = Stopper::Fence;
            break;
        case Rule::BlockAtEdge:
        case Rule::BlockToEdge:
            out.block = Stopper::Edge;
            break;
        case Rule::BlockInHole:
            out.block = Stopper::Hole;
            break;
        case Rule::BlockStopped:
            out.block = standing();
            break;
        default:
            break;
    }
    // A move that ended through a block rule counts the block as the character's stopper. The next
    // line must come after this one: on a move that wins or kills, the character has no stop,
    // while the block's entry is kept.
    if (out.block != Stopper::None) out.character = Stopper::Block;
    if (after.outcome() != Outcome::Playing) out.character = Stopper::None;
    return out;
}

int KeyStops::characterStops() const {
    int n = 0;
    for (int c : character) n += c;
    return n;
}

int KeyStops::pushes() const {
    int n = 0;
    for (int c : block) n += c;
    return n;
}

// Counts stops against pieces only; edge, enemy, spikes, hole and goal stops are left out.
int KeyStops::pieceStops() const {
    auto of = [&](Stopper s) { return character[static_cast<int>(s)]; };
    return of(Stopper::Fence) + of(Stopper::Log) + of(Stopper::Pumpkin) + of(Stopper::Block);
}

KeyStops CountStops(const Layout& layout, const std::vector<Direction>& key) {
    KeyStops out;
    Sim sim(layout);
    for (Direction d : key) {
        // StopOf needs the board as it stood when the move began, and Move changes sim in place,
        // hence the copy.
        const Sim before = sim;
        const Outcome outcome = sim.Move(d);
        const MoveStop stop = StopOf(layout, before, sim);
        if (stop.character != Stopper::None) ++out.character[static_cast<int>(stop.character)];
        if (stop.block != Stopper::None) ++out.block[static_cast<int>(stop.block)];
        if (outcome != Outcome::Playing) break;
    }
    return out;
}

Circling CountCircling(const std::vector<Direction>& key) {
    Circling out;
    // +1 a turn clockwise, -1 anticlockwise, 0 straight on or back.
    auto turn = [&](std::size_t i) {
        // Relies on directions being numbered clockwise from Up = 0. Left to Up gives (0 - 3 + 4)
        // % 4 = 1, a clockwise turn; Up to Left gives 3, an anticlockwise one.
        const int step = (static_cast<int>(key[i + 1]) - static_cast<int>(key[i]) + 4) % 4;
        return step == 1 ? 1 : step == 3 ? -1 : 0;
    };
    // A run is four moves, so three turns, and a key of 6 moves has 3 runs. Writing i + 3 on the
    // left keeps keys shorter than four moves from wrapping the unsigned size.
    for (std::size_t i = 0; i + 3 < key.size(); ++i) {
        ++out.runs;
        const int t = turn(i);
        // Circling means three turns the same way, such as Up, Right, Down, Left.
        out.circling += t != 0 && turn(i + 1) == t && turn(i + 2) == t;
    }
    return out;
}

namespace {

// A player's choice on every board: the chance of each direction.
using Policy = std::vector<std::array<double, 4>>;

struct Graph {
    const std::vector<State>& nodes;
    const std::vector<std::uint32_t>& edges;
    std::uint32_t Next(std::size_t i, int d) const { return edges[i * 4 + d]; }
    // A move the players consider: it changes the board and does not kill.
    bool Choice(std::size_t i, int d) const {
        const std::uint32_t e = Next(i, d);
        return e != kDiedEdge && e != i;
    }
};

// Each of the best-scoring choices as likely; with `fixedOrder` the first of
// them (Up, Right, Down, Left) only.
template <class Score>
Policy Choose(const Graph& g, const Score& score, bool fixedOrder) {
    // A board with no choice keeps four zeros, which Play reads as the end of the game.
    Policy policy(g.nodes.size(), std::array<double, 4>{});
    for (std::size_t i = 0; i < g.nodes.size(); ++i) {
        double best = -std::numeric_limits<double>::infinity();
        std::array<bool, 4> top{};
        int count = 0;
        for (int d = 0; d < 4; ++d) {
            if (!g.Choice(i, d)) continue;
            const double s = score(i, d);
            if (s > best) {
                best = s;
                top = {};
                // Resetting the count lets a new best score in even with fixedOrder, which only
                // shuts out later ties.
                count = 0;
            }
            if (s == best && !(fixedOrder && count > 0)) {
                top[d] = true;
                ++count;
            }
        }
        for (int d = 0; d < 4; ++d)
            if (top[d]) policy[i][d] = 1.0 / count;
    }
    return policy;
}

// The chance of a win within `budget` moves from the start, and the moves a
// game takes on average (it ends with a win, with no move left or when the
// budget is spent).
struct Games {
    double wins = 0, moves = 0;
};
// Works backwards: after k rounds, win[i] and len[i] hold the figures for a game started on board
// i with k moves left. Each round reads the previous one and writes to the second pair of vectors,
// so the two must stay separate until the swap.
Games Play(const Graph& g, const Policy& policy, int budget) {
    const std::size_t n = g.nodes.size();
    std::vector<double> win(n, 0), len(n, 0), nextWin(n), nextLen(n);
    for (int k = 0; k < budget; ++k) {
        for (std::size_t i = 0; i < n; ++i) {
            double w = 0, l = 0, any = 0;
            for (int d = 0; d < 4; ++d) {
                const double p = policy[i][d];
                if (p == 0) continue;
                any += p;
                const std::uint32_t e = g.Next(i, d);
                if (e == kWonEdge) {
                    w += p;
                } else {
                    // Here e is a real board index, since Choose gives deadly moves no chance.
                    // With a 0.5 chance of winning at once and 0.5 of reaching a board with win
                    // 0.2 and length 3, w is 0.6 and the length is 1 + 1.5 = 2.5.
                    w += p * win[e];
                    l += p * len[e];
                }
            }
            nextWin[i] = w;
            nextLen[i] = any > 0 ? 1 + l : 0;
        }
        win.swap(nextWin);
        len.swap(nextLen);
    }
    return Games{win[0], len[0]};
}

}  // namespace

PlayFigures MeasurePlay(const Layout& layout, const std::vector<State>& nodes, const std::vector<std::uint32_t>& edges,
                        const std::vector<std::uint8_t>& winnable, int shortest) {
    PlayFigures out;
    // Inputs that don't fit together return before `measured` is set.
    if (nodes.empty() || shortest <= 0 || edges.size() != nodes.size() * 4 || winnable.size() != nodes.size())
        return out;
    const Graph g{nodes, edges};
    const std::size_t n = nodes.size();

    // Per board: the enemies left, and how far the character stands from the
    // nearest of them (from the goal once they are all beaten).
    std::vector<int> enemies(n, 0), distance(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const Sim sim(layout, nodes[i]);
        const int at = nodes[i].player, cols = layout.cols();
        // Distance in rows plus columns, ignoring fences and anything in the way.
        auto far = [&](int c) { return std::abs(c / cols - at / cols) + std::abs(c % cols - at % cols); };
        int nearest = std::numeric_limits<int>::max();
        for (int c = 0; c < layout.size(); ++c) {
            if (layout.fixed(c).enemy < 0 || !(sim.cell(c).f & isEnemy)) continue;
            ++enemies[i];
            nearest = std::min(nearest, far(c));
        }
        distance[i] = enemies[i] > 0 ? nearest : far(layout.FinalCell());
    }
    constexpr double kWin = 1e9, kTrap = -1e9;
    // A board has at most 100 cells, so a distance never reaches 1000 and fewer enemies outweigh
    // any distance: one enemy 6 away scores -1006, two with the nearest 1 away -2001.
    auto standing = [&](std::uint32_t e) { return -1000.0 * enemies[e] - distance[e]; };
    auto greedy = [&](std::size_t i, int d) {
        const std::uint32_t e = g.Next(i, d);
        return e == kWonEdge ? kWin : standing(e);
    };
    // Scores a move by the best move that could follow it. A win now beats a win next move (half
    // of kWin), which beats any other standing; a board with no choice left scores kTrap, below
    // them all.
    auto planner = [&](std::size_t i, int d) {
        const std::uint32_t e = g.Next(i, d);
        if (e == kWonEdge) return kWin;
        double best = kTrap;
        for (int d2 = 0; d2 < 4; ++d2) {
            if (!g.Choice(e, d2)) continue;
            const std::uint32_t e2 = g.Next(e, d2);
            best = std::max(best, e2 == kWonEdge ? kWin / 2 : standing(e2));
        }
        return best;
    };
    // Equal scores make every choice a tie, which gives the random player.
    auto any = [](std::size_t, int) { return 0.0; };

    const int budget = 3 * shortest;
    const Games random = Play(g, Choose(g, any, false), budget);
    out.random = random.wins;
    out.greedy = Play(g, Choose(g, greedy, false), budget).wins;
    out.planner = Play(g, Choose(g, planner, false), budget).wins;
    // With ties broken in a fixed order there is a single possible game, so the chance is 0 or 1.
    out.fixedGreedyWins = Play(g, Choose(g, greedy, true), budget).wins > 0.5;
    // Games are independent tries: the moves until the first win are the
    // moves of a game over the chance that a game wins.
    out.difficulty = random.wins > 0 ? random.moves / random.wins : std::numeric_limits<double>::infinity();

    std::size_t moves = 0, losing = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!winnable[i]) continue;
        for (int d = 0; d < 4; ++d) {
            const std::uint32_t e = g.Next(i, d);
            if (e == i) continue;
            ++moves;
            // Deadly moves count here, though the players never choose them. kWonEdge is ruled out
            // before e is used as an index. If a winnable board's moves are one that changes
            // nothing, one that dies, one to an unwinnable board and one that wins, 2 of 3 are
            // losing.
            losing += e == kDiedEdge || (e != kWonEdge && !winnable[e]);
        }
    }
    out.losingMoveShare = moves ? static_cast<double>(losing) / static_cast<double>(moves) : 0;
    out.measured = true;
    return out;
}

}  // namespace slidecoop::levelkit

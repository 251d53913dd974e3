#include "levelkit/Generator.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "board/TileGeometry.h"
#include "levelkit/Analyze.h"
#include "scene/BoardScene.h"

namespace slidecoop::levelkit {

namespace {

const struct {
    Mechanic bit;
    const char* name;
} kMechanicNames[] = {
    {kFences, "fences"}, {kLogs, "logs"},   {kPumpkins, "pumpkins"}, {kSpikes, "spikes"},
    {kBlocks, "blocks"}, {kHoles, "holes"}, {kSnakes, "snakes"},
};

bool IsSnake(Kind k) { return k == Kind::SnakeUp || k == Kind::SnakeDown; }
bool IsDeathPoint(Kind k) { return k == Kind::SnakeDeathUp || k == Kind::SnakeDeathDown; }
bool IsZombie(Kind k) { return k == Kind::ZombieUp || k == Kind::ZombieDown; }

// The pieces a mechanic brings, for placing and for stripping.
bool BelongsTo(Kind k, Mechanic m) {
    switch (m) {
        case kLogs:
            return k == Kind::LogVertical || k == Kind::LogHorizontal;
        case kPumpkins:
            return k == Kind::Pumkin;
        case kSpikes:
            return k == Kind::Spikes;
        case kBlocks:
            return k == Kind::Block;
        case kHoles:
            return k == Kind::Hole;
        case kSnakes:
            return IsSnake(k) || IsDeathPoint(k);
        default:
            return false;
    }
}

int Count(const Puzzle& p, bool (*pred)(Kind)) {
    int n = 0;
    for (const Square& s : p.squares) n += pred(s.type);
    return n;
}

std::vector<int> EmptyCells(const Puzzle& p) {
    std::vector<int> out;
    for (int i = 0; i < static_cast<int>(p.squares.size()); ++i)
        if (p.squares[i].type == Kind::None) out.push_back(i);
    return out;
}

// The neighbour across side d, or -1 at the board's edge.
int Across(const Puzzle& p, int cell, int d) {
    const int r = cell / p.cols, c = cell % p.cols;
    switch (d) {
        case Up:
            return r > 0 ? cell - p.cols : -1;
        case Right:
            return c < p.cols - 1 ? cell + 1 : -1;
        case Down:
            return r < p.rows - 1 ? cell + p.cols : -1;
        default:
            return c > 0 ? cell - 1 : -1;
    }
}

// Snakes are drawn biting towards their death point; the pictures decide
// which kind and mirror each of the four sides needs.
void PlaceSnake(Puzzle& p, int snake, int d) {
    const int point = Across(p, snake, d);
    Square& s = p.squares[snake];
    Square& dp = p.squares[point];
    s.snakeDeath = point;
    switch (d) {
        case Right:
            s.type = Kind::SnakeDown;
            s.flip = false;
            dp.type = Kind::SnakeDeathUp;
            dp.flip = false;
            break;
        case Down:
            s.type = Kind::SnakeDown;
            s.flip = true;
            dp.type = Kind::SnakeDeathUp;
            dp.flip = true;
            break;
        case Up:
            s.type = Kind::SnakeUp;
            s.flip = false;
            dp.type = Kind::SnakeDeathDown;
            dp.flip = true;
            break;
        default:
            s.type = Kind::SnakeUp;
            s.flip = true;
            dp.type = Kind::SnakeDeathDown;
            dp.flip = false;
            break;
    }
}

void Clear(Square& s) {
    s.type = Kind::None;
    s.flip = false;
    s.snakeDeath = 0;
    s.direction = Right;
}

// Pieces besides the character, the goal and the zombies; a snake and its
// death point count once, each fence once.
int PieceCount(const Puzzle& p) {
    int n = 0;
    for (const Square& s : p.squares) {
        n += s.type != Kind::None && s.type != Kind::Player && s.type != Kind::Final && !IsZombie(s.type) &&
             !IsDeathPoint(s.type);
        n += s.fenceTop + s.fenceBottom + s.fenceLeft + s.fenceRight;
    }
    return n;
}

class Builder {
public:
    Builder(const GenerateOptions& o, Random& rng) : m_o(o), m_rng(rng) {}

    Puzzle Fresh() {
        Puzzle p;
        p.rows = m_o.rows;
        p.cols = m_o.cols;
        p.squares.assign(p.rows * p.cols, Square{});
        const int n = p.rows * p.cols;
        Put(p, Kind::Player);
        Put(p, Kind::Final);
        const int zombies = m_o.minZombies + m_rng.Below(m_o.maxZombies - m_o.minZombies + 1);
        for (int i = 0; i < zombies; ++i) Put(p, Kind::ZombieUp);
        auto some = [&](double share) {
            return static_cast<int>(std::lround(share * n * (0.5 + m_rng.Below(100) / 100.0)));
        };
        // Required pieces first, so that a cap on pieces never leaves them out.
        for (bool required : {true, false}) {
            auto wanted = [&](Mechanic m) { return (m_o.allowed & m) && ((m_o.required & m) != 0) == required; };
            if (wanted(kLogs))
                for (int i = std::max(required ? 1 : 0, some(0.06)); i > 0; --i) Put(p, Kind::LogVertical);
            if (wanted(kPumpkins))
                for (int i = std::max(1, some(0.06)); i > 0; --i) Put(p, Kind::Pumkin);
            if (wanted(kSpikes))
                for (int i = std::max(1, some(0.05)); i > 0; --i) Put(p, Kind::Spikes);
            if (wanted(kBlocks))
                for (int i = 1 + m_rng.Below(m_o.maxBlocks); i > 0; --i) Put(p, Kind::Block);
            if (wanted(kHoles))
                for (int i = std::max(1, some(0.04)); i > 0; --i) Put(p, Kind::Hole);
            if (wanted(kSnakes))
                for (int i = 1 + m_rng.Below(2); i > 0; --i) AddSnake(p);
            if (wanted(kFences))
                for (int i = std::max(1, some(0.12)); i > 0; --i) ToggleFence(p);
        }
        return p;
    }

    Puzzle Mutate(const Puzzle& from) {
        Puzzle p = from;
        for (int tries = 0; tries < 20; ++tries) {
            switch (m_rng.Below(7)) {
                case 0:
                case 1:
                    if (MovePiece(p)) return p;
                    break;
                case 2:
                    if (AddPiece(p)) return p;
                    break;
                case 3:
                    if (RemovePiece(p)) return p;
                    break;
                case 4:
                case 5:
                    if ((m_o.allowed & kFences) && ToggleFence(p)) return p;
                    break;
                default:
                    if (TurnPiece(p)) return p;
                    break;
            }
        }
        return p;
    }

private:
    int RandomEmpty(const Puzzle& p) {
        const std::vector<int> free = EmptyCells(p);
        return free.empty() ? -1 : free[m_rng.Below(static_cast<int>(free.size()))];
    }

    bool Full(const Puzzle& p) const { return m_o.maxPieces > 0 && PieceCount(p) >= m_o.maxPieces; }

    bool Put(Puzzle& p, Kind kind) {
        if (kind != Kind::Player && kind != Kind::Final && !IsZombie(kind) && Full(p)) return false;
        const int at = RandomEmpty(p);
        if (at < 0) return false;
        Square& s = p.squares[at];
        s.type = kind;
        if (IsZombie(kind)) {
            s.type = m_rng.Chance(0.5) ? Kind::ZombieUp : Kind::ZombieDown;
            s.flip = m_rng.Chance(0.5);
        }
        if (kind == Kind::LogVertical && m_rng.Chance(0.5)) s.type = Kind::LogHorizontal;
        if (kind == Kind::Player) s.direction = m_rng.Below(4);
        return true;
    }

    bool AddSnake(Puzzle& p) {
        if (Full(p)) return false;
        for (int tries = 0; tries < 12; ++tries) {
            const int at = RandomEmpty(p);
            if (at < 0) return false;
            const int d = m_rng.Below(4);
            const int point = Across(p, at, d);
            if (point < 0 || p.squares[point].type != Kind::None) continue;
            PlaceSnake(p, at, d);
            return true;
        }
        return false;
    }

    bool ToggleFence(Puzzle& p) {
        const int cell = m_rng.Below(static_cast<int>(p.squares.size()));
        const int d = m_rng.Below(4);
        const int other = Across(p, cell, d);
        if (other < 0) return false;  // a fence along the board's edge does nothing
        Square& a = p.squares[cell];
        Square& b = p.squares[other];
        const int back = (d + 2) % 4;
        if (a.Fence(d) || b.Fence(back)) {
            a.Fence(d) = false;
            b.Fence(back) = false;
        } else if (Full(p)) {
            return false;
        } else if (m_rng.Chance(0.5)) {
            a.Fence(d) = true;
        } else {
            b.Fence(back) = true;
        }
        return true;
    }

    bool MovePiece(Puzzle& p) {
        std::vector<int> movable;
        for (int i = 0; i < static_cast<int>(p.squares.size()); ++i) {
            const Kind k = p.squares[i].type;
            if (k != Kind::None && !IsSnake(k) && !IsDeathPoint(k)) movable.push_back(i);
        }
        if (movable.empty()) return false;
        const int from = movable[m_rng.Below(static_cast<int>(movable.size()))];
        const int to = RandomEmpty(p);
        if (to < 0) return false;
        Square& a = p.squares[from];
        Square& b = p.squares[to];
        b.type = a.type;
        b.flip = a.flip;
        b.direction = a.direction;
        Clear(a);
        return true;
    }

    bool AddPiece(Puzzle& p) {
        std::vector<Kind> kinds;
        if (Count(p, IsZombie) < m_o.maxZombies) kinds.push_back(Kind::ZombieUp);
        if (m_o.allowed & kLogs) kinds.push_back(Kind::LogVertical);
        if (m_o.allowed & kPumpkins) kinds.push_back(Kind::Pumkin);
        if (m_o.allowed & kSpikes) kinds.push_back(Kind::Spikes);
        if ((m_o.allowed & kBlocks) && Count(p, [](Kind k) { return k == Kind::Block; }) < m_o.maxBlocks)
            kinds.push_back(Kind::Block);
        if (m_o.allowed & kHoles) kinds.push_back(Kind::Hole);
        if (m_o.allowed & kSnakes) kinds.push_back(Kind::SnakeUp);
        if (kinds.empty()) return false;
        const Kind k = kinds[m_rng.Below(static_cast<int>(kinds.size()))];
        return IsSnake(k) ? AddSnake(p) : Put(p, k);
    }

    bool RemovePiece(Puzzle& p) {
        std::vector<int> removable;
        const int zombies = Count(p, IsZombie);
        for (int i = 0; i < static_cast<int>(p.squares.size()); ++i) {
            const Kind k = p.squares[i].type;
            if (k == Kind::None || k == Kind::Player || k == Kind::Final || IsDeathPoint(k)) continue;
            if (IsZombie(k) && zombies <= m_o.minZombies) continue;
            removable.push_back(i);
        }
        if (removable.empty()) return false;
        const int at = removable[m_rng.Below(static_cast<int>(removable.size()))];
        Square& s = p.squares[at];
        if (IsSnake(s.type)) Clear(p.squares[s.snakeDeath]);
        Clear(s);
        return true;
    }

    // New looks and a new start facing; harmless to the rules but keeps
    // boards from all looking alike.
    bool TurnPiece(Puzzle& p) {
        const int at = m_rng.Below(static_cast<int>(p.squares.size()));
        Square& s = p.squares[at];
        if (IsZombie(s.type)) {
            s.flip = !s.flip;
            return true;
        }
        if (s.type == Kind::Player) {
            s.direction = m_rng.Below(4);
            return true;
        }
        return false;
    }

    const GenerateOptions& m_o;
    Random& m_rng;
};

Puzzle Strip(const Puzzle& p, Mechanic m) {
    Puzzle out = p;
    for (Square& s : out.squares) {
        if (m == kFences)
            s.fenceTop = s.fenceBottom = s.fenceLeft = s.fenceRight = false;
        else if (BelongsTo(s.type, m))
            Clear(s);
    }
    return out;
}

bool UsedBy(const Usage& u, Mechanic m) {
    switch (m) {
        case kFences:
            return u.fenceStops > 0;
        case kLogs:
            return u.logStops > 0;
        case kPumpkins:
            return u.pumpkinStops > 0;
        case kSpikes:
            return u.spikesClosed > 0;
        case kBlocks:
            return u.blockPushes > 0;
        case kHoles:
            return u.holesFilled > 0;
        case kSnakes:
            return u.snakes > 0;
        default:
            return false;
    }
}

int AliveZombies(const Sim& sim, const Layout& layout) {
    int n = 0;
    for (int i = 0; i < layout.size(); ++i) n += layout.fixed(i).zombieCell && (sim.cell(i).f & isEnemy);
    return n;
}

// The obvious play: win when you can, else run into a zombie, else go
// somewhere new, trying the directions in a fixed order.
bool GreedyWins(const Layout& layout, int limit) {
    Sim sim(layout);
    std::vector<State> seen{sim.Encode()};
    for (int step = 0; step < limit; ++step) {
        int choice = -1, choiceScore = -1;
        for (int d = Up; d <= Left; ++d) {
            Sim trial = sim;
            const Outcome out = trial.Move(d);
            if (out == Outcome::Completed) return true;
            if (out == Outcome::Died) continue;
            const State s = trial.Encode();
            if (std::find(seen.begin(), seen.end(), s) != seen.end()) continue;
            const int score = AliveZombies(trial, layout) < AliveZombies(sim, layout) ? 2 : 1;
            if (score > choiceScore) {
                choice = d;
                choiceScore = score;
            }
        }
        if (choice < 0) return false;
        sim.Move(choice);
        seen.push_back(sim.Encode());
    }
    return false;
}

// Share of players choosing among the moves that change the board (and
// avoiding plain suicide) at random who win within `limit` moves.
double RandomWins(const Layout& layout, int limit, std::uint64_t seed, int players) {
    Random rng(seed);
    int wins = 0;
    for (int k = 0; k < players; ++k) {
        Sim sim(layout);
        for (int step = 0; step < limit; ++step) {
            const State here = sim.Encode();
            Sim options[4] = {sim, sim, sim, sim};
            int choices[4], n = 0;
            bool won = false;
            for (int d = Up; d <= Left; ++d) {
                const Outcome out = options[d].Move(d);
                if (out == Outcome::Died) continue;
                if (out == Outcome::Playing && options[d].Encode() == here) continue;
                choices[n++] = d;
            }
            if (n == 0) break;
            const int d = choices[rng.Below(n)];
            if (options[d].outcome() == Outcome::Completed) won = true;
            sim = options[d];
            if (won) {
                ++wins;
                break;
            }
        }
    }
    return players > 0 ? static_cast<double>(wins) / players : 0;
}

// Cells the character stops on along a solution, and whether the solution
// leans on the end of a hole sequence before its last move.
struct Route {
    int stops = 0;
    bool timing = false;
};
Route FollowRoute(const Layout& layout, const std::vector<int>& moves) {
    Sim sim(layout);
    std::set<int> stops;
    Route route;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        sim.Move(moves[i]);
        stops.insert(sim.PlayerCell());
        // The hint player hands the next move over 2 x velocity after this
        // one; a hole sequence still closing hazards then is cut short, so
        // such a solution would not replay the same way.
        if (i + 1 < moves.size() && sim.holeEndChanged()) route.timing = true;
    }
    route.stops = static_cast<int>(stops.size());
    return route;
}

// The cells of the blocks that never leave them along the moves.
std::vector<int> UnpushedBlocks(const Layout& layout, const std::vector<int>& moves) {
    Sim sim(layout);
    std::vector<int> still;
    for (int i = 0; i < layout.size(); ++i)
        if (sim.cell(i).f & isBlock) still.push_back(i);
    for (int d : moves) {
        if (still.empty() || sim.Move(d) == Outcome::Died) break;
        std::erase_if(still, [&](int c) { return !(sim.cell(c).f & isBlock); });
    }
    return still;
}

bool HasHoles(const Puzzle& p) {
    return std::any_of(p.squares.begin(), p.squares.end(), [](const Square& s) { return s.type == Kind::Hole; });
}

// The search with every shortest solution counted and, on a board with
// holes, those that fill none counted apart.
SolveResult SolveCounting(const Puzzle& p, SolveOptions so) {
    const Layout layout(p);
    so.countSolutions = true;
    if (HasHoles(p)) {
        so.countWinsWhere = [&layout](const Sim& won) {
            for (int i = 0; i < layout.size(); ++i)
                if (won.cell(i).f & isCloseHole) return false;
            return true;
        };
    }
    return Solve(layout, so);
}

// Where the improvement heads: a solution of the target length, a large
// search tree, one shortest solution, the required pieces at work.
double Score(const Puzzle& board, const SolveResult& r, const GenerateOptions& o) {
    // Past the search's limits the board is too hard rather than unwinnable:
    // worse than any board in range, better than one that cannot be won.
    if (!r.solved) return (r.tooDeep || r.gaveUp) ? o.maxMoves * 10.0 - 100 : -1e9;
    const int len = static_cast<int>(r.moves.size());
    double s = std::min(len, o.maxMoves) * 10.0 - std::max(0, len - o.maxMoves) * 25.0;
    s += std::min(std::log2(static_cast<double>(r.distinct) + 1), 24.0);
    // Many shortest solutions make a loose puzzle.
    s -= std::min(std::log2(static_cast<double>(r.shortestSolutions) + 1), 8.0);
    const Layout layout(board);
    const Usage usage = CountUsage(layout, r.moves);
    for (const auto& m : kMechanicNames)
        if ((o.required & m.bit) && !UsedBy(usage, m.bit)) s -= 15;
    // Holes are there to be filled and blocks to be pushed.
    if (HasHoles(board) && r.shortestSolutionsWhere > 0) s -= 15;
    if (!UnpushedBlocks(layout, r.moves).empty()) s -= 15;
    const Route route = FollowRoute(layout, r.moves);
    s += 2.0 * std::min(route.stops, o.minStops);
    if (route.timing) s -= 15;
    return s;
}

Mechanic MechanicOf(PieceKind kind) {
    switch (kind) {
        case PieceKind::Fence:
            return kFences;
        case PieceKind::Log:
            return kLogs;
        case PieceKind::Pumpkin:
            return kPumpkins;
        case PieceKind::Spikes:
            return kSpikes;
        case PieceKind::Hole:
            return kHoles;
        case PieceKind::Block:
            return kBlocks;
        default:
            return kSnakes;
    }
}

const char* NameOf(Mechanic m) {
    for (const auto& n : kMechanicNames)
        if (n.bit == m) return n.name;
    return "";
}

// The pieces of the board, kind by kind.
std::vector<std::pair<Mechanic, std::vector<Piece>>> PiecesByKind(const Puzzle& p) {
    std::vector<std::pair<Mechanic, std::vector<Piece>>> out;
    for (const auto& m : kMechanicNames) {
        std::vector<Piece> of;
        for (const Piece& piece : ListPieces(p))
            if (MechanicOf(piece.kind) == m.bit) of.push_back(piece);
        if (!of.empty()) out.emplace_back(m.bit, std::move(of));
    }
    return out;
}

// The shortest figures of a board, or nothing when they are not known (the
// board cannot be modelled or the search gave up).
std::optional<Shortest> ShortestIfKnown(Analyzer& analyzer, const Puzzle& p, std::size_t maxStates) {
    if (!CheckPuzzle(p).empty()) return std::nullopt;
    bool gaveUp = false;
    const Shortest s = analyzer.ShortestOf(p, maxStates, &gaveUp);
    if (gaveUp) return std::nullopt;
    return s;
}

// Holes no shortest solution needs to fill and blocks the solution never
// pushes are rarely mended by small changes: the board without them, when
// they are not required.
std::optional<Puzzle> Mend(const Puzzle& board, const SolveResult& r, const GenerateOptions& o) {
    if (!r.solved) return std::nullopt;
    if (HasHoles(board) && r.shortestSolutionsWhere > 0 && !(o.required & kHoles)) return Strip(board, kHoles);
    if (o.required & kBlocks) return std::nullopt;
    const std::vector<int> still = UnpushedBlocks(Layout(board), r.moves);
    if (still.empty()) return std::nullopt;
    Puzzle out = board;
    for (int c : still) Clear(out.squares[c]);
    return out;
}

}  // namespace

Pruned Prune(const Puzzle& puzzle, std::size_t maxStates) {
    Analyzer analyzer;
    Pruned out{puzzle, 0, 0};
    Puzzle& board = out.board;
    const std::optional<Shortest> target = ShortestIfKnown(analyzer, board, maxStates);
    if (!target || !target->solved) return out;
    const bool holes = HasHoles(board);
    // A board without a piece is as good when its shortest figures are the
    // same and, where there were holes, every shortest solution still fills one.
    auto same = [&](const Puzzle& without) {
        if (ShortestIfKnown(analyzer, without, maxStates) != target) return false;
        if (!holes || !HasHoles(without)) return true;
        SolveOptions so;
        so.maxStates = maxStates;
        const SolveResult r = SolveCounting(without, so);
        return r.solved && !r.gaveUp && r.shortestSolutionsWhere == 0;
    };
    AnalyzeOptions ao;
    ao.maxStates = maxStates;
    ao.exactWithout = false;
    ao.wholeSpace = false;
    for (;;) {
        const Analysis a = analyzer.Analyze(board, ao);
        if (a.gaveUp || !(a.shortest == *target)) break;
        std::vector<Piece> idle;
        for (const PieceResult& pr : a.pieces)
            if (pr.change == Change::None) idle.push_back(pr.piece);
        out.idle = static_cast<int>(idle.size());
        if (!idle.empty()) {
            // All at once, else one after another on the board as it gets
            // (pieces that do not matter one by one may matter together).
            if (Puzzle without = WithoutPieces(board, idle); same(without)) {
                board = std::move(without);
                continue;
            }
            bool removed = false;
            for (const Piece& piece : idle) {
                if (Puzzle without = WithoutPiece(board, piece); same(without)) {
                    board = std::move(without);
                    removed = true;
                }
            }
            if (removed) continue;
            break;
        }
        // Every piece matters on its own; a kind of piece may still be one
        // the board can do without altogether.
        bool removed = false;
        for (const auto& [kind, pieces] : PiecesByKind(board)) {
            if (pieces.size() < 2) continue;
            if (Puzzle without = WithoutPieces(board, pieces); same(without)) {
                board = std::move(without);
                removed = true;
                break;
            }
        }
        if (!removed) break;
    }
    out.removed = static_cast<int>(ListPieces(puzzle).size() - ListPieces(board).size());
    return out;
}

std::uint64_t Random::Next() {
    std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

int Random::Below(int n) {
    if (n <= 1) return 0;
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % static_cast<std::uint64_t>(n));
    std::uint64_t x;
    do x = Next();
    while (x >= limit);
    return static_cast<int>(x % static_cast<std::uint64_t>(n));
}

bool Random::Chance(double p) { return static_cast<double>(Next() >> 11) / 9007199254740992.0 < p; }

std::optional<unsigned> ParseMechanics(const std::string& list) {
    unsigned bits = 0;
    std::stringstream in(list);
    std::string word;
    while (std::getline(in, word, ',')) {
        if (word.empty() || word == "none") continue;
        bool known = false;
        for (const auto& m : kMechanicNames) {
            if (word == m.name) {
                bits |= m.bit;
                known = true;
            }
        }
        if (!known) return std::nullopt;
    }
    return bits;
}

std::string MechanicsName(unsigned mechanics) {
    std::string out;
    for (const auto& m : kMechanicNames) {
        if (!(mechanics & m.bit)) continue;
        if (!out.empty()) out += ',';
        out += m.name;
    }
    return out.empty() ? "none" : out;
}

Usage CountUsage(const Layout& layout, const std::vector<int>& moves) {
    Usage u;
    Sim sim(layout);
    for (int d : moves) {
        const Sim before = sim;
        const Outcome out = sim.Move(d);
        const Rule rule = sim.lastRule();
        const int cause = sim.lastCause();
        for (int i = 0; i < layout.size(); ++i) {
            const std::uint32_t was = before.cell(i).f, now = sim.cell(i).f;
            const std::uint32_t became = now & ~was;
            if (became & isClosePumkin) ++u.pumpkinsClosed;
            if (became & isCloseSpikes) ++u.spikesClosed;
            if (became & isCloseHole) ++u.holesFilled;
            if (became & isDeadEnemy) {
                if (layout.fixed(i).snakeCell)
                    ++u.snakes;
                else
                    ++u.zombies;
            }
            if ((was ^ now) & isBlock) ++u.blockPushes;
        }
        const bool blocked = cause >= 0 && (before.cell(cause).f & isBlocked);
        switch (rule) {
            case Rule::Fence:
            case Rule::FenceBeyond:
            case Rule::BlockReleased:
            case Rule::BlockFenceBeyond:
                ++u.fenceStops;
                break;
            case Rule::Blocked:
                if (layout.fixed(cause).log)
                    ++u.logStops;
                else
                    ++u.pumpkinStops;
                break;
            case Rule::BlockStopped:
                if (cause >= 0 && layout.fixed(cause).log)
                    ++u.logStops;
                else if (cause >= 0 && (before.cell(cause).f & isClosePumkin))
                    ++u.pumpkinStops;
                else if (!blocked && !(before.cell(cause).f & (isBlock | isEnemy | isFinal | isCloseSpikes)))
                    ++u.fenceStops;
                break;
            default:
                break;
        }
        if (out != Outcome::Playing) break;
    }
    return u;
}

std::string MakeKey(const std::vector<int>& solution) {
    const int n = static_cast<int>(solution.size());
    const int hint = std::max(1, static_cast<int>(std::lround(n / 3.0)));
    const std::string moves = MovesToLetters(solution);
    // One digit fits the short form; longer counts need the hyphen.
    return hint <= 9 ? moves + std::to_string(hint) : moves + "-" + std::to_string(hint);
}

Placement FitBoard(int rows, int cols) {
    // How far a board reaches beyond its cell centres: half a tile to the
    // sides and below, the pieces' heads (their pictures stand 30 units low
    // and are drawn centred) above the top row.
    const float kAreaWidth = scene::kBoardArea.x, kAreaHeight = scene::kBoardArea.y;
    const float kHalfTile = scene::kTileSize.x / 2, kBelow = scene::kTileSize.y / 2;
    const float kAbove = scene::kPieceSize.y / 2 + scene::kPieceOffset.y;
    const float left = TileOffset(rows - 1, 0).x - kHalfTile, right = TileOffset(0, cols - 1).x + kHalfTile;
    const float top = kBoardLift + kAbove, bottom = TileOffset(rows - 1, cols - 1).y - kBelow;
    Placement out;
    const float fit = std::min(kAreaWidth / (right - left), kAreaHeight / (top - bottom));
    out.scale = std::clamp(std::floor(fit * 20) / 20, Level::kMinScale, Level::kMaxScale);
    out.x = std::round(-(left + right) / 2 * 10) / 10;
    out.y = std::round(-(top + bottom) / 2 * 10) / 10;
    return out;
}

Level MakeRecord(const Puzzle& p, const std::vector<int>& solution) {
    Level level;
    level.LevelWidth = p.rows;
    level.LevelHeight = p.cols;
    for (int i = 0; i < p.rows * p.cols; ++i) {
        const Square& s = p.squares[i];
        InteractableObject o;
        o.Type = static_cast<InteractableObjectType>(static_cast<int>(s.type));
        o.Flip = s.flip;
        o.SnakeDeath = IsSnake(s.type) ? s.snakeDeath : 0;
        o.direction = static_cast<Direction>(s.type == Kind::Player ? s.direction : Right);
        o.Fences.Top = s.fenceTop;
        o.Fences.Bottom = s.fenceBottom;
        o.Fences.Left = s.fenceLeft;
        o.Fences.Right = s.fenceRight;
        level.InteractableObjects.push_back(o);
    }
    level.LevelKey = MakeKey(solution);
    const Placement place = FitBoard(p.rows, p.cols);
    level.Scale = place.scale;
    level.GenerationPosition = {place.x, place.y};
    return level;
}

namespace {

// With `design` off the board is judged as scattered, before Prune: a kind
// of piece the board can do without, which pruning takes away, is left for
// the pruned board.
// `known`: the board's search made already with SolveCounting, if any.
Judgement JudgeBoard(const Puzzle& puzzle, const GenerateOptions& o, bool design, const SolveResult* known) {
    Judgement j;
    if (const std::string why = CheckPuzzle(puzzle); !why.empty()) {
        j.why = why;
        return j;
    }
    const Layout layout(puzzle);
    const bool holes = HasHoles(puzzle);
    if (known && known->solved && !known->gaveUp && !known->tooDeep) {
        j.solve = *known;
    } else {
        SolveOptions so;
        so.maxStates = o.maxSearchStates;
        j.solve = SolveCounting(puzzle, so);
    }
    j.pieces = static_cast<int>(ListPieces(puzzle).size());
    if (!j.solve.solved) {
        j.why = j.solve.gaveUp ? "search gave up" : "cannot be won";
        return j;
    }
    const int len = static_cast<int>(j.solve.moves.size());
    if (len < o.minMoves) {
        j.why = "solution too short";
        return j;
    }
    if (len > o.maxMoves) {
        j.why = "solution too long";
        return j;
    }
    if (o.maxSolutions > 0 && j.solve.shortestSolutions > o.maxSolutions) {
        j.why = "too many shortest solutions";
        return j;
    }
    if (holes && j.solve.shortestSolutionsWhere > 0) {
        j.why = "a shortest solution fills no hole";
        return j;
    }
    if (j.solve.distinct < o.minStates) {
        j.why = "search tree too small";
        return j;
    }

    const Route route = FollowRoute(layout, j.solve.moves);
    j.stops = route.stops;
    if (j.stops < o.minStops) {
        j.why = "solution stops on too few cells";
        return j;
    }
    if (route.timing) {
        j.why = "solution depends on the end of a hole sequence";
        return j;
    }

    if (!UnpushedBlocks(layout, j.solve.moves).empty()) {
        j.why = "a block is never pushed";
        return j;
    }
    const Usage usage = CountUsage(layout, j.solve.moves);
    for (const auto& m : kMechanicNames) {
        if (!(o.required & m.bit)) continue;
        if (!UsedBy(usage, m.bit)) {
            j.why = std::string("solution does not use ") + m.name;
            return j;
        }
        const Puzzle stripped = Strip(puzzle, m.bit);
        if (!CheckPuzzle(stripped).empty()) continue;  // cannot stand without it
        const Layout bare(stripped);
        if (PlayKey(bare, j.solve.moves).outcome != Outcome::Completed) continue;
        SolveOptions quick;
        quick.maxStates = o.maxSearchStates;
        const SolveResult r = Solve(bare, quick);
        if (!r.solved || static_cast<int>(r.moves.size()) >= len) {
            j.why = std::string("the board needs no ") + m.name;
            return j;
        }
    }

    j.greedyWins = GreedyWins(layout, 3 * len);
    if (j.greedyWins && !o.allowGreedyWin) {
        j.why = "the obvious play wins";
        return j;
    }
    j.randomWins = RandomWins(layout, 2 * len, o.seed ^ 0x5eed, 200);
    if (j.randomWins > o.maxRandomWins) {
        j.why = "random play wins too often";
        return j;
    }
    Analyzer analyzer;
    if (o.minDeadEnds > 0) {
        AnalyzeOptions ao;
        ao.maxStates = o.maxSearchStates;
        ao.exactWithout = false;
        const Analysis a = analyzer.Analyze(puzzle, ao);
        j.deadEnds = a.gaveUp ? -1 : a.deadEndShare;
        if (j.deadEnds < o.minDeadEnds) {
            j.why = "too few dead ends";
            return j;
        }
    }
    // No kind of piece can go without changing the shortest solutions.
    const Shortest figures{true, len, j.solve.shortestSolutions};
    for (const auto& [kind, pieces] : design ? PiecesByKind(puzzle) : decltype(PiecesByKind(puzzle)){}) {
        if (ShortestIfKnown(analyzer, WithoutPieces(puzzle, pieces), o.maxSearchStates) == figures) {
            j.why = std::string("the board needs no ") + NameOf(kind);
            return j;
        }
    }
    j.ok = true;
    return j;
}

}  // namespace

Judgement Judge(const Puzzle& puzzle, const GenerateOptions& o) { return JudgeBoard(puzzle, o, true, nullptr); }

Puzzle RandomPuzzle(const GenerateOptions& o) {
    Random rng(o.seed);
    return Builder(o, rng).Fresh();
}

double Quality(const Judgement& j) {
    return j.stops + std::log2(static_cast<double>(j.solve.distinct) + 1) -
           3 * std::log2(static_cast<double>(std::max<std::uint64_t>(j.solve.shortestSolutions, 1))) -
           20 * j.randomWins + 10 * std::max(j.deadEnds, 0.0) - 0.25 * j.pieces;
}

std::optional<Generated> Generate(const GenerateOptions& o, std::string* lastReason) {
    Random rng(o.seed);
    Builder builder(o, rng);
    Generated out;
    std::optional<Generated> best;
    int found = 0;
    // While improving, solutions far beyond the target are not worth
    // finding exactly.
    SolveOptions so;
    so.maxStates = std::min<std::size_t>(o.maxSearchStates, 8'000);
    so.maxDepth = o.maxMoves + 3;
    for (int attempt = 0; attempt < o.attempts; ++attempt) {
        Puzzle board = builder.Fresh();
        ++out.triedBoards;
        SolveResult solved = CheckPuzzle(board).empty() ? SolveCounting(board, so) : SolveResult{};
        double score = Score(board, solved, o);
        bool judged = false;
        for (int step = 0; step <= o.improveSteps; ++step) {
            const int len = static_cast<int>(solved.moves.size());
            if (!judged && solved.solved && len >= o.minMoves && len <= o.maxMoves) {
                judged = true;
                // A search that reached its limit may have counted only part
                // of the last layer: the judgement searches again.
                const bool whole = solved.distinct < so.maxStates;
                Judgement j = JudgeBoard(board, o, !o.prune, whole ? &solved : nullptr);
                Puzzle kept = board;
                int pruned = 0;
                if (j.ok && o.prune) {
                    const Pruned p = Prune(board, o.maxSearchStates);
                    kept = p.board;
                    pruned = p.removed;
                    j = Judge(kept, o);
                    if (j.ok && p.idle > 0) {
                        j.ok = false;
                        j.why = "pieces that do not matter cannot go without a shortest solution filling no hole";
                    }
                }
                if (lastReason) *lastReason = j.why;
                if (j.ok) {
                    Level level = MakeRecord(kept, j.solve.moves);
                    std::string problem = o.check ? o.check(level) : std::string();
                    if (problem.empty()) {
                        if (!best || Quality(j) > Quality(best->judgement)) {
                            best = out;
                            best->level = std::move(level);
                            best->judgement = std::move(j);
                            best->pruned = pruned;
                        }
                        best->triedBoards = out.triedBoards;
                        if (++found >= o.candidates) return best;
                        break;  // look for the next candidate on a fresh board
                    }
                    if (lastReason) *lastReason = problem;
                }
            }
            if (step == o.improveSteps) break;
            Puzzle next = Mend(board, solved, o).value_or(builder.Mutate(board));
            ++out.triedBoards;
            if (!CheckPuzzle(next).empty()) continue;
            SolveResult r = SolveCounting(next, so);
            const double s = Score(next, r, o);
            if (s >= score) {
                board = std::move(next);
                solved = std::move(r);
                score = s;
                judged = false;
            }
        }
    }
    return best;
}

}  // namespace slidecoop::levelkit

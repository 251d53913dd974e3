/*
 * Makes random puzzle boards and keeps those that prove interesting when solved. Generate scatters
 * a board with Builder, solves it, and climbs by small changes for as long as Score does not fall.
 * A board whose solution length is in range goes through JudgeBoard, optionally Prune and a
 * second, stricter judgement, and then becomes a finished record through MakeRecord. One Random,
 * seeded from the options, feeds each draw, so the order of the draws decides which boards a seed
 * yields. CheckPuzzle comes before each search here, and a board it objects to is not searched.
 */
#include "levelkit/Generator.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "board/TileGeometry.h"
#include "levelkit/Analyze.h"
#include "levelkit/Play.h"
#include "scene/BoardScene.h"

namespace slidecoop::levelkit {

namespace {

// The order of this table is the order of the names in MechanicsName, of the groups in
// PiecesByKind and of the checks in JudgeBoard, so it also decides which unmet mechanic is
// reported first. ParseMechanics matches the names exactly, case included.
const struct {
    Mechanic bit;
    const char* name;
} kMechanicNames[] = {
    {kFences, "fences"}, {kLogs, "logs"},   {kPumpkins, "pumpkins"}, {kSpikes, "spikes"},
    {kBlocks, "blocks"}, {kHoles, "holes"}, {kSnakes, "snakes"},
};

// The pieces a mechanic brings, for placing and for stripping.
bool BelongsTo(InteractableObjectType k, Mechanic m) {
    // Fences fall to the default: they are flags on a cell rather than an object type, so Strip
    // handles them on its own.
    switch (m) {
        case kLogs:
            return k == InteractableObjectType::LogVertical || k == InteractableObjectType::LogHorizontal;
        case kPumpkins:
            return k == InteractableObjectType::Pumkin;
        case kSpikes:
            return k == InteractableObjectType::Spikes;
        case kBlocks:
            return k == InteractableObjectType::Block;
        case kHoles:
            return k == InteractableObjectType::Hole;
        case kSnakes:
            return IsSnake(k) || IsDeathPoint(k);
        default:
            return false;
    }
}

// Each call of pred adds 0 or 1, so any plain type test can be passed, such as IsZombie or a
// lambda without captures.
int Count(const Level& p, bool (*pred)(InteractableObjectType)) {
    int n = 0;
    for (const InteractableObject& s : p.InteractableObjects) n += pred(s.Type);
    return n;
}

// Only the type decides: a cell with fences on its sides still counts as empty, because fences and
// pieces share cells.
std::vector<int> EmptyCells(const Level& p) {
    std::vector<int> out;
    for (int i = 0; i < static_cast<int>(p.InteractableObjects.size()); ++i)
        if (p.InteractableObjects[i].Type == InteractableObjectType::None) out.push_back(i);
    return out;
}

// The neighbour across side d, or -1 at the board's edge.
int Across(const Level& p, int cell, Direction d) {
    // LevelWidth holds the number of rows and LevelHeight the number of columns, so an index is
    // row * LevelHeight + column. With LevelHeight 5, cell 7 is row 1, column 2; its neighbours
    // are 2 above, 8 to the right, 12 below and 6 to the left.
    const int r = cell / p.LevelHeight, c = cell % p.LevelHeight;
    switch (d) {
        case Direction::Up:
            return r > 0 ? cell - p.LevelHeight : -1;
        case Direction::Right:
            return c < p.LevelHeight - 1 ? cell + 1 : -1;
        case Direction::Down:
            return r < p.LevelWidth - 1 ? cell + p.LevelHeight : -1;
        default:
            return c > 0 ? cell - 1 : -1;
    }
}

// Snakes are drawn biting towards their death point; the pictures decide
// which kind and mirror each of the four sides needs.
void PlaceSnake(Level& p, int snake, Direction d) {
    // The caller must have checked that this neighbour exists and is empty: a -1 would index
    // outside the board, and a piece standing there would be overwritten. AddSnake does both
    // checks.
    const int point = Across(p, snake, d);
    InteractableObject& s = p.InteractableObjects[snake];
    InteractableObject& dp = p.InteractableObjects[point];
    // This link is the one way from a snake to its partner cell; RemovePiece follows it to clear
    // both together.
    s.SnakeDeath = point;
    switch (d) {
        case Direction::Right:
            s.Type = InteractableObjectType::SnakeDown;
            s.Flip = false;
            dp.Type = InteractableObjectType::SnakeDeathUp;
            dp.Flip = false;
            break;
        case Direction::Down:
            s.Type = InteractableObjectType::SnakeDown;
            s.Flip = true;
            dp.Type = InteractableObjectType::SnakeDeathUp;
            dp.Flip = true;
            break;
        case Direction::Up:
            s.Type = InteractableObjectType::SnakeUp;
            s.Flip = false;
            dp.Type = InteractableObjectType::SnakeDeathDown;
            dp.Flip = true;
            break;
        default:
            s.Type = InteractableObjectType::SnakeUp;
            s.Flip = true;
            dp.Type = InteractableObjectType::SnakeDeathDown;
            dp.Flip = false;
            break;
    }
}

// Empties the cell but leaves its fences, which belong to the cell and not to the piece on it.
// SnakeDeath is reset too, so whoever needs the partner of a snake must read it first.
void Clear(InteractableObject& s) {
    s.Type = InteractableObjectType::None;
    s.Flip = false;
    s.SnakeDeath = 0;
    s.direction = Direction::Right;
}

// Pieces besides the character, the goal and the zombies; a snake and its
// death point count once, each fence once.
int PieceCount(const Level& p) {
    int n = 0;
    for (const InteractableObject& s : p.InteractableObjects) {
        // Comparisons and fence flags are added as 0 or 1. A cell with a log and two fences
        // therefore counts as 3 against the cap on pieces.
        n += s.Type != InteractableObjectType::None && s.Type != InteractableObjectType::Player &&
             s.Type != InteractableObjectType::Final && !IsZombie(s.Type) && !IsDeathPoint(s.Type);
        n += s.Fences.Top + s.Fences.Bottom + s.Fences.Left + s.Fences.Right;
    }
    return n;
}

// Scatters fresh boards and makes random changes to existing ones within the limits of the
// options. Its helpers report success as a bool and leave the board as it was when they return
// false, which lets Mutate try again on the same copy.
class Builder {
public:
    // Both arguments are kept as references, so they must outlive the builder. The generator is
    // shared with the caller, and each draw here moves it on.
    Builder(const GenerateOptions& o, Random& rng) : m_o(o), m_rng(rng) {}

    Level Fresh() {
        Level p;
        p.LevelWidth = m_o.rows;
        p.LevelHeight = m_o.cols;
        p.InteractableObjects.assign(p.LevelWidth * p.LevelHeight, InteractableObject{});
        const int n = p.LevelWidth * p.LevelHeight;
        // The character and the goal go first, while the board is still empty, so later pieces
        // cannot take the last free cells from them.
        Put(p, InteractableObjectType::Player);
        Put(p, InteractableObjectType::Final);
        // The +1 makes the upper limit reachable: with 1 and 3 zombies the draw is Below(3),
        // giving 1, 2 or 3. When both limits are equal Below returns 0 and the count is the
        // minimum.
        const int zombies = m_o.minZombies + m_rng.Below(m_o.maxZombies - m_o.minZombies + 1);
        for (int i = 0; i < zombies; ++i) Put(p, InteractableObjectType::ZombieUp);
        // Turns a share of the cells into a count, varied by a factor from 0.5 to 1.49. A share of
        // 0.06 on 25 cells is 1.5, so the result runs from lround(0.75) = 1 to lround(2.235) = 2.
        // On 9 cells it can round down to 0, which is why most callers take at least 1.
        auto some = [&](double share) {
            return static_cast<int>(std::lround(share * n * (0.5 + m_rng.Below(100) / 100.0)));
        };
        // Required pieces first, so that a cap on pieces never leaves them out.
        for (bool required : {true, false}) {
            // True for an allowed mechanic in the pass it belongs to: required ones in the first,
            // the others in the second. A mechanic that is required but not allowed is placed in
            // neither.
            auto wanted = [&](Mechanic m) { return (m_o.allowed & m) && ((m_o.required & m) != 0) == required; };
            // Logs that are merely allowed may come out as none, whereas the other mechanics are
            // tried at least once.
            if (wanted(kLogs))
                for (int i = std::max(required ? 1 : 0, some(0.06)); i > 0; --i)
                    Put(p, InteractableObjectType::LogVertical);
            if (wanted(kPumpkins))
                for (int i = std::max(1, some(0.06)); i > 0; --i) Put(p, InteractableObjectType::Pumkin);
            if (wanted(kSpikes))
                for (int i = std::max(1, some(0.05)); i > 0; --i) Put(p, InteractableObjectType::Spikes);
            if (wanted(kBlocks))
                for (int i = 1 + m_rng.Below(m_o.maxBlocks); i > 0; --i) Put(p, InteractableObjectType::Block);
            if (wanted(kHoles))
                for (int i = std::max(1, some(0.04)); i > 0; --i) Put(p, InteractableObjectType::Hole);
            // One or two snakes. Each needs an empty cell with an empty neighbour, so AddSnake can
            // give up on a crowded board and leave fewer.
            if (wanted(kSnakes))
                for (int i = 1 + m_rng.Below(2); i > 0; --i) AddSnake(p);
            // This counts toggles, not fences: a toggle that meets the board's edge does nothing,
            // and one that meets an earlier fence takes it away again.
            if (wanted(kFences))
                for (int i = std::max(1, some(0.12)); i > 0; --i) ToggleFence(p);
        }
        return p;
    }

    // Returns a copy with one random change. The cases weigh the draw: out of 7, moving a piece
    // and toggling a fence get 2 each, while adding, removing and turning get 1 each. After 20
    // failed tries the copy comes back unchanged. The result need not be playable, so Generate
    // checks it before searching.
    Level Mutate(const Level& from) {
        Level p = from;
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
    int RandomEmpty(const Level& p) {
        const std::vector<int> free = EmptyCells(p);
        return free.empty() ? -1 : free[m_rng.Below(static_cast<int>(free.size()))];
    }

    // A maxPieces of 0 or less means no cap. Zombies, the character and the goal do not count
    // towards it, and Put lets them in even when the cap is reached.
    bool Full(const Level& p) const { return m_o.maxPieces > 0 && PieceCount(p) >= m_o.maxPieces; }

    // Puts a piece on a random empty cell, and returns false when the cap or a full board prevents
    // it. ZombieUp stands for either kind of zombie and LogVertical for either kind of log; the
    // picture is then drawn at random. Snakes need two cells and must go through AddSnake.
    bool Put(Level& p, InteractableObjectType kind) {
        if (kind != InteractableObjectType::Player && kind != InteractableObjectType::Final && !IsZombie(kind) &&
            Full(p))
            return false;
        const int at = RandomEmpty(p);
        if (at < 0) return false;
        InteractableObject& s = p.InteractableObjects[at];
        s.Type = kind;
        if (IsZombie(kind)) {
            s.Type = m_rng.Chance(0.5) ? InteractableObjectType::ZombieUp : InteractableObjectType::ZombieDown;
            s.Flip = m_rng.Chance(0.5);
        }
        if (kind == InteractableObjectType::LogVertical && m_rng.Chance(0.5))
            s.Type = InteractableObjectType::LogHorizontal;
        if (kind == InteractableObjectType::Player) s.direction = static_cast<Direction>(m_rng.Below(4));
        return true;
    }

    bool AddSnake(Level& p) {
        if (Full(p)) return false;
        // Cell and side are drawn afresh on each try, since an empty cell may have no empty
        // neighbour on the drawn side. Twelve misses end the search, so a false does not prove
        // that the board has no room.
        for (int tries = 0; tries < 12; ++tries) {
            const int at = RandomEmpty(p);
            if (at < 0) return false;
            const auto d = static_cast<Direction>(m_rng.Below(4));
            const int point = Across(p, at, d);
            if (point < 0 || p.InteractableObjects[point].Type != InteractableObjectType::None) continue;
            PlaceSnake(p, at, d);
            return true;
        }
        return false;
    }

    bool ToggleFence(Level& p) {
        const int cell = m_rng.Below(static_cast<int>(p.InteractableObjects.size()));
        const int d = m_rng.Below(4);
        const int other = Across(p, cell, static_cast<Direction>(d));
        if (other < 0) return false;  // a fence along the board's edge does nothing
        // One border has two flags, one on each cell. The (d + 2) % 4 picks the facing side and
        // relies on Direction listing opposite sides two apart, so that 1 faces 3 and 3 % 4 + 2
        // wraps round to 1. Both are references, so setting them changes the board.
        bool& here = FenceOn(p.InteractableObjects[cell].Fences, static_cast<Direction>(d));
        bool& there = FenceOn(p.InteractableObjects[other].Fences, static_cast<Direction>((d + 2) % 4));
        // Clearing both sides keeps a border from holding a leftover half, and is allowed at the
        // cap on pieces. Adding sets just one side, so a new fence counts as one piece.
        if (here || there) {
            here = false;
            there = false;
        } else if (Full(p)) {
            return false;
        } else if (m_rng.Chance(0.5)) {
            here = true;
        } else {
            there = true;
        }
        return true;
    }

    bool MovePiece(Level& p) {
        // The character, the goal and the zombies may move as well. Snakes stay put because their
        // stored link and their picture depend on where the death point lies.
        std::vector<int> movable;
        for (int i = 0; i < static_cast<int>(p.InteractableObjects.size()); ++i) {
            const InteractableObjectType k = p.InteractableObjects[i].Type;
            if (k != InteractableObjectType::None && !IsSnake(k) && !IsDeathPoint(k)) movable.push_back(i);
        }
        if (movable.empty()) return false;
        const int from = movable[m_rng.Below(static_cast<int>(movable.size()))];
        const int to = RandomEmpty(p);
        if (to < 0) return false;
        InteractableObject& a = p.InteractableObjects[from];
        InteractableObject& b = p.InteractableObjects[to];
        // Type, mirror and facing are carried over; fences stay with their cells, and SnakeDeath
        // needs no copy since snakes are left out above. The source is cleared last, after it has
        // been read.
        b.Type = a.Type;
        b.Flip = a.Flip;
        b.direction = a.direction;
        Clear(a);
        return true;
    }

    bool AddPiece(Level& p) {
        // Each entry stands for a kind that may still be added, and each is equally likely.
        // Zombies and blocks have limits of their own here; the cap on all pieces is checked later
        // in Put or AddSnake, so the choice can still fail.
        std::vector<InteractableObjectType> kinds;
        if (Count(p, IsZombie) < m_o.maxZombies) kinds.push_back(InteractableObjectType::ZombieUp);
        if (m_o.allowed & kLogs) kinds.push_back(InteractableObjectType::LogVertical);
        if (m_o.allowed & kPumpkins) kinds.push_back(InteractableObjectType::Pumkin);
        if (m_o.allowed & kSpikes) kinds.push_back(InteractableObjectType::Spikes);
        if ((m_o.allowed & kBlocks) &&
            Count(p, [](InteractableObjectType k) { return k == InteractableObjectType::Block; }) < m_o.maxBlocks)
            kinds.push_back(InteractableObjectType::Block);
        if (m_o.allowed & kHoles) kinds.push_back(InteractableObjectType::Hole);
        if (m_o.allowed & kSnakes) kinds.push_back(InteractableObjectType::SnakeUp);
        if (kinds.empty()) return false;
        const InteractableObjectType k = kinds[m_rng.Below(static_cast<int>(kinds.size()))];
        return IsSnake(k) ? AddSnake(p) : Put(p, k);
    }

    bool RemovePiece(Level& p) {
        std::vector<int> removable;
        // Counted once before the loop, so at the minimum no zombie is offered for removal. Death
        // points are skipped too, as they leave only together with their snake.
        const int zombies = Count(p, IsZombie);
        for (int i = 0; i < static_cast<int>(p.InteractableObjects.size()); ++i) {
            const InteractableObjectType k = p.InteractableObjects[i].Type;
            if (k == InteractableObjectType::None || k == InteractableObjectType::Player ||
                k == InteractableObjectType::Final || IsDeathPoint(k))
                continue;
            if (IsZombie(k) && zombies <= m_o.minZombies) continue;
            removable.push_back(i);
        }
        if (removable.empty()) return false;
        const int at = removable[m_rng.Below(static_cast<int>(removable.size()))];
        InteractableObject& s = p.InteractableObjects[at];
        // The death point has to be cleared first: clearing the snake resets the link that leads
        // to it.
        if (IsSnake(s.Type)) Clear(p.InteractableObjects[s.SnakeDeath]);
        Clear(s);
        return true;
    }

    // New looks and a new start facing; harmless to the rules but keeps
    // boards from all looking alike.
    bool TurnPiece(Level& p) {
        // Only a zombie or the character can be turned. Any other cell gives false, and Mutate
        // draws a new change.
        const int at = m_rng.Below(static_cast<int>(p.InteractableObjects.size()));
        InteractableObject& s = p.InteractableObjects[at];
        if (IsZombie(s.Type)) {
            s.Flip = !s.Flip;
            return true;
        }
        if (s.Type == InteractableObjectType::Player) {
            s.direction = static_cast<Direction>(m_rng.Below(4));
            return true;
        }
        return false;
    }

    const GenerateOptions& m_o;
    Random& m_rng;
};

// Returns a copy without any piece of one mechanic. Fences vanish from all cells while the other
// pieces stay; for any other mechanic the fences remain.
Level Strip(const Level& p, Mechanic m) {
    Level out = p;
    for (InteractableObject& s : out.InteractableObjects) {
        if (m == kFences)
            s.Fences = {};
        else if (BelongsTo(s.Type, m))
            Clear(s);
    }
    return out;
}

// Says whether a solution put the mechanic to work at least once. Merely standing on the board
// does not count: a log must have stopped something, and a hole must have been filled.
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

// A push along the key ends against one of the pieces.
bool BlockHeld(const KeyStops& stops, unsigned pieces) {
    auto by = [&](Stopper s) { return stops.block[static_cast<int>(s)] > 0; };
    return ((pieces & kFences) && by(Stopper::Fence)) || ((pieces & kLogs) && by(Stopper::Log)) ||
           ((pieces & kPumpkins) && by(Stopper::Pumpkin)) || ((pieces & kSpikes) && by(Stopper::Spikes));
}

// Cells the character stops on along a solution, and whether the solution
// leans on the end of a hole sequence before its last move.
struct Route {
    int stops = 0;
    bool timing = false;
};
Route FollowRoute(const Layout& layout, const std::vector<Direction>& moves) {
    // The moves are replayed from the start. The starting cell counts only if a move ends there,
    // and a cell reached several times counts once because the stops are kept in a set.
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
std::vector<int> UnpushedBlocks(const Layout& layout, const std::vector<Direction>& moves) {
    // Starts from the cells that hold a block at the outset and drops each one as soon as its
    // block is gone. A cell is not put back, so a block that later returns still counts as pushed.
    // The result holds starting cells, which is why Mend can use them directly as board indices.
    Sim sim(layout);
    std::vector<int> still;
    for (int i = 0; i < layout.size(); ++i)
        if (sim.cell(i).f & isBlock) still.push_back(i);
    for (Direction d : moves) {
        if (still.empty() || sim.Move(d) == Outcome::Died) break;
        std::erase_if(still, [&](int c) { return !(sim.cell(c).f & isBlock); });
    }
    return still;
}

// Decides whether the count of solutions without a filled hole means anything; its users read
// shortestSolutionsWhere only after this is true.
bool HasHoles(const Level& p) {
    return std::any_of(p.InteractableObjects.begin(), p.InteractableObjects.end(),
                       [](const InteractableObject& s) { return s.Type == InteractableObjectType::Hole; });
}

// The search with every shortest solution counted and, on a board with
// holes, those that fill none counted apart.
SolveResult SolveCounting(const Level& p, SolveOptions so) {
    const Layout layout(p);
    // The options are a copy, so the caller's own stay as they were. The lambda holds the layout
    // by reference, which is sound because the search ends before this function returns.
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
double Score(const Level& board, const SolveResult& r, const GenerateOptions& o) {
    // Past the search's limits the board is too hard rather than unwinnable:
    // worse than any board in range, better than one that cannot be won.
    if (!r.solved) return (r.tooDeep || r.gaveUp) ? o.maxMoves * 10.0 - 100 : -1e9;
    const int len = static_cast<int>(r.moves.size());
    // Each move up to the target earns 10 points and each one beyond it costs 25. With maxMoves
    // 12, a solution of 12 moves scores 120 and one of 14 scores 120 - 50 = 70, so overshooting is
    // pulled back.
    double s = std::min(len, o.maxMoves) * 10.0 - std::max(0, len - o.maxMoves) * 25.0;
    // The logarithm keeps the size of the tree from outweighing the length: 1023 states add 10
    // points, and 24 is the most it can add.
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
    // Two points for each different stop, up to the wanted number, so that more stops than asked
    // for do not win over other qualities.
    s += 2.0 * std::min(route.stops, o.minStops);
    if (route.timing) s -= 15;
    if (o.minPieceStops > 0 || o.blockStoppedBy) {
        const KeyStops stops = CountStops(layout, r.moves);
        // A solution without any stop of the character has share 0, which avoids dividing by zero.
        // The penalty grows with the shortfall: with 0.5 wanted and 0.2 reached it is 15 * 0.3 /
        // 0.5 = 9, and never more than 15.
        const double share = stops.characterStops() ? stops.pieceStops() / double(stops.characterStops()) : 0;
        if (o.minPieceStops > 0) s -= 15 * std::max(0.0, o.minPieceStops - share) / o.minPieceStops;
        if (o.blockStoppedBy && !BlockHeld(stops, o.blockStoppedBy)) s -= 10;
    }
    // A limit of 1 or more switches this off. Otherwise only the excess costs: a share of 0.5
    // against a limit of 0.3 takes off 20 * 0.2 = 4.
    if (o.maxCircling < 1) {
        const Circling c = CountCircling(r.moves);
        if (c.runs > 0) s -= 20 * std::max(0.0, c.circling / double(c.runs) - o.maxCircling);
    }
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
std::vector<std::pair<Mechanic, std::vector<Piece>>> PiecesByKind(const Level& p) {
    // Kinds without a piece are left out, so each group has at least one entry. The groups are
    // copies and stay valid when the board is replaced later.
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
// board cannot be played on the compact board or the search gave up).
std::optional<Shortest> ShortestIfKnown(Analyzer& analyzer, const Level& p, std::size_t maxStates) {
    // An empty result means unknown, which differs from a known result saying the board is
    // unsolved. Callers compare the optional directly with known figures, so unknown never counts
    // as equal.
    if (!CheckPuzzle(p).empty()) return std::nullopt;
    bool gaveUp = false;
    const Shortest s = analyzer.ShortestOf(p, maxStates, &gaveUp);
    if (gaveUp) return std::nullopt;
    return s;
}

// Holes no shortest solution needs to fill and blocks the solution never
// pushes are rarely mended by small changes: the board without them, when
// they are not required.
std::optional<Level> Mend(const Level& board, const SolveResult& r, const GenerateOptions& o) {
    if (!r.solved) return std::nullopt;
    // Holes come first, and all of them go at once. Blocks are looked at only when this does not
    // apply, and are left alone when required.
    if (HasHoles(board) && r.shortestSolutionsWhere > 0 && !(o.required & kHoles)) return Strip(board, kHoles);
    if (o.required & kBlocks) return std::nullopt;
    const std::vector<int> still = UnpushedBlocks(Layout(board), r.moves);
    if (still.empty()) return std::nullopt;
    Level out = board;
    // Only the idle blocks go; those the solution pushes stay where they are.
    for (int c : still) Clear(out.InteractableObjects[c]);
    return out;
}

}  // namespace

// Takes away pieces for as long as the shortest length and the number of shortest solutions stay
// the same. It returns the board unchanged when these figures are unknown or the board cannot be
// won. A pass that removes nothing ends the loop, and idle then tells how many pieces seemed not
// to matter but could not go.
Pruned Prune(const Level& puzzle, std::size_t maxStates) {
    Analyzer analyzer;
    Pruned out{puzzle, 0, 0};
    Level& board = out.board;
    const std::optional<Shortest> target = ShortestIfKnown(analyzer, board, maxStates);
    if (!target || !target->solved) return out;
    const bool holes = HasHoles(board);
    // A board without a piece is as good when its shortest figures are the
    // same and, where there were holes, every shortest solution still fills one.
    auto same = [&](const Level& without) {
        // The target is known to hold a value here, so a smaller board whose figures are unknown
        // is refused.
        if (ShortestIfKnown(analyzer, without, maxStates) != target) return false;
        if (!holes || !HasHoles(without)) return true;
        SolveOptions so;
        so.maxStates = maxStates;
        const SolveResult r = SolveCounting(without, so);
        // A search that gave up may have missed solutions, so its zero would prove nothing and the
        // removal is refused.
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
            if (Level without = WithoutPieces(board, idle); same(without)) {
                board = std::move(without);
                continue;
            }
            bool removed = false;
            for (const Piece& piece : idle) {
                if (Level without = WithoutPiece(board, piece); same(without)) {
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
            // A group of one was covered by the look at single pieces above. For larger groups the
            // question is new: either of two logs may do the job alone, so each seems needed only
            // when both are gone.
            if (pieces.size() < 2) continue;
            if (Level without = WithoutPieces(board, pieces); same(without)) {
                board = std::move(without);
                removed = true;
                // The groups were listed from the board before this removal, so the loop starts
                // over with a fresh analysis.
                break;
            }
        }
        if (!removed) break;
    }
    out.removed = static_cast<int>(ListPieces(puzzle).size() - ListPieces(board).size());
    return out;
}

// The state moves on by a fixed odd step, so it passes through all 2^64 values before repeating,
// and the shifts and multiplications spread each state over the whole result. Overflow is meant to
// wrap, which unsigned arithmetic guarantees. Changing a constant changes the boards of each seed.
std::uint64_t Random::Next() {
    std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

int Random::Below(int n) {
    // Returns without drawing, so a range of one value leaves the generator where it was.
    if (n <= 1) return 0;
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % static_cast<std::uint64_t>(n));
    std::uint64_t x;
    do x = Next();
    while (x >= limit);
    return static_cast<int>(x % static_cast<std::uint64_t>(n));
}

// The upper 53 bits fit a double exactly, and dividing by 2^53 gives a value from 0 up to but not
// including 1. So p = 0 never succeeds and p = 1 always does.
bool Random::Chance(double p) { return static_cast<double>(Next() >> 11) / 9007199254740992.0 < p; }

std::optional<unsigned> ParseMechanics(const std::string& list) {
    unsigned bits = 0;
    std::stringstream in(list);
    std::string word;
    while (std::getline(in, word, ',')) {
        // Empty words are skipped, so a doubled comma does no harm, and "none" adds nothing even
        // beside other names. Blanks are not trimmed: "logs, holes" fails on the second word. One
        // unknown word rejects the whole list.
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

// The reverse of ParseMechanics: the names come in table order, whatever order was read, and no
// bits give "none", which parses back to 0.
std::string MechanicsName(unsigned mechanics) {
    std::string out;
    for (const auto& m : kMechanicNames) {
        if (!(mechanics & m.bit)) continue;
        if (!out.empty()) out += ',';
        out += m.name;
    }
    return out.empty() ? "none" : out;
}

Usage CountUsage(const Layout& layout, const std::vector<Direction>& moves) {
    Usage u;
    Sim sim(layout);
    for (Direction d : moves) {
        // A copy of the whole state is needed because the move changes the simulation in place,
        // and the counts come from comparing the flags before and after.
        const Sim before = sim;
        const Outcome out = sim.Move(d);
        for (int i = 0; i < layout.size(); ++i) {
            const std::uint32_t was = before.cell(i).f, now = sim.cell(i).f;
            // Bits set now that were not set before. A flag that stays on is therefore counted
            // once, in the move that raised it.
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
            // Counts cells whose block flag changed. A block sliding from one cell to another
            // changes both and adds 2, so the figure tells whether blocks moved rather than how
            // often; UsedBy only asks for more than 0.
            if ((was ^ now) & isBlock) ++u.blockPushes;
        }
        const MoveStop stop = StopOf(layout, before, sim);
        // One move can add two stops, one for the character and one for the block it pushed.
        for (Stopper by : {stop.character, stop.block}) {
            u.fenceStops += by == Stopper::Fence;
            u.logStops += by == Stopper::Log;
            u.pumpkinStops += by == Stopper::Pumpkin;
        }
        // The check stands after the counting so that the move ending the game is included.
        if (out != Outcome::Playing) break;
    }
    return u;
}

std::string MakeKey(const std::vector<Direction>& solution) {
    const int n = static_cast<int>(solution.size());
    // A third of the solution's length, rounded, but at least 1. Ten moves give lround(3.33) = 3
    // and a plain digit; 29 moves give lround(9.67) = 10 and the ending "-10".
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
    // The leftmost tile is the first of the last row and the rightmost the last of the first row,
    // since rows and columns both run aslant on the screen.
    const float left = TileOffset(rows - 1, 0).x - kHalfTile, right = TileOffset(0, cols - 1).x + kHalfTile;
    const float top = kBoardLift + kAbove, bottom = TileOffset(rows - 1, cols - 1).y - kBelow;
    Placement out;
    const float fit = std::min(kAreaWidth / (right - left), kAreaHeight / (top - bottom));
    // Rounded down to steps of 0.05 so that rounding cannot push the board out of the area: a fit
    // of 0.97 becomes floor(19.4) / 20 = 0.95. The clamp comes last, so the allowed limits win
    // over the fit.
    out.scale = std::clamp(std::floor(fit * 20) / 20, Level::kMinScale, Level::kMaxScale);
    // Moves the middle of the board's extent to the origin, rounded to a tenth. With left -150 and
    // right 90 the middle is -30 and x becomes 30.
    out.x = std::round(-(left + right) / 2 * 10) / 10;
    out.y = std::round(-(top + bottom) / 2 * 10) / 10;
    return out;
}

// Builds the finished level from a board and its solution. Fields that mean nothing for a piece
// get fixed values, so traces of earlier changes do not reach the record: the link is kept only
// for snakes and the facing only for the character.
Level MakeRecord(const Level& p, const std::vector<Direction>& solution) {
    Level level;
    level.LevelWidth = p.LevelWidth;
    level.LevelHeight = p.LevelHeight;
    for (int i = 0; i < p.CellCount(); ++i) {
        const InteractableObject& s = p.InteractableObjects[i];
        InteractableObject o;
        o.Type = s.Type;
        o.Flip = s.Flip;
        o.SnakeDeath = IsSnake(s.Type) ? s.SnakeDeath : 0;
        o.direction = s.Type == InteractableObjectType::Player ? s.direction : Direction::Right;
        o.Fences = s.Fences;
        level.InteractableObjects.push_back(o);
    }
    level.LevelKey = MakeKey(solution);
    const Placement place = FitBoard(p.LevelWidth, p.LevelHeight);
    level.Scale = place.scale;
    level.GenerationPosition = {place.x, place.y};
    return level;
}

namespace {

// With `design` off the board is judged as scattered, before Prune: a kind
// of piece the board can do without, which pruning takes away, is left for
// the pruned board.
// `known`: the board's search made already with SolveCounting, if any.
Judgement JudgeBoard(const Level& puzzle, const GenerateOptions& o, bool design, const SolveResult* known) {
    // The checks run roughly from cheap to costly, and the first one that fails names the reason
    // and returns. What was measured up to then, such as the search result or the piece count,
    // stays in the judgement.
    Judgement j;
    if (const std::string why = CheckPuzzle(puzzle); !why.empty()) {
        j.why = why;
        return j;
    }
    const Layout layout(puzzle);
    const bool holes = HasHoles(puzzle);
    // An earlier search is reused only if it was solved and did not hit a limit; otherwise the
    // board is searched again with the full allowance of states.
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
        const Level stripped = Strip(puzzle, m.bit);
        if (!CheckPuzzle(stripped).empty()) continue;  // cannot stand without it
        const Layout bare(stripped);
        // If the solution no longer wins without the mechanic, the mechanic matters to it and no
        // search is needed.
        if (PlayKey(bare, j.solve.moves).outcome != Outcome::Completed) continue;
        SolveOptions quick;
        quick.maxStates = o.maxSearchStates;
        const SolveResult r = Solve(bare, quick);
        // The same moves win on the bare board, so its shortest solution is at most as long. Only
        // a shorter one shows that the mechanic blocks a shortcut; an equal length, or a search
        // without a result, counts as not needed.
        if (!r.solved || static_cast<int>(r.moves.size()) >= len) {
            j.why = std::string("the board needs no ") + m.name;
            return j;
        }
    }

    j.keyStops = CountStops(layout, j.solve.moves);
    // Multiplying instead of dividing keeps this valid when the character has no stops at all: 0 <
    // 0 is false and the check passes. The circling check below is written the same way.
    if (j.keyStops.pieceStops() < o.minPieceStops * j.keyStops.characterStops()) {
        j.why = "solution stops too seldom against fences, logs, pumpkins or the block";
        return j;
    }
    if (const Circling c = CountCircling(j.solve.moves); c.circling > o.maxCircling * c.runs) {
        j.why = "solution goes round in circles too often";
        return j;
    }
    if (o.blockStoppedBy && !BlockHeld(j.keyStops, o.blockStoppedBy)) {
        j.why = "no push of the block ends against " + MechanicsName(o.blockStoppedBy);
        return j;
    }
    if (o.requiredBeforeLast) {
        // Replays all moves but the last, so a mechanic that comes into play only with the winning
        // move does not satisfy the option.
        const Usage early = CountUsage(layout, std::vector<Direction>(j.solve.moves.begin(), j.solve.moves.end() - 1));
        for (const auto& m : kMechanicNames)
            if ((o.required & m.bit) && !UsedBy(early, m.bit)) {
                j.why = std::string("solution shows no ") + m.name + " at work before its last move";
                return j;
            }
    }

    // How it plays, on the whole graph: judged on the designed board only
    // (pruning changes the graph).
    if (!design) {
        j.ok = true;
        return j;
    }
    Analyzer analyzer;
    AnalyzeOptions ao;
    ao.maxStates = o.maxSearchStates;
    ao.exactWithout = false;
    // The results for single pieces are not needed here, because the loop at the end takes whole
    // kinds away instead.
    ao.pieces = false;
    const Analysis a = analyzer.Analyze(puzzle, ao);
    if (a.gaveUp || !a.play.measured) {
        j.why = "search gave up";
        return j;
    }
    j.play = a.play;
    j.deadEnds = a.deadEndShare;
    // The first condition that holds gives the reason, so the order decides what is reported when
    // several limits are missed. A difficulty limit of 0 or less is switched off.
    const char* miss = !o.allowGreedyWin && j.play.fixedGreedyWins ? "the obvious play wins"
                       : j.play.greedy > o.maxGreedyWins           ? "greedy play wins too often"
                       : j.play.random > o.maxRandomWins           ? "random play wins too often"
                       : j.play.planner < o.minPlannerWins         ? "two-move planning wins too seldom"
                       : j.play.planner > o.maxPlannerWins         ? "two-move planning wins too often"
                       : o.minDifficulty > 0 && j.play.difficulty < o.minDifficulty ? "too easy by the difficulty score"
                       : o.maxDifficulty > 0 && j.play.difficulty > o.maxDifficulty ? "too hard by the difficulty score"
                       : j.deadEnds < o.minDeadEnds                                 ? "too few dead ends"
                       : j.deadEnds > o.maxDeadEnds                                 ? "too many dead ends"
                       : j.play.losingMoveShare > o.maxLosingMoves                  ? "too many losing moves"
                                                                                    : nullptr;
    if (miss) {
        j.why = miss;
        return j;
    }
    // No kind of piece can go without changing the shortest solutions.
    const Shortest figures{true, len, j.solve.shortestSolutions};
    for (const auto& [kind, pieces] : design ? PiecesByKind(puzzle) : decltype(PiecesByKind(puzzle)){}) {
        // A board whose figures are unknown compares as different, so its kind of piece is taken
        // as needed.
        if (ShortestIfKnown(analyzer, WithoutPieces(puzzle, pieces), o.maxSearchStates) == figures) {
            j.why = std::string("the board needs no ") + NameOf(kind);
            return j;
        }
    }
    j.ok = true;
    return j;
}

}  // namespace

Judgement Judge(const Level& puzzle, const GenerateOptions& o) { return JudgeBoard(puzzle, o, true, nullptr); }

// Gives the first scattered board of a seed, unjudged and possibly unwinnable. Generate begins its
// first attempt with the same board for the same options.
Level RandomPuzzle(const GenerateOptions& o) {
    Random rng(o.seed);
    return Builder(o, rng).Fresh();
}

// Ranks accepted boards against each other. With 8 stops, 1023 states, one shortest solution,
// random play winning 0.05, dead ends 0.3 and 12 pieces, it is 8 + 10 - 0 - 1 + 3 - 3 = 17. Each
// doubling of the shortest solutions costs 3. The lower bounds keep the logarithm off zero and a
// negative dead-end share from counting.
double Quality(const Judgement& j) {
    return j.stops + std::log2(static_cast<double>(j.solve.distinct) + 1) -
           3 * std::log2(static_cast<double>(std::max<std::uint64_t>(j.solve.shortestSolutions, 1))) -
           20 * j.play.random + 10 * std::max(j.deadEnds, 0.0) - 0.25 * j.pieces;
}

// Returns the best of up to the wanted number of candidates, those found if the attempts run out
// first, or nothing when no board passed. lastReason, if given, receives the verdict on the board
// judged most recently.
std::optional<Generated> Generate(const GenerateOptions& o, std::string* lastReason) {
    Random rng(o.seed);
    Builder builder(o, rng);
    Generated out;
    std::optional<Generated> best;
    int found = 0;
    // While improving, solutions far beyond the target are not worth
    // finding exactly.
    SolveOptions so;
    // A small allowance keeps each improving step quick, and the three moves beyond the target let
    // Score tell a slightly long solution from one that is out of reach.
    so.maxStates = std::min<std::size_t>(o.maxSearchStates, 8'000);
    so.maxDepth = o.maxMoves + 3;
    for (int attempt = 0; attempt < o.attempts; ++attempt) {
        Level board = builder.Fresh();
        ++out.triedBoards;
        // An unplayable board is not dropped: it goes on without a search, and the changes below
        // may still make it playable.
        SolveResult solved = CheckPuzzle(board).empty() ? SolveCounting(board, so) : SolveResult{};
        double score = Score(board, solved, o);
        bool judged = false;
        for (int step = 0; step <= o.improveSteps; ++step) {
            const int len = static_cast<int>(solved.moves.size());
            // The flag keeps a board from being judged again on each step at which it was not
            // replaced.
            if (!judged && solved.solved && len >= o.minMoves && len <= o.maxMoves) {
                judged = true;
                // A search that reached its limit may have counted only part
                // of the last layer: the judgement searches again.
                const bool whole = solved.distinct < so.maxStates;
                Judgement j = JudgeBoard(board, o, !o.prune, whole ? &solved : nullptr);
                Level kept = board;
                int pruned = 0;
                if (j.ok && o.prune) {
                    const Pruned p = Prune(board, o.maxSearchStates);
                    kept = p.board;
                    pruned = p.removed;
                    // Pruning changes the pieces, so the earlier verdict no longer holds and the
                    // smaller board gets the full judgement.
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
                        // The judgement and the level are moved into best only after their last
                        // use here. A later candidate must be strictly better, so the earlier one
                        // wins a tie.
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
            // The last round only judges what the previous step produced; another change would
            // never be looked at.
            if (step == o.improveSteps) break;
            // The argument of value_or is evaluated in any case, so Mutate draws from the
            // generator even when Mend supplies the board. Making that call conditional would
            // change the boards a seed gives.
            Level next = Mend(board, solved, o).value_or(builder.Mutate(board));
            ++out.triedBoards;
            if (!CheckPuzzle(next).empty()) continue;
            SolveResult r = SolveCounting(next, so);
            const double s = Score(next, r, o);
            // Equal scores are accepted as well, which lets the search drift across boards of the
            // same worth instead of stopping there. Board, result and score must change together,
            // as the next step mends and compares with them.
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

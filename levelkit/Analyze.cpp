#include "levelkit/Analyze.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <optional>
#include <thread>

#include "levelkit/StateTable.h"

namespace slidecoop::levelkit {

namespace {

// Empties a square's object, keeping its fences.
void ClearObject(InteractableObject& s) {
    s.Type = InteractableObjectType::None;
    s.Flip = false;
    s.SnakeDeath = 0;
    s.direction = Direction::Right;
    s.SnakePoint = SnakeEnum::None;
    s.wasOnSpikes = s.wasOnPumkin = s.wasOnHole = false;
    s.wasFinalCell = s.wasFinalWithBlock = false;
}

void SetBit(std::uint64_t* words, int i) { words[i >> 6] |= std::uint64_t{1} << (i & 63); }
bool Bit(const std::uint64_t* words, int i) { return (words[i >> 6] >> (i & 63)) & 1; }

// The squares a move can have read, from where the character stood, the
// direction and how the move ended (End): every rule looks at the
// character's square and the one ahead of it and, pushing a block, the one
// beyond the block, all on the line of the move from where the character
// stood to where it ended; the goal's square is looked at when the last
// zombie goes.
constexpr std::uint8_t kNoEnd = 0xff;
constexpr std::uint8_t kPushed = 0x80;  // with the square the character ended on

std::uint8_t End(const Sim& sim) {
    bool pushed = false;
    switch (sim.lastRule()) {
        case Rule::BlockReleased:
        case Rule::BlockAtEdge:
        case Rule::BlockInHole:
        case Rule::BlockStopped:
        case Rule::BlockFenceBeyond:
        case Rule::BlockToEdge:
            pushed = true;
            break;
        default:
            break;
    }
    return static_cast<std::uint8_t>(sim.PlayerCell() | (pushed ? kPushed : 0));
}

struct Span {
    bool moved = false;       // false: the move only turned the character
    bool everywhere = false;  // the end is not on the move's line (cannot happen): take every square
    bool horizontal = false;
    int line = 0;           // the row (horizontal) or column of the move
    int low = 0, high = 0;  // the columns (horizontal) or rows it read
    int goal = 0;
    bool Reads(const Layout& layout, int square) const {
        if (!moved) return false;
        if (everywhere || square == goal) return true;
        const int r = square / layout.cols(), c = square % layout.cols();
        return horizontal ? r == line && c >= low && c <= high : c == line && r >= low && r <= high;
    }
};

Span ReadSpan(const Layout& layout, int from, std::uint8_t end, int d) {
    Span s;
    if ((layout.fixed(from).edge >> d) & 1) return s;
    s.moved = true;
    s.goal = layout.FinalCell();
    const int to = end & ~kPushed, ahead = (end & kPushed) ? 2 : 1;
    const int cols = layout.cols(), rows = layout.rows();
    const int r0 = from / cols, c0 = from % cols, r1 = to / cols, c1 = to % cols;
    s.horizontal = d == static_cast<int>(Direction::Left) || d == static_cast<int>(Direction::Right);
    s.line = s.horizontal ? r0 : c0;
    switch (static_cast<Direction>(d)) {
        case Direction::Right:
            s.everywhere = r1 != r0 || c1 < c0;
            s.low = c0, s.high = std::min(c1 + ahead, cols - 1);
            break;
        case Direction::Left:
            s.everywhere = r1 != r0 || c1 > c0;
            s.low = std::max(c1 - ahead, 0), s.high = c0;
            break;
        case Direction::Down:
            s.everywhere = c1 != c0 || r1 < r0;
            s.low = r0, s.high = std::min(r1 + ahead, rows - 1);
            break;
        default:
            s.everywhere = c1 != c0 || r1 > r0;
            s.low = std::max(r1 - ahead, 0), s.high = r0;
            break;
    }
    return s;
}

// Between the boards at rest of a board and of the same board without one
// piece: the piece's slots keep their start value and a block taken away
// stays where it started.
class Correspondence {
public:
    Correspondence(const Layout& with, const Layout& without) {
        m_count = without.slotCount();
        std::uint64_t mapped[2] = {0, 0};
        for (int m = 0; m < m_count; ++m) {
            const Layout::SlotRule& r = without.rule(m);
            for (int o = 0; o < with.slotCount(); ++o) {
                const Layout::SlotRule& q = with.rule(o);
                if (q.cell == r.cell && q.probe == r.probe && q.invert == r.invert) {
                    m_withSlot[m] = static_cast<std::uint8_t>(o);
                    SetBit(mapped, o);
                    break;
                }
            }
            m_inOrder = m_inOrder && (m == 0 || m_withSlot[m] > m_withSlot[m - 1]);
        }
        for (int o = 0; o < with.slotCount() && m_inOrder; ++o)
            if (!Bit(mapped, o)) {
                if (m_removedCount == static_cast<int>(m_removed.size()))
                    m_inOrder = false;
                else
                    m_removed[m_removedCount++] = o;
            }
        for (int w = 0; w < 2; ++w) {
            m_fixedBits[w] = with.start().bits[w] & ~mapped[w];
            m_blocks[w] = with.start().blocks[w] & ~without.start().blocks[w];
        }
    }
    // A board at rest with the piece as it started, without it.
    State Without(const State& s) const {
        State out;
        if (m_inOrder) {
            // The piece's slots taken out, the later ones moving down.
            Bits x = Join(s.bits);
            for (int k = m_removedCount - 1; k >= 0; --k) {
                const int at = m_removed[k];
                x = (x & Low(at)) | ((x >> (at + 1)) << at);
            }
            Split(x, out.bits);
        } else {
            for (int m = 0; m < m_count; ++m)
                if (Bit(s.bits, m_withSlot[m])) SetBit(out.bits, m);
        }
        for (int w = 0; w < 2; ++w) out.blocks[w] = s.blocks[w] & ~m_blocks[w];
        out.player = s.player;
        out.moving = s.moving;
        return out;
    }
    // The board with the piece put back as it started; false when that
    // cannot be (a block stands where the one taken away started).
    bool With(const State& s, State& out) const {
        if ((s.blocks[0] & m_blocks[0]) || (s.blocks[1] & m_blocks[1])) return false;
        out = State{};
        if (m_inOrder) {
            Bits x = Join(s.bits);
            for (int k = 0; k < m_removedCount; ++k) {
                const int at = m_removed[k];
                x = (x & Low(at)) | ((x & ~Low(at)) << 1);
            }
            Split(x | Join(m_fixedBits), out.bits);
        } else {
            out.bits[0] = m_fixedBits[0];
            out.bits[1] = m_fixedBits[1];
            for (int m = 0; m < m_count; ++m)
                if (Bit(s.bits, m)) SetBit(out.bits, m_withSlot[m]);
        }
        for (int w = 0; w < 2; ++w) out.blocks[w] = s.blocks[w] | m_blocks[w];
        out.player = s.player;
        out.moving = s.moving;
        return true;
    }

private:
    using Bits = unsigned __int128;
    static Bits Join(const std::uint64_t* w) { return (Bits{w[1]} << 64) | w[0]; }
    static void Split(Bits x, std::uint64_t* w) {
        w[0] = static_cast<std::uint64_t>(x);
        w[1] = static_cast<std::uint64_t>(x >> 64);
    }
    static Bits Low(int n) { return (Bits{1} << n) - 1; }  // the n lowest bits

    int m_count = 0;
    std::array<std::uint8_t, 128> m_withSlot{};
    // Usually the board without the piece numbers the others' slots in the
    // same order, the piece's own left out.
    bool m_inOrder = true;
    std::array<int, 4> m_removed{};
    int m_removedCount = 0;
    std::uint64_t m_fixedBits[2] = {0, 0}, m_blocks[2] = {0, 0};
};

}  // namespace

const char* PieceKindName(PieceKind kind) {
    switch (kind) {
        case PieceKind::Fence:
            return "fence";
        case PieceKind::Log:
            return "log";
        case PieceKind::Pumpkin:
            return "pumpkin";
        case PieceKind::Spikes:
            return "spikes";
        case PieceKind::Hole:
            return "hole";
        case PieceKind::Block:
            return "block";
        case PieceKind::Snake:
            return "snake";
    }
    return "?";
}

const char* ChangeName(Change change) {
    switch (change) {
        case Change::None:
            return "none";
        case Change::Shorter:
            return "shorter";
        case Change::Longer:
            return "longer";
        case Change::Unsolvable:
            return "unsolvable";
        case Change::Solvable:
            return "solvable";
        case Change::MoreSolutions:
            return "more solutions";
        case Change::FewerSolutions:
            return "fewer solutions";
        case Change::Unknown:
            return "unknown";
    }
    return "?";
}

std::vector<Piece> ListPieces(const Level& p) {
    std::vector<Piece> out;
    const int n = p.LevelWidth * p.LevelHeight;
    for (int k = 0; k < n && k < static_cast<int>(p.InteractableObjects.size()); ++k) {
        const InteractableObject& s = p.InteractableObjects[k];
        auto add = [&](PieceKind kind) { out.push_back(Piece{kind, k, -1, -1}); };
        switch (s.Type) {
            case InteractableObjectType::LogVertical:
            case InteractableObjectType::LogHorizontal:
                add(PieceKind::Log);
                break;
            case InteractableObjectType::Pumkin:
                add(PieceKind::Pumpkin);
                break;
            case InteractableObjectType::Spikes:
                add(PieceKind::Spikes);
                break;
            case InteractableObjectType::Hole:
                add(PieceKind::Hole);
                break;
            case InteractableObjectType::Block:
                add(PieceKind::Block);
                break;
            case InteractableObjectType::SnakeUp:
            case InteractableObjectType::SnakeDown:
                out.push_back(Piece{PieceKind::Snake, k, -1, s.SnakeDeath});
                break;
            default:
                break;
        }
        // What the character or a block stands on at the start.
        if (s.Type == InteractableObjectType::Player || s.Type == InteractableObjectType::Block) {
            if (s.wasOnPumkin) add(PieceKind::Pumpkin);
            if (s.wasOnSpikes) add(PieceKind::Spikes);
        }
        for (int side = 0; side < 4; ++side)
            if (FenceOn(s.Fences, static_cast<Direction>(side))) out.push_back(Piece{PieceKind::Fence, k, side, -1});
    }
    return out;
}

Level WithoutPiece(const Level& puzzle, const Piece& piece) {
    Level p = puzzle;
    if (piece.cell < 0 || piece.cell >= static_cast<int>(p.InteractableObjects.size())) return p;
    InteractableObject& s = p.InteractableObjects[piece.cell];
    const bool carrier = s.Type == InteractableObjectType::Player || s.Type == InteractableObjectType::Block;
    switch (piece.kind) {
        case PieceKind::Fence:
            FenceOn(s.Fences, static_cast<Direction>(piece.side)) = false;
            break;
        case PieceKind::Pumpkin:
            if (carrier)
                s.wasOnPumkin = false;
            else
                ClearObject(s);
            break;
        case PieceKind::Spikes:
            if (carrier)
                s.wasOnSpikes = false;
            else
                ClearObject(s);
            break;
        case PieceKind::Log:
        case PieceKind::Hole:
            ClearObject(s);
            break;
        case PieceKind::Block: {
            const InteractableObject was = s;
            ClearObject(s);
            if (was.SnakePoint != SnakeEnum::None) {
                const bool up = was.SnakePoint == SnakeEnum::LeftSnake || was.SnakePoint == SnakeEnum::TopSnake;
                s.Type = up ? InteractableObjectType::SnakeDeathUp : InteractableObjectType::SnakeDeathDown;
                s.SnakePoint = was.SnakePoint;
                s.Flip = was.Flip;
            } else if (was.wasFinalWithBlock) {
                s.Type = InteractableObjectType::Final;
            } else if (was.wasOnPumkin) {
                s.Type = InteractableObjectType::Pumkin;
            } else if (was.wasOnSpikes) {
                s.Type = InteractableObjectType::Spikes;
            }
            break;
        }
        case PieceKind::Snake: {
            const int point = s.SnakeDeath;
            ClearObject(s);
            bool shared = false;  // another snake bites towards the same square
            for (const InteractableObject& other : p.InteractableObjects)
                shared = shared || (IsSnake(other.Type) && other.SnakeDeath == point);
            if (!shared && point >= 0 && point < static_cast<int>(p.InteractableObjects.size())) {
                InteractableObject& dp = p.InteractableObjects[point];
                if (IsDeathPoint(dp.Type))
                    ClearObject(dp);
                else if (dp.Type == InteractableObjectType::Block)
                    dp.SnakePoint = SnakeEnum::None;
            }
            break;
        }
    }
    return p;
}

Level WithoutPieces(const Level& puzzle, const std::vector<Piece>& pieces) {
    Level out = puzzle;
    for (const Piece& piece : pieces) out = WithoutPiece(out, piece);
    return out;
}

int Analysis::piecesThatMatter() const {
    return static_cast<int>(
        std::count_if(pieces.begin(), pieces.end(), [](const PieceResult& r) { return r.matters(); }));
}

// The search and its buffers, kept from one board to the next.
struct Analyzer::Buffers {
    std::vector<State> nodes;
    std::vector<std::uint32_t> parent;
    std::vector<std::uint8_t> via;
    std::vector<std::uint16_t> depth;
    std::vector<std::uint64_t> paths;
    std::vector<std::uint32_t> edges;  // four per board, with recordEdges
    std::vector<std::uint8_t> ends;    // four per board, with trackEnds: the character's square after each move
    StateTable table{nodes};
    // The search of the board without a piece, on top of the full board's
    // search: per board of that search, whether it was reached (stamp), how
    // deep and on how many shortest ways; boards it does not have are kept in
    // the lists above.
    struct Reached {
        std::uint32_t stamp = 0;  // == generation: reached in this search
        std::uint16_t depth = 0;
        std::uint64_t paths = 0;
    };
    std::vector<Reached> shared;
    std::uint32_t generation = 0;
    std::vector<std::uint32_t> queue;  // boards to expand: a shared index, or kOwn | an index of this search's own
    static constexpr std::uint32_t kOwn = 0x80000000u;

    struct Params {
        std::size_t maxStates = 5'000'000;
        bool wholeSpace = false;   // keep going after the first win's layer
        bool recordEdges = false;  // for the dead ends
        bool trackEnds = false;    // for the squares the moves read
        // Only wins in at most this many moves are looked for (0: any): a
        // board from which none can be reached in time is not expanded.
        int within = 0;
        // Stop early once the board is known to differ from this one.
        const Shortest* compare = nullptr;
    };
    struct Result {
        Shortest shortest;
        bool gaveUp = false, pruned = false, stoppedEarly = false;
        bool layerDone = false;    // the first win's layer was searched to its end
        std::size_t expanded = 0;  // boards 0 .. expanded-1 were expanded (or pruned)
        std::uint32_t winParent = 0;
        int winMove = 0;
    };

    // The fewest moves that can still win from a board: each move beats at
    // most one zombie, and the goal opens only after the move that beats the
    // last one.
    struct MovesLeft {
        std::uint64_t zombies[2] = {0, 0};  // the zombies' slots (a set bit: beaten)
        int goal = -1;                      // the goal's slot (a set bit: open)
        explicit MovesLeft(const Layout& layout) {
            for (int slot = 0; slot < layout.slotCount(); ++slot)
                if (layout.rule(slot).zombie) SetBit(zombies, slot);
            goal = layout.fixed(layout.FinalCell()).goal;
        }
        int operator()(const State& s) const {
            if (goal >= 0 && Bit(s.bits, goal)) return 1;
            return 1 + std::popcount(zombies[0] & ~s.bits[0]) + std::popcount(zombies[1] & ~s.bits[1]);
        }
    };

    // With `compare`: a shorter win, or more shortest wins than the other
    // board has, settles the difference.
    static bool Settled(const Params& params, int winDepth, std::uint64_t count) {
        const Shortest* c = params.compare;
        return c && winDepth >= 0 &&
               (!c->solved || winDepth < c->length || (winDepth == c->length && count > c->count));
    }

    Result Search(const Layout& layout, const Params& params) {
        nodes.clear();
        parent.clear();
        via.clear();
        depth.clear();
        paths.clear();
        edges.clear();
        ends.clear();
        table.Clear();
        const MovesLeft movesLeft(layout);
        Result r;
        auto add = [&](const State& s, std::uint32_t from, int d, int atDepth, std::uint64_t count) {
            nodes.push_back(s);
            parent.push_back(from);
            via.push_back(static_cast<std::uint8_t>(d));
            depth.push_back(static_cast<std::uint16_t>(atDepth));
            paths.push_back(count);
            if (params.recordEdges) edges.resize(edges.size() + 4, kDiedEdge);
            if (params.trackEnds) ends.resize(ends.size() + 4, kNoEnd);
        };
        add(layout.start(), 0, 0, 0, 1);
        table.FindOrAdd(nodes[0], 0);

        int winDepth = -1;
        std::size_t head = 0;
        for (; head < nodes.size(); ++head) {
            const int here = depth[head];
            if (winDepth >= 0 && here + 1 > winDepth) {
                r.layerDone = true;
                if (!params.wholeSpace) break;
            }
            if (params.within > 0 && here + movesLeft(nodes[head]) > params.within) {
                r.pruned = true;
                continue;
            }
            if (nodes.size() >= params.maxStates) {
                r.gaveUp = true;
                break;
            }
            const Sim atRest(layout, nodes[head]);
            for (int d = 0; d < 4; ++d) {
                Sim sim = atRest;
                const Outcome out = sim.Move(static_cast<Direction>(d));
                if (params.trackEnds) ends[head * 4 + d] = End(sim);
                std::uint32_t edge = kDiedEdge;
                if (out == Outcome::Completed) {
                    edge = kWonEdge;
                    if (winDepth < 0) {
                        winDepth = here + 1;
                        r.winParent = static_cast<std::uint32_t>(head);
                        r.winMove = d;
                    }
                    if (here + 1 == winDepth) r.shortest.count = SaturatingAdd(r.shortest.count, paths[head]);
                } else if (out == Outcome::Playing) {
                    const State next = sim.Encode();
                    const auto idx = static_cast<std::uint32_t>(nodes.size());
                    const std::int64_t found = table.FindOrAdd(next, idx);
                    if (found < 0) {
                        add(next, static_cast<std::uint32_t>(head), d, here + 1, paths[head]);
                        edge = idx;
                    } else {
                        if (depth[found] == here + 1) paths[found] = SaturatingAdd(paths[found], paths[head]);
                        edge = static_cast<std::uint32_t>(found);
                    }
                }
                if (params.recordEdges) edges[head * 4 + d] = edge;
            }
            if (Settled(params, winDepth, r.shortest.count)) {
                r.stoppedEarly = true;
                ++head;
                break;
            }
        }
        r.expanded = head;
        if (head >= nodes.size() && !r.gaveUp && !r.stoppedEarly) r.layerDone = true;
        if (winDepth >= 0) {
            r.shortest.solved = true;
            r.shortest.length = winDepth;
        }
        return r;
    }

    // Searches the board without a piece (`layout`) the way Search does,
    // taking the moves of `full`'s search of the whole board (`fullLayout`,
    // its first `fullExpanded` boards expanded) wherever they do not read a
    // of the pieces' `squares`: those play out the same without them.
    Result SearchWithout(const Layout& layout, const Layout& fullLayout, const Buffers& full, std::size_t fullExpanded,
                         const std::vector<int>& squares, const Params& params) {
        nodes.clear();
        depth.clear();
        paths.clear();
        queue.clear();
        table.Clear();
        if (shared.size() < full.nodes.size()) shared.resize(full.nodes.size());
        if (++generation == 0) {
            std::fill(shared.begin(), shared.end(), Reached{});
            generation = 1;
        }
        const Correspondence corr(fullLayout, layout);
        auto Touches = [&](const Span& span) {
            for (int c : squares)
                if (span.Reads(fullLayout, c)) return true;
            return false;
        };
        const MovesLeft movesLeft(layout), fullMovesLeft(fullLayout);
        Result r;
        int winDepth = -1;
        auto win = [&](int here, std::uint64_t count) {
            if (winDepth < 0) winDepth = here + 1;
            if (here + 1 == winDepth) r.shortest.count = SaturatingAdd(r.shortest.count, count);
        };
        auto reachShared = [&](std::uint32_t j, int at, std::uint64_t count) {
            Reached& n = shared[j];
            if (n.stamp != generation) {
                n = Reached{generation, static_cast<std::uint16_t>(at), count};
                queue.push_back(j);
            } else if (n.depth == at) {
                n.paths = SaturatingAdd(n.paths, count);
            }
        };
        auto reach = [&](const State& s, int at, std::uint64_t count) {
            State with;
            if (corr.With(s, with))
                if (const std::int64_t j = full.table.Find(with); j >= 0)
                    return reachShared(static_cast<std::uint32_t>(j), at, count);
            const auto idx = static_cast<std::uint32_t>(nodes.size());
            const std::int64_t found = table.FindOrAdd(s, idx);
            if (found < 0) {
                nodes.push_back(s);
                depth.push_back(static_cast<std::uint16_t>(at));
                paths.push_back(count);
                queue.push_back(kOwn | idx);
            } else if (depth[found] == at) {
                paths[found] = SaturatingAdd(paths[found], count);
            }
        };
        auto play = [&](const Sim& atRest, int d, int here, std::uint64_t count) {
            Sim sim = atRest;
            const Outcome out = sim.Move(static_cast<Direction>(d));
            if (out == Outcome::Completed)
                win(here, count);
            else if (out == Outcome::Playing)
                reach(sim.Encode(), here + 1, count);
        };

        reachShared(0, 0, 1);
        std::size_t head = 0;
        for (; head < queue.size(); ++head) {
            const std::uint32_t ref = queue[head];
            const bool own = (ref & kOwn) != 0;
            const std::uint32_t i = ref & ~kOwn;
            const int here = own ? depth[i] : shared[i].depth;
            const std::uint64_t count = own ? paths[i] : shared[i].paths;
            if (winDepth >= 0 && here + 1 > winDepth) {
                r.layerDone = true;
                break;
            }
            if (params.within > 0 &&
                here + (own ? movesLeft(nodes[i]) : fullMovesLeft(full.nodes[i])) > params.within) {
                r.pruned = true;
                continue;
            }
            if (queue.size() >= params.maxStates) {
                r.gaveUp = true;
                break;
            }
            if (own) {
                const Sim atRest(layout, nodes[i]);
                for (int d = 0; d < 4; ++d) play(atRest, d, here, count);
            } else {
                std::optional<Sim> atRest;
                for (int d = 0; d < 4; ++d) {
                    if (i < fullExpanded &&
                        !Touches(ReadSpan(fullLayout, full.nodes[i].player, full.ends[i * 4 + d], d))) {
                        const std::uint32_t e = full.edges[i * 4 + d];
                        if (e == kWonEdge)
                            win(here, count);
                        else if (e != kDiedEdge)
                            reachShared(e, here + 1, count);
                        continue;
                    }
                    if (!atRest) atRest.emplace(layout, corr.Without(full.nodes[i]));
                    play(*atRest, d, here, count);
                }
            }
            if (Settled(params, winDepth, r.shortest.count)) {
                r.stoppedEarly = true;
                ++head;
                break;
            }
        }
        if (head >= queue.size() && !r.gaveUp && !r.stoppedEarly) r.layerDone = true;
        if (winDepth >= 0) {
            r.shortest.solved = true;
            r.shortest.length = winDepth;
        }
        return r;
    }

    // The squares read by the moves of the boards the search expanded; with
    // `within`, only of those from which a win in that many moves could
    // still be reached.
    void Reads(const Layout& layout, const Result& r, int within, std::uint64_t* reads) const {
        const MovesLeft movesLeft(layout);
        for (std::size_t i = 0; i < r.expanded; ++i) {
            if (within > 0 && depth[i] + movesLeft(nodes[i]) > within) continue;
            for (int d = 0; d < 4; ++d)
                if (const std::uint8_t end = ends[i * 4 + d]; end != kNoEnd) {
                    const Span span = ReadSpan(layout, nodes[i].player, end, d);
                    for (int c = 0; c < layout.size(); ++c)
                        if (span.Reads(layout, c)) SetBit(reads, c);
                }
        }
    }

    std::vector<Direction> Solution(const Result& r) const {
        std::vector<Direction> moves{static_cast<Direction>(r.winMove)};
        for (std::uint32_t at = r.winParent; at != 0; at = parent[at]) moves.push_back(static_cast<Direction>(via[at]));
        std::reverse(moves.begin(), moves.end());
        return moves;
    }

    // Per board, whether a win can still be reached from it, found by walking
    // the moves backwards from every board with a winning move.
    std::vector<std::uint8_t> Winnable() const {
        const std::size_t n = nodes.size();
        std::vector<std::uint32_t> start(n + 1, 0);
        for (std::size_t i = 0; i < n; ++i)
            for (int d = 0; d < 4; ++d)
                if (const std::uint32_t e = edges[i * 4 + d]; e < kWonEdge) ++start[e + 1];
        for (std::size_t i = 0; i < n; ++i) start[i + 1] += start[i];
        std::vector<std::uint32_t> from(start[n]);
        std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
        for (std::size_t i = 0; i < n; ++i)
            for (int d = 0; d < 4; ++d)
                if (const std::uint32_t e = edges[i * 4 + d]; e < kWonEdge)
                    from[fill[e]++] = static_cast<std::uint32_t>(i);
        std::vector<std::uint8_t> wins(n, 0);
        std::vector<std::uint32_t> queue;
        for (std::size_t i = 0; i < n; ++i)
            for (int d = 0; d < 4; ++d)
                if (edges[i * 4 + d] == kWonEdge && !wins[i]) {
                    wins[i] = 1;
                    queue.push_back(static_cast<std::uint32_t>(i));
                }
        for (std::size_t q = 0; q < queue.size(); ++q)
            for (std::uint32_t k = start[queue[q]]; k < start[queue[q] + 1]; ++k)
                if (!wins[from[k]]) {
                    wins[from[k]] = 1;
                    queue.push_back(from[k]);
                }
        return wins;
    }
};

Analyzer::Analyzer() { m_buffers.push_back(std::make_unique<Buffers>()); }
Analyzer::~Analyzer() = default;

Shortest Analyzer::ShortestOf(const Level& puzzle, std::size_t maxStates, bool* gaveUp) {
    Buffers::Params params;
    params.maxStates = maxStates;
    const Buffers::Result r = m_buffers[0]->Search(Layout(puzzle), params);
    if (gaveUp) *gaveUp = r.gaveUp;
    return r.shortest;
}

namespace {

// The squares of the pieces: a snake's death point with it.
std::vector<int> SquaresOf(const std::vector<Piece>& pieces) {
    std::vector<int> out;
    for (const Piece& p : pieces) {
        out.push_back(p.cell);
        if (p.deathPoint >= 0) out.push_back(p.deathPoint);
    }
    return out;
}

}  // namespace

Verdict Analyzer::Judge(const std::vector<Piece>& pieces, const Level& puzzle, const Layout& fullLayout,
                        const Buffers& full, std::size_t fullExpanded, const Shortest& before,
                        const AnalyzeOptions& options, Buffers& buffers) {
    Verdict out;
    const Level without = WithoutPieces(puzzle, pieces);
    if (!CheckPuzzle(without).empty()) {
        out.change = Change::Unknown;
        return out;
    }
    const std::vector<int> squares = SquaresOf(pieces);
    const Layout layout(without);
    Buffers::Params params;
    params.maxStates = options.maxStates;
    params.compare = options.exactWithout ? nullptr : &before;
    if (!before.solved) {
        // Searched to its end, or to the first win's layer.
        const auto r = buffers.SearchWithout(layout, fullLayout, full, fullExpanded, squares, params);
        out.without = r.shortest;
        out.withoutExact = !r.gaveUp && !r.stoppedEarly;
        out.change = r.shortest.solved ? Change::Solvable : r.gaveUp ? Change::Unknown : Change::None;
        return out;
    }
    // Wins in at most the old length settle every verdict but a longer one.
    params.within = before.length;
    const auto r = buffers.SearchWithout(layout, fullLayout, full, fullExpanded, squares, params);
    out.without = r.shortest;
    out.withoutExact = !r.gaveUp && !r.stoppedEarly;
    const Shortest& now = r.shortest;
    if (now.solved) {
        if (!r.layerDone && !r.stoppedEarly)
            out.change = Change::Unknown;
        else if (now.length < before.length)
            out.change = Change::Shorter;
        else if (now.count > before.count)
            out.change = Change::MoreSolutions;
        else if (now.count < before.count)
            out.change = Change::FewerSolutions;
        else
            out.change = Change::None;
        return out;
    }
    if (r.gaveUp) {
        out.change = Change::Unknown;
        return out;
    }
    if (!r.pruned) {  // every reachable board was searched
        out.change = Change::Unsolvable;
        return out;
    }
    out.change = Change::Longer;
    out.withoutExact = false;
    if (options.exactWithout) {
        // How much longer: searched on to its first win.
        params.within = 0;
        const auto longer = buffers.SearchWithout(layout, fullLayout, full, fullExpanded, squares, params);
        out.without = longer.shortest;
        out.withoutExact = !longer.gaveUp;
        if (!longer.shortest.solved && !longer.gaveUp) out.change = Change::Unsolvable;
    }
    return out;
}

Analysis Analyzer::Analyze(const Level& puzzle, const AnalyzeOptions& options) {
    Analysis a;
    const Layout layout(puzzle);
    Buffers& main = *m_buffers[0];
    Buffers::Params params;
    params.maxStates = options.maxStates;
    params.wholeSpace = options.wholeSpace;
    params.recordEdges = true;
    params.trackEnds = true;
    const Buffers::Result r = main.Search(layout, params);
    a.shortest = r.shortest;
    a.gaveUp = r.gaveUp;
    a.reachable = main.nodes.size();
    if (r.shortest.solved) a.solution = main.Solution(r);
    if (options.wholeSpace && !r.gaveUp) {
        const std::vector<std::uint8_t> winnable = main.Winnable();
        const auto dead = static_cast<double>(std::count(winnable.begin(), winnable.end(), 0));
        a.deadEndShare = a.reachable ? dead / static_cast<double>(a.reachable) : 0;
        if (options.play && r.shortest.solved)
            a.play = MeasurePlay(layout, main.nodes, main.edges, winnable, r.shortest.length);
    }
    {
        std::vector<Direction> key = ParseLevelKey(puzzle.LevelKey).moves;
        if (key.empty()) key = a.solution;
        a.stops = CountStops(layout, key);
        a.circling = CountCircling(key);
    }

    // The verdicts can be trusted when the board's shortest solutions are
    // all known, or when it was searched to its end without a win.
    const bool known = r.shortest.solved ? r.layerDone : !r.gaveUp;
    std::uint64_t reads[2] = {0, 0};
    main.Reads(layout, r, r.shortest.solved ? r.shortest.length : 0, reads);

    if (!options.pieces) return a;
    const std::vector<Piece> pieces = ListPieces(puzzle);
    a.pieces.resize(pieces.size());
    // What is to be taken away for each verdict: every piece alone, then
    // every kind with more than one piece (a kind of one is its piece).
    struct Task {
        std::vector<Piece> removed;
        Verdict* verdict;
    };
    std::vector<Task> tasks;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        a.pieces[i].piece = pieces[i];
        tasks.push_back(Task{{pieces[i]}, &a.pieces[i]});
    }
    for (int k = 0; k <= static_cast<int>(PieceKind::Snake); ++k) {
        std::vector<Piece> of;
        for (const Piece& p : pieces)
            if (static_cast<int>(p.kind) == k) of.push_back(p);
        if (of.empty()) continue;
        KindResult kr;
        kr.kind = static_cast<PieceKind>(k);
        kr.count = static_cast<int>(of.size());
        a.kinds.push_back(kr);
        if (of.size() > 1) tasks.push_back(Task{std::move(of), nullptr});
    }
    for (std::size_t k = 0, t = pieces.size(); k < a.kinds.size(); ++k)
        if (a.kinds[k].count > 1) tasks[t++].verdict = &a.kinds[k];

    std::vector<std::size_t> toSearch;
    for (std::size_t t = 0; t < tasks.size(); ++t) {
        Verdict& v = *tasks[t].verdict;
        if (!known) {
            v.change = Change::Unknown;
            continue;
        }
        bool read = false;
        for (int c : SquaresOf(tasks[t].removed)) read = read || Bit(reads, c);
        if (read) {
            toSearch.push_back(t);
        } else {
            // Every move that could be part of a win in the old length plays
            // out the same without it.
            v.change = Change::None;
            v.without = a.shortest;
            v.withoutExact = true;
            if (t < pieces.size()) a.pieces[t].untouched = true;
        }
    }

    // m_buffers[0] holds the full board's search; the others search side by
    // side.
    const int threads = std::max(1, std::min<int>(options.threads, static_cast<int>(toSearch.size())));
    while (static_cast<int>(m_buffers.size()) < threads + 1) m_buffers.push_back(std::make_unique<Buffers>());
    std::atomic<std::size_t> next{0};
    auto work = [&](Buffers& buffers) {
        for (std::size_t k = next++; k < toSearch.size(); k = next++) {
            const Task& task = tasks[toSearch[k]];
            *task.verdict = Judge(task.removed, puzzle, layout, main, r.expanded, a.shortest, options, buffers);
        }
    };
    if (threads == 1) {
        work(*m_buffers[1]);
    } else {
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t) pool.emplace_back(work, std::ref(*m_buffers[t + 1]));
        for (std::thread& t : pool) t.join();
    }
    // A kind of one piece is that piece.
    for (KindResult& kr : a.kinds)
        if (kr.count == 1)
            for (const PieceResult& pr : a.pieces)
                if (pr.piece.kind == kr.kind) static_cast<Verdict&>(kr) = pr;
    return a;
}

Analysis Analyze(const Level& puzzle, const AnalyzeOptions& options) { return Analyzer().Analyze(puzzle, options); }

}  // namespace slidecoop::levelkit

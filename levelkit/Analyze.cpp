#include "levelkit/Analyze.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "levelkit/StateTable.h"

namespace slidecoop::levelkit {

namespace {

constexpr std::uint32_t kNoEdge = 0xffffffffu;   // the move kills the character
constexpr std::uint32_t kWinEdge = 0xfffffffeu;  // the move wins

bool IsSnakeKind(Kind k) { return k == Kind::SnakeUp || k == Kind::SnakeDown; }
bool IsDeathPointKind(Kind k) { return k == Kind::SnakeDeathUp || k == Kind::SnakeDeathDown; }

// Empties a square's object, keeping its fences.
void ClearObject(Square& s) {
    s.type = Kind::None;
    s.flip = false;
    s.snakeDeath = 0;
    s.direction = Right;
    s.snakePoint = Side::None;
    s.wasOnSpikes = s.wasOnPumkin = s.wasOnHole = false;
    s.wasFinalCell = s.wasFinalWithBlock = false;
}

bool HasFence(const Square& s, int side) {
    return side == Up ? s.fenceTop : side == Right ? s.fenceRight : side == Down ? s.fenceBottom : s.fenceLeft;
}

bool& FenceFlag(Square& s, int side) {
    switch (side) {
        case Up:
            return s.fenceTop;
        case Right:
            return s.fenceRight;
        case Down:
            return s.fenceBottom;
        default:
            return s.fenceLeft;
    }
}

void SetBit(std::uint64_t* words, int i) { words[i >> 6] |= std::uint64_t{1} << (i & 63); }
bool Bit(const std::uint64_t* words, int i) { return (words[i >> 6] >> (i & 63)) & 1; }

// The squares a move can have read: every rule looks at the character's
// square, the one ahead of it and, pushing a block, the one beyond the block,
// all on the line of the move; the goal's square is looked at when the last
// zombie goes.
void AddReads(std::uint64_t* reads, const Layout& layout, int from, int to, int d) {
    if ((layout.fixed(from).edge >> d) & 1) return;  // only a turn
    const int step = layout.Offset(d);
    int c = from;
    SetBit(reads, c);
    for (int guard = 0; c != to; ++guard) {
        if (guard > 10 || ((layout.fixed(c).edge >> d) & 1)) {  // not on the line: take every square
            for (int i = 0; i < layout.size(); ++i) SetBit(reads, i);
            return;
        }
        c += step;
        SetBit(reads, c);
    }
    for (int ahead = 0; ahead < 2 && !((layout.fixed(c).edge >> d) & 1); ++ahead) {
        c += step;
        SetBit(reads, c);
    }
    SetBit(reads, layout.FinalCell());
}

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

std::vector<Piece> ListPieces(const Puzzle& p) {
    std::vector<Piece> out;
    const int n = p.rows * p.cols;
    for (int k = 0; k < n && k < static_cast<int>(p.squares.size()); ++k) {
        const Square& s = p.squares[k];
        auto add = [&](PieceKind kind) { out.push_back(Piece{kind, k, -1, -1}); };
        switch (s.type) {
            case Kind::LogVertical:
            case Kind::LogHorizontal:
                add(PieceKind::Log);
                break;
            case Kind::Pumkin:
                add(PieceKind::Pumpkin);
                break;
            case Kind::Spikes:
                add(PieceKind::Spikes);
                break;
            case Kind::Hole:
                add(PieceKind::Hole);
                break;
            case Kind::Block:
                add(PieceKind::Block);
                break;
            case Kind::SnakeUp:
            case Kind::SnakeDown:
                out.push_back(Piece{PieceKind::Snake, k, -1, s.snakeDeath});
                break;
            default:
                break;
        }
        // What the character or a block stands on at the start.
        if (s.type == Kind::Player || s.type == Kind::Block) {
            if (s.wasOnPumkin) add(PieceKind::Pumpkin);
            if (s.wasOnSpikes) add(PieceKind::Spikes);
        }
        for (int side = Up; side <= Left; ++side)
            if (HasFence(s, side)) out.push_back(Piece{PieceKind::Fence, k, side, -1});
    }
    return out;
}

Puzzle WithoutPiece(const Puzzle& puzzle, const Piece& piece) {
    Puzzle p = puzzle;
    if (piece.cell < 0 || piece.cell >= static_cast<int>(p.squares.size())) return p;
    Square& s = p.squares[piece.cell];
    const bool carrier = s.type == Kind::Player || s.type == Kind::Block;
    switch (piece.kind) {
        case PieceKind::Fence:
            FenceFlag(s, piece.side) = false;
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
            const Square was = s;
            ClearObject(s);
            if (was.snakePoint != Side::None) {
                const bool up = was.snakePoint == Side::LeftSnake || was.snakePoint == Side::TopSnake;
                s.type = up ? Kind::SnakeDeathUp : Kind::SnakeDeathDown;
                s.snakePoint = was.snakePoint;
                s.flip = was.flip;
            } else if (was.wasFinalWithBlock) {
                s.type = Kind::Final;
            } else if (was.wasOnPumkin) {
                s.type = Kind::Pumkin;
            } else if (was.wasOnSpikes) {
                s.type = Kind::Spikes;
            }
            break;
        }
        case PieceKind::Snake: {
            const int point = s.snakeDeath;
            ClearObject(s);
            bool shared = false;  // another snake bites towards the same square
            for (const Square& other : p.squares)
                shared = shared || (IsSnakeKind(other.type) && other.snakeDeath == point);
            if (!shared && point >= 0 && point < static_cast<int>(p.squares.size())) {
                Square& dp = p.squares[point];
                if (IsDeathPointKind(dp.type))
                    ClearObject(dp);
                else if (dp.type == Kind::Block)
                    dp.snakePoint = Side::None;
            }
            break;
        }
    }
    return p;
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
    StateTable table{nodes};

    struct Params {
        std::size_t maxStates = 5'000'000;
        bool wholeSpace = false;   // keep going after the first win's layer
        bool recordEdges = false;  // for the dead ends
        bool trackReads = false;
        int maxDepth = 0;  // boards this deep are not expanded (0: any)
        // Stop early once the board is known to differ from this one.
        const Shortest* compare = nullptr;
    };
    struct Result {
        Shortest shortest;
        bool gaveUp = false, tooDeep = false, stoppedEarly = false;
        bool layerDone = false;  // the first win's layer was searched to its end
        int deepestExpanded = -1;
        std::uint32_t winParent = 0;
        int winMove = 0;
        std::uint64_t readsToWin[2] = {0, 0};  // squares read by moves from boards shallower than the first win
        std::uint64_t readsAll[2] = {0, 0};
    };

    Result Search(const Layout& layout, const Params& params) {
        nodes.clear();
        parent.clear();
        via.clear();
        depth.clear();
        paths.clear();
        edges.clear();
        table.Clear();
        Result r;
        nodes.push_back(layout.start());
        parent.push_back(0);
        via.push_back(0);
        depth.push_back(0);
        paths.push_back(1);
        table.FindOrAdd(nodes[0], 0);
        if (params.recordEdges) edges.resize(4, kNoEdge);

        int winDepth = -1;
        std::size_t head = 0;
        for (; head < nodes.size(); ++head) {
            const int here = depth[head];
            if (winDepth >= 0 && here + 1 > winDepth) {
                r.layerDone = true;
                if (!params.wholeSpace) break;
            }
            if (params.maxDepth > 0 && here >= params.maxDepth) {
                r.tooDeep = true;
                break;
            }
            if (nodes.size() >= params.maxStates) {
                r.gaveUp = true;
                break;
            }
            r.deepestExpanded = here;
            const bool beforeWin = winDepth < 0 || here < winDepth;
            const Sim atRest(layout, nodes[head]);
            for (int d = Up; d <= Left; ++d) {
                Sim sim = atRest;
                const Outcome out = sim.Move(d);
                if (params.trackReads) {
                    AddReads(r.readsAll, layout, atRest.PlayerCell(), sim.PlayerCell(), d);
                    if (beforeWin) AddReads(r.readsToWin, layout, atRest.PlayerCell(), sim.PlayerCell(), d);
                }
                std::uint32_t edge = kNoEdge;
                if (out == Outcome::Completed) {
                    edge = kWinEdge;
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
                        nodes.push_back(next);
                        parent.push_back(static_cast<std::uint32_t>(head));
                        via.push_back(static_cast<std::uint8_t>(d));
                        depth.push_back(static_cast<std::uint16_t>(here + 1));
                        paths.push_back(paths[head]);
                        if (params.recordEdges) edges.resize(edges.size() + 4, kNoEdge);
                        edge = idx;
                    } else {
                        if (depth[found] == here + 1) paths[found] = SaturatingAdd(paths[found], paths[head]);
                        edge = static_cast<std::uint32_t>(found);
                    }
                }
                if (params.recordEdges) edges[head * 4 + d] = edge;
            }
            if (const Shortest* c = params.compare; c && winDepth >= 0) {
                // A shorter win, or more shortest wins than the other board
                // has, settles the difference.
                if (!c->solved || winDepth < c->length || (winDepth == c->length && r.shortest.count > c->count)) {
                    r.stoppedEarly = true;
                    break;
                }
            }
        }
        if (head >= nodes.size() && !r.gaveUp && !r.tooDeep && !r.stoppedEarly) r.layerDone = true;
        if (winDepth >= 0) {
            r.shortest.solved = true;
            r.shortest.length = winDepth;
        } else {
            r.shortest.count = 0;
        }
        return r;
    }

    std::vector<int> Solution(const Result& r) const {
        std::vector<int> moves{r.winMove};
        for (std::uint32_t at = r.winParent; at != 0; at = parent[at]) moves.push_back(via[at]);
        std::reverse(moves.begin(), moves.end());
        return moves;
    }

    // Boards from which no win can be reached, by walking the moves backwards
    // from every board with a winning move.
    std::size_t DeadEnds() const {
        const std::size_t n = nodes.size();
        std::vector<std::uint32_t> start(n + 1, 0);
        for (std::size_t i = 0; i < n; ++i)
            for (int d = 0; d < 4; ++d)
                if (const std::uint32_t e = edges[i * 4 + d]; e < kWinEdge) ++start[e + 1];
        for (std::size_t i = 0; i < n; ++i) start[i + 1] += start[i];
        std::vector<std::uint32_t> from(start[n]);
        std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
        for (std::size_t i = 0; i < n; ++i)
            for (int d = 0; d < 4; ++d)
                if (const std::uint32_t e = edges[i * 4 + d]; e < kWinEdge)
                    from[fill[e]++] = static_cast<std::uint32_t>(i);
        std::vector<std::uint8_t> wins(n, 0);
        std::vector<std::uint32_t> queue;
        for (std::size_t i = 0; i < n; ++i)
            for (int d = 0; d < 4; ++d)
                if (edges[i * 4 + d] == kWinEdge && !wins[i]) {
                    wins[i] = 1;
                    queue.push_back(static_cast<std::uint32_t>(i));
                }
        for (std::size_t q = 0; q < queue.size(); ++q)
            for (std::uint32_t k = start[queue[q]]; k < start[queue[q] + 1]; ++k)
                if (!wins[from[k]]) {
                    wins[from[k]] = 1;
                    queue.push_back(from[k]);
                }
        return n - queue.size();
    }
};

Analyzer::Analyzer() { m_buffers.push_back(std::make_unique<Buffers>()); }
Analyzer::~Analyzer() = default;

Shortest Analyzer::ShortestOf(const Puzzle& puzzle, std::size_t maxStates, bool* gaveUp) {
    Buffers::Params params;
    params.maxStates = maxStates;
    const Buffers::Result r = m_buffers[0]->Search(Layout(puzzle), params);
    if (gaveUp) *gaveUp = r.gaveUp;
    return r.shortest;
}

// The verdict on one piece from the search of the board without it.
PieceResult Analyzer::Judge(const Piece& piece, const Shortest& before, bool exact, std::size_t maxStates,
                            Buffers& buffers, const Puzzle& without) {
    PieceResult out;
    out.piece = piece;
    if (!CheckPuzzle(without).empty()) {
        out.change = Change::Unknown;
        return out;
    }
    const Layout layout(without);
    Buffers::Params params;
    params.maxStates = maxStates;
    if (exact) {
        params.compare = nullptr;
    } else {
        params.compare = &before;
        if (before.solved) params.maxDepth = before.length;
    }
    const auto r = buffers.Search(layout, params);
    out.without = r.shortest;
    out.withoutExact = !r.gaveUp && !r.tooDeep && !r.stoppedEarly;
    const Shortest& now = r.shortest;
    if (!before.solved) {
        out.change = now.solved ? Change::Solvable : r.gaveUp ? Change::Unknown : Change::None;
    } else if (now.solved) {
        if (now.length < before.length)
            out.change = Change::Shorter;
        else if (now.length > before.length)
            out.change = Change::Longer;
        else if (!r.layerDone && !r.stoppedEarly)
            out.change = Change::Unknown;
        else if (now.count > before.count)
            out.change = Change::MoreSolutions;
        else if (now.count < before.count)
            out.change = Change::FewerSolutions;
        else
            out.change = Change::None;
    } else if (r.tooDeep || (r.gaveUp && r.deepestExpanded >= before.length)) {
        out.change = Change::Longer;  // no win within the old length; how long without it is not known
    } else if (r.gaveUp) {
        out.change = Change::Unknown;
    } else {
        out.change = Change::Unsolvable;
    }
    return out;
}

Analysis Analyzer::Analyze(const Puzzle& puzzle, const AnalyzeOptions& options) {
    Analysis a;
    const Layout layout(puzzle);
    Buffers& main = *m_buffers[0];
    Buffers::Params params;
    params.maxStates = options.maxStates;
    params.wholeSpace = options.wholeSpace;
    params.recordEdges = options.wholeSpace;
    params.trackReads = true;
    const Buffers::Result r = main.Search(layout, params);
    a.shortest = r.shortest;
    a.gaveUp = r.gaveUp;
    a.reachable = main.nodes.size();
    if (r.shortest.solved) a.solution = main.Solution(r);
    if (options.wholeSpace && !r.gaveUp)
        a.deadEndShare = a.reachable ? static_cast<double>(main.DeadEnds()) / static_cast<double>(a.reachable) : 0;

    // The verdicts can be trusted when the board's shortest solutions are
    // all known, or when it was searched to its end without a win.
    const bool known = r.shortest.solved ? r.layerDone : !r.gaveUp;
    const std::uint64_t* reads = r.shortest.solved ? r.readsToWin : r.readsAll;

    const std::vector<Piece> pieces = ListPieces(puzzle);
    a.pieces.resize(pieces.size());
    std::vector<std::size_t> toSearch;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        PieceResult& pr = a.pieces[i];
        pr.piece = pieces[i];
        if (!known) {
            pr.change = Change::Unknown;
            continue;
        }
        const Piece& pc = pieces[i];
        const bool read = Bit(reads, pc.cell) || (pc.deathPoint >= 0 && Bit(reads, pc.deathPoint));
        if (!read) {
            // Every move plays out the same without it.
            pr.change = Change::None;
            pr.without = a.shortest;
            pr.withoutExact = true;
            pr.untouched = true;
        } else {
            toSearch.push_back(i);
        }
    }

    const int threads = std::max(1, std::min<int>(options.threads, static_cast<int>(toSearch.size())));
    while (static_cast<int>(m_buffers.size()) < threads) m_buffers.push_back(std::make_unique<Buffers>());
    std::atomic<std::size_t> next{0};
    auto work = [&](Buffers& buffers) {
        for (std::size_t k = next++; k < toSearch.size(); k = next++) {
            const std::size_t i = toSearch[k];
            a.pieces[i] = Judge(pieces[i], a.shortest, options.exactWithout, options.maxStates, buffers,
                                WithoutPiece(puzzle, pieces[i]));
        }
    };
    if (threads == 1) {
        work(main);
    } else {
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t) pool.emplace_back(work, std::ref(*m_buffers[t]));
        for (std::thread& t : pool) t.join();
    }
    return a;
}

Analysis Analyze(const Puzzle& puzzle, const AnalyzeOptions& options) { return Analyzer().Analyze(puzzle, options); }

}  // namespace slidecoop::levelkit

#pragma once
// What a board's pieces do for its solution, for the level designer and the
// generator.
//
// A board is searched once in full (every board at rest it can reach, and
// from which of them a win can still be reached); then each piece is taken
// away in turn and the board without it is searched only as far as it takes
// to tell whether the piece matters: whether without it the shortest
// solution is shorter or longer, there are more or fewer shortest solutions,
// or the board can no longer (or now can) be won.
//
// Pieces are the fences (each fence flag of a square on its own), logs,
// pumpkins, spikes, holes, blocks and snakes (a snake together with its death
// point). Zombies, the goal and the character are not pieces: they are what
// the board is about.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "levelkit/CompactBoard.h"
#include "levelkit/Play.h"

namespace slidecoop::levelkit {

enum class PieceKind : std::uint8_t { Fence, Log, Pumpkin, Spikes, Hole, Block, Snake };
// "fence", "log", "pumpkin", "spikes", "hole", "block", "snake".
const char* PieceKindName(PieceKind kind);

struct Piece {
    PieceKind kind = PieceKind::Log;
    int cell = 0;         // the square's index (row x cols + column)
    int side = -1;        // fences: the side of the square (Up, Right, Down, Left); else -1
    int deathPoint = -1;  // snakes: the death point's square; else -1
    bool operator==(const Piece&) const = default;
};

// Every piece on the board, in square order (a square's fences after its
// object, in the order Up, Right, Down, Left).
std::vector<Piece> ListPieces(const Level& puzzle);

// The board without the piece. What the piece stood on stays: a block on a
// hole leaves the hole, a block on a snake's death point leaves the death
// point; a pumpkin, spikes or a hole under the character or a block are
// taken from under it. The result passes CheckPuzzle when the board did.
Level WithoutPiece(const Level& puzzle, const Piece& piece);
// The board without each of the pieces.
Level WithoutPieces(const Level& puzzle, const std::vector<Piece>& pieces);

// The figures of a board's shortest solutions.
struct Shortest {
    bool solved = false;
    int length = 0;           // with solved: the fewest moves that win
    std::uint64_t count = 0;  // with solved: distinct shortest move sequences (saturates at UINT64_MAX)
    bool operator==(const Shortest&) const = default;
};

// How the board changes without a piece; None: it does not matter. With
// AnalyzeOptions::exactWithout off, Longer means not won within the old
// length (which takes in a board that can no longer be won at all).
enum class Change : std::uint8_t {
    None,
    Shorter,         // a shorter solution appears
    Longer,          // still winnable, but only in more moves
    Unsolvable,      // it can no longer be won
    Solvable,        // a board that could not be won now can
    MoreSolutions,   // same length, more shortest solutions
    FewerSolutions,  // same length, fewer shortest solutions
    Unknown,         // the search limit was reached before it could tell
};
// "none", "shorter", "longer", "unsolvable", "solvable", "more solutions",
// "fewer solutions", "unknown".
const char* ChangeName(Change change);

// What taking a piece (or all pieces of a kind) away does.
struct Verdict {
    Change change = Change::None;
    bool matters() const { return change != Change::None && change != Change::Unknown; }
    // The board's figures without it. Exact when `withoutExact`; with
    // AnalyzeOptions::exactWithout off, the search stops once it knows it
    // matters and these are what it had found by then.
    Shortest without;
    bool withoutExact = false;
};

struct PieceResult : Verdict {
    Piece piece;
    // No move of any searched board reads the piece's square, so it was
    // settled without a search.
    bool untouched = false;
};

// Every piece of one kind taken away at once.
struct KindResult : Verdict {
    PieceKind kind = PieceKind::Fence;
    int count = 0;
};

struct AnalyzeOptions {
    // Each search gives up after this many distinct boards.
    std::size_t maxStates = 5'000'000;
    // Find the exact figures without each piece that matters (a longer
    // solution is searched for to its end). Off: stop at the first sign.
    bool exactWithout = true;
    // Also search the whole space: reachable states and dead-end share. Off:
    // the board is searched only as deep as its shortest solution (enough
    // for the pieces' verdicts when it can be won).
    bool wholeSpace = true;
    // Judge each piece and each kind. Off: only the board's own figures (the
    // dead-end share alone, say), and `pieces` and `kinds` stay empty.
    bool pieces = true;
    // Pieces are searched on this many threads (each with its own buffers).
    int threads = 1;
    // With wholeSpace: how the board plays (Analysis::play).
    bool play = true;
};

struct Analysis {
    Shortest shortest;
    std::vector<Direction> solution;  // one shortest solution, when solved
    // With wholeSpace: every board at rest reachable from the start, and the
    // share of them from which no win can be reached any more (0..1).
    // Without it: the boards seen up to the first win's layer, and no share.
    std::size_t reachable = 0;
    double deadEndShare = 0;
    bool gaveUp = false;  // the search limit was reached: the figures above are a lower bound
    // With wholeSpace and play, on a board that can be won and was searched
    // whole: the simulated players and the share of losing moves.
    PlayFigures play;
    // Along the record's key (its LevelKey; the shortest solution found when
    // it has none): what stops the character and the block, and the runs of
    // four moves that go round.
    KeyStops stops;
    Circling circling;
    std::vector<PieceResult> pieces;
    // One per kind of piece on the board, in PieceKind order.
    std::vector<KindResult> kinds;
    int piecesThatMatter() const;
};

// Reuses its search buffers from one call to the next; one per thread.
class Analyzer {
public:
    Analyzer();
    ~Analyzer();
    Analyzer(const Analyzer&) = delete;
    Analyzer& operator=(const Analyzer&) = delete;

    // The puzzle must pass CheckPuzzle.
    Analysis Analyze(const Level& puzzle, const AnalyzeOptions& options = {});
    // The shortest figures alone, searched no deeper than the first win's
    // layer (and stopping there).
    Shortest ShortestOf(const Level& puzzle, std::size_t maxStates = 5'000'000, bool* gaveUp = nullptr);

private:
    struct Buffers;
    static Verdict Judge(const std::vector<Piece>& pieces, const Level& puzzle, const Layout& fullLayout,
                         const Buffers& full, std::size_t fullExpanded, const Shortest& before,
                         const AnalyzeOptions& options, Buffers& buffers);
    std::vector<std::unique_ptr<Buffers>> m_buffers;  // one per thread
};

// One Analyzer for a single call.
Analysis Analyze(const Level& puzzle, const AnalyzeOptions& options = {});

}  // namespace slidecoop::levelkit

#pragma once
// Help from the board at hand: whether a win can still be reached, and the
// first move of a shortest one. The level tools' exact search answers it on
// the compact board (the move rules of rules/core over a few bit flags per
// cell), which plays a move exactly as the game does.
//
// A board's help is worked out once, when the board comes: every board at
// rest the moves can reach from its start, and for each how far its nearest
// win is, found backwards from the winning moves. After that an answer is a
// look-up. A board whose reachable set is beyond the bound gets the search
// from each board instead, bounded the same way.
//
// The answer is never a guess. A search cut short by its bound answers
// Unknown, and so does a board the game shows that the compact board does not
// reach with the same moves.
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "board/Level.h"
#include "levelkit/CompactBoard.h"

namespace slidecoop::assist {

struct FromHere {
    enum class Verdict { Unknown, Win, NoWin };
    Verdict verdict = Verdict::Unknown;
    Direction next = Direction::Up;  // with Win: the first move of a shortest win
    int left = 0;                    // with Win: the moves of that win, the first included
};

// How many distinct boards the game works through when a board comes: every
// shipped record's whole reachable set (20,366 boards at most, twice that
// with the character standing either way) fits within it.
inline constexpr std::size_t kGameSearchStates = 60'000;
// A board too large for that is searched from each board after a move, up to
// this many boards (a few milliseconds).
inline constexpr std::size_t kMoveSearchStates = 8'000;

// The search from one board at rest: the first move of a shortest win is the
// lowest direction that starts one.
FromHere SearchFrom(const levelkit::Layout& layout, const levelkit::State& board, std::size_t maxStates);

// Help for one record, from the moves played on it since its start.
class BoardHelp {
public:
    // Works out the record's whole reachable set when it has no more than
    // maxStates boards; else each answer is a search of up to searchStates.
    explicit BoardHelp(const Level& record, std::size_t maxStates = kGameSearchStates,
                       std::size_t searchStates = kMoveSearchStates);
    ~BoardHelp();
    BoardHelp(const BoardHelp&) = delete;
    BoardHelp& operator=(const BoardHelp&) = delete;

    // False for a record the compact board cannot model; it gets no help.
    bool modelled() const { return m_layout.has_value(); }
    // The whole reachable set is known: every answer is a look-up.
    bool analysed() const { return m_analysis != nullptr; }
    std::size_t boards() const;

    // The board at rest itself.
    FromHere At(const levelkit::State& board) const;

    // After `moves` from the start. A board the moves end (a death, a win)
    // has no win ahead (with `ended` set).
    FromHere After(const std::vector<Direction>& moves, bool* ended = nullptr) const;

    // The board the game shows after `moves`: `shown` is its undo snapshot
    // and `standing` whether its character stands. Unknown unless the moves
    // bring the compact board to that very board.
    FromHere Shown(const std::vector<Direction>& moves, const std::vector<InteractableObject>& shown,
                   bool standing) const;

private:
    struct Analysis;
    std::optional<levelkit::Layout> m_layout;
    std::unique_ptr<Analysis> m_analysis;
    std::size_t m_searchStates;
};

}  // namespace slidecoop::assist

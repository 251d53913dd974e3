#pragma once
// Help from the board at hand: whether a win can still be reached, and the
// first move of a shortest one. The level tools' exact search answers it on
// the compact board (the move rules of rules/core over a few bit flags per
// cell), which plays a move exactly as the game does.
//
// The answer is never a guess. A search cut short by its bound answers
// Unknown, and so does a board the game shows that the compact board does not
// reach with the same moves.
#include <cstddef>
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

// How many distinct boards one search of the game may look at. Every shipped
// record's whole reachable set (20,366 boards at most) fits within it; a
// board beyond it gets no answer rather than a slow one.
inline constexpr std::size_t kGameSearchStates = 60'000;

// The search from one board at rest.
FromHere SearchFrom(const levelkit::Layout& layout, const levelkit::State& board, std::size_t maxStates);

// Help for one record: the moves played on it from its start, at rest.
class BoardHelp {
public:
    explicit BoardHelp(const Level& record);

    // False for a record the compact board cannot model; it gets no help.
    bool modelled() const { return m_layout.has_value(); }

    // After `moves` from the start. A board the moves end (a death, a win)
    // has no win ahead (with `ended` set).
    FromHere After(const std::vector<Direction>& moves, std::size_t maxStates, bool* ended = nullptr) const;

    // The board the game shows after `moves`: `shown` is its undo snapshot
    // and `standing` whether its character stands. Unknown unless the moves
    // bring the compact board to that very board.
    FromHere Shown(const std::vector<Direction>& moves, const std::vector<InteractableObject>& shown, bool standing,
                   std::size_t maxStates = kGameSearchStates) const;

private:
    std::optional<levelkit::Layout> m_layout;
};

}  // namespace slidecoop::assist

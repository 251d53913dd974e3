#pragma once
// Whether a board from outside the shipped set (a shared code, today's board)
// can be played: the compact board models it, its key is well formed and
// wins it through the move rules, and a search finds a win.
#include <cstddef>
#include <string>

#include "board/Level.h"

namespace slidecoop::share {

// "" when the board can be won and its key wins it; else why not, one line.
// The search looks at no more than `maxStates` boards (a board it cannot
// settle within them is refused too).
std::string WhyNotPlayable(const Level& level, std::size_t maxStates = 4'000'000);

}  // namespace slidecoop::share

#pragma once
// Today's board: one board for everyone on a date, made on the device from
// the date alone by the designing generator, so that nothing is fetched.
//
// The same date gives the same record on every machine and in every build:
// the seeds and every choice come from integer arithmetic on the date, the
// generator's random numbers are its own (no standard distribution), and no
// clock, locale or unordered container takes part.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "board/Level.h"
#include "share/Calendar.h"

namespace slidecoop::share {

// How many seeds a date tries, in order, before it gives up.
inline constexpr int kDailySeeds = 32;

struct DailyBoard {
    Level level;        // named "Daily YYYY-MM-DD", its LevelKey shortest
    int seedIndex = 0;  // which of the date's seeds made it (0: the first)
};

// The date's board. Each seed in turn sets the board's size, pieces, ground
// and generator seed; a board is taken when it has at least three kinds of
// piece besides zombies, every piece matters, its shortest key is 8 to 30
// moves, its difficulty is that of the middle of the game and `check` (a further test of the finished record, such as
// the real components' replay) has nothing against it. Nothing when every seed fails; `why` then tells the last reason.
std::optional<DailyBoard> MakeDailyBoard(const CalendarDate& date,
                                         const std::function<std::string(const Level&)>& check = {},
                                         std::string* why = nullptr);

}  // namespace slidecoop::share

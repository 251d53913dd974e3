#pragma once
// What the save keeps of today's boards: the fewest moves of a win of each
// day ("daily-best-20270104") and the days in a row ending with the latest
// win ("daily-streak"). Only these keys are written; nothing else of the
// progress changes.
#include "share/Calendar.h"

namespace slidecoop {
class SaveData;
}

namespace slidecoop::share {

struct DailyRecord {
    int best = 0;    // the day's fewest moves, 0 when it was never won
    int streak = 0;  // consecutive days won, ending with this day
};

// The record of a day as the save has it.
DailyRecord DailyRecordOf(SaveData& save, const CalendarDate& date);
// A win of the day's board in `moves` moves: the best is the fewer of the
// stored one and these, the streak counts back from this day.
DailyRecord RecordDailyWin(SaveData& save, const CalendarDate& date, int moves);

}  // namespace slidecoop::share

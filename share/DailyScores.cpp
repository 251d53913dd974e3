#include "share/DailyScores.h"

#include <algorithm>

#include "save/SaveData.h"

namespace slidecoop::share {

namespace {

std::string BestKey(const CalendarDate& date) { return "daily-best-" + DateKey(date); }

// A stored day's best, 0 for none (asking for a missing key would store it).
int StoredBest(SaveData& save, const CalendarDate& date) {
    const std::string key = BestKey(date);
    return save.IsKeyExist(key) ? std::max(save.GetInt(key), 0) : 0;
}

// Ten years of days back at most: a save cannot hold more wins in a row
// than it has been playing.
constexpr int kLongestStreak = 3660;

int StreakEndingOn(SaveData& save, const CalendarDate& date) {
    const std::int64_t day = DayNumber(date);
    int streak = 0;
    while (streak < kLongestStreak && StoredBest(save, DateOfDay(day - streak)) > 0) ++streak;
    return streak;
}

}  // namespace

DailyRecord DailyRecordOf(SaveData& save, const CalendarDate& date) {
    const int best = StoredBest(save, date);
    return {best, best > 0 ? StreakEndingOn(save, date) : 0};
}

DailyRecord RecordDailyWin(SaveData& save, const CalendarDate& date, int moves) {
    if (moves < 1) moves = 1;
    const int stored = StoredBest(save, date);
    if (stored <= 0 || moves < stored) save.SetInt(BestKey(date), moves);
    const DailyRecord record = DailyRecordOf(save, date);
    save.SetInt("daily-streak", record.streak);
    return record;
}

}  // namespace slidecoop::share

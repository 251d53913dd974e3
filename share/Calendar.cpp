/*
 * Reads and writes dates as text and converts them to and from a count of days. DayNumber and
 * DateOfDay are inverses that work in eras of 400 years, or 146097 days, with years starting on 1
 * March so that the leap day comes last.
 */
#include "share/Calendar.h"

#include <cstdio>
#include <ctime>

namespace slidecoop::share {

namespace {

bool Leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
// The month must be 1 to 12, since it indexes the table; ParseDate tests it first.
int DaysIn(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && Leap(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<CalendarDate> ParseDate(std::string_view text) {
    auto digits = [&](std::size_t at, std::size_t n) {
        int value = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (text[i] < '0' || text[i] > '9') return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    // The length is tested before any digit is read because `digits` does not check bounds. Its -1
    // for a non-digit then fails the range tests below.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const CalendarDate date{digits(0, 4), digits(5, 2), digits(8, 2)};
    if (date.year < 2000 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > DaysIn(date.year, date.month))
        return std::nullopt;
    return date;
}

std::string DateText(const CalendarDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string DateKey(const CalendarDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.year, date.month, date.day);
    return text;
}

CalendarDate Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Without a local time the UTC date is used, at 86400 seconds a day.
    if (!localtime_r(&now, &local)) return DateOfDay(static_cast<std::int64_t>(now / 86400));
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// The civil-calendar day count of Howard Hinnant's well-known algorithm.
std::int64_t DayNumber(const CalendarDate& date) {
    const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    // Rounds down for negative years too, which plain division would not.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Months count from March as 0, so 1 January is month 10: (153 * 10 + 2) / 5 = 306 days after
    // 1 March.
    const std::int64_t doy = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, era 4 and doe 135080 give 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

CalendarDate DateOfDay(std::int64_t day) {
    const std::int64_t z = day + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // The corrections remove the leap days before dividing: doe 135080 gives (135080 - 92 + 3 - 0)
    // / 365 = 369.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year before, so 369 + 1600 gains 1 and
    // becomes 1970.
    return {static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

}  // namespace slidecoop::share

#pragma once
// Calendar dates as today's board names them: "2027-01-04" on the screen and
// in the result line, "20270104" in the save keys, and a day number for
// counting consecutive days. Integer arithmetic on the Gregorian calendar:
// no clock, time zone or locale takes part, except in Today.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace slidecoop::share {

struct CalendarDate {
    int year = 2000, month = 1, day = 1;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// "2027-01-04": four digits, two, two, a real day of the Gregorian calendar
// from 2000 to 9999; nothing for anything else.
std::optional<CalendarDate> ParseDate(std::string_view text);
std::string DateText(const CalendarDate& date);  // "2027-01-04"
std::string DateKey(const CalendarDate& date);   // "20270104"
// The date on the device's clock, in its own time zone (the only part that
// reads the clock).
CalendarDate Today();
// Days since 1970-01-01, and back.
std::int64_t DayNumber(const CalendarDate& date);
CalendarDate DateOfDay(std::int64_t day);

}  // namespace slidecoop::share

#pragma once
// Links to boards, as the page opens them: "PAGE#code=CODE" for a shared
// board, "PAGE#daily" for today's and "PAGE#daily=2027-01-04" for a date's.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "share/Calendar.h"

namespace slidecoop::share {

// "https://slidecoop.org/#code=BCIB..." (the page's address without its fragment).
std::string LinkToCode(const std::string& page, const std::string& code);

// A link as the result window shows it: the page's address up to "#code=",
// then the code over lines of at most `perLine` characters (a code has no
// spaces to break at).
std::string LinkForDisplay(const std::string& link, std::size_t perLine = 54);

struct BoardLink {
    std::optional<CalendarDate> daily;  // today's board of this date
    std::string code;                   // or the board of this code
};
// The board a page fragment ("#daily", "#daily=2027-01-04", "#code=CODE",
// with or without the '#') names, or nothing: any other fragment, a date
// that is not one, or a code that is empty or too long.
std::optional<BoardLink> ReadBoardLink(std::string_view fragment, const CalendarDate& today);

}  // namespace slidecoop::share

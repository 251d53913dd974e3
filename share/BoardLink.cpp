/*
 * Builds links that carry a board code after the page address, breaks them into lines for display,
 * and reads a page fragment back into a date or a code.
 */
#include "share/BoardLink.h"

#include "share/ShareCode.h"

namespace slidecoop::share {

std::string LinkToCode(const std::string& page, const std::string& code) { return page + "#code=" + code; }

std::string LinkForDisplay(const std::string& link, std::size_t perLine) {
    const std::size_t marker = link.find("#code=");
    if (marker == std::string::npos || perLine == 0) return link;
    // The 6 is the length of "#code=". With 54 per line, a code of 130 characters follows as lines
    // of 54, 54 and 22.
    std::string out = link.substr(0, marker + 6);
    for (std::size_t at = marker + 6; at < link.size(); at += perLine) out += "\n" + link.substr(at, perLine);
    return out;
}

std::optional<BoardLink> ReadBoardLink(std::string_view fragment, const CalendarDate& today) {
    if (fragment.starts_with('#')) fragment.remove_prefix(1);
    BoardLink link;
    if (fragment == "daily") {
        link.daily = today;
    } else if (fragment.starts_with("daily=")) {
        link.daily = ParseDate(fragment.substr(6));
        if (!link.daily) return std::nullopt;
    } else if (fragment.starts_with("code=")) {
        const std::string_view code = fragment.substr(5);
        // Only the length is tested here; the code itself is not decoded.
        if (code.empty() || code.size() > kMaxCodeLength) return std::nullopt;
        link.code = std::string(code);
    } else {
        return std::nullopt;
    }
    return link;
}

}  // namespace slidecoop::share

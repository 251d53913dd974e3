/*
 * Two helpers for links: one decides by scheme and characters whether an address may be opened,
 * the other escapes text to go inside one.
 */
#include "platform/Services.h"

#include <cctype>

namespace slidecoop::platform {

bool IsAllowedUrl(const std::string& url) {
    auto starts = [&](const char* p) {
        std::string s(p);
        if (url.size() < s.size()) return false;
        for (size_t i = 0; i < s.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != s[i]) return false;
        return true;
    };
    if (!(starts("mailto:") || starts("http://") || starts("https://"))) return false;
    // Control characters never belong in an address we hand to the system.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

std::string EscapeURL(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            // The high half of the byte comes first: '&' is 0x26 and becomes "%26".
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace slidecoop::platform

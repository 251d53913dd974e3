/*
 * Fills placeholders in, upper-cases and trims UTF-8 text, keeping no state between calls.
 * FormatText works byte by byte, which suits UTF-8 because a brace byte never occurs inside a
 * longer sequence. ToUpperText and TrimText go through Decode instead, and its zero length for
 * malformed input steers both: the first copies that byte unchanged, the second stops trimming
 * there.
 */
#include "localization/TextFormat.h"

#include <cstdint>

namespace slidecoop {

std::string FormatText(const std::string& format, const std::vector<std::string>& args) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            throw std::invalid_argument("stray '}' in \"" + format + "\"");
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        // For "{12}" at i = 0, close is 3 and the digits at 1 and 2 build index 1, then 12. An
        // empty "{}" is refused along with a missing brace.
        size_t close = format.find('}', i);
        if (close == std::string::npos || close == i + 1)
            throw std::invalid_argument("unclosed placeholder in \"" + format + "\"");
        size_t index = 0;
        for (size_t k = i + 1; k < close; ++k) {
            // At most six digits are accepted, so index stays below 1000000 and cannot overflow.
            if (format[k] < '0' || format[k] > '9' || k - i > 6)
                throw std::invalid_argument("bad placeholder in \"" + format + "\"");
            index = index * 10 + static_cast<size_t>(format[k] - '0');
        }
        if (index >= args.size())
            throw std::invalid_argument("placeholder {" + std::to_string(index) + "} has no value in \"" + format +
                                        "\"");
        // The argument goes in as it is and is not scanned again, so braces inside it are plain
        // text.
        out += args[index];
        i = close;
    }
    return out;
}

namespace {

// Decodes one UTF-8 sequence at text[i]; returns its length, 0 when malformed.
size_t Decode(const std::string& text, size_t i, char32_t& cp) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b = byte(i);
    size_t len;
    char32_t min;
    if (b < 0x80) {
        cp = b;
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        len = 2, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        len = 3, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        len = 4, cp = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed; checking here keeps the loop below
    // from reading past it.
    if (i + len > text.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Refuses overlong forms, surrogates and values beyond Unicode. The bytes C0 80, for example,
    // decode to 0, which is below the two-byte minimum of 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// Expects a valid code point, as Decode yields. For 0x451 the two-byte branch writes D1 (C0 |
// 0x11) and 91 (80 | 0x11).
void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// In these blocks capital and small letters alternate; true for the small
// letter of a pair whose capital sits at an even (or odd) code point.
bool IsSmallOfPair(char32_t cp, char32_t first, char32_t last, bool upperEven) {
    // With upperEven true, 0x101 is odd and counts as small; with it false, 0x13A does, its
    // capital being 0x139.
    return cp >= first && cp <= last && ((cp % 2 == 0) != upperEven);
}

char32_t Upper(char32_t cp) {
    if (cp >= 'a' && cp <= 'z') return cp - 32;
    if (cp < 0x80) return cp;
    // Latin-1: à..þ except ÷; ÿ has its capital elsewhere; ß has no single capital.
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;
    if (cp == 0xFF) return 0x178;
    // Latin Extended-A.
    if (cp == 0x131) return 'I';
    if (cp == 0x17F) return 'S';
    if (IsSmallOfPair(cp, 0x100, 0x137, true) && cp != 0x131) return cp - 1;
    // The parity flips between these ranges, so each needs its own call; one call across them
    // would turn capitals into their neighbours.
    if (IsSmallOfPair(cp, 0x139, 0x148, false)) return cp - 1;
    if (IsSmallOfPair(cp, 0x14A, 0x177, true)) return cp - 1;
    if (IsSmallOfPair(cp, 0x179, 0x17E, false)) return cp - 1;
    // Cyrillic: а..я, ѐ..џ, and the paired letters of the other Cyrillic alphabets (ґ and the like).
    if (cp >= 0x430 && cp <= 0x44F) return cp - 0x20;
    // This row lies 0x50 above its capitals, not 0x20: 0x451 becomes 0x401.
    if (cp >= 0x450 && cp <= 0x45F) return cp - 0x50;
    if (IsSmallOfPair(cp, 0x460, 0x481, true)) return cp - 1;
    if (IsSmallOfPair(cp, 0x48A, 0x4BF, true)) return cp - 1;
    if (IsSmallOfPair(cp, 0x4C1, 0x4CE, false)) return cp - 1;
    // The small partner of 0x4C0 sits at the far end of the block, outside the alternating pairs.
    if (cp == 0x4CF) return 0x4C0;
    if (IsSmallOfPair(cp, 0x4D0, 0x52F, true)) return cp - 1;
    return cp;
}

bool IsWhiteSpace(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

}  // namespace

std::string ToUpperText(const std::string& utf8) {
    std::string out;
    // No mapping in Upper needs more bytes than its source, and 0x131 and 0x17F shrink from two
    // bytes to one, so this capacity is enough.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        size_t len = Decode(utf8, i, cp);
        if (len == 0) {
            // Moves on by a single byte, so decoding picks up again at the next valid sequence.
            out += utf8[i++];
            continue;
        }
        Encode(Upper(cp), out);
        i += len;
    }
    return out;
}

std::string TrimText(const std::string& utf8) {
    size_t begin = 0;
    while (begin < utf8.size()) {
        char32_t cp = 0;
        size_t len = Decode(utf8, begin, cp);
        if (len == 0 || !IsWhiteSpace(cp)) break;
        begin += len;
    }
    size_t end = utf8.size();
    // For text of white space alone begin has already reached the end, so this loop is skipped and
    // the result is empty.
    while (end > begin) {
        // Step back to the start of the last sequence.
        size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(utf8[start]) & 0xC0) == 0x80 && end - start < 4) --start;
        char32_t cp = 0;
        size_t len = Decode(utf8, start, cp);
        // The decoded length must cover all the bytes stepped over. In "a", 20, 80 the step back
        // lands on the space, but its length 1 is not 2, so the stray byte and the space both
        // stay.
        if (len != end - start || !IsWhiteSpace(cp)) break;
        end = start;
    }
    return utf8.substr(begin, end - begin);
}

}  // namespace slidecoop

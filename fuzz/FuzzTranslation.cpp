// A translation text, as a translator (or a damaged download) may hand it
// over, through the table's parser and the text helpers that later render
// its values on labels and in the feedback mail.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "localization/Localization.h"
#include "localization/TextFormat.h"

namespace {

[[noreturn]] void Broken(const char* what, const std::string& key) {
    std::fprintf(stderr, "BROKEN: entry \"%s\": %s\n", key.c_str(), what);
    std::abort();
}

bool AsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool TrimmedAtBothEnds(const std::string& s) { return s.empty() || (!AsciiSpace(s.front()) && !AsciiSpace(s.back())); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace slidecoop;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto table = Localization::Parse(text);
    for (const auto& [key, value] : table) {
        if (key.find('@') != std::string::npos || value.find('@') != std::string::npos)
            Broken("an entry separator survived", key);
        if (key.find('^') != std::string::npos || value.find('^') != std::string::npos)
            Broken("a key separator survived", key);
        if (value.find("<br>") != std::string::npos) Broken("a line break mark survived", key);
        if (!TrimmedAtBothEnds(key) || !TrimmedAtBothEnds(value)) Broken("white space left at an end", key);
        if (TrimText(key) != key || TrimText(value) != value) Broken("trimming twice trims more", key);

        // The renderings a value goes through: upper case, and a format
        // text with the version and the product name. A broken format may
        // be refused, but only the way the callers expect.
        (void)ToUpperText(value);
        try {
            (void)FormatText(value, {"Slide Coop", "1.0.0"});
        } catch (const std::invalid_argument&) {
        }
    }
    return 0;
}

// A solution key as a level record carries it: the game reads every key it
// is given, whatever the level tools think of its form.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "board/Level.h"

namespace {

[[noreturn]] void Broken(const char* what, const std::string& key) {
    std::fprintf(stderr, "BROKEN: key \"%s\": %s\n", key.c_str(), what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace slidecoop;
    const std::string key(reinterpret_cast<const char*>(data), size);
    const LevelKeys parsed = ParseLevelKey(key);
    const auto problem = ValidateLevelKey(key);

    // Every letter before the first hyphen is a move; without a hyphen the
    // last character is the count instead.
    const auto hyphen = key.find('-');
    const std::size_t letters = hyphen != std::string::npos ? hyphen : (key.empty() ? 0 : key.size() - 1);
    if (parsed.moves.size() != letters) Broken("move count differs from the letters before the count", key);
    for (Direction d : parsed.moves)
        if (static_cast<int>(d) < 0 || static_cast<int>(d) > 3) Broken("a move outside the four directions", key);

    // A key the level tools accept is one a hint can play in full.
    if (!problem && (parsed.moveCount < 0 || parsed.moveCount > static_cast<int>(parsed.moves.size())))
        Broken("accepted, yet its hint count does not fit its moves", key);
    // Reading is a pure function of the text.
    const LevelKeys again = ParseLevelKey(key);
    if (again.moves != parsed.moves || again.moveCount != parsed.moveCount) Broken("read twice, read differently", key);
    return 0;
}

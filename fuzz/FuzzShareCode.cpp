// Share codes as a player might paste them: any text, and any bytes sealed
// with a sound check (so that the board reader is reached). A code either
// is refused with one line or gives a record whose own code gives it again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "share/Playable.h"
#include "share/ShareCode.h"

namespace {

[[noreturn]] void Broken(const char* what, const std::string& code) {
    std::fprintf(stderr, "BROKEN: code \"%s\": %s\n", code.c_str(), what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace slidecoop;
    if (size == 0) return 0;
    // The first byte chooses: the rest as text, or the rest as sealed bytes.
    const std::string code = data[0] & 1 ? share::SealShareCode(std::vector<std::uint8_t>(data + 1, data + size))
                                         : std::string(reinterpret_cast<const char*>(data + 1), size - 1);
    const share::Decoded decoded = share::DecodeShareCode(code);
    if (!decoded.level) {
        if (decoded.problem.empty() || decoded.problem.find('\n') != std::string::npos)
            Broken("refused without a one-line reason", code);
        return 0;
    }
    const share::Encoded again = share::EncodeShareCode(*decoded.level);
    if (again.code.empty()) Broken("a decoded record has no code", code);
    const share::Decoded twice = share::DecodeShareCode(again.code);
    if (!twice.level || !(*twice.level == *decoded.level)) Broken("its own code reads differently", code);
    (void)share::WhyNotPlayable(*decoded.level, 20'000);
    return 0;
}

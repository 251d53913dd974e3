// Overlong labels are cut to a number of characters, never inside one.
#include <gtest/gtest.h>

#include <string>

#include "platform/Widgets.h"

namespace slidecoop::platform {
namespace {

// Repeats a whole string, because a multi-byte character cannot be given to the std::string(n, c)
// constructor, which repeats one byte. With n of 0 the result is empty.
std::string Times(const std::string& piece, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += piece;
    return out;
}

struct CutCase {
    const char* name;
    std::string text;
    // std::nullopt is the expected answer when nothing has to be cut, which includes the empty
    // text.
    std::optional<std::string> shown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of CutCase.
// Failures then print the short name.
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class CutLabels : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutLabels, KeepTheFirstCharactersAndEndInAnEllipsis) { EXPECT_EQ(CutLabel(GetParam().text), GetParam().shown); }

const std::string kEllipsis = "\u2026";

// The ellipsis comes on top of the 1000 kept characters. In BrokenUtf8 the leading 0x80 has no
// character before it and uses up none of the 1000: 1002 bytes go in, and 0x80 plus 1000 letters
// are kept.
INSTANTIATE_TEST_SUITE_P(
    Texts, CutLabels,
    ::testing::Values(CutCase{"Empty", "", std::nullopt}, CutCase{"AtTheBound", std::string(1000, 'a'), std::nullopt},
                      CutCase{"OneOver", std::string(1001, 'a'), std::string(1000, 'a') + kEllipsis},
                      // 1000 two-byte letters are 2000 bytes, and not cut
                      CutCase{"CyrillicAtTheBound", Times("я", 1000), std::nullopt},
                      CutCase{"CyrillicOver", Times("я", 1500), Times("я", 1000) + kEllipsis},
                      CutCase{"FourByteCharacters", Times("\U0001F414", 1001), Times("\U0001F414", 1000) + kEllipsis},
                      // stray continuation bytes count with the character before them
                      CutCase{"BrokenUtf8", std::string(1, '\x80') + std::string(1001, 'b'),
                              std::string(1, '\x80') + std::string(1000, 'b') + kEllipsis}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace slidecoop::platform

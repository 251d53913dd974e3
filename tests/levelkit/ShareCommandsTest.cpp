// levelkit code and decode as a script uses them: a record there and back to
// the same bytes, and one line with exit 2 for a code that is refused.
#include <gtest/gtest.h>

#include <string>

#include "tests/levelkit/ToolCommand.h"

namespace slidecoop::levelkit {
namespace {

const std::string kLevel150 = std::string(SLIDECOOP_DATA_DIR) + "/_Levels/Level 150.json";

class ShareCommands : public ToolCommand {};

TEST_F(ShareCommands, CodeAndDecodeGiveTheRecordBack) {
    std::string code;
    ASSERT_EQ(Run("code '" + kLevel150 + "'", &code), 0) << code;
    ASSERT_EQ(code.back(), '\n');
    code.pop_back();
    const std::string out = ::testing::TempDir() + "/decoded-" + std::to_string(getpid()) + ".json";
    std::string said;
    ASSERT_EQ(Run("decode " + code + " --out '" + out + "'", &said), 0) << said;
    EXPECT_EQ(said, "");
    EXPECT_EQ(slidecoop::testing::FileBytes(out), slidecoop::testing::FileBytes(kLevel150));
}

TEST_F(ShareCommands, RefusedCodesAndUnwinnableRecordsSayWhyInOneLine) {
    std::string said;
    EXPECT_EQ(Run("decode BAAAAAAAAAA", &said), 2);
    EXPECT_EQ(said, "levelkit: the code is damaged or cut short (its check fails)\n");
    EXPECT_EQ(Run("decode " + std::string(2000, 'B'), &said), 2);
    EXPECT_EQ(said, "levelkit: the code is longer than 1024 characters\n");
    EXPECT_EQ(Run("code '" + kFixtures + "/unwinnable.json'", &said), 1);
    EXPECT_EQ(said, "levelkit: " + kFixtures + "/unwinnable.json: the board cannot be won; no code\n");
}

}  // namespace
}  // namespace slidecoop::levelkit

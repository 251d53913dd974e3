// Share codes: every shipped record comes back from its code equal in every
// field the game reads, and damaged, cut, foreign, oversized and unwinnable
// codes are refused with a reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/LevelFile.h"
#include "share/BoardLink.h"
#include "share/Playable.h"
#include "share/ShareCode.h"

namespace slidecoop::share {
namespace {

const std::filesystem::path kData = SLIDECOOP_DATA_DIR;

// Gathers the records of both folders in whatever order the file system lists them, so a test must
// not depend on the order.
std::vector<std::filesystem::path> ShippedRecords() {
    std::vector<std::filesystem::path> files;
    for (const char* folder : {kLevelsFolder, kChallengesFolder})
        for (const auto& entry : std::filesystem::directory_iterator(kData / folder))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
    return files;
}

// Takes the file's name without its extension: "Level 60" reads "Level 60.json" in the levels
// folder.
Level Shipped(const std::string& name) { return ReadLevelFile(kData / kLevelsFolder / (name + ".json")); }

// A failed encoding is recorded as a test failure but does not stop the test, since gtest's fatal
// checks cannot be used in a function that returns a value.
std::string Code(const Level& level) {
    const Encoded e = EncodeShareCode(level);
    EXPECT_TRUE(e.problem.empty()) << e.problem;
    return e.code;
}

// What the game reads of a record: its fields and its board's squares.
nlohmann::ordered_json AsRead(Level level) {
    // Brings the list to exactly one entry per cell: surplus entries are cut and missing ones get
    // default values, so two records that differ only there compare equal. The level is passed by
    // value, so the caller's record keeps its list.
    level.InteractableObjects.resize(static_cast<std::size_t>(level.CellCount()));
    return ToJson(level);
}

TEST(ShareCode, EveryShippedRecordRoundTripsInAShortUrlSafeCode) {
    const auto files = ShippedRecords();
    // The exact number of shipped records: adding or removing one means changing it here. It also
    // keeps the loop below from passing on an empty or half-read folder.
    ASSERT_EQ(files.size(), 241u);
    std::size_t longest = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        const Level level = ReadLevelFile(file);
        const std::string code = Code(level);
        longest = std::max(longest, code.size());
        EXPECT_LE(code.size(), 120u);
        EXPECT_NE(code.front(), '-');
        EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos);
        const Decoded back = DecodeShareCode(code);
        ASSERT_TRUE(back.level) << back.problem;
        EXPECT_EQ(AsRead(*back.level), AsRead(level));
        // Being decoded and being playable are separate checks: a code can come back whole and
        // still hold a board that is refused here.
        EXPECT_EQ(WhyNotPlayable(*back.level), "");
    }
    std::cout << "longest code of a shipped record: " << longest << " characters\n";
}

TEST(ShareCode, RecordsBeyondWhatTheToolsWriteKeepEveryField) {
    // Placement off the tools' grid, a long-form key, a hint text, and a
    // square with every snapshot field set: all kept whole.
    Level level = Shipped("Level 60");
    level.GenerationPosition = {-12.3456f, 7.0625f};
    level.Scale = 0.333f;
    // Drops the key's last character and puts "-3" in its place, so a key "UUU1" would become
    // "UUU-3".
    level.LevelKey = level.LevelKey.substr(0, level.LevelKey.size() - 1) + "-3";
    level.HintKey = "hint_snakes";
    auto& square = level.InteractableObjects.back();
    square.IsOpened = square.wasOnHole = square.wasFinalCell = true;
    square.SnakePoint = SnakeEnum::TopSnake;
    square.direction = Direction::Left;
    square.Fences.Left = true;
    // The last square's type comes from the shipped record, so this field is changed only if that
    // square is no snake; a snake keeps its shipped value.
    if (!IsSnake(square.Type)) square.SnakeDeath = 123456;
    const Decoded back = DecodeShareCode(Code(level));
    ASSERT_TRUE(back.level) << back.problem;
    EXPECT_EQ(AsRead(*back.level), AsRead(level));
}

TEST(ShareCode, DamagedCutForeignAndOversizedCodesAreRefused) {
    const std::string good = Code(Shipped("Level 150"));
    // The three bad records go through Code(), which expects encoding to succeed. The encoder
    // therefore passes such values on, and it is the decoder that must refuse them.
    Level badScale = Shipped("Level 3");
    badScale.Scale = 5;  // outside what a record may hold
    Level badGround = Shipped("Level 3");
    badGround.Ground = static_cast<GroundColor>(12);
    Level notText = Shipped("Level 3");
    // The byte C0 can appear nowhere in valid UTF-8, so this one-byte text is enough to be
    // refused.
    notText.HintKey = "\xc0";
    const struct {
        std::string name, code, reason;
    } cases[] = {
        {"empty", "", "empty"},
        {"oversized", std::string(kMaxCodeLength + 1, 'B'), "longer than"},
        {"a character outside base64url", good.substr(0, 10) + "+" + good.substr(11), "character"},
        {"a space", good + " ", "character"},
        {"a word", "hellothere1", "not a Slide Coop"},
        {"another version", "CAAAAAAA", "another version"},
        {"cut to its version", "BA", "cut short"},
        {"cut in half", good.substr(0, good.size() / 2), ""},
        {"one character short", good.substr(0, good.size() - 1), ""},
        {"one character more", good + "A", ""},
        {"a scale no record may have", Code(badScale), "Scale"},
        {"an unknown ground colour", Code(badGround), "ground colour"},
        {"a hint text that is not UTF-8", Code(notText), "not UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = DecodeShareCode(c.code);
        EXPECT_FALSE(d.level);
        EXPECT_NE(d.problem.find(c.reason), std::string::npos) << d.problem;
        // A reason has to fit on one line, whatever the code contained.
        EXPECT_EQ(d.problem.find('\n'), std::string::npos);
    }
    // Every one-character change of a code is caught.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    for (std::size_t i = 0; i < good.size(); ++i) {
        std::string damaged = good;
        // The step through the alphabet is 1 + i % 63, which runs from 1 to 63 and so never comes
        // full circle: the new character always differs from the old one. At i = 0 an 'A' becomes
        // 'B'; at i = 62 the step is 63 and an 'A' becomes '_'. Varying the step with the position
        // tries near and far replacements alike.
        damaged[i] = alphabet[(alphabet.find(good[i]) + 1 + i % 63) % 64];
        EXPECT_FALSE(DecodeShareCode(damaged).level) << "changed at " << i << ": " << damaged;
    }
}

TEST(ShareCode, BoardsThatCannotBeWonOrWhoseKeyLosesAreNotPlayable) {
    // Every zombie is fenced in on all four sides. The record is still well formed, so its code
    // must decode, and only the check for playability turns it down.
    Level stuck = Shipped("Level 1");
    for (auto& square : stuck.InteractableObjects)
        if (IsZombie(square.Type)) square.Fences = {true, true, true, true};
    const Decoded decoded = DecodeShareCode(Code(stuck));
    ASSERT_TRUE(decoded.level) << decoded.problem;
    EXPECT_EQ(WhyNotPlayable(*decoded.level), "the board cannot be won");

    // The board itself is left as shipped and can be won, so the complaint must be about the key.
    // This is a different answer from the one for the stuck board above.
    Level wrongKey = Shipped("Level 1");
    wrongKey.LevelKey = "UUU1";
    EXPECT_EQ(WhyNotPlayable(wrongKey), "its solution key does not win it");
}

TEST(BoardLink, TheFragmentsThePageOpens) {
    // A fixed day stands in for the current one: "daily" without a date must give exactly this
    // day, while "daily=" with a day that does not exist is refused and does not fall back to it.
    const CalendarDate today{2027, 1, 4};
    const struct {
        const char* fragment;
        std::optional<CalendarDate> daily;
        std::string code;
        bool board;
    } cases[] = {
        {"#daily", today, "", true},
        {"daily", today, "", true},
        {"#daily=2028-02-29", CalendarDate{2028, 2, 29}, "", true},
        {"#code=BCIBIQ", std::nullopt, "BCIBIQ", true},
        {"#daily=2027-02-29", std::nullopt, "", false},
        {"#daily=", std::nullopt, "", false},
        {"#code=", std::nullopt, "", false},
        {"#dailyx", std::nullopt, "", false},
        {"#level=3", std::nullopt, "", false},
        {"", std::nullopt, "", false},
    };
    for (const auto& c : cases) {
        const auto link = ReadBoardLink(c.fragment, today);
        ASSERT_EQ(link.has_value(), c.board) << c.fragment;
        // A refused fragment has no link to look into; reading the empty optional would be
        // undefined.
        if (!link) continue;
        EXPECT_EQ(link->daily, c.daily) << c.fragment;
        EXPECT_EQ(link->code, c.code) << c.fragment;
    }
    // One character over the limit is refused while the link is read, before any decoding.
    EXPECT_FALSE(ReadBoardLink("#code=" + std::string(kMaxCodeLength + 1, 'B'), today));
    EXPECT_EQ(LinkToCode("https://slidecoop.org/", "BCIB"), "https://slidecoop.org/#code=BCIB");
}

}  // namespace
}  // namespace slidecoop::share

/*
 * Checks the text side of localization without a scene or a save: parsing a translation file into
 * a table, upper-casing UTF-8 text, filling numbered placeholders and judging language codes. The
 * cases pass strings straight to the functions and compare what comes back, so they share no state
 * and can run in any order.
 */
#include <gtest/gtest.h>

#include "localization/Localization.h"
#include "localization/TextFormat.h"

using namespace slidecoop;

namespace {

using Table = Localization::Table;

// PrintTo lets a failure show the case's name instead of the raw bytes of the struct.
struct ParseCase {
    const char* name;
    std::string text;
    Table expected;
    friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }
};

class TranslationFormat : public ::testing::TestWithParam<ParseCase> {};

TEST_P(TranslationFormat, Parses) { EXPECT_EQ(Localization::Parse(GetParam().text), GetParam().expected); }

// An @ ends an entry, the first ^ parts key from value and <br> becomes a line break. Trimming
// comes after that replacement, so "  Value <br>" ends as "Value" with no break left. The last
// entry needs no closing @. Case names become part of the test names, so they must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TranslationFormat,
    ::testing::Values(
        ParseCase{"TrailingSeparatorAndLineBreak", "A^One@B^Two<br>Lines@", {{"A", "One"}, {"B", "Two\nLines"}}},
        ParseCase{"TrimmedAfterBreaks", "  Key \t^  Value <br>@\n", {{"Key", "Value"}}},
        ParseCase{"UnicodeSpacesTrimmed", "\xC2\xA0K\xE3\x80\x80^\xE2\x80\x83V\xC2\xA0@", {{"K", "V"}}},
        ParseCase{"SecondCaretEndsValue", "A^kept^dropped^too@", {{"A", "kept"}}},
        ParseCase{"FirstKeyWins", "A^first@A^second@", {{"A", "first"}}},
        ParseCase{"EntryWithoutCaretSkipped", "A^1@garbage@\n  \n@B^2", {{"A", "1"}, {"B", "2"}}},
        ParseCase{"LineBreaksBetweenEntries", "A^1@\r\nB^2@\r\n", {{"A", "1"}, {"B", "2"}}},
        ParseCase{"ByteOrderMarkIgnored", "\xEF\xBB\xBFGame^Slide@", {{"Game", "Slide"}}},
        ParseCase{"KeysAreCaseSensitive", "a^small@A^capital", {{"a", "small"}, {"A", "capital"}}},
        ParseCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextFormat, UpperCaseCoversOurAlphabets) {
    // ß has no single capital in common use and stays as it is. Bytes that form no valid UTF-8,
    // such as \xC3 before a space, pass through, and the é after them is still raised.
    const std::pair<std::string, std::string> cases[] = {
        {"level 12", "LEVEL 12"},
        {"уровень ёж ґанок їжак", "УРОВЕНЬ ЁЖ ҐАНОК ЇЖАК"},
        {"niveau élevé, çà où êtes-vous", "NIVEAU ÉLEVÉ, ÇÀ OÙ ÊTES-VOUS"},
        {"œuvre ÿ æ", "ŒUVRE Ÿ Æ"},
        {"¿año niño? ¡sí!", "¿AÑO NIÑO? ¡SÍ!"},
        {"grüße aus köln", "GRÜßE AUS KÖLN"},
        {"łódź", "ŁÓDŹ"},
        {"日本 \xF0\x9F\x90\x94", "日本 \xF0\x9F\x90\x94"},
        {"bad \xFF\xC3 byte é", "BAD \xFF\xC3 BYTE É"},
    };
    for (auto& [in, out] : cases) EXPECT_EQ(ToUpperText(in), out) << in;
}

TEST(TextFormat, PlaceholdersFillOrThrow) {
    EXPECT_EQ(FormatText("Version {0}", {"1.0.0"}), "Version 1.0.0");
    EXPECT_EQ(FormatText("{1} / {0} / {1}", {"a", "b"}), "b / a / b");
    EXPECT_EQ(FormatText("{{0}} }}", {"x"}), "{0} }");
    // Surplus values are ignored; only a placeholder without a value is an error.
    EXPECT_EQ(FormatText("Version", {"1.0.0"}), "Version");
    // With one value only index 0 exists, so {1} throws. The last case has an index too large for
    // a 32-bit int and must give the same exception type.
    for (const char* bad : {"{1}", "{", "}", "{a}", "{}", "{0", "{99999999999}"})
        EXPECT_THROW(FormatText(bad, {"x"}), std::invalid_argument) << bad;
}

TEST(TextFormat, LanguageCodesHaveOneStrictShape) {
    for (const char* good : {"en", "ru", "fil", "pt-BR", "zh_Hans"})
        EXPECT_TRUE(Localization::IsLanguageCode(good)) << good;
    std::string longCode(5000, 'e');
    // The explicit length 4 keeps the zero byte inside the string; without it the string would end
    // there and be the good code "en".
    for (const std::string& bad :
         {std::string("../../etc/passwd"), std::string("en/../x"), std::string(""), longCode, std::string("EN"),
          std::string("e"), std::string("en-"), std::string("en/x"), std::string("en\\x"), std::string("en-US-x"),
          std::string("en\0x", 4), std::string(" en")})
        EXPECT_FALSE(Localization::IsLanguageCode(bad)) << bad;
}

}  // namespace

/*
 * Holds the translations in the game's data folder against a catalogue of keys, once for each
 * language. The catalogue is read line by line, the translation goes through the parser the game
 * uses, and the two sets of keys must be equal.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "localization/Localization.h"
#include "localization/TextFormat.h"
#include "platform/FolderResources.h"

using namespace slidecoop;

namespace {

class ShippedTranslation : public ::testing::TestWithParam<std::string> {};

// Read by the game's own parser, every language holds exactly the catalogued
// keys, no value is empty, and the texts the code formats take their values.
TEST_P(ShippedTranslation, HoldsEveryCataloguedKeyAndItsFormatsFill) {
    platform::FolderResources data(SLIDECOOP_DATA_DIR);
    auto catalogue = data.LoadText("_Translations/keys");
    ASSERT_TRUE(catalogue);
    std::set<std::string> keys;
    std::istringstream lines(*catalogue);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string key;
        // The first word of a line is the key and the rest is ignored. Blank lines yield no word,
        // and lines starting with # are skipped.
        if (words >> key && key[0] != '#') keys.insert(key);
    }

    auto text = data.LoadText(Localization::ResourcePath(GetParam()));
    ASSERT_TRUE(text) << GetParam();
    auto table = Localization::Parse(*text);
    std::set<std::string> found;
    for (auto& [key, value] : table) {
        found.insert(key);
        EXPECT_FALSE(value.empty()) << GetParam() << ": " << key;
    }
    // Equal sets rule out both missing and surplus keys.
    EXPECT_EQ(found, keys);
    // Indexing a missing key gives an empty text that formats without error, so only the
    // comparison above reports it.
    EXPECT_NO_THROW(FormatText(table["Version"], {"1.0.0"}));
    EXPECT_NO_THROW(FormatText(table["Feedback"], {"Slide Coop", "1.0.0"}));
    // The added placeholder forces a parse of the text, so a stray brace in it would throw.
    EXPECT_NO_THROW(FormatText(table["Level"] + " {0}", {"12"}));
}

// The code itself becomes the test name, which allows no hyphen; a code like "pt-BR" would need
// converting here.
INSTANTIATE_TEST_SUITE_P(Languages, ShippedTranslation, ::testing::Values("en", "ru", "de", "es", "fr"),
                         [](const auto& info) { return info.param; });

}  // namespace

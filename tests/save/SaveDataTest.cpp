/*
 * Checks the key-value store that keeps progress and settings as one text, with pairs joined by
 * "@" and key and value parted by "^". Start puts such a text into the headless settings, builds a
 * scene holding just the store and activates it, after which a test reads or writes through the
 * returned reference. Writes change the lists in memory, and the settings see them once
 * SetSaveData is called. The mute flags and SaveData::Use are static and shared by the tests in a
 * process, so the fixture resets the flags before each one.
 */
#include <gtest/gtest.h>

#include <optional>

#include "audio/SoundManager.h"
#include "localization/Localization.h"
#include "platform/headless/Headless.h"
#include "save/SaveData.h"

using namespace slidecoop;
using namespace slidecoop::platform;

namespace {

// The order counts, since tests compare the whole stored text. These defaults are in lower case
// while SetBool writes "True" and "False"; GetBool reads both spellings.
const std::string kDefaults = "mute-sfx^false@mute-music^false@vibration^true@skin-available-1^true";

class SaveDataTest : public ::testing::Test {
protected:
    // The mute flags are static and outlive the scene. A test that ends muted, as the one writing
    // "mute-sfx" does, would otherwise pass its state on to the next.
    void SetUp() override {
        SoundManager::SetMuteMusic(false);
        SoundManager::SetMuteSounds(false);
    }

    // A scene with only the store, loaded from `stored` (nothing stored: a first run).
    SaveData& Start(std::optional<std::string> stored) {
        // The text has to be in place before activation, when the store is brought up. Passing
        // nullopt does not clear the settings, so a second Start in the same test reads whatever
        // the first one saved.
        if (stored) platform.settings.values[SaveData::kSettingName] = *stored;
        scene.emplace(platform.services());
        store = scene->CreateObject("SaveData")->AddComponent<SaveData>();
        scene->Activate();
        return *store;
    }

    // Declared before the scene, so it is destroyed after it: the scene uses the platform's
    // services until it is gone.
    headless::Platform platform{SLIDECOOP_TEST_FIXTURES "/localization"};
    std::optional<Scene> scene;
    Ref<SaveData> store;
};

// The device language is added as a fifth pair behind the four defaults. The check that the
// settings are still empty also shows that loading fills in defaults in memory without saving
// them.
TEST_F(SaveDataTest, FirstRunHoldsTheDefaultDataAndTheDeviceLanguage) {
    auto& save = Start(std::nullopt);
    EXPECT_EQ(SaveData::Use, &save);
    EXPECT_EQ(save.GetDefaultSaveData(), kDefaults);
    EXPECT_EQ(save.StoredText(), kDefaults + "@language^en");
    EXPECT_TRUE(save.GetBool("vibration"));
    EXPECT_TRUE(save.GetBool("skin-available-1"));
    EXPECT_FALSE(platform.settings.HasKey(SaveData::kSettingName)) << "nothing reaches the settings before a save";

    EXPECT_EQ(save.GetInt("last-level", 1), 1);
    // Depends on the line before: GetInt found no "last-level", returned 1 and stored it, so the
    // untyped read now finds "1".
    EXPECT_EQ(save.GetString("last-level"), "1") << "a typed read stores its default";
    EXPECT_EQ(save.GetString("review-13"), "");
    EXPECT_FALSE(save.IsKeyExist("review-13")) << "an untyped read without default stores nothing";
}

TEST_F(SaveDataTest, SecondRunReadsWhatTheFirstSaved) {
    {
        auto& save = Start(std::nullopt);
        save.SetInt("last-level", 12);
        save.SetBool("level-completed-11", true);
        save.SetBool("mute-sfx", true);
        save.SetValue("language", "ru");
        save.SetSaveData();
    }
    std::string written = platform.settings.values.at(SaveData::kSettingName);
    // An overwritten key keeps its place and a new one goes to the end. So mute-sfx stays first
    // with its new value, language keeps the place it got at loading, and last-level follows it
    // although it was set earlier in this test.
    EXPECT_EQ(written,
              "mute-sfx^True@mute-music^false@vibration^true@skin-available-1^true@language^ru@"
              "last-level^12@level-completed-11^True");
    // Saving mute-sfx had already muted the sounds. Clearing the flag by hand means the later
    // check can pass just when loading applies the stored value.
    SoundManager::SetMuteSounds(false);
    store = nullptr;
    scene.reset();
    EXPECT_EQ(SaveData::Use, nullptr) << "a scene torn down leaves no store behind";

    auto& again = Start(std::nullopt);
    EXPECT_EQ(again.GetInt("last-level", 1), 12);
    EXPECT_TRUE(again.GetBool("level-completed-11"));
    EXPECT_TRUE(SoundManager::muteSounds()) << "loading applies the stored mute setting";
    EXPECT_EQ(Localization::Use().Translate("Level"), "Уровень");
    EXPECT_EQ(again.StoredText(), written);
}

// Reads take the last match, writes change the first. With a^1@b^x@a^2 a read gives 2; writing 3
// alters the leading pair, so the read still gives 2 and the saved text starts a^3@b^x@a^2. The
// "@mut" after it is the first default key, appended because the stored text lacked it.
TEST_F(SaveDataTest, DuplicateKeysReadTheLastAndWriteTheFirst) {
    auto& save = Start("a^1@b^x@a^2");
    EXPECT_EQ(save.GetString("a"), "2");
    save.SetValue("a", "3");
    EXPECT_EQ(save.GetString("a"), "2");
    save.SetSaveData();
    EXPECT_EQ(platform.settings.values.at(SaveData::kSettingName).substr(0, 15), "a^3@b^x@a^2@mut");
}

// Splitting at "@" leaves empty pieces and "no separator", which hold no "^" and are dropped.
// "b^2^ignored" keeps its first two parts, "^orphan" is a pair with an empty key, and "c^" one
// with an empty value.
TEST_F(SaveDataTest, PiecesWithoutSeparatorAreSkippedWhole) {
    auto& save = Start("@a^1@@no separator@b^2^ignored@^orphan@c^@");
    // Just the first four are compared, as the missing defaults are appended after the loaded
    // pairs.
    std::vector<std::string> keys(save.keys().begin(), save.keys().begin() + 4);
    std::vector<std::string> values(save.values().begin(), save.values().begin() + 4);
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(values, (std::vector<std::string>{"1", "2", "orphan", ""}));
    EXPECT_EQ(save.keys().size(), save.values().size());
}

// The defaults passed to the reads are true, 1 and 1, so false or 0 in a row shows that failed
// parsing gave the result and not the fallback. The fallback is for a missing key.
struct TypedCase {
    std::string stored;  // value stored under "k"
    bool asBool;         // GetBool("k", true)
    int asInt;           // GetInt("k", 1)
    int asByte;          // GetByte("k", 1)
    friend void PrintTo(const TypedCase& c, std::ostream* os) { *os << '"' << c.stored << '"'; }
};

class TypedParsing : public SaveDataTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedParsing, UnparsableTextReadsAsFalseOrZeroNotTheDefault) {
    auto& c = GetParam();
    auto& save = Start("k^" + c.stored);
    EXPECT_EQ(save.GetBool("k", true), c.asBool);
    EXPECT_EQ(save.GetInt("k", 1), c.asInt);
    EXPECT_EQ(save.GetByte("k", 1), c.asByte);
    EXPECT_EQ(save.GetString("k"), c.stored) << "reading never repairs the stored text";
}

// Surrounding blanks and letter case are forgiven, trailing characters are not: "12a" reads as 0,
// not 12. Values out of range also give 0 without clamping or wrapping: 256 is a valid int but 0
// as a byte, and 2147483648, one above the largest int, is 0 for both.
INSTANTIATE_TEST_SUITE_P(Values, TypedParsing,
                         ::testing::Values(TypedCase{"yes", false, 0, 0}, TypedCase{"12a", false, 0, 0},
                                           TypedCase{" TRUE ", true, 0, 0}, TypedCase{"fAlSe", false, 0, 0},
                                           TypedCase{"", false, 0, 0}, TypedCase{" -7\t", false, -7, 0},
                                           TypedCase{"+255", false, 255, 255}, TypedCase{"256", false, 256, 0},
                                           TypedCase{"2147483647", false, 2147483647, 0},
                                           TypedCase{"2147483648", false, 0, 0},
                                           TypedCase{"99999999999999999999", false, 0, 0}, TypedCase{"-", false, 0, 0},
                                           TypedCase{"1 2", false, 0, 0}));

// A pair is stored as x/y. Text that isn't two numbers, such as "a/b" or a lone "1.5", gives the
// caller's default, whereas GetFloat turns unreadable text into 0 even when a default of 2 is
// passed. Unlike GetInt, reading a missing pair does not store it.
TEST_F(SaveDataTest, FloatsAndPairsRoundTripAndPairsFallBackToTheDefault) {
    auto& save = Start("bad^a/b@half^1.5@");
    save.SetFloat("f", 0.1f);
    EXPECT_EQ(save.GetFloat("f"), 0.1f);
    save.SetVector2("v", {1.5f, -2});
    EXPECT_EQ(save.GetString("v"), "1.5/-2");
    EXPECT_EQ(save.GetVector2("v"), (Vec2{1.5f, -2}));
    EXPECT_EQ(save.GetVector2("bad", {3, 4}), (Vec2{3, 4}));
    EXPECT_EQ(save.GetVector2("half", {3, 4}), (Vec2{3, 4}));
    EXPECT_EQ(save.GetVector2("missing"), (Vec2{0, 0}));
    EXPECT_FALSE(save.IsKeyExist("missing"));
    EXPECT_EQ(save.GetFloat("bad", 2), 0);
}

// SetSaveData is not called here: the mute flags and the language change during the write itself,
// whether it comes through SetBool, SetString or SetValue.
TEST_F(SaveDataTest, WritingTheThreeKeysActsAtOnce) {
    auto& save = Start(std::nullopt);
    save.SetBool("mute-music", true);
    EXPECT_TRUE(SoundManager::muteMusic());
    save.SetValue("mute-music", "false");
    EXPECT_FALSE(SoundManager::muteMusic());
    save.SetString("mute-sfx", "True");
    EXPECT_TRUE(SoundManager::muteSounds());
    save.SetValue("language", "fr");
    EXPECT_EQ(Localization::Use().Translate("Level"), "Niveau élevé");
    save.SetValue("vibration", false);
    EXPECT_EQ(save.GetString("vibration"), "False");
    save.SetValue("last-level", 7);
    EXPECT_EQ(save.GetString("last-level"), "7");
}

// Deleting removes the settings entry but leaves the lists in memory readable and writable. Later
// saves from this store are ignored, so the old progress can't be written back by a save that
// follows the deletion.
TEST_F(SaveDataTest, AfterDeletingNothingIsWrittenForTheRestOfTheRun) {
    auto& save = Start(kDefaults + "@last-level^5");
    save.DeleteSaveData();
    EXPECT_FALSE(platform.settings.HasKey(SaveData::kSettingName));
    EXPECT_EQ(platform.settings.saves, 1) << "the deletion is flushed at once";
    EXPECT_EQ(save.GetInt("last-level"), 5) << "the lists stay as they are";
    save.SetInt("last-level", 6);
    save.SetSaveData();
    EXPECT_FALSE(platform.settings.HasKey(SaveData::kSettingName));
}

struct LanguageCase {
    std::string system, stored;
    friend void PrintTo(const LanguageCase& c, std::ostream* os) { *os << '"' << c.system << '"'; }
};

class DefaultLanguage : public SaveDataTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(DefaultLanguage, RussianAndUkrainianDevicesGetRussianOthersEnglish) {
    // Must be set before Start, because the language is chosen while the store loads. kDefaults
    // has no language key, which is what makes the store ask the device.
    platform.app.systemLanguage = GetParam().system;
    auto& save = Start(kDefaults);
    EXPECT_EQ(save.GetString("language"), GetParam().stored);
}

// "uk-UA" shows that a region suffix does not prevent the match, and the empty name that an
// unknown language falls back to English.
INSTANTIATE_TEST_SUITE_P(Devices, DefaultLanguage,
                         ::testing::Values(LanguageCase{"ru", "ru"}, LanguageCase{"uk", "ru"},
                                           LanguageCase{"uk-UA", "ru"}, LanguageCase{"de", "en"},
                                           LanguageCase{"en", "en"}, LanguageCase{"", "en"}));

}  // namespace

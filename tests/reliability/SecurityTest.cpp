// Attempts to make the game read outside its data folder or hand the system
// an address it should not open, from the inputs a player or a damaged file
// controls: the stored language and character, translation texts, and the
// resource paths themselves.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "flow/Manager.h"
#include "input/DirectionSwipe.h"
#include "localization/Localization.h"
#include "platform/FolderResources.h"
#include "platform/headless/Headless.h"
#include "save/SaveData.h"
#include "scene/GameHost.h"
#include "screens/UIController.h"

namespace slidecoop {
namespace {

namespace fs = std::filesystem;
using platform::IsAllowedUrl;
using platform::IsSafeResourcePath;

// Creates the missing parent folders first. The stream is a temporary that closes at the end of
// its statement, so the file is complete when this returns; binary mode keeps the bytes as given.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A data folder of the shipped pictures and sounds with translations of our
// own, a planted file at its root and another one beside it, outside.
class HostileData {
public:
    explicit HostileData(const std::string& english) {
        std::string pattern = (fs::temp_directory_path() / "slidecoop-hostile-XXXXXX").string();
        // mkdtemp puts the unique ending into pattern's own buffer, which is why pattern is a
        // writable string and not a constant.
        base = mkdtemp(pattern.data());
        // The data folder sits one level below base, so "../outside" taken from it leads to a file
        // that really exists. A path that got through would therefore load something and be
        // noticed.
        data = base / "data";
        fs::create_directories(data);
        for (const auto& entry : fs::directory_iterator(SLIDECOOP_DATA_DIR)) {
            const auto name = entry.path().filename().string();
            // Translations are written below instead of copied; level and challenge files are left
            // out, so the game here starts without them.
            if (name != "_Translations" && name != "_Levels" && name != "_Challenges")
                fs::copy(entry.path(), data / name, fs::copy_options::recursive);
        }
        Write(data / "_Translations" / "en.txt", english);
        Write(data / "_Translations" / "ru.txt", "Level^Уровень");
        // Both planted files use the key "Level", so if either were loaded as a translation,
        // Translate("Level") would show it.
        Write(data / "secret.txt", "Level^STOLEN FROM THE DATA ROOT");
        Write(base / "outside.txt", "Level^STOLEN FROM OUTSIDE");
    }
    ~HostileData() {
        // The error_code overload reports a failed removal without throwing, since an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    fs::path base, data;
};

// Records every text the game asks for.
class RecordingResources : public platform::IResources {
public:
    explicit RecordingResources(platform::IResources& inner) : m_inner(inner) {}
    std::optional<std::string> LoadText(const std::string& path) override {
        // Noted before the call is passed on, so paths that are refused or not found are listed
        // too.
        texts.push_back(path);
        return m_inner.LoadText(path);
    }
    std::vector<std::string> List(const std::string& folder) override { return m_inner.List(folder); }
    bool Exists(const std::string& path) override { return m_inner.Exists(path); }
    std::shared_ptr<platform::AsyncOperation> LoadClipAsync(const std::string& path) override {
        return m_inner.LoadClipAsync(path);
    }
    std::vector<std::string> texts;

private:
    platform::IResources& m_inner;
};

// The whole game started on a stored text over a hostile data folder.
struct Game {
    Game(const HostileData& folder, const std::string& stored) : platform(folder.data), resources(platform.resources) {
        // Stored before the host is made, so the game finds this text when it starts.
        platform.settings.SetString("application", stored);
        auto services = platform.services();
        services.resources = &resources;
        host = std::make_unique<scene::GameHost>(services, scene::GameSceneOptions{});
        for (int i = 0; i < 3; ++i) host->Step(platform::headless::kFrame);
    }
    ~Game() { host.reset(); }
    // The order of these members matters: resources refers to platform.resources, and host uses
    // both. Anything else the host comes to depend on belongs above it, so that it is built
    // earlier and destroyed later.
    platform::headless::Platform platform;
    RecordingResources resources;
    std::unique_ptr<scene::GameHost> host;
};

// Starts a new game for each damaged code and checks three things: which translation files were
// asked for, which text is shown, and which code the save data holds afterwards.
TEST(Security, AStoredLanguageNeverLeadsOutOfTheTranslations) {
    HostileData folder("Level^Level in English");
    // The length is given because the text holds a zero byte; without it the string would end
    // there and be the valid code "en".
    const std::string nul("en\0/../../secret", 16);
    for (const std::string& hostile :
         {std::string("../secret"), std::string("../../outside"), std::string(".."), std::string("en/../../secret"),
          std::string("en/../../../outside"), std::string("%2e%2e/secret"), std::string("..\\secret"), nul,
          std::string("en\n"), std::string("/etc/passwd"), std::string("\xef\xbd\x85n"), std::string("en-../x")}) {
        Game game(folder, "language^" + hostile + "@tutorial^True");
        for (const auto& path : game.resources.texts) {
            if (path.rfind("_Translations/", 0) == 0) {
                // The prefix "_Translations/" is 14 characters long, so "_Translations/en" leaves
                // "en". What is left must be a language code by itself, with no further folder in
                // it.
                EXPECT_TRUE(Localization::IsLanguageCode(path.substr(14))) << "asked for " << path;
            }
        }
        EXPECT_EQ(Localization::Use().Translate("Level"), "Level in English") << "stored " << hostile;
        EXPECT_EQ(SaveData::Use->GetString("language"), "en") << "the damaged code is replaced";
    }
}

// Every code the check lets through makes a path that stays a translation.
TEST(Security, EveryAcceptedLanguageCodeNamesAFileInsideTheTranslations) {
    // The first 16 characters mix letters and digits with path separators, dots and a line break;
    // the zero byte is added separately as the seventeenth.
    const std::string alphabet = std::string("ab-_./\\:%~ AZ09\n", 16) + std::string(1, '\0');
    // A fixed seed gives the same codes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    int accepted = 0;
    for (int i = 0; i < 200000; ++i) {
        std::string code;
        // The length is drawn once, from 0 to 11, so empty codes are tried as well.
        for (int n = static_cast<int>(random() % 12); n > 0; --n) code += alphabet[random() % alphabet.size()];
        if (!Localization::IsLanguageCode(code)) continue;
        ++accepted;
        const std::string path = Localization::ResourcePath(code);
        ASSERT_TRUE(IsSafeResourcePath(path)) << code;
        // Normalising works on the text alone, so no file need exist. "_Translations/../x" would
        // become "x" with an empty parent, and "_Translations/a/b" would have the parent
        // "_Translations/a"; both would fail here.
        ASSERT_EQ(fs::path(path).lexically_normal().parent_path(), "_Translations") << code;
    }
    // A check that refused every code would skip all the assertions above, and the test would
    // prove nothing.
    EXPECT_GT(accepted, 0);
}

// A stored character that names none plays as character 1, and the stored
// text stays as it was (the player's next choice replaces it).
TEST(Security, AStoredCharacterOnlyNamesCharacterPicturesAndAnUnknownOneIsCharacterOne) {
    HostileData folder("Level^Level");
    for (const std::string hostile :
         {"../../secret", "-2147483648", "2147483647", "99999999999", "1/../..", "0", "-1", "25", "999", ""}) {
        Game game(folder, "current-skin^" + hostile + "@tutorial^True@language^en");
        const std::string front = Manager::Use->DirectionSwipe->playerFront();
        EXPECT_EQ(front, "_Skins/Char_1_1") << hostile;
        SaveData::Use->SetSaveData();
        // The closing "@" marks the end of the value: without it, a stored "25" would also be
        // found in "current-skin^256". It also means another entry has to follow this one.
        EXPECT_NE(game.platform.settings.GetString("application", "").find("current-skin^" + hostile + "@"),
                  std::string::npos)
            << hostile;
    }
}

// A translator's (or a damaged file's) mail subject must not add fields of its
// own to the feedback mail: a mail client may honour "attach=" or "cc=".
TEST(Security, AFeedbackTextCannotAddFieldsToTheMail) {
    HostileData folder(
        "Feedback^Hi&attach=/etc/passwd&cc=thief@example.org?x=1#frag\r\nBcc: thief@example.org {0} {1}");
    Game game(folder, "language^en@tutorial^True");
    // This can be set after the game has started because the address is looked up at the click.
    game.platform.app.settings["support-mail"] = "support@slidecoop.org";
    ASSERT_NE(UIController::Use, nullptr);
    UIController::Use->OnFeedbackButtonClick();
    ASSERT_EQ(game.platform.app.openedUrls.size(), 1u);
    const std::string link = game.platform.app.openedUrls[0];
    const std::string head = "mailto:support@slidecoop.org?subject=";
    ASSERT_EQ(link.rfind(head, 0), 0u) << link;
    const std::string tail = "&body=";
    // Keeps the unsigned subtractions below from wrapping round and the two parts from
    // overlapping. The head has 37 characters and the tail 6, so a link of 50 leaves a subject of
    // 7.
    ASSERT_GE(link.size(), head.size() + tail.size());
    EXPECT_EQ(link.substr(link.size() - tail.size()), tail) << link;
    const std::string subject = link.substr(head.size(), link.size() - head.size() - tail.size());
    // A raw "&" or "#" would end the subject early. The percent sign is not in the list because
    // the escapes themselves use it.
    EXPECT_EQ(subject.find_first_of("&?=#\r\n "), std::string::npos) << subject;
    EXPECT_NE(subject.find("%26attach%3D"), std::string::npos) << "the text is kept, escaped: " << subject;
}

// The support address comes from a settings file: it cannot add fields
// either, and a plain address stays as it is.
TEST(Security, TheSupportAddressCannotAddFieldsToTheMail) {
    HostileData folder("Feedback^Hi");
    Game game(folder, "language^en@tutorial^True");
    // Only the last "@" stays as it is, as the separator before the host; an earlier one becomes
    // "%40". With no "@" at all, the whole text is escaped in the same way.
    const std::pair<std::string, std::string> cases[] = {
        {"support@slidecoop.org", "mailto:support@slidecoop.org?subject=Hi&body="},
        {"a@b.c?cc=thief@example.org&attach=/etc/passwd#x",
         "mailto:a%40b.c%3Fcc%3Dthief@example.org%26attach%3D%2Fetc%2Fpasswd%23x?subject=Hi&body="},
        {"no address, bcc=x", "mailto:no%20address%2C%20bcc%3Dx?subject=Hi&body="}};
    for (const auto& [mail, link] : cases) {
        game.platform.app.settings["support-mail"] = mail;
        // Without this the list would grow with each case, and its first entry would stay the link
        // of the first one.
        game.platform.app.openedUrls.clear();
        UIController::Use->OnFeedbackButtonClick();
        ASSERT_EQ(game.platform.app.openedUrls.size(), 1u);
        EXPECT_EQ(game.platform.app.openedUrls[0], link);
    }
}

TEST(Security, OnlyMailAndWebAddressesAreAllowed) {
    // The scheme is matched in upper or lower case, and the host is not judged: a user name in
    // front of it passes too.
    for (const char* allowed : {"https://slidecoop.org", "HTTP://x", "mailto:a@b.c?subject=x", "MailTo:a@b.c",
                                "https://a.b/c?d=e&f=g#h", "https://user@evil.example"})
        EXPECT_TRUE(IsAllowedUrl(allowed)) << allowed;
    const std::string nul("https://x\0file:///etc/passwd", 28);
    // The scheme must stand at the very start and be complete, so a leading space, tab or dash is
    // refused, as is a bare "http". Control characters are refused even after a good beginning.
    for (const std::string& refused :
         {std::string("javascript:alert(1)"), std::string("file:///etc/passwd"), std::string(" https://x"),
          std::string("https:/x"), std::string("https:\\\\evil"), std::string("//evil.example"),
          std::string("data:text/html,x"), std::string("intent://x"), std::string("mailto"), std::string("http"),
          std::string(""), std::string("https://x\r\nHost: evil"), std::string("https://x\x7f"), nul,
          std::string("\thttps://x"), std::string("xdg-open https://x"), std::string("-https://x")})
        EXPECT_FALSE(IsAllowedUrl(refused)) << refused;

    // The headless backend refuses them too (the desktop one is tested with it).
    platform::headless::App app;
    EXPECT_FALSE(app.OpenURL("file:///etc/passwd"));
    EXPECT_TRUE(app.openedUrls.empty());
}

TEST(Security, NoResourcePathLeavesTheDataFolder) {
    HostileData folder("Level^Level");
    platform::FolderResources resources(folder.data);
    // Shows that names are given without ".txt" and that loading works here, so the refusals below
    // are not just files that could not be found.
    ASSERT_TRUE(resources.LoadText("secret").has_value()) << "the planted file itself is inside";
    const std::string nul("_Translations/en\0../../outside", 30);
    // Some of these, such as "./secret" and "_Translations//en", would stay inside the folder.
    // They are refused for their form: a path has to be written plainly, without dot parts, empty
    // parts or a closing slash.
    for (const std::string& hostile :
         {std::string("../outside"), std::string("_Translations/../../outside"), std::string("/etc/passwd"),
          (folder.base / "outside").string(), std::string("..\\outside"), std::string("_Translations\\..\\..\\outside"),
          std::string("./secret"), std::string("_Translations/./en"), std::string("_Translations//en"),
          std::string("secret/"), std::string(""), std::string("."), std::string(".."), std::string("C:/outside"),
          std::string("C:outside"), nul}) {
        // Each way into the resources is tried separately, as each takes a path of its own. A
        // refused clip still gives an operation to look at, with its error filled in.
        EXPECT_FALSE(IsSafeResourcePath(hostile)) << hostile;
        EXPECT_FALSE(resources.LoadText(hostile).has_value()) << hostile;
        EXPECT_FALSE(resources.Exists(hostile)) << hostile;
        EXPECT_FALSE(resources.Resolve(hostile).has_value()) << hostile;
        EXPECT_TRUE(resources.List(hostile).empty()) << hostile;
        EXPECT_FALSE(resources.LoadClipAsync(hostile)->error.empty()) << hostile;
        EXPECT_EQ(resources.ClipLength(hostile), 0) << hostile;
    }
    EXPECT_TRUE(resources.List("..").empty());
}

// Whatever the check accepts stays below the folder once the path is read
// the way the file system reads it.
TEST(Security, EveryAcceptedResourcePathStaysBelowTheFolder) {
    const std::string alphabet = std::string("a./\\:~% \n", 9) + std::string(1, '\0');
    const fs::path root = "/data";
    std::mt19937 random(11);
    int accepted = 0;
    for (int i = 0; i < 200000; ++i) {
        std::string path;
        for (int n = 1 + static_cast<int>(random() % 10); n > 0; --n) path += alphabet[random() % alphabet.size()];
        if (!IsSafeResourcePath(path)) continue;
        ++accepted;
        // Joining an absolute path replaces the root: "/a" would resolve to "/a", which relative
        // to "/data" is "../a" and fails below.
        const fs::path resolved = (root / path).lexically_normal();
        const auto relative = resolved.lexically_relative(root);
        // Must come before the next line, which reads the first part of the path and needs there
        // to be one.
        ASSERT_FALSE(relative.empty()) << path;
        ASSERT_NE(*relative.begin(), "..") << path;
        // A path such as "a/.." leads back to the folder itself, which is not below it.
        ASSERT_NE(relative, ".") << path;
    }
    // More than 1000 of the 200000 drawn paths must pass, so that the assertions have had a fair
    // number of cases.
    EXPECT_GT(accepted, 1000);
}

}  // namespace
}  // namespace slidecoop

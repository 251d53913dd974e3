/*
 * Runs the localization code in a headless scene against a folder of fixture translations. Each
 * test puts a save string into the platform's settings, builds the scene through Start and then
 * changes the stored language; the change reloads the table and notifies the labels. The tests
 * look at the resource paths asked for, the number of notifications and the text the labels end up
 * showing. Localization is reached through Use() and outlives the scene, so labels have to drop
 * out of its subscriptions when they go.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "localization/LanguageButton.h"
#include "localization/Localization.h"
#include "localization/Translate.h"
#include "platform/headless/Headless.h"
#include "save/SaveData.h"

using namespace slidecoop;
using namespace slidecoop::platform;

namespace {

// Passes everything to the fixture folder and remembers which texts were asked for.
class RecordingResources : public IResources {
public:
    // Only a reference is kept, so the wrapped resources must outlive this object.
    explicit RecordingResources(IResources& inner) : m_inner(inner) {}
    std::optional<std::string> LoadText(const std::string& path) override {
        // Noted before the load, so a request for a text that does not exist is recorded as well.
        texts.push_back(path);
        return m_inner.LoadText(path);
    }
    std::vector<std::string> List(const std::string& folder) override { return m_inner.List(folder); }
    bool Exists(const std::string& path) override { return m_inner.Exists(path); }
    std::shared_ptr<AsyncOperation> LoadClipAsync(const std::string& path) override {
        return m_inner.LoadClipAsync(path);
    }
    std::vector<std::string> texts;

private:
    IResources& m_inner;
};

class LocalizationTest : public ::testing::Test {
protected:
    // Builds the scene with a store loaded from `stored`; `build` adds labels before activation.
    void Start(std::optional<std::string> stored, const std::function<void()>& build = {}) {
        // Without a stored string the setting stays absent, which is how a first start looks.
        if (stored) platform.settings.values[SaveData::kSettingName] = *stored;
        auto services = platform.services();
        // Swapped in before the scene is made, so the scene's text loads go through the recorder.
        services.resources = &resources;
        scene.emplace(services);
        scene->CreateObject("SaveData")->AddComponent<SaveData>();
        if (build) build();
        // Counts every notification from here on.
        Localization::Use().onUpdateLocalization.Subscribe(counterOwner, [this] { ++notifications; });
        // Activation comes last: the labels exist and the counter is subscribed by then, so the
        // notification sent during start-up is counted.
        scene->Activate();
    }

    // Needs the scene, so call it from the build callback or after Start. The Text is added with
    // its content before Translate, which works on the Text of its own object.
    Ref<Translate> Label(const std::string& key, const std::string& sceneText = "") {
        auto obj = scene->CreateObject(key);
        obj->AddComponent<Text>()->text = sceneText;
        auto label = obj->AddComponent<Translate>();
        label->Key = key;
        return label;
    }
    static std::string Shown(const Ref<Translate>& label) { return label->gameObject().GetComponent<Text>()->text; }

    headless::Platform platform{SLIDECOOP_TEST_FIXTURES "/localization"};
    // Declared after platform because it binds to platform.resources. The scene stands last so
    // that it is destroyed first, while the services it uses are still there.
    RecordingResources resources{platform.resources};
    std::shared_ptr<int> counterOwner = std::make_shared<int>(0);
    int notifications = 0;
    std::optional<Scene> scene;
};

TEST_F(LocalizationTest, FirstStartStoresTheDeviceDefaultAndNotifiesOnce) {
    // A device set to Ukrainian gets Russian as its default.
    platform.app.systemLanguage = "uk";
    Start(std::nullopt);
    EXPECT_EQ(SaveData::Use->GetString("language"), "ru");
    // A single entry shows that storing the default did not load the table a second time.
    EXPECT_EQ(resources.texts, (std::vector<std::string>{"_Translations/ru"}));
    EXPECT_EQ(Localization::Use().Translate("Level"), "Уровень");
    EXPECT_EQ(notifications, 1);
}

TEST_F(LocalizationTest, MissingResourceLeavesAnEmptyTableAndStillNotifies) {
    Start("language^en");
    ASSERT_EQ(Localization::Use().Translate("Level"), "Level");
    // Drops the notifications of the start, so that the next check counts the switch alone.
    notifications = 0;
    SaveData::Use->SetValue("language", "de");
    EXPECT_EQ(notifications, 1);
    // A missing file still counts as loaded, with an empty table; each lookup then gives back its
    // key.
    EXPECT_TRUE(Localization::Use().loaded());
    EXPECT_TRUE(Localization::Use().table()->empty());
    EXPECT_EQ(Localization::Use().Translate("Version"), "Version");
    EXPECT_EQ(Localization::Use().Translate(""), "");
}

struct HostileCase {
    const char* name;
    std::string stored;
    friend void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }
};

class HostileLanguage : public LocalizationTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileLanguage, ReadsAsNoLanguageAndNeverReachesAResourcePath) {
    // The device default for German is English here, so a load of "en" can only come from the
    // fallback.
    platform.app.systemLanguage = "de";
    // None of the values holds ^ or @, the signs that part the save string, so each arrives whole
    // as the stored language.
    Start("language^" + GetParam().stored);
    // Comparing the full list proves that no path was built from the stored value, not even before
    // the fallback.
    EXPECT_EQ(resources.texts, (std::vector<std::string>{"_Translations/en"}));
    EXPECT_EQ(SaveData::Use->GetString("language"), "en") << "the damaged value is replaced by the device default";
    EXPECT_EQ(Localization::Use().Translate("Level"), "Level");
}

INSTANTIATE_TEST_SUITE_P(Values, HostileLanguage,
                         ::testing::Values(HostileCase{"ParentFolders", "../../etc/passwd"},
                                           HostileCase{"Traversal", "en/../x"}, HostileCase{"Empty", ""},
                                           HostileCase{"VeryLong", std::string(5000, 'e')},
                                           HostileCase{"Absolute", "/tmp/x"}, HostileCase{"Backslash", "..\\x"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The save string holds the same key twice, a good code and then a bad one. Neither leads to a
// load, so the lookup answers with its key, and the start comes to an end.
TEST_F(LocalizationTest, TwoStoredLanguagesOfWhichTheLastIsBadDoNotLoop) {
    Start("language^en@language^../x");
    EXPECT_TRUE(resources.texts.empty());
    EXPECT_EQ(Localization::Use().Translate("Level"), "Level");
}

// An additional of -1 means no number; left puts the number before the text, otherwise it goes
// after it.
struct LabelCase {
    std::string language, key;
    int additional;
    bool left, upper;
    std::string shown;
    friend void PrintTo(const LabelCase& c, std::ostream* os) { *os << '"' << c.shown << '"'; }
};

class LabelRendering : public LocalizationTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LabelRendering, ShowsTextNumberAndCase) {
    auto& c = GetParam();
    Ref<Translate> label;
    // The flags are set before activation, so the first rendering already uses them; the number
    // follows on the live label, which must render again at once.
    Start("language^" + c.language, [&] {
        label = Label(c.key);
        label->IsLeftAdditional = c.left;
        label->IsUpper = c.upper;
    });
    label->SetAdditional(c.additional);
    EXPECT_EQ(Shown(label), c.shown);
}

// Zero is a number like any other and gives "0 Level". Upper case is applied to the translated
// text, accents included, and an unknown key is shown as it stands.
INSTANTIATE_TEST_SUITE_P(Cases, LabelRendering,
                         ::testing::Values(LabelCase{"en", "Level", -1, true, false, "Level"},
                                           LabelCase{"en", "Level", 0, true, false, "0 Level"},
                                           LabelCase{"en", "Level", 12, false, false, "Level 12"},
                                           LabelCase{"ru", "Level", 12, true, true, "12 УРОВЕНЬ"},
                                           LabelCase{"fr", "Level", 3, false, true, "NIVEAU ÉLEVÉ 3"},
                                           LabelCase{"en", "Two-Lines", -1, true, false, "First\nSecond"},
                                           LabelCase{"en", "No-Such-Key", -1, true, false, "No-Such-Key"}));

TEST_F(LocalizationTest, HiddenLabelsClearAndRenderAgainWhenShown) {
    Ref<Translate> label, numbered;
    Start("language^en", [&] {
        label = Label("Level", "text from the scene");
        numbered = Label("Challenge");
    });
    EXPECT_EQ(Shown(label), "Level") << "the scene's text is cleared at creation and rendered when enabled";

    label->gameObject().SetActive(false);
    EXPECT_EQ(Shown(label), "");
    // The table changes while the label is hidden; the label picks up the new language only when
    // it is shown again.
    SaveData::Use->SetValue("language", "ru");
    EXPECT_EQ(Shown(label), "") << "a hidden label does not follow the language";
    label->gameObject().SetActive(true);
    EXPECT_EQ(Shown(label), "Уровень");

    numbered->gameObject().SetActive(false);
    // Sets the number while the label is inactive; it must survive until the label is shown again.
    numbered->Additional(4);
    numbered->gameObject().SetActive(true);
    EXPECT_EQ(Shown(numbered), "4 Challenge") << "a number set while hidden keeps its rendering";
    // Goes back to -1, the value for no number, and renders without it straight away.
    numbered->ResetAddtitional();
    EXPECT_EQ(numbered->Additional(), -1);
    EXPECT_EQ(Shown(numbered), "Challenge");
}

TEST_F(LocalizationTest, LabelsOfATornDownSceneAreForgotten) {
    Start("language^en", [&] { Label("Level"); });
    int before = Localization::Use().onUpdateLocalization.Count();
    scene.reset();  // no OnDisable: the whole scene goes at once
    // Fewer, not zero: the fixture's own counter is still subscribed.
    EXPECT_LT(Localization::Use().onUpdateLocalization.Count(), before);
    // A subscription left behind would run here on a label that no longer exists.
    Localization::Use().onUpdateLocalization.Raise();
}

TEST_F(LocalizationTest, VersionLabelRendersOnlyFromItsSceneText) {
    Ref<CurrentVersion> fresh, edited;
    platform.app.version = "2.3.4";
    Start("language^en", [&] {
        auto a = scene->CreateObject("version");
        // The text is set before the component is added, as the component compares it with
        // kSceneText to decide whether to render at start.
        a->AddComponent<Text>()->text = CurrentVersion::kSceneText;
        fresh = a->AddComponent<CurrentVersion>();
        auto b = scene->CreateObject("other");
        b->AddComponent<Text>()->text = "custom";
        edited = b->AddComponent<CurrentVersion>();
    });
    EXPECT_EQ(fresh->m_text->text, "Version 2.3.4");
    EXPECT_EQ(edited->m_text->text, "custom");
    SaveData::Use->SetValue("language", "ru");
    // The custom text is kept only at start; a change of language writes the version over it.
    EXPECT_EQ(edited->m_text->text, "Версия 2.3.4");
    SaveData::Use->SetValue("language", "fr");  // its "Version" asks for a second value
    EXPECT_EQ(fresh->m_text->text, "Версия 2.3.4") << "a broken format leaves the label as it was";
    // With no table the lookup returns the key "Version", which has no placeholder, so the number
    // disappears without an error.
    SaveData::Use->SetValue("language", "de");  // no table
    EXPECT_EQ(fresh->m_text->text, "Version");
    fresh->gameObject().SetActive(false);
    EXPECT_EQ(fresh->m_text->text, "Version") << "hiding does not clear it";
}

TEST_F(LocalizationTest, LanguageButtonCyclesThroughTheList) {
    const std::vector<std::string> languages{"en", "ru", "de", "es", "fr"};
    Start("language^en");
    // The button only needs somewhere to write the code, so a Text outside the scene will do.
    Text shown;
    std::vector<std::string> seen;
    // Five clicks on five languages, starting from en, go once round the list and end on en again.
    for (int i = 0; i < 5; ++i) {
        LanguageButton::OnUpdateLanguageButtonClick(languages, &shown);
        seen.push_back(shown.text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"ru", "de", "es", "fr", "en"}));
    // Moves on from en to ru, whose fixture table proves the reload.
    LanguageButton::OnUpdateLanguageButtonClick(languages, &shown);
    EXPECT_EQ(Localization::Use().Translate("Level"), "Уровень") << "switching reloads the table";

    SaveData::Use->SetValue("language", "it");
    LanguageButton::OnUpdateLanguageButtonClick(languages, &shown);
    EXPECT_EQ(shown.text, "ru") << "a code not in the list selects the second entry";
    // The stored "ru" is not in this list, and its only entry is also the one after the first,
    // since the step wraps round.
    LanguageButton::OnUpdateLanguageButtonClick({"de"}, &shown);
    EXPECT_EQ(shown.text, "de");
    // An empty list has no next entry; the click leaves the stored language alone.
    LanguageButton::OnUpdateLanguageButtonClick({}, &shown);
    EXPECT_EQ(SaveData::Use->GetString("language"), "de");
    EXPECT_EQ(LanguageButton::NextLanguage({"en", "ru", "de"}, "de"), "en");
}

}  // namespace

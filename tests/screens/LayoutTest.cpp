// The layout in every shipped language: each label's text fits its box with
// the real font's widths, nothing that can be read or pressed overlaps on the
// same screen, the board area stays clear, touch targets are big enough and
// every picture named exists.
#include <map>
#include <set>

#include "localization/Localization.h"
#include "localization/TextFormat.h"
#include "localization/Translate.h"
#include "platform/Widgets.h"
#include "scene/BoardScene.h"
#include "scene/Layout.h"
#include "screens/LevelButton.h"
#include "screens/SkinButton.h"
#include "share/BoardLink.h"
#include "tests/screens/FontMetrics.h"
#include "tests/screens/ScreensFixture.h"

namespace slidecoop::testing {
namespace {

using platform::GameObject;

// Measures the laid-out screens without drawing them. Rectangles in canvas units come from each
// object's world position, scale and size, and text widths from the font files. The fixture
// launches the game and opens the pages that create their buttons on showing; Walk then visits the
// object tree, Candidates supplies the texts a label can show, and ExpectFits wraps and measures
// them. Groups sorts readable and pressable objects by what is seen together, and the overlap and
// touch-size tests work on its result. A new label must be made known to Candidates, or the
// fitting test fails.
struct Rect {
    float left, bottom, right, top;
    // Rectangles that only touch, or cross by up to half a unit, do not count as overlapping. With
    // one ending at 100, a neighbour starting at 99.6 passes (99.6 is not below 99.5), while one
    // starting at 99 overlaps.
    bool Overlaps(const Rect& o) const {
        return left < o.right - 0.5f && o.left < right - 0.5f && bottom < o.top - 0.5f && o.bottom < top - 0.5f;
    }
    // The same half unit is allowed outwards, so rounding in the layout does not fail an element
    // that lies flush with the edge.
    bool Inside(const Rect& o) const {
        return left >= o.left - 0.5f && right <= o.right + 0.5f && bottom >= o.bottom - 0.5f && top <= o.top + 0.5f;
    }
    float width() const { return right - left; }
    float height() const { return top - bottom; }
};

std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "[" << r.left << ".." << r.right << " x " << r.bottom << ".." << r.top << "]";
}

// The position is taken as the centre. The absolute scale keeps left below right for a mirrored
// object. A size of 200 by 100 at (10, 0) with scale 0.5 gives -40..60 by -25..25.
Rect RectOf(const GameObject& o, platform::Vec2 size) {
    auto p = o.worldPosition();
    auto s = o.worldScale();
    const float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
    return {p.x - w / 2, p.y - h / 2, p.x + w / 2, p.y + h / 2};
}

// The topmost ancestor is left out of the path, since the loop stops at the object that has no
// parent.
std::string PathOf(const GameObject& o) {
    std::string path = o.name;
    for (const GameObject* p = o.parent(); p && p->parent(); p = p->parent()) path = p->name + "/" + path;
    return path;
}

// Strict: an object is not its own ancestor, because the climb starts at the parent of b.
bool IsAncestor(const GameObject& a, const GameObject& b) {
    for (const GameObject* p = b.parent(); p; p = p->parent())
        if (p == &a) return true;
    return false;
}

// Something the player reads or presses.
struct Element {
    const GameObject* object;
    Rect rect;
    bool pressable;
};

const char* const kLanguages[] = {"en", "ru", "de", "es", "fr"};

class Layout : public ScreensTest {
protected:
    FontMetrics regular{SLIDECOOP_DATA_DIR "/_Fonts/DejaVuSans.ttf"};
    FontMetrics bold{SLIDECOOP_DATA_DIR "/_Fonts/DejaVuSans-Bold.ttf"};

    void SetUp() override {
        Launch(Returning("@last-level^22"));
        // The pages lay out their buttons when they are shown.
        ui().OnShowLevelsButtonClick(true);
        ui().OnShowCharactersButtonClick(true);
        Frames(1);
    }

    GameObject& root() { return *scene().root().Find("Canvas/Screens"); }

    template <class F>
    void Walk(const GameObject& o, F&& visit) {
        // Parents come before their children. Inactive objects are visited too, so closed screens
        // are measured without being opened; only destroyed ones are skipped, such as buttons a
        // page has replaced.
        visit(o);
        for (int i = 0; i < o.childCount(); ++i)
            if (auto c = o.GetChild(i); c && !c->isDestroyed()) Walk(*c, visit);
    }

    // The texts a label may show in the current language.
    std::vector<std::string> Candidates(const GameObject& o, const platform::Text& text) {
        const auto& loc = Localization::Use();
        auto tr = [&](const std::string& key) { return loc.Translate(key); };
        if (auto label = o.GetComponent<Translate>()) {
            // A number of zero or more is joined to the translation, before or after it as the
            // label asks: "Level" with 220 reads "Level 220", or "220 Level" with the number on
            // the left. A negative number means the translation stands alone.
            if (label->Additional() >= 0) {
                auto with = [&](const std::string& key, const char* n) {
                    return label->IsLeftAdditional ? std::string(n) + " " + tr(key) : tr(key) + " " + n;
                };
                // The board's title, or the move counter and the par (three digits).
                if (label->Key == "Level" || label->Key == "Challenge")
                    return {with("Level", "220"), with("Challenge", "21")};
                return {with(label->Key, "888")};
            }
            return {tr(label->Key)};
        }
        if (o.name == "HintText") {
            std::vector<std::string> out;
            for (const char* key : {"hint_zombies", "hint_fences", "hint_pumpkins", "hint_spikes", "hint_block",
                                    "hint_holes", "hint_snakes", "hint_logs", "hint_snake_mouth"})
                out.push_back(tr(key));
            return out;
        }
        if (o.name == "TutorialText") return {tr("Tutorial-Hint-1"), tr("Tutorial-Hint-2"), tr("Tutorial-Hint-3")};
        if (o.name == "Number") return {"220"};
        if (o.name == "Tally") return {FormatText(tr("Win-Tally"), {"88", "88"}) + " · " + tr("Win-In-Par")};
        if (o.name == "Status")
            return {tr("Available-Skin"), tr("Challenge-Skin"), tr("Selected-Skin"), tr("Level") + " 210"};
        if (o.name == "LanguageCode") return {"en", "ru", "de", "es", "fr"};
        if (o.name == "Value") return {"100%", "125%", "150%"};
        if (o.name == "Version") return {FormatText(tr("Version"), {"10.10.10"})};
        // The side board's result window: the longest result lines, the
        // reasons a board cannot be opened, a record and the longest link.
        if (o.name == "Result")
            return {FormatText(tr("Daily-Result"), {"Slide Coop", "2027-12-31", "30", "30"}),
                    FormatText(tr("Shared-Result"), {"Slide Coop", "30", "30"}), tr("Shared-Refused"),
                    tr("Daily-Failed")};
        if (o.name == "Record") return {FormatText(tr("Daily-Record"), {"30", "365"})};
        if (o.name == "Link")  // the longest code of the shipped set
            return {share::LinkForDisplay(
                "https://slidecoop.org/#code=BJgKqftjKFAzBaXPM5VDIAAAGYMNjAA6bhLQM5DZ2BhAxw3kgiHnggZKcjYLOxmYDXTcaHZy"
                "QYCO289OD9CTWdq4CAGXJB23qo7bFSOn3ys")};
        // This does not stop the test. The empty list lets the walk go on, so one run names every
        // label still missing here.
        ADD_FAILURE() << PathOf(o) << ": a label the layout test does not know (\"" << text.text << "\")";
        return {};
    }

    void ExpectFits(const GameObject& o, const platform::Text& text, const std::string& shown,
                    const std::string& language) {
        const FontMetrics& font = text.bold ? bold : regular;
        const auto s = o.worldScale();
        // Height follows the vertical scale and the inset the horizontal one, so a label on a
        // shrunk parent is measured as it appears. A box 300 wide at scale 0.5 is 150 on the
        // canvas and leaves 150 - 2 x 5 = 140 for text.
        const float size = text.fontSize * std::fabs(s.y);
        const Rect box = RectOf(o, text.size);
        // The renderer lays a label's lines out this far in from its box's sides.
        const float inset = 10 * std::fabs(s.x), room = box.width() - 2 * inset;
        auto lines = font.Wrap(shown, size, room);
        float widest = 0;
        for (auto& line : lines) widest = std::max(widest, font.LineWidth(line, size));
        // Wrap breaks lines at spaces, so this fails only when a single word is wider than the
        // room. Text that is merely long shows up in the height check below instead: at size 40
        // and a line height of 1.2 em, two lines need 96 units.
        EXPECT_LE(widest, room) << language << " " << PathOf(o) << ": \"" << shown << "\" is too wide";
        EXPECT_LE(font.LineHeight(size) * static_cast<float>(lines.size()), box.height())
            << language << " " << PathOf(o) << ": \"" << shown << "\" needs " << lines.size() << " lines";
    }

    // Every readable or pressable thing, grouped by what is seen together:
    // the board with everything around it, each screen on its own, and each
    // page of the settings (with what both pages show).
    std::map<std::string, std::vector<Element>> Groups() {
        std::map<std::string, std::vector<Element>> groups;
        auto pages = Screens().settingsScreen->GetComponent<scene::SettingsPages>();
        // True when the object itself or one of its ancestors is among the page's top objects, so
        // a label inside a row counts with its row.
        auto within = [](const GameObject& o, const std::vector<platform::Ref<GameObject>>& page) {
            for (const GameObject* p = &o; p; p = p->parent())
                for (const auto& top : page)
                    if (top.get() == p) return true;
            return false;
        };
        Walk(root(), [&](const GameObject& o) {
            std::string group;
            // Climbs to the ancestor directly below the root, whose name is the group. Hud and
            // Tutorial share one group because they are on view together. The root itself never
            // enters the loop body and keeps an empty group.
            for (const GameObject* p = &o; p && p != &root(); p = p->parent())
                if (p->parent() == &root()) group = p->name == "Hud" || p->name == "Tutorial" ? "Board" : p->name;
            if (group.empty() || group == "SkinAnimation") return;
            std::vector<std::string> seen{group};
            if (group == "SettingsScreen" && pages) {
                // What belongs to neither page stays on view with both and goes into both groups,
                // so it is compared with the rows of each. Rows of different pages never meet in a
                // group and may share the same place.
                const bool first = within(o, pages->first), second = within(o, pages->second);
                seen.clear();
                if (!second) seen.push_back(group);
                if (!first) seen.push_back(group + " (second page)");
            }
            for (const std::string& g : seen) {
                if (auto t = o.GetComponent<platform::Text>()) groups[g].push_back({&o, RectOf(o, t->size), false});
                // The image's size stands for the touch area. An object with both a text and an
                // image gives two elements, which is why the overlap test skips pairs with the
                // same object.
                if (o.GetComponent<platform::Button>() || o.GetComponent<platform::Toggle>())
                    if (auto img = o.GetComponent<platform::Image>())
                        groups[g].push_back({&o, RectOf(o, img->size), true});
            }
        });
        return groups;
    }
};

TEST_F(Layout, EveryLabelFitsItsBoxInEveryLanguage) {
    for (const char* language : kLanguages) {
        save().SetValue("language", language);
        // A title that comes back as its own key means the language's texts did not load; stop
        // here instead of measuring keys.
        ASSERT_NE(Localization::Use().Translate("Settings-Title"), "Settings-Title") << language;
        Walk(root(), [&](const GameObject& o) {
            if (auto text = o.GetComponent<platform::Text>())
                for (const auto& shown : Candidates(o, *text)) ExpectFits(o, *text, shown, language);
        });
    }
}

TEST_F(Layout, NothingOverlapsOnTheSameScreenAndTheBoardAreaStaysClear) {
    const Rect canvas{-540, -960, 540, 960};
    // The space the layout keeps free for the board on this canvas when
    // the hint and the tutorial header are shown, and the note that progress
    // cannot be kept.
    auto layout = scene().root().Find("Canvas")->GetComponent<scene::GameLayout>();
    ASSERT_TRUE(layout);
    Screens().hintHeader->SetActive(true);
    Screens().tutorialHeader->SetActive(true);
    Screens().notSavedPill->SetActive(true);
    // Runs after the three are switched on, so the board area read next is the one left beside
    // them.
    layout->Arrange();
    const scene::CanvasBox area = layout->BoardArea(scene().canvas());
    const Rect board{area.left, area.bottom, area.right, area.top};
    auto groups = Groups();
    // Guards against a tree that yields nothing, where the loops below would pass without
    // comparing anything.
    ASSERT_GE(groups.size(), 9u);
    for (auto& [name, elements] : groups) {
        for (size_t i = 0; i < elements.size(); ++i) {
            const Element& a = elements[i];
            EXPECT_TRUE(a.rect.Inside(canvas)) << name << ": " << PathOf(*a.object) << " " << a.rect;
            if (name == "Board") {
                // Only for the board's own group; the other screens may cover the board.
                EXPECT_FALSE(a.rect.Overlaps(board)) << PathOf(*a.object) << " " << a.rect;
            }
            for (size_t j = i + 1; j < elements.size(); ++j) {
                const Element& b = elements[j];
                if (a.object == b.object) continue;
                // A label on a button belongs to it and must lie on it.
                if (IsAncestor(*a.object, *b.object) || IsAncestor(*b.object, *a.object)) {
                    // Both branches are lvalues, so outer refers to a or b itself and the address
                    // comparison on the next line picks the other one.
                    const Element& outer = IsAncestor(*a.object, *b.object) ? a : b;
                    const Element& inner = &outer == &a ? b : a;
                    if (outer.pressable) {
                        EXPECT_TRUE(inner.rect.Inside(outer.rect)) << PathOf(*inner.object);
                    }
                    continue;
                }
                // The notice of a board that can no longer be won stands in
                // the tutorial header's place; the two are never shown together.
                auto under = [](const GameObject& o, const char* name) {
                    for (const GameObject* p = &o; p; p = p->parent())
                        if (p->name == name) return true;
                    return false;
                };
                // Asked both ways round, because which of the two comes first depends on the order
                // of the walk.
                if ((under(*a.object, "NoWinNotice") && under(*b.object, "TutorialHeader")) ||
                    (under(*b.object, "NoWinNotice") && under(*a.object, "TutorialHeader")))
                    continue;
                EXPECT_FALSE(a.rect.Overlaps(b.rect)) << name << ": " << PathOf(*a.object) << " " << a.rect << " and "
                                                      << PathOf(*b.object) << " " << b.rect;
            }
        }
    }
}

TEST_F(Layout, EveryTouchTargetIsAtLeastOneHundredFortyUnitsEachWay) {
    for (auto& [name, elements] : Groups())
        for (const Element& e : elements)
            if (e.pressable) {
                // World size, after scaling: a button of 200 units on a parent at scale 0.6 counts
                // as 120 and fails.
                EXPECT_GE(e.rect.width(), 140) << PathOf(*e.object);
                EXPECT_GE(e.rect.height(), 140) << PathOf(*e.object);
            }
}

TEST_F(Layout, EveryPictureNamedExists) {
    std::set<std::string> sprites;
    auto collect = [&](const GameObject& o) {
        if (auto img = o.GetComponent<platform::Image>(); img && !img->sprite.empty()) sprites.insert(img->sprite);
        // These buttons hold a list of pictures to choose from, so the whole list is collected and
        // not just the one on show.
        if (auto b = o.GetComponent<LevelButton>()) sprites.insert(b->m_icons.begin(), b->m_icons.end());
        if (auto b = o.GetComponent<SkinButton>()) sprites.insert(b->m_images.begin(), b->m_images.end());
        if (auto look = o.GetComponent<scene::ToggleLook>())
            sprites.insert({look->knobOn, look->knobOff, look->iconOn, look->iconOff});
    };
    Walk(root(), collect);
    // The templates are kept outside the screens' tree and need a walk of their own.
    Walk(scene().templates(), collect);
    ASSERT_GT(sprites.size(), 40u);
    for (const auto& sprite : sprites) EXPECT_TRUE(platform.resources.Exists(sprite)) << sprite;
}

}  // namespace
}  // namespace slidecoop::testing

// Every screen in every language, at the shapes of a 9:16 phone, a 9:20
// phone and a landscape window, as the game draws it in its screenshot mode
// with --layout: the picture reaches every edge, every label's glyphs (as
// SDL_ttf drew them) sit inside the area laid out for them with room to
// spare, no two labels run into each other, every control is large enough
// for a finger, and every text stands out from what is drawn behind it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "save/SaveData.h"
#include "tests/sdl/RunGame.h"
#include "tests/sdl/SdlTestSupport.h"
#include "tests/support/Files.h"

using namespace sdltest;

namespace {

// Labels keep this much room inside their box on every side, in pixels.
constexpr float kPadding = 6;
// A phone whose short side is 1080 pixels has some 440 of them per inch
// (420-480 for the usual 1080-pixel-wide phones); a control is at least
// 7 mm across, about 121 pixels of such a phone.
constexpr float kPhoneDpi = 440, kPhoneShortSide = 1080;
constexpr float kSmallestTargetMm = 7;
// WCAG AA for normal text.
constexpr double kLeastContrast = 4.5;

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    float right() const { return x + w; }
    float bottom() const { return y + h; }
    static Box Of(const nlohmann::json& r) {
        return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
    }
    bool Overlaps(const Box& o) const {
        return std::min(right(), o.right()) - std::max(x, o.x) > 0.5f &&
               std::min(bottom(), o.bottom()) - std::max(y, o.y) > 0.5f;
    }
    bool Contains(const Box& o) const { return o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom(); }
};

std::string Describe(const nlohmann::json& e) {
    std::ostringstream s;
    s << e.value("name", "?");
    if (e.contains("text")) s << " \"" << e["text"].get<std::string>() << "\"";
    return s.str();
}

// WCAG relative luminance of an sRGB colour.
double Luminance(const Rgb& c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double Contrast(const Rgb& a, const Rgb& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Picture {
    SDL_Surface* surface = nullptr;
    explicit Picture(const fs::path& png) : surface(IMG_Load(png.string().c_str())) {}
    ~Picture() {
        if (surface) SDL_FreeSurface(surface);
    }
    Rgb At(int x, int y) const { return PixelAt(surface, x, y); }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < surface->w && y < surface->h; }
};

// The contrast of a label: its glyphs' strongest colour against the colour
// drawn just around its glyphs (the middle of a ring 1 to 3 pixels out).
double LabelContrast(const Picture& picture, const Box& ink) {
    const int x0 = static_cast<int>(std::floor(ink.x)), y0 = static_cast<int>(std::floor(ink.y));
    const int x1 = static_cast<int>(std::ceil(ink.right())), y1 = static_cast<int>(std::ceil(ink.bottom()));
    std::vector<Rgb> ring;
    for (int y = y0 - 3; y < y1 + 3; ++y)
        for (int x = x0 - 3; x < x1 + 3; ++x) {
            const bool outside = x < x0 - 1 || x >= x1 + 1 || y < y0 - 1 || y >= y1 + 1;
            if (outside && picture.Inside(x, y)) ring.push_back(picture.At(x, y));
        }
    if (ring.empty()) return 0;
    std::sort(ring.begin(), ring.end(), [](const Rgb& a, const Rgb& b) { return Luminance(a) < Luminance(b); });
    const Rgb behind = ring[ring.size() / 2];
    double best = 1;
    for (int y = std::max(0, y0); y < std::min(y1, picture.surface->h); ++y)
        for (int x = std::max(0, x0); x < std::min(x1, picture.surface->w); ++x)
            best = std::max(best, Contrast(picture.At(x, y), behind));
    return best;
}

struct Size {
    int w, h;
};
struct View {
    const char* name;
    std::vector<std::string> args;
    bool fixtures = false;  // the small boards of tests/fixtures/sdl in place of the shipped set
    const char* seconds = "1";
};
// Today's board of a date the fixtures keep, its key, and a shared board's code.
const std::string kDailyKey = [] {
    const auto record = nlohmann::json::parse(
        slidecoop::testing::FileBytes(std::string(SLIDECOOP_TEST_FIXTURES) + "/share/daily-2027-01-04.json"));
    const std::string key = record["LevelKey"];
    return key.substr(0, key.find_first_not_of("URDL"));
}();
// The code of tests/fixtures/share/shared.json.
const std::string kSharedCode = "BIcHmfu3IlonhefUjo0BAAZEACACRCACGIGeBTIrG7iYQAmIAI0GJIKM0QYFV2-3";
const View kViews[] = {
    {"tutorial", {"--level", "1"}},
    {"hint", {"--level", "58"}},  // the longest hint
    {"largest", {"--level", "220"}},
    {"challenge-board", {"--challenge", "21"}},  // the longest title
    {"levels", {"--screen", "levels"}},
    {"characters", {"--screen", "characters"}},
    {"hints", {"--level", "58", "--screen", "hints"}},
    {"settings", {"--screen", "settings"}},
    // Its second page, by a tap on the arrow the settings just drawn showed.
    {"settings-second", {"--screen", "settings", "--taps", "@Next"}},
    {"failed", {"--screen", "failed"}},
    {"final", {"--screen", "final"}},
    {"challenge", {"--screen", "challenge"}},
    {"unlock", {"--screen", "unlock"}},
    {"no win", {"--level", "3", "--moves", "LL"}, true},          // the notice of a board that can no longer be won
    {"won", {"--level", "3", "--moves", "LUULDL"}, true, "0.4"},  // the banner and its tally
    {"daily", {"--daily", "2027-01-04"}},
    // The result opens a second after the win.
    {"daily-won", {"--daily", "2027-01-04", "--moves", kDailyKey}, false, "2.5"},
    // Shared, by a tap on the button the result just drawn showed: what the sharing did.
    {"daily-shared", {"--daily", "2027-01-04", "--moves", kDailyKey, "--taps", "@Share"}},
    {"shared", {"--code", kSharedCode}},
    {"shared-refused", {"--code", "BAAAAAAAAAA"}},
};

// What a run adds to the plain screenshot: more options, and the text a
// fresh save starts from ("" for a first start).
struct Run {
    std::vector<std::string> options;
    std::string stored;
};

// Draws every view at this size in this language and checks each frame. A
// safe area given keeps every control, label and window inside it.
void CheckViews(const fs::path& out, Size size, const std::string& language, const Run& run,
                const Box* safe = nullptr) {
    const float shortSide = static_cast<float>(std::min(size.w, size.h));
    const float smallest = kSmallestTargetMm / 25.4f * kPhoneDpi * shortSide / kPhoneShortSide;
    nlohmann::json last;
    for (const View& view : kViews) {
        SCOPED_TRACE(view.name);
        TempDir save;
        std::vector<std::string> viewArgs = view.args;
        for (std::string& arg : viewArgs) {
            if (!arg.starts_with("@")) continue;
            // The middle of a button the last frame drew.
            for (const auto& e : last.value("elements", nlohmann::json::array()))
                if (e["kind"] == "button" && e["name"].get<std::string>().ends_with("/" + arg.substr(1))) {
                    const Box r = Box::Of(e["rect"]);
                    arg = std::to_string(int(r.x + r.w / 2)) + "," + std::to_string(int(r.y + r.h / 2));
                }
            ASSERT_FALSE(arg.starts_with("@")) << "no " << arg << " in the frame before";
        }
        if (!run.stored.empty())
            slidecoop::testing::WriteFile(save.path / "settings.json",
                                          nlohmann::json{{"application", run.stored}}.dump());
        const fs::path png = out / (std::string(view.name) + ".png");
        const fs::path layout = out / (std::string(view.name) + ".json");
        std::vector<std::string> args{
            "--screenshot",     png.string(), "--layout",
            layout.string(),    "--size",     std::to_string(size.w) + "x" + std::to_string(size.h),
            "--lang",           language,     "--save-dir",
            save.path.string(), "--seconds",  view.seconds};
        args.insert(args.end(), run.options.begin(), run.options.end());
        args.insert(args.end(), viewArgs.begin(), viewArgs.end());
        if (view.fixtures) {
            // Made once for every view and size of this test program.
            static const GameData fixtures;
            args.insert(args.end(), {"--data", fixtures.path.string()});
        }
        ASSERT_EQ(RunGame(args, out / "errors.log"), 0) << slidecoop::testing::FileBytes(out / "errors.log");
        const auto frame = nlohmann::json::parse(slidecoop::testing::FileBytes(layout));
        last = frame;
        Picture picture(png);
        ASSERT_TRUE(picture.surface);
        EXPECT_EQ(frame["size"], nlohmann::json({size.w, size.h}));
        auto drawn = [&](const std::string& tail) {
            for (const auto& e : frame["elements"])
                if (e["name"].get<std::string>().ends_with(tail)) return true;
            return false;
        };
        if (view.name == std::string("no win")) {
            EXPECT_TRUE(drawn("/NoWin"));
        }
        if (view.name == std::string("won")) {
            EXPECT_TRUE(drawn("/TallyPill/Tally"));
        }

        // No bars and no bare canvas: along every edge, no run of pixels of
        // black or of the colour under everything.
        auto bare = [](const Rgb& c) {
            const bool black = c.r + c.g + c.b < 30;
            const bool canvas = std::abs(c.r - 237) + std::abs(c.g - 242) + std::abs(c.b - 227) < 6;
            return black || canvas;
        };
        auto longestBareRun = [&](int x, int y, int dx, int dy, int n) {
            int run = 0, longest = 0;
            for (int i = 0; i < n; ++i) {
                run = bare(picture.At(x + i * dx, y + i * dy)) ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            return longest;
        };
        EXPECT_LT(longestBareRun(0, 0, 1, 0, size.w), 8) << "top edge";
        EXPECT_LT(longestBareRun(0, size.h - 1, 1, 0, size.w), 8) << "bottom edge";
        EXPECT_LT(longestBareRun(0, 0, 0, 1, size.h), 8) << "left edge";
        EXPECT_LT(longestBareRun(size.w - 1, 0, 0, 1, size.h), 8) << "right edge";

        std::vector<nlohmann::json> labels;
        std::vector<std::pair<std::size_t, Box>> veils;  // what dims everything drawn before it
        const auto& elements = frame["elements"];
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const auto& e = elements[i];
            const std::string kind = e["kind"], name = e["name"];
            const Box rect = Box::Of(e["rect"]);
            if (kind == "label") labels.push_back(e);
            const bool veil = kind == "panel" && name.ends_with("/Dim");
            if (veil) veils.push_back({i, rect});
            if (kind == "button") {
                EXPECT_GE(std::min(rect.w, rect.h), smallest) << Describe(e) << " is too small for a finger";
            }
            // Only the backdrop and the veils reach under a notch or a home
            // bar; the board as a whole keeps clear (its pieces' pictures
            // have room to spare around the figures).
            const bool behind = name.starts_with("Canvas/Background/") || name.starts_with("Canvas/Board/");
            if (safe && !veil && !behind) {
                EXPECT_TRUE(safe->Contains(kind == "label" ? Box::Of(e["inkRect"]) : rect))
                    << Describe(e) << " [" << rect.x << ", " << rect.y << ", " << rect.w << ", " << rect.h
                    << "] reaches out of the safe area";
            }
        }
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const auto& label = labels[i];
            const Box ink = Box::Of(label["inkRect"]), box = Box::Of(label["box"]);
            const Box room{box.x + kPadding, box.y + kPadding, box.w - 2 * kPadding, box.h - 2 * kPadding};
            EXPECT_TRUE(room.Contains(ink))
                << Describe(label) << ": its glyphs [" << ink.x << ", " << ink.y << ", " << ink.w << ", " << ink.h
                << "] need " << kPadding << " px of room inside its box [" << box.x << ", " << box.y << ", " << box.w
                << ", " << box.h << "]";
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(ink.Overlaps(Box::Of(labels[j]["inkRect"])))
                    << Describe(label) << " runs into " << Describe(labels[j]);
        }
        // Contrast of what is meant to be read: not what a window's veil dims.
        // Nothing drawn later covers a label's glyphs (but a veil dims them).
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const auto& e = elements[i];
            if (e["kind"] != "label") continue;
            const Box ink = Box::Of(e["inkRect"]);
            for (std::size_t j = i + 1; j < elements.size(); ++j) {
                const auto& later = elements[j];
                if (later["kind"] == "label" || later["name"].get<std::string>().ends_with("/Dim")) continue;
                EXPECT_FALSE(Box::Of(later["rect"]).Overlaps(ink))
                    << Describe(e) << " is covered by " << Describe(later);
            }
            const bool dimmed = std::any_of(veils.begin(), veils.end(),
                                            [&](const auto& v) { return v.first > i && v.second.Contains(ink); });
            if (dimmed) continue;
            EXPECT_GE(LabelContrast(picture, ink), kLeastContrast) << Describe(e) << " is hard to read";
        }
    }
}

class ScreenLayout : public ::testing::TestWithParam<std::tuple<Size, const char*>> {
protected:
    void SetUp() override {
        if (!fs::exists(kGame)) GTEST_SKIP() << "the game is not built: " << kGame;
    }
    TempDir out;
};

TEST_P(ScreenLayout, EveryScreenFitsReadsAndTakesAFinger) {
    const auto [size, language] = GetParam();
    CheckViews(out.path, size, language, {});
}

// A phone with a notch and a home bar, upright and turned: the insets of a
// 1080-pixel-wide phone (a 390-point phone at 2.77 pixels a point: 47 and 34
// points upright, 47 on both sides and 21 at the bottom turned).
TEST(SafeArea, ControlsLabelsAndWindowsStayClearOfTheNotchAndTheHomeBar) {
    if (!fs::exists(kGame)) GTEST_SKIP() << "the game is not built: " << kGame;
    TempDir out;
    struct Phone {
        Size size;
        int top, right, bottom, left;
    };
    for (const Phone& phone : {Phone{{1080, 2400}, 130, 0, 94, 0}, Phone{{2400, 1080}, 0, 130, 58, 130}}) {
        SCOPED_TRACE(std::to_string(phone.size.w) + "x" + std::to_string(phone.size.h));
        const Box safe{float(phone.left), float(phone.top), float(phone.size.w - phone.left - phone.right),
                       float(phone.size.h - phone.top - phone.bottom)};
        const std::string insets = std::to_string(phone.top) + "," + std::to_string(phone.right) + "," +
                                   std::to_string(phone.bottom) + "," + std::to_string(phone.left);
        CheckViews(out.path, phone.size, "de", {{"--safe-area", insets}, ""}, &safe);
    }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Size, const char*>>& info) {
    const auto& [size, language] = info.param;
    return std::to_string(size.w) + "x" + std::to_string(size.h) + "_" + language;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayout,
                         ::testing::Combine(::testing::Values(Size{1080, 1920}, Size{1080, 2400}, Size{1920, 1080}),
                                            ::testing::Values("en", "ru", "de", "es", "fr")),
                         CaseName);

// The same with the largest text a player can choose.
class LargeText : public ScreenLayout {};

TEST_P(LargeText, EveryScreenFitsReadsAndTakesAFingerAtTheLargestText) {
    const auto [size, language] = GetParam();
    CheckViews(out.path, size, language, {{}, slidecoop::SaveData().GetDefaultSaveData() + "@text-scale^150"});
}

INSTANTIATE_TEST_SUITE_P(Shapes, LargeText,
                         ::testing::Combine(::testing::Values(Size{1080, 1920}, Size{1080, 2400}, Size{1920, 1080}),
                                            ::testing::Values("en", "ru", "de", "es", "fr")),
                         CaseName);

}  // namespace

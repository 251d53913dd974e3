// The game's screenshot mode, run as the program itself: what a person would
// see in the picture, and that the run behaves as a normal start and quit.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "tests/sdl/RunGame.h"
#include "tests/sdl/SdlTestSupport.h"
#include "tests/support/Files.h"

using namespace sdltest;

namespace {

// Owns the decoded picture and frees it at scope end. IMG_Load leaves the surface null when the
// file can't be read, so a test has to assert on it before any pixel is read. Pass it by
// reference: a copy would free the same surface twice.
struct Shot {
    SDL_Surface* surface = nullptr;
    explicit Shot(const fs::path& png) : surface(IMG_Load(png.string().c_str())) {}
    ~Shot() {
        if (surface) SDL_FreeSurface(surface);
    }
    // How many distinct colours (coarsely) a box of the picture holds: a
    // drawn board or label has many, an empty backdrop very few.
    int Variety(int x0, int y0, int x1, int y1) const {
        // Samples every second pixel both ways. The box has to lie inside the picture, as PixelAt
        // does no bounds check.
        std::set<int> colours;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) {
                Rgb c = PixelAt(surface, x, y);
                // Keeps the top four bits of each channel and packs them into one key, so slight
                // shading adds few entries: (200, 100, 50) becomes 12, 6, 3 and the key 3171.
                colours.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
            }
        return static_cast<int>(colours.size());
    }
};

// The board area of a 270 x 480 picture (the canvas at a quarter).
constexpr int kBoardLeft = 10, kBoardTop = 65, kBoardRight = 260, kBoardBottom = 340;

// Works in fixed coordinates, so the picture has to be at least 260 x 340. The scan covers 250 x
// 275 = 68750 pixels.
int GrassPixels(const Shot& shot) {
    int n = 0;
    for (int y = kBoardTop; y < kBoardBottom; ++y)
        for (int x = kBoardLeft; x < kBoardRight; ++x) {
            Rgb c = PixelAt(shot.surface, x, y);
            // Green has to lead both other channels and be bright: (100, 180, 80) counts, while
            // white fails because no channel leads.
            if (c.g > c.r + 40 && c.g > c.b + 60 && c.g > 150) ++n;
        }
    return n;
}

struct Difference {
    int inside = 0, outside = 0;  // pixels that differ, inside and outside the board area
};
// Half-open box: the right and bottom edges are outside. The default, zero by zero, holds no
// pixel, so Compare without a skip box looks at the whole picture.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
    bool Holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};
// Pixels in `skip` are not compared.
Difference Compare(const Shot& a, const Shot& b, PixelBox skip = {}) {
    Difference d;
    // The bounds come from the first picture alone, so the second has to be at least as large; the
    // tests give both runs the same --size.
    for (int y = 0; y < a.surface->h; ++y)
        for (int x = 0; x < a.surface->w; ++x) {
            if (skip.Holds(x, y)) continue;
            Rgb p = PixelAt(a.surface, x, y), q = PixelAt(b.surface, x, y);
            // The three channel differences are summed: 10 + 10 + 10 still passes as equal, 31
            // counts as a change. Alpha is ignored.
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) <= 30) continue;
            bool inBoard = x >= kBoardLeft && x < kBoardRight && y >= kBoardTop && y < kBoardBottom;
            ++(inBoard ? d.inside : d.outside);
        }
    return d;
}

// The copied game data is built once and shared by the whole suite, while each test gets its own
// output folder. Save folders are passed in per run, so one run's progress can't leak into
// another's picture.
class ScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { data = std::make_unique<GameData>(); }
    static void TearDownTestSuite() { data.reset(); }
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so a missing program shows as
        // skipped and not as failed.
        if (!fs::exists(kGame)) GTEST_SKIP() << "the game is not built: " << kGame;
    }
    // Returns the exit status of the run. The log takes only the last part of the name, so it
    // lands directly in the output folder even when the picture's own folder doesn't exist.
    int Screenshot(const std::string& name, std::vector<std::string> extra, const fs::path& saveDir) {
        std::vector<std::string> args{"--screenshot", (out.path / name).string(), "--save-dir", saveDir.string(),
                                      "--data",       data->path.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunGame(args, out.path / (fs::path(name).filename().string() + ".log"));
    }
    static std::unique_ptr<GameData> data;
    TempDir out;
};
std::unique_ptr<GameData> ScreenshotTest::data;

TEST_F(ScreenshotTest, BadUsageIsRefusedWithStatusTwo) {
    // The first entry spells out its type because the list's element type is deduced from it; the
    // bare braces after it give nothing to deduce from.
    for (std::vector<std::string> args : {std::vector<std::string>{"--level", "3", "--challenge", "2"},
                                          {"--screen", "nowhere"},
                                          {"--moves", "UP;rm"},
                                          {"--size", "12"},
                                          {"--lang", "../../x"},
                                          {"--lang", "xx"},
                                          {"--taps", "10,20 30"},
                                          {"--taps", "10;20"},
                                          {"--safe-area", "1,2,3"},
                                          {"--safe-area", "1,2,3,-4"},
                                          {"--no-such-option"}}) {
        // Put in front, so that args[2] in the failure message is the option under test. Each case
        // has a usable picture path, which leaves its own arguments as the reason for the refusal.
        args.insert(args.begin(), {"--screenshot", (out.path / "x.png").string()});
        EXPECT_EQ(RunGame(args), 2) << args[2];
    }
    // All the cases share this path, so one check after the loop covers them all.
    EXPECT_FALSE(fs::exists(out.path / "x.png"));
    EXPECT_EQ(RunGame({"--screenshot", ""}), 2) << "no file to write is no picture run";
}

TEST_F(ScreenshotTest, FirstStartDrawsTheBoardAndSavesProgressAtTheQuit) {
    TempDir save;
    ASSERT_EQ(Screenshot("first.png", {"--size", "270x480"}, save.path), 0)
        << slidecoop::testing::FileBytes(out.path / "first.png.log");
    Shot shot(out.path / "first.png");
    ASSERT_TRUE(shot.surface);
    EXPECT_EQ(shot.surface->w, 270);
    EXPECT_EQ(shot.surface->h, 480);
    EXPECT_GT(GrassPixels(shot), 2000) << "the board's grass tiles stand in the board area";
    // This strip ends at row 20, well above the board's top at 65, and gives 45 x 10 = 450
    // samples.
    EXPECT_GT(shot.Variety(90, 0, 180, 20), 3) << "the title plate carries its label";
    EXPECT_NE(slidecoop::testing::FileBytes(save.path / "settings.json").find("application"), std::string::npos)
        << "the save store's text reached the settings file";
}

TEST_F(ScreenshotTest, MovesChangeOnlyTheBoardAndAScreenCoversIt) {
    TempDir a, b, c;
    ASSERT_EQ(Screenshot("still.png", {"--size", "270x480", "--level", "2"}, a.path), 0);
    const fs::path layout = out.path / "moved.json";
    ASSERT_EQ(Screenshot("moved.png",
                         {"--size", "270x480", "--level", "2", "--moves", "L", "--layout", layout.string()}, b.path),
              0);
    ASSERT_EQ(Screenshot("levels.png", {"--size", "270x480", "--level", "2", "--screen", "levels"}, c.path), 0);
    Shot still(out.path / "still.png"), moved(out.path / "moved.png"), levels(out.path / "levels.png");
    ASSERT_TRUE(still.surface && moved.surface && levels.surface);
    // The move counter counts the move; nothing else around the board changes.
    PixelBox counter;
    std::ifstream layoutFile(layout);
    const nlohmann::json frame = nlohmann::json::parse(layoutFile);
    for (const auto& e : frame["elements"])
        if (e["name"] == "Canvas/Screens/Hud/MovesPill")
            counter = {static_cast<int>(e["rect"][0]) - 1, static_cast<int>(e["rect"][1]) - 1,
                       static_cast<int>(e["rect"][2]) + 3, static_cast<int>(e["rect"][3]) + 3};
    ASSERT_GT(counter.w, 0) << "the move counter is drawn";
    Difference move = Compare(still, moved, counter);
    EXPECT_GT(move.inside, 300) << "the character has slid to another cell";
    EXPECT_EQ(move.outside, 0) << "nothing around the board changes but the move counter";
    // The same pair without the skip box: this proves the box hid a real change.
    EXPECT_GT(Compare(still, moved).outside, 0) << "the move counter shows the move";
    Difference screen = Compare(still, levels);
    // Four fifths of the board area, 55000 of 68750 pixels. The multiplication comes first, as 8 /
    // 10 alone would be 0 in whole numbers.
    EXPECT_GT(screen.inside, (kBoardRight - kBoardLeft) * (kBoardBottom - kBoardTop) * 8 / 10)
        << "the level screen hides the board";
}

TEST_F(ScreenshotTest, ChosenLanguageShowsOnTheScreensAndIsKept) {
    TempDir en, de;
    ASSERT_EQ(Screenshot("en.png", {"--size", "270x480", "--screen", "settings", "--lang", "en"}, en.path), 0);
    ASSERT_EQ(Screenshot("de.png", {"--size", "270x480", "--screen", "settings", "--lang", "de"}, de.path), 0);
    Shot english(out.path / "en.png"), german(out.path / "de.png");
    ASSERT_TRUE(english.surface && german.surface);
    Difference d = Compare(english, german);
    // Both counts are added because the labels may fall on either side of the board's edges.
    EXPECT_GT(d.inside + d.outside, 200) << "the settings labels are in another language";
    EXPECT_NE(slidecoop::testing::FileBytes(de.path / "settings.json").find("language^de"), std::string::npos);
}

TEST_F(ScreenshotTest, SameArgumentsGiveTheSamePicture) {
    TempDir a, b;
    ASSERT_EQ(Screenshot("a.png", {"--moves", "R", "--seconds", "0.5"}, a.path), 0);
    ASSERT_EQ(Screenshot("b.png", {"--moves", "R", "--seconds", "0.5"}, b.path), 0);
    // Compares the files byte for byte, with no colour tolerance. Separate save folders give both
    // runs the same starting state.
    EXPECT_EQ(slidecoop::testing::FileBytes(out.path / "a.png"), slidecoop::testing::FileBytes(out.path / "b.png"));
}

// What --layout says of a frame: its elements, as the picture shows them.
std::map<std::string, nlohmann::json> Elements(const nlohmann::json& frame) {
    std::map<std::string, nlohmann::json> byName;
    // A repeated name keeps only its last element, so anything that needs a count has to walk the
    // list itself, as the board count below does.
    for (const auto& e : frame["elements"]) byName[e["name"]] = e;
    return byName;
}

TEST_F(ScreenshotTest, TheLayoutNamesWhatTheFrameShowsWhereItIsDrawn) {
    TempDir a, b;
    const fs::path boardLayout = out.path / "board.json", hintsLayout = out.path / "hints.json";
    ASSERT_EQ(Screenshot("board.png", {"--size", "540x1200", "--level", "2", "--layout", boardLayout.string()}, a.path),
              0);
    ASSERT_EQ(Screenshot("hints.png",
                         {"--size", "540x1200", "--level", "2", "--screen", "hints", "--layout", hintsLayout.string()},
                         b.path),
              0);
    const auto frame = nlohmann::json::parse(slidecoop::testing::FileBytes(boardLayout));
    EXPECT_EQ(frame["size"], nlohmann::json({540, 1200}));
    int boards = 0;
    for (const auto& e : frame["elements"]) {
        boards += e["kind"] == "board";
        // Checked before the code below indexes the four numbers of a rectangle.
        ASSERT_EQ(e["rect"].size(), 4u) << e["name"];
    }
    ASSERT_EQ(boards, 1);
    // The board covers its tiles: the grass of its 3 x 3 diamond fills a
    // good part of its rectangle.
    Shot board(out.path / "board.png");
    ASSERT_TRUE(board.surface);
    // Has to be a copy: the map returned by Elements is gone at the end of this statement. A
    // missing name makes at() throw, which fails the test.
    const auto r = Elements(frame).at("Board")["rect"];
    int grass = 0, all = 0;
    for (int y = int(r[1].get<float>()); y < int(r[1].get<float>() + r[3].get<float>()); ++y)
        for (int x = int(r[0].get<float>()); x < int(r[0].get<float>() + r[2].get<float>()); ++x) {
            Rgb c = PixelAt(board.surface, x, y);
            ++all;
            // The same green lead as in GrassPixels, but without the brightness floor, so shaded
            // grass counts too.
            grass += c.g > c.r + 40 && c.g > c.b + 60;
        }
    // Asks for more than a third without dividing: of 90000 pixels, at least 30001 have to be
    // grass.
    EXPECT_GT(grass * 3, all) << grass << " of " << all;
    EXPECT_EQ(Elements(frame).at("Canvas/Screens/Hud/Controls/Undo")["kind"], "button");

    const auto hints = Elements(nlohmann::json::parse(slidecoop::testing::FileBytes(hintsLayout)));
    EXPECT_EQ(hints.at("Canvas/Screens/HintsScreen/Window/Hint")["kind"], "button");
    EXPECT_EQ(hints.at("Canvas/Screens/HintsScreen/Window/Hint")["enabled"], true);
    EXPECT_EQ(hints.at("Canvas/Screens/HintsScreen/Window/Panel")["kind"], "panel");
    const auto& title = hints.at("Canvas/Screens/HintsScreen/Window/Ribbon/Title");
    EXPECT_EQ(title["kind"], "label");
    EXPECT_EQ(title["text"], "Stuck?");
    // Its glyphs: inside the label's drawn rectangle, much narrower than its
    // box, and where the picture shows white letters on the ribbon.
    const auto ink = title["inkRect"], rect = title["rect"], box = title["box"];
    EXPECT_GE(ink[0].get<float>(), rect[0].get<float>());
    // Half a pixel of slack on the right edge only; the left edge has to hold exactly.
    EXPECT_LE(ink[0].get<float>() + ink[2].get<float>(), rect[0].get<float>() + rect[2].get<float>() + 0.5f);
    EXPECT_LT(ink[2].get<float>(), box[2].get<float>() / 2);
    Shot shot(out.path / "hints.png");
    ASSERT_TRUE(shot.surface);
    int white = 0;
    for (int y = int(ink[1].get<float>()); y < int(ink[1].get<float>() + ink[3].get<float>()); ++y)
        for (int x = int(ink[0].get<float>()); x < int(ink[0].get<float>() + ink[2].get<float>()); ++x) {
            Rgb c = PixelAt(shot.surface, x, y);
            // Adds one for each nearly white pixel; all three channels have to be above 240, which
            // rules out a bright but tinted ribbon.
            white += c.r > 240 && c.g > 240 && c.b > 240;
        }
    EXPECT_GT(white, 50);
    // Asked for without a picture, it is refused.
    EXPECT_EQ(RunGame({"--layout", hintsLayout.string()}), 2);
}

// Every write the run makes shows in its exit status, with the reason.
TEST_F(ScreenshotTest, AnUnwritablePictureOrSaveFailsTheRun) {
    TempDir save;
    // Status 1 stands for a run that failed at its work, as against the 2 given for refused
    // arguments.
    EXPECT_EQ(Screenshot("no-such-folder/x.png", {}, save.path), 1);
    // A full disk takes the bytes libpng hands over, and refuses them when
    // the file is closed.
    const fs::path log = out.path / "full.log";
    EXPECT_EQ(RunGame({"--screenshot", "/dev/full", "--save-dir", save.path.string(), "--data", data->path.string(),
                       "--size", "270x480"},
                      log),
              1);
    EXPECT_NE(slidecoop::testing::FileBytes(log).find("cannot write /dev/full"), std::string::npos)
        << slidecoop::testing::FileBytes(log);
    // The settings cannot be saved below a file.
    out.Write("a-file", "x");
    EXPECT_EQ(Screenshot("y.png", {"--size", "270x480"}, out.path / "a-file" / "save"), 1);
    // Pins the failing status on the save, since the picture did reach the disk.
    EXPECT_TRUE(fs::exists(out.path / "y.png")) << "the picture itself was written";
}

}  // namespace

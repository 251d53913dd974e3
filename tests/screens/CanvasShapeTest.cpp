// The layout follows the canvas the screen gives: a tall phone's board is as
// wide as the phone allows, a landscape canvas has the controls in a column
// beside the board and wide windows, and turning back to portrait restores
// every window as it was built.
#include <algorithm>
#include <limits>

#include "platform/Canvas.h"
#include "platform/Widgets.h"
#include "scene/BoardScene.h"
#include "scene/Layout.h"
#include "tests/screens/ScreensFixture.h"

namespace slidecoop::testing {
namespace {

using platform::Canvas;
using platform::GameObject;

// Starts inside out, with the low edges at the largest float and the high ones at the lowest, so
// the first Add replaces all four. Before that, width() means nothing. The initializers of bottom
// and top read left and right, so those must stay declared first.
struct Extent {
    float left = std::numeric_limits<float>::max(), bottom = left, right = std::numeric_limits<float>::lowest(),
          top = right;
    void Add(const GameObject& o, platform::Vec2 size) {
        const auto p = o.worldPosition();
        const auto s = o.worldScale();
        // Positions are taken as centres. The absolute value keeps mirrored objects, whose scale
        // is negative, from swapping their edges: 100 units at scale -0.5 reach 25 to each side.
        const float hw = size.x * std::fabs(s.x) / 2, hh = size.y * std::fabs(s.y) / 2;
        left = std::min(left, p.x - hw);
        right = std::max(right, p.x + hw);
        bottom = std::min(bottom, p.y - hh);
        top = std::max(top, p.y + hh);
    }
    float width() const { return right - left; }
};

class CanvasShape : public ScreensTest {
protected:
    // The frame after the change lets the layout react; positions read before it could still
    // belong to the old canvas.
    void Turn(float pixelWidth, float pixelHeight) {
        scene().SetCanvas(Canvas::ForScreen(pixelWidth, pixelHeight));
        Frames(1);
    }
    // Where the board's tiles are drawn.
    Extent Board() {
        Extent e;
        auto tiles = scene::FindBoardTiles(scene());
        for (int i = 0; i < tiles->childCount(); ++i)
            if (auto tile = tiles->GetChild(i)) e.Add(*tile, scene::kTileSize);
        return e;
    }
    // Everything drawn under an object, with its images' sizes.
    Extent Drawn(const GameObject& o) {
        // An image on an object named "Dim" is left out of the measure, but its children are still
        // visited. The size comes from the image and the scale from the object.
        Extent e;
        Walk(o, [&](const GameObject& g) {
            if (auto image = g.GetComponent<platform::Image>(); image && g.name != "Dim") e.Add(g, image->size);
        });
        return e;
    }
    template <class F>
    void Walk(const GameObject& o, F&& visit) {
        // A hidden object ends the walk for its whole subtree, so a screen must be active before
        // Drawn can measure it.
        if (!o.activeSelf()) return;
        visit(o);
        for (int i = 0; i < o.childCount(); ++i)
            if (auto c = o.GetChild(i)) Walk(*c, visit);
    }
    platform::Vec3 At(const std::string& path) { return Find(path).worldPosition(); }
};

// The three portrait screens all map to a canvas 1080 units wide, even the one 1170 pixels across,
// so the board must span at least 918 units on each. The upper limit keeps it from running off the
// sides.
TEST_F(CanvasShape, TheLargestBoardFillsATallPhonesWidthAndEveryShapesFreeSpace) {
    // The shipped level 220: ten by ten.
    Store(Returning("@last-level^220"));
    Start(scene::GameSceneOptions{}, &platform.resources);
    for (auto [w, h] : {std::pair{1080.f, 2400.f}, {1080.f, 1920.f}, {1170.f, 2532.f}}) {
        Turn(w, h);
        const Canvas& c = scene().canvas();
        EXPECT_EQ(c.size.x, 1080);
        EXPECT_GE(Board().width(), 0.85f * c.size.x) << w << " x " << h;
        EXPECT_LE(Board().width(), c.size.x);
    }
    Turn(1920, 1080);
    const auto board = Board();
    // The column's left edge, measured from the canvas centre: 1920 / 2 - 660 = 300. The board has
    // to end before it, and its lower edge may not pass -540, half of the 1080 units of height.
    const float column = scene().canvas().size.x / 2 - 660;
    EXPECT_LT(board.right, column) << "the board stands beside the column of controls";
    EXPECT_GT(board.top - board.bottom, 0.5f * 1080) << "as tall as the free space lets it";
    EXPECT_GE(board.bottom, -540);
}

TEST_F(CanvasShape, ALandscapeCanvasHasAColumnOfControlsAndWideWindowsAndTurningBackRestoresThem) {
    Launch(Returning("@last-level^22"));
    ui().OnShowSettingsButtonClick(true);
    Frames(1);
    // Taken in portrait, before the first turn, and compared at the end of the test. Reading them
    // later would compare the layout with itself.
    const auto music = Find("SettingsScreen/Window/Music").localPosition, undo = At("Hud/Controls/Undo");
    const auto grid = Find("LevelsScreen/Window/Grid").GetComponent<scene::GridLayout>();
    ASSERT_TRUE(grid);
    const int columns = grid->columns;

    Turn(1920, 1080);
    const Canvas& c = scene().canvas();
    EXPECT_EQ(c.size.y, 1080);
    EXPECT_FLOAT_EQ(c.size.x, 1920);
    for (const char* button : {"Undo", "Hints", "Replay", "Levels", "Characters", "Settings"})
        EXPECT_GT(At(std::string("Hud/Controls/") + button).x, c.size.x / 2 - 660) << button << " in the column";
    EXPECT_EQ(grid->columns, 7);
    // The canvas centre is x = 0, so the sign alone tells the two halves apart.
    EXPECT_LT(At("SettingsScreen/Window/Music").x, 0) << "switches on the left";
    EXPECT_GT(At("SettingsScreen/Window/Feedback").x, 0) << "buttons on the right";
    // Every window fits the canvas without shrinking below a finger's size.
    for (const char* screen : {"SettingsScreen", "HintsScreen", "LevelsScreen", "ChallengeScreen"}) {
        auto& s = Find(screen);
        const bool shown = s.activeSelf();
        // Hidden screens are shown for the measurement, since Drawn skips inactive objects, and
        // put back afterwards so that one window does not affect the next. Waiting out the pop
        // matters because its scale would otherwise end up in the extent and in the 0.9 check.
        s.SetActive(true);
        Frames(20);  // the window's pop has settled
        const auto e = Drawn(s);
        EXPECT_GE(e.left, -c.size.x / 2) << screen;
        EXPECT_LE(e.right, c.size.x / 2) << screen;
        EXPECT_GE(e.bottom, -c.size.y / 2) << screen;
        EXPECT_LE(e.top, c.size.y / 2) << screen;
        EXPECT_GE(s.localScale.x, 0.9f) << screen;
        s.SetActive(shown);
    }

    // Back on the first canvas, positions and column count must equal the recorded ones, so a
    // layout that shifts things relative to their current place would fail here.
    Turn(1080, 1920);
    EXPECT_TRUE(Near(Find("SettingsScreen/Window/Music").localPosition, music));
    EXPECT_TRUE(Near(At("Hud/Controls/Undo"), undo));
    EXPECT_EQ(grid->columns, columns);
}

}  // namespace
}  // namespace slidecoop::testing

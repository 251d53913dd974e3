#include "scene/Layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "localization/Translate.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "scene/Behaviours.h"

namespace slidecoop::scene {

using platform::Canvas;
using platform::GameObject;
using platform::Image;
using platform::Ref;
using platform::Text;
using platform::Vec2;
using platform::Vec3;
using ObjectRef = Ref<GameObject>;

namespace {

// The backdrop is drawn for a 1080 x 1920 canvas; places are its pixels
// from the top left.
constexpr float kArtWidth = 1080, kArtHeight = 1920;
struct Cloud {
    float x, y, scale, opacity;
};
constexpr Cloud kClouds[] = {{170, 330, 1.0f, 0.95f}, {760, 520, 0.8f, 0.8f}, {120, 900, 0.7f, 0.55f},
                             {960, 1060, 0.9f, 0.6f}, {430, 150, 0.6f, 0.7f}, {600, 1300, 0.6f, 0.45f}};
constexpr float kSkyOverhang = 1.1f;
constexpr Vec2 kHillsSize{1080, 540}, kFieldSize{1080, 320};
// How far the top of the hills and of the field stand above the canvas's bottom edge.
constexpr float kHillsTop = 540, kFieldTop = 320;
// The top of the field's fence above the field picture's bottom edge. On a
// landscape canvas the hills and the field stand this much lower, and the
// board keeps above the fence.
constexpr float kFenceTop = 310, kLandscapeDrop = 200;
// The hills and the field are drawn three times side by side, the outer
// two mirrored, so that their edges meet and a wide canvas has no seams.
const char* const kStrips[] = {"Hills", "Field"};
const char* const kCopies[] = {"Left", "", "Right"};

// Around the board: the title plate and the hint header hang from the top
// of the safe area, the two rows of round buttons stand on its bottom.
constexpr float kTitleDrop = 75;         // the title plate's centre below the top
constexpr float kHintDrop = 226;         // the hint header's centre below the top
constexpr float kMenusRise = 98;         // the lower row's centre above the bottom
constexpr float kControlsRise = 292;     // the upper row's
constexpr float kTutorialRise = 482;     // the tutorial header's
constexpr float kButtonPitch = 330;      // between the buttons of a row
constexpr float kButtonHalfHeight = 88;  // of a round button
constexpr float kTitleHalfHeight = 65;
constexpr float kTitleHalfWidth = 260;
// The hint header holds three lines (the longest hints), the tutorial's two;
// their text keeps clear of the pill's rounded ends.
constexpr Vec2 kHintHeaderSize{1000, 150};
constexpr Vec2 kTutorialHeaderSize{1000, 124};
constexpr Vec2 kHeaderTextInset{140, 12};
constexpr float kGap = 14;  // between the board and what is around it
// The move counter and the par: beside the title plate on a portrait
// canvas, under it in a landscape column.
constexpr float kTallyBesideTitle = kTitleHalfWidth + 14 + kTallyPill.x / 2;
constexpr float kTallyColumnX = 10 + kTallyPill.x / 2;
constexpr float kSideMargin = 40;

// A landscape canvas has the controls in a column on the right.
constexpr float kColumnWidth = 660;
constexpr float kColumnPitch = 200;
constexpr Vec2 kColumnHintSize{kColumnWidth - 20, 250};
constexpr Vec2 kColumnTutorialSize{kColumnWidth - 20, 150};

// The board's pieces stand up to this far above their tile's centre, a
// tile reaches half its height (board units at scale 1).
constexpr float kPieceReach = kPieceSize.y / 2 + kPieceOffset.y;
// A board is never drawn larger than its pictures' own size.
constexpr float kLargestBoardScale = 1;

// A landscape canvas gets wide versions of the big windows: the panel wider
// than tall, the ribbon and the bottom row closer together, the levels in 7
// columns of 3, the characters in 4 columns of 2, the settings in two
// columns (switches on the left, buttons on the right).
constexpr float kWidePanelY = -40, kWidePanelHeight = 900;
constexpr float kWideRibbonY = 440, kWideBottomRowY = -400;
constexpr float kWideGridY = 20;
constexpr float kWideDailyX = -560, kWideDailyY = 322;
constexpr float kSettingsColumnX = 450;
constexpr float kLanguageInset = 60;
constexpr float kWideHintsWidth = 1760, kWideHintsPitch = 420;
constexpr float kWideHintsBodyY = 290, kWideHintsButtonY = 140;

// Windows keep this much of the safe area free around them.
constexpr float kWindowMargin = 24;

void SetSize(const ObjectRef& o, Vec2 size) {
    if (!o) return;
    if (auto image = o->GetComponent<Image>()) image->size = size;
}

void Place(const ObjectRef& o, float x, float y) {
    if (o) o->localPosition = {x, y, o->localPosition.z};
}

void PlaceButton(const Ref<platform::Button>& b, float x, float y) {
    if (b) Place(b->gameObjectRef(), x, y);
}

// A header bar (the hint's, the tutorial's) and its text box.
void SizeHeader(const ObjectRef& header, Vec2 size, Vec2 textBox) {
    if (!header) return;
    SetSize(header, size);
    for (int i = 0; i < header->childCount(); ++i)
        if (auto child = header->GetChild(i))
            if (auto text = child->GetComponent<Text>()) text->size = textBox;
}

float HalfHeight(const ObjectRef& o) {
    auto image = o ? o->GetComponent<Image>() : nullptr;
    return image ? image->size.y / 2 : 0;
}

bool Shown(const ObjectRef& o) { return o && o->activeSelf() && !o->isDestroyed(); }

// The extent of everything a window draws, around its own origin, at its own scale.
CanvasBox Extent(const GameObject& window) {
    CanvasBox box{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                  std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (int i = 0; i < window.childCount(); ++i) {
        auto child = window.GetChild(i);
        if (!child) continue;
        auto image = child->GetComponent<Image>();
        if (!image) continue;
        const Vec3 p = child->localPosition;
        const float hw = image->size.x * std::fabs(child->localScale.x) / 2;
        const float hh = image->size.y * std::fabs(child->localScale.y) / 2;
        box.left = std::min(box.left, p.x - hw);
        box.right = std::max(box.right, p.x + hw);
        box.bottom = std::min(box.bottom, p.y - hh);
        box.top = std::max(box.top, p.y + hh);
    }
    if (box.left > box.right) return {};
    return box;
}

}  // namespace

ObjectRef BuildBackground(platform::Scene& scene, const ObjectRef& parent) {
    // Sky, sun, clouds, hills and field as pictures of their own (see
    // tools/make_art.py): a few small pictures rasterise far faster than one
    // of the whole screen. GameLayout places them on the canvas.
    auto background = scene.CreateObject("Background", parent);
    auto picture = [&](const std::string& name, const std::string& sprite, Vec2 size, platform::Color color = {}) {
        auto o = scene.CreateObject(name, background);
        auto image = o->AddComponent<Image>();
        image->sprite = "_Sprites/" + sprite;
        image->size = size;
        image->color = color;
        return o;
    };
    picture("Sky", "Sky", {kArtWidth, kArtHeight});
    picture("Sun", "Sun", {460, 460});
    for (const Cloud& c : kClouds) picture("Cloud", "Cloud", {220 * c.scale, 144 * c.scale}, {1, 1, 1, c.opacity});
    for (const char* strip : kStrips)
        for (const char* copy : kCopies) {
            const bool hills = std::string(strip) == "Hills";
            // Only the middle hills have the barn: mirrored beside it, it
            // would stand twice on a wide screen.
            const bool side = *copy != '\0';
            picture(std::string(strip) + copy, hills && side ? "HillsPlain" : strip, hills ? kHillsSize : kFieldSize);
        }
    return background;
}

CanvasBox GameLayout::BoardArea(const Canvas& canvas) const {
    const bool hint = Shown(screens.hintHeader);
    const bool tutorial = Shown(screens.tutorialHeader) || Shown(screens.noWinNotice);
    if (canvas.landscape()) {
        const float columnLeft = canvas.right() - kColumnWidth;
        const float fence = -canvas.size.y / 2 + kFenceTop - kLandscapeDrop;
        return {canvas.left() + kSideMargin, std::max(canvas.bottom(), fence) + kGap, columnLeft - kGap,
                canvas.top() - kGap};
    }
    CanvasBox area;
    area.left = canvas.left() + kSideMargin;
    area.right = canvas.right() - kSideMargin;
    area.top = (hint ? canvas.top() - kHintDrop - kHintHeaderSize.y / 2 - kGap
                     : canvas.top() - kTitleDrop - kTitleHalfHeight - kGap) -
               NotSavedRoom();
    area.bottom = tutorial ? canvas.bottom() + kTutorialRise + HalfHeight(screens.tutorialHeader) + kGap
                           : canvas.bottom() + kControlsRise + kButtonHalfHeight + kGap;
    return area;
}

float GameLayout::NotSavedRoom() const { return Shown(screens.notSavedPill) ? kNotSavedPill.y + kGap : 0; }

void GameLayout::Arrange() {
    const Canvas& canvas = scene().canvas();
    if (!m_hasArranged || !(canvas == m_arranged)) {
        ArrangeBackground(canvas);
        ArrangeHud(canvas);
        ArrangeWindows(canvas);
        m_arranged = canvas;
        m_hasArranged = true;
    } else if (NotSavedRoom() != m_notSavedRoom) {
        ArrangeHud(canvas);
    }
    FitBoard(canvas);
}

void GameLayout::ArrangeBackground(const Canvas& canvas) {
    if (!background) return;
    const float w = canvas.size.x, h = canvas.size.y;
    const float top = h / 2, bottom = -h / 2;
    // The sky's picture is a strip of rows: it stretches to any shape. Its
    // rasterisation keeps the strip's proportions at the drawn height, so its
    // last column of pixels is mostly only partly covered; stretched across
    // the canvas that column would be a pale band down the right edge, so
    // the sky reaches a little past both edges.
    SetSize(background->Find("Sky"), {w * kSkyOverhang, h});
    // The sun keeps its corner; the clouds keep their place across the
    // width and down from the top, in proportion to the canvas.
    Place(background->Find("Sun"), w / 2 - (kArtWidth - 900), top - 210);
    int cloud = 0;
    for (int i = 0; i < background->childCount() && cloud < static_cast<int>(std::size(kClouds)); ++i) {
        auto child = background->GetChild(i);
        if (!child || child->name != "Cloud") continue;
        const Cloud& c = kClouds[cloud++];
        Place(child, (c.x - kArtWidth / 2) * w / kArtWidth, top - c.y * h / kArtHeight);
    }
    // Hills and field stand on the bottom edge; copies on both sides, wider
    // only past three pictures' width.
    const float copyWidth = std::max(kArtWidth, w / 3);
    for (const char* strip : kStrips) {
        const bool hills = std::string(strip) == "Hills";
        const Vec2 size{copyWidth, hills ? kHillsSize.y : kFieldSize.y};
        const float drop = canvas.landscape() ? kLandscapeDrop : 0;
        const float y = bottom + (hills ? kHillsTop : kFieldTop) - size.y / 2 - drop;
        for (int k = 0; k < 3; ++k) {
            auto o = background->Find(std::string(strip) + kCopies[k]);
            if (!o) continue;
            SetSize(o, size);
            Place(o, (k - 1) * copyWidth, y);
            o->localScale = {k == 1 ? 1.f : -1.f, 1, 1};
            // Copies that would fall wholly outside the canvas are not drawn.
            o->SetActive(k == 1 || w > copyWidth);
        }
    }
}

void GameLayout::ArrangeHud(const Canvas& canvas) {
    const ScreenObjects& s = screens;
    const float top = canvas.top(), bottom = canvas.bottom();
    float centre = 0, pitch = kButtonPitch;
    Vec2 hint = kHintHeaderSize, tutorial = kTutorialHeaderSize;
    float hintY = top - kHintDrop, tutorialY = bottom + kTutorialRise;
    // The note that progress cannot be kept: under the title (under the
    // tally in a landscape column); the hint header makes room for it.
    float notSavedTop = top - kTitleDrop - kTitleHalfHeight - kGap;
    if (canvas.landscape()) {
        centre = canvas.right() - kColumnWidth / 2;
        pitch = kColumnPitch;
        hint = kColumnHintSize;
        tutorial = kColumnTutorialSize;
        notSavedTop -= kTallyPill.y + kGap;
        hintY = notSavedTop - hint.y / 2;
        tutorialY = bottom + kControlsRise + kButtonHalfHeight + kGap + tutorial.y / 2;
    }
    m_notSavedRoom = NotSavedRoom();
    Place(s.notSavedPill, centre, notSavedTop - kNotSavedPill.y / 2);
    hintY -= m_notSavedRoom;
    if (s.title) Place(s.title->gameObject().parentRef(), centre, top - kTitleDrop);
    if (canvas.landscape()) {
        const float y = top - kTitleDrop - kTitleHalfHeight - kGap - kTallyPill.y / 2;
        Place(s.movesPill, centre - kTallyColumnX, y);
        Place(s.parPill, centre + kTallyColumnX, y);
    } else {
        Place(s.movesPill, centre - kTallyBesideTitle, top - kTitleDrop);
        Place(s.parPill, centre + kTallyBesideTitle, top - kTitleDrop);
    }
    Place(s.hintHeader, centre, hintY);
    SizeHeader(s.hintHeader, hint, {hint.x - kHeaderTextInset.x, hint.y - kHeaderTextInset.y});
    Place(s.tutorialHeader, centre, tutorialY);
    SizeHeader(s.tutorialHeader, tutorial, {tutorial.x - kHeaderTextInset.x, tutorial.y - kHeaderTextInset.y});
    // The notice of a board that can no longer be won stands where the
    // tutorial's header does (a tutorial board never gets one).
    Place(s.noWinNotice, centre, tutorialY);
    SizeHeader(s.noWinNotice, tutorial, {tutorial.x - kHeaderTextInset.x, tutorial.y - kHeaderTextInset.y});
    const Ref<platform::Button> upper[] = {s.undo, s.hints, s.replay};
    const Ref<platform::Button> lower[] = {s.levels, s.characters, s.settings};
    for (int i = 0; i < 3; ++i) {
        PlaceButton(upper[i], centre + (i - 1) * pitch, bottom + kControlsRise);
        PlaceButton(lower[i], centre + (i - 1) * pitch, bottom + kMenusRise);
    }
}

void GameLayout::KeepPortrait() {
    const ObjectRef windows[] = {screens.levelsScreen, screens.charactersScreen, screens.settingsScreen,
                                 screens.hintsScreen};
    for (const ObjectRef& screen : windows) {
        auto window = screen ? screen->Find("Window") : nullptr;
        if (!window) continue;
        for (int i = 0; i < window->childCount(); ++i) {
            auto child = window->GetChild(i);
            if (!child) continue;
            auto image = child->GetComponent<Image>();
            auto text = child->GetComponent<Text>();
            m_portrait.push_back(
                {child, child->localPosition, image ? image->size : Vec2{}, text ? text->size : Vec2{}});
            if (auto grid = child->GetComponent<GridLayout>())
                m_grids.push_back({grid, grid->columns, grid->rows, grid->spacing});
        }
    }
}

void GameLayout::ArrangeBigWindows(bool landscape) {
    if (m_portrait.empty()) KeepPortrait();
    for (const Kept& kept : m_portrait) {
        if (!kept.object) continue;
        kept.object->localPosition = kept.position;
        if (auto image = kept.object->GetComponent<Image>()) image->size = kept.size;
        if (auto text = kept.object->GetComponent<Text>()) {
            text->size = kept.textBox;
            text->align = kept.align;
        }
    }
    for (const KeptGrid& kept : m_grids) {
        if (!kept.grid) continue;
        kept.grid->columns = kept.columns;
        kept.grid->rows = kept.rows;
        kept.grid->spacing = kept.spacing;
    }
    if (!landscape) return;
    auto frame = [](const ObjectRef& screen, float panelWidth) {
        auto window = screen ? screen->Find("Window") : nullptr;
        if (!window) return window;
        Place(window->Find("Panel"), 0, kWidePanelY);
        SetSize(window->Find("Panel"), {panelWidth, kWidePanelHeight});
        Place(window->Find("Ribbon"), 0, kWideRibbonY);
        for (const char* name : {"Previous", "Close", "Next"})
            if (auto button = window->Find(name)) Place(button, button->localPosition.x, kWideBottomRowY);
        return window;
    };
    auto grid = [](const ObjectRef& window, int columns, int rows, Vec2 spacing) {
        auto o = window ? window->Find("Grid") : nullptr;
        auto layout = o ? o->GetComponent<GridLayout>() : nullptr;
        if (!layout) return;
        Place(o, 0, kWideGridY);
        layout->columns = columns;
        layout->rows = rows;
        layout->spacing = spacing;
    };
    if (auto window = frame(screens.levelsScreen, 1800)) {
        // Today's board in the panel's upper left corner, the grid a little lower.
        grid(window, 7, 3, {46, 12});
        Place(window->Find("Grid"), 0, kWideGridY - 45);
        Place(window->Find("Daily"), kWideDailyX, kWideDailyY);
    }
    grid(frame(screens.charactersScreen, 1400), 4, 2, {60, 20});
    if (frame(screens.settingsScreen, 1860)) {
        const ScreenObjects& w = screens;
        auto object = [](const auto& component) { return component ? component->gameObjectRef() : ObjectRef{}; };
        const float left = -kSettingsColumnX, right = kSettingsColumnX;
        const float rows[] = {250, 100, -50};
        const ObjectRef switches[] = {object(w.music), object(w.sound), object(w.vibration)};
        // Without the rating button the feedback closes up under the language.
        std::vector<ObjectRef> buttons{object(w.language)};
        if (w.rate) buttons.push_back(object(w.rate));
        buttons.push_back(object(w.feedback));
        for (int i = 0; i < 3; ++i) {
            Place(switches[i], left, rows[i]);
            // The language button keeps its language's name beside it, the
            // two a little in from the frame.
            if (i < static_cast<int>(buttons.size()) && buttons[i])
                Place(buttons[i], right + (i == 0 ? buttons[i]->localPosition.x - kLanguageInset : 0), rows[i]);
        }
        for (auto label : {object(w.languageName), object(w.languageCode)}) {
            if (label)
                Place(label, right + label->localPosition.x - kLanguageInset, rows[0] + label->localPosition.y - 110);
        }
        Place(w.keyboardHelp, left, -262);
        Place(object(w.version), right, -200);
        // The second page: its rows one under another across the middle.
        const ObjectRef second[] = {object(w.tapToMove), object(w.reducedMotion), object(w.textSize)};
        for (int i = 0; i < 3; ++i) Place(second[i], 0, 270 - 195.f * i);
        // The page arrows and the close button under the right column, clear
        // of the keys listed on the left.
        auto window = screens.settingsScreen->Find("Window");
        for (const char* name : {"Previous", "Close", "Next"})
            if (auto button = window ? window->Find(name) : nullptr)
                Place(button, button->localPosition.x + right, button->localPosition.y);
    }
    // The hints window: the four choices side by side, each with its name
    // and what it does under it, and what they cost under them all.
    if (auto window = frame(screens.hintsScreen, kWideHintsWidth)) {
        auto label = [&](const char* name, float x, float y, Vec2 box) {
            auto o = window->Find(name);
            Place(o, x, y);
            if (auto text = o ? o->GetComponent<Text>() : nullptr) {
                text->size = box;
                text->align = Text::Align::Center;
            }
        };
        label("Body", 0, kWideHintsBodyY, {kWideHintsWidth - 260, 110});
        const char* choices[] = {"Hint", "Solution", "Skip", "NextMove"};
        for (int i = 0; i < 4; ++i) {
            const float x = (i - 1.5f) * kWideHintsPitch;
            const std::string name = choices[i];
            Place(window->Find(name), x, kWideHintsButtonY);
            label((name + "Label").c_str(), x, kWideHintsButtonY - 120, {kWideHintsPitch - 40, 64});
            label((name + "Note").c_str(), x, kWideHintsButtonY - 230, {kWideHintsPitch - 40, 150});
        }
        label("Cost", 0, kWideHintsButtonY - 380, {kWideHintsWidth - 260, 116});
    }
}

void GameLayout::ArrangeWindows(const Canvas& canvas) {
    ArrangeBigWindows(canvas.landscape());
    const ObjectRef all[] = {screens.hintsScreen,    screens.levelsScreen, screens.charactersScreen,
                             screens.settingsScreen, screens.failedScreen, screens.challengeScreen,
                             screens.unlockScreen,   screens.finalScreen,  screens.sideScreen};
    const CanvasBox safe{canvas.left(), canvas.bottom(), canvas.right(), canvas.top()};
    for (const ObjectRef& screen : all) {
        if (!screen) continue;
        auto window = screen->Find("Window");
        if (!window) continue;
        // The window shrinks to fit the safe area, about the safe area's centre.
        const CanvasBox extent = Extent(*window);
        float scale = 1;
        if (extent.width() > 0 && extent.height() > 0)
            scale = std::min({1.f, (safe.width() - 2 * kWindowMargin) / extent.width(),
                              (safe.height() - 2 * kWindowMargin) / extent.height()});
        const Vec2 c = safe.centre();
        const Vec2 e = extent.centre();
        screen->localPosition = {c.x - e.x * scale, c.y - e.y * scale, 0};
        screen->localScale = {scale, scale, 1};
        // The veil covers the whole canvas, whatever the window's scale.
        if (auto veil = screen->Find("Dim")) {
            SetSize(veil, {canvas.size.x / scale, canvas.size.y / scale});
            veil->localPosition = {-screen->localPosition.x / scale, -screen->localPosition.y / scale, 0};
        }
    }
}

void GameLayout::FitBoard(const Canvas& canvas) {
    if (!board.board || !board.scaleTarget || !board.tiles) return;
    // The tiles' extent in the record's own units; pieces stand up to
    // kPieceReach above a tile's centre.
    CanvasBox tiles{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    int count = 0;
    for (int i = 0; i < board.tiles->childCount(); ++i) {
        auto tile = board.tiles->GetChild(i);
        if (!tile || tile->isDestroyed() || !tile->activeSelf()) continue;
        const Vec3 p = tile->localPosition;
        tiles.left = std::min(tiles.left, p.x - kTileSize.x / 2);
        tiles.right = std::max(tiles.right, p.x + kTileSize.x / 2);
        tiles.bottom = std::min(tiles.bottom, p.y - kTileSize.y / 2);
        tiles.top = std::max(tiles.top, p.y + std::max(kTileSize.y / 2, kPieceReach));
        ++count;
    }
    if (count == 0) return;
    const float record = std::max(1e-3f, std::fabs(board.scaleTarget->localScale.x));
    // Where the record puts the board on the 1080 x 1920 canvas, and the
    // space it had there.
    const CanvasBox placed{kBoardOrigin.x + tiles.left * record, kBoardOrigin.y + tiles.bottom * record,
                           kBoardOrigin.x + tiles.right * record, kBoardOrigin.y + tiles.top * record};
    const CanvasBox reference = BoardArea(Canvas{});
    const CanvasBox area = BoardArea(canvas);
    // As large as the free space allows, never larger than the pictures' own size.
    const float k = std::max(
        0.f, std::min({area.width() / placed.width(), area.height() / placed.height(), kLargestBoardScale / record}));
    // The record's sideways offset from the middle of its space is kept,
    // scaled with the board, as far as the board stays inside the free
    // space. Upwards it is centred: records lift their boards well above the
    // middle, which on a tall screen left a wide empty band under them.
    const float offset = (placed.centre().x - reference.centre().x) * k;
    const float halfW = placed.width() * k / 2;
    auto clampInto = [](float v, float lo, float hi) { return lo > hi ? (lo + hi) / 2 : std::clamp(v, lo, hi); };
    const Vec2 centre{clampInto(area.centre().x + offset, area.left + halfW, area.right - halfW), area.centre().y};
    // The board object's origin is kBoardOrigin on the reference canvas.
    board.board->localScale = {k, k, 1};
    board.board->localPosition = {centre.x - (placed.centre().x - kBoardOrigin.x) * k,
                                  centre.y - (placed.centre().y - kBoardOrigin.y) * k, 0};
    m_boardScale = k;
}

}  // namespace slidecoop::scene

#pragma once
// Lays the game out on the canvas the screen gives it (see platform/Canvas.h),
// and again whenever that canvas changes shape:
//
//   portrait                         landscape
//   ┌──────────────────┐             ┌────────────────────────┬──────────┐
//   │    [ Level 12 ]  │ top of the  │                        │[Level 12]│
//   │  ┌─ hint ─────┐  │ safe area   │                        │ ┌─hint─┐ │
//   │                  │             │         board          │          │
//   │      board       │             │     (full height)      │ tutorial │
//   │                  │             │                        │ (U)(H)(R)│
//   │  (U)  (H)  (R)   │ bottom of   │                        │ (L)(C)(S)│
//   │  (L)  (C)  (S)   │ the safe    └────────────────────────┴──────────┘
//   └──────────────────┘ area
//
// The backdrop reaches every edge (sky above, hills and field below, and on
// both sides); the board is scaled into the space left free, starting from
// how large its record makes it and keeping the record's sideways offset;
// every window is fitted into the safe area, and a landscape canvas gets
// wide versions of the big windows and of the hints window.
#include <vector>

#include "platform/Canvas.h"
#include "platform/Object.h"
#include "platform/Widgets.h"
#include "scene/Behaviours.h"
#include "scene/BoardScene.h"
#include "scene/Screens.h"

namespace slidecoop::scene {

// A rectangle on the canvas, in canvas units (y up).
struct CanvasBox {
    float left = 0, bottom = 0, right = 0, top = 0;
    float width() const { return right - left; }
    float height() const { return top - bottom; }
    platform::Vec2 centre() const { return {(left + right) / 2, (bottom + top) / 2}; }
};

// The picture drawn behind everything, its pieces placed by GameLayout; make
// it the first child of the canvas.
platform::Ref<platform::GameObject> BuildBackground(platform::Scene& scene,
                                                    const platform::Ref<platform::GameObject>& parent);

class GameLayout : public platform::ComponentOf<GameLayout> {
public:
    platform::Ref<platform::GameObject> background;
    BoardObjects board;
    ScreenObjects screens;

    // Before the frame is drawn: the backdrop, the controls and the windows
    // when the canvas changed shape, and the board whenever what it depends
    // on changed (a new board, a header shown or hidden).
    void LateUpdate() override { Arrange(); }
    void Arrange();

    // Where the board may go on this canvas: between the headers and the
    // buttons, or beside the column of controls on a landscape canvas.
    CanvasBox BoardArea(const platform::Canvas& canvas) const;
    // The scale the board gets on top of its record's own.
    float boardScale() const { return m_boardScale; }

private:
    void ArrangeBackground(const platform::Canvas& canvas);
    void ArrangeHud(const platform::Canvas& canvas);
    void ArrangeWindows(const platform::Canvas& canvas);
    void FitBoard(const platform::Canvas& canvas);
    // The height the note that progress cannot be kept takes while it is shown.
    float NotSavedRoom() const;

    // What the big windows and the hints window were built with (the portrait arrangement), to
    // go back to from the landscape one.
    struct Kept {
        platform::Ref<platform::GameObject> object;
        platform::Vec3 position;
        platform::Vec2 size, textBox;
        platform::Text::Align align = platform::Text::Align::Center;
    };
    std::vector<Kept> m_portrait;
    struct KeptGrid {
        platform::Ref<GridLayout> grid;
        int columns, rows;
        platform::Vec2 spacing;
    };
    std::vector<KeptGrid> m_grids;
    void KeepPortrait();
    void ArrangeBigWindows(bool landscape);

    platform::Canvas m_arranged;
    bool m_hasArranged = false;
    float m_notSavedRoom = 0;  // what ArrangeHud made room for
    float m_boardScale = 1;
};

}  // namespace slidecoop::scene

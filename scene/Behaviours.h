#pragma once
// The small behaviours the screens are made of: a grid that places a page's
// buttons, the looks of toggles and buttons that follow their state, the pop
// of a press or an opening window, and the tutorial hand's swipe.
#include <string>
#include <vector>

#include "localization/Translate.h"
#include "platform/Object.h"
#include "platform/Widgets.h"

namespace slidecoop::scene {

// Lays out the live children of its object as a grid, row by row from the
// top left, every frame before drawing. The grid is centred on the object as
// if it were full, so a short last page starts at the top like the others.
class GridLayout : public platform::ComponentOf<GridLayout> {
public:
    int columns = 3;
    int rows = 7;
    platform::Vec2 cell{184, 192};
    platform::Vec2 spacing{0, 0};

    void LateUpdate() override { Arrange(); }
    void Arrange();
    platform::Vec3 Position(int index) const;
};

// The settings' two pages: sound, language and help first, then how the game
// is seen and played. The arrows turn them; the window opens on the first.
class SettingsPages : public platform::ComponentOf<SettingsPages> {
public:
    std::vector<platform::Ref<platform::GameObject>> first, second;
    platform::Ref<platform::Button> previous, next;

    void OnEnable() override { Show(0); }
    void Show(int page);
    int page() const { return m_page; }

private:
    int m_page = 0;
};

// Keeps a toggle's switch picture and icon in step with its state.
class ToggleLook : public platform::ComponentOf<ToggleLook> {
public:
    platform::Ref<platform::Toggle> toggle;
    platform::Ref<platform::Image> knob, icon;
    std::string knobOn, knobOff, iconOn, iconOff;

    void LateUpdate() override;
};

// The look of the button on its own object: greyed out while it refuses
// presses (a solution playing, the tutorial, the first or last page), so a
// press that does nothing is expected, and pushed in while a finger or the
// mouse holds it down.
class ButtonLook : public platform::ComponentOf<ButtonLook> {
public:
    // The face is the object's own picture; a refused button shows this
    // picture in its place ("" tints the face grey instead).
    std::string disabledFace;
    std::vector<platform::Ref<platform::Image>> icons;  // pictures on the face

    static constexpr platform::Color kEnabled{1, 1, 1, 1};
    static constexpr platform::Color kGreyFace{0.74f, 0.74f, 0.76f, 1};
    static constexpr platform::Color kDisabledIcon{1, 1, 1, 0.5f};
    static constexpr platform::Color kHeld{0.84f, 0.84f, 0.84f, 1};
    static constexpr float kHeldScale = 0.93f;

    bool refused() const;
    bool held() const;
    void LateUpdate() override;

private:
    std::string m_face;  // the face's own picture while a refused one stands in
    bool m_held = false;
};

// A pop that makes a press or a window opening felt: the object starts a
// little off its size and springs back to it. With reduced motion a window
// fades in instead and a press does not pop.
class Pop : public platform::ComponentOf<Pop> {
public:
    float from = 1.05f;  // the scale it starts at
    float duration = 0.18f;
    bool onEnable = false;  // a window pops when it is shown

    void OnEnable() override;
    void Play();
};

// The tutorial hand's gesture: it slides in the asked direction, again and
// again, fading in and out. A swipe counts anywhere on the screen, so the
// hand shows it beside the board, where it hides none of the pieces the
// player is told to look at: under the board, above it (pointing down), or
// at its left or right, wherever its whole slide has room; from the
// character, drawn under the pieces, when there is room nowhere.
class GameLayout;
class SwipeGesture : public platform::ComponentOf<SwipeGesture> {
public:
    platform::Ref<platform::CanvasGroup> group;  // fades the hand and its ring
    platform::Vec2 direction{0, 0};              // unit vector on the canvas; (0, 0) rests
    float distance = 230;
    float period = 1.4f;
    platform::Vec3 fallback{0, 150, 0};  // where the gesture starts when there is no board
    // The board's tiles (their container), whose extent the gesture keeps
    // clear of, and the layout, whose free space around the board it uses.
    platform::Ref<platform::GameObject> tiles;
    platform::Ref<GameLayout> layout;
    // Where the hand is drawn: its own layer over everything when it stands
    // beside the board, else on the board under the pieces, so that it never
    // hides one.
    platform::Ref<platform::GameObject> overAll, underPieces;
    // How far from the board (its pieces included) the hand keeps.
    static constexpr float kClearance = 30;

    void OnEnable() override { m_time = 0; }
    void Update() override;
    // The hand moves every frame while it is shown.
    bool Animating() const override { return true; }
    // "Stage1" Right, "Stage2" Down, "Stage3" Left, as the board draws them.
    void OnTrigger(const std::string& trigger);

private:
    float m_time = 0;
};

// Hides a layer (the title and the board buttons) while one of the given
// screens is open, so nothing of it shows around a window; a screen that
// fades in takes the layer away as it comes.
class HideUnder : public platform::ComponentOf<HideUnder> {
public:
    std::vector<platform::Ref<platform::GameObject>> screens;
    platform::Ref<platform::CanvasGroup> group;  // the layer's

    void LateUpdate() override;
};

// Shows its note while what the note says holds: the board is a level whose
// completed mark is still to be won, which a hint, the solution or a skip
// would cost.
class HintCostNote : public platform::ComponentOf<HintCostNote> {
public:
    platform::Ref<platform::GameObject> note;

    static bool Applies();
    void OnEnable() override;
};

// Shows its note while the settings say progress cannot be kept (no folder
// to save in, a failed save, the browser's storage refusing it).
class SaveWarning : public platform::ComponentOf<SaveWarning> {
public:
    platform::Ref<platform::GameObject> note;

    void Awake() override { LateUpdate(); }
    // Looked at in each frame the game draws: a failed save is followed by
    // frames (the pause that made it ends; the page wakes the game).
    void LateUpdate() override;
};

// Brings a window in late: it waits below the screen, then rises into place,
// so the board stays in sight through the backdrop for a moment first (with
// reduced motion it stands in place at once).
class ArriveLate : public platform::ComponentOf<ArriveLate> {
public:
    float delay = 0.45f;
    float duration = 0.4f;
    float below = -3000;  // where it waits, under its place and out of sight on any screen

    void OnEnable() override;
    void Update() override;
    bool arrived() const { return m_time >= delay + duration; }

private:
    void Place();
    float m_time = 0;
};

// The moment between a won board and the next: a banner pops up over the
// board while the chickens go free, and goes when the next board comes.
class CompletionBanner : public platform::ComponentOf<CompletionBanner> {
public:
    platform::Ref<platform::GameObject> banner;
    platform::Ref<platform::GameObject> star;  // shown when the level has its completed mark
    platform::Ref<Translate> title;            // a level's or a challenge's words
    float duration = 1.0f;                     // the next board comes a second after the win
    // How far below the top of the board's area the banner's middle goes.
    static constexpr float kBannerDrop = 175;

    void Update() override;

private:
    int m_seen = -1;  // wins seen so far (the end-of-level effect's plays)
    float m_left = 0;
};

// The moves of a hint or a solution as they play: a trail of dots on the
// ground behind the character, fading out.
class HintTrail : public platform::ComponentOf<HintTrail> {
public:
    std::string sprite;
    platform::Vec2 size{44, 26};
    float spacing = 44;  // board units between two dots
    float fade = 1.8f;
    platform::Vec3 offset;  // from the character's object to its feet

    void Update() override;

private:
    void Drop(platform::GameObject& ground, platform::Vec3 at);
    platform::Vec3 m_last;
    bool m_trailing = false;
};

}  // namespace slidecoop::scene

#pragma once
// The small behaviours the screens are made of: a grid that places a page's
// buttons, the looks of toggles and buttons that follow their state, the pop
// of a press or an opening window, and the tutorial hand's swipe.
#include <string>
#include <vector>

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

// Keeps a toggle's switch picture and icon in step with its state.
class ToggleLook : public platform::ComponentOf<ToggleLook> {
public:
    platform::Ref<platform::Toggle> toggle;
    platform::Ref<platform::Image> knob, icon;
    std::string knobOn, knobOff, iconOn, iconOff;

    void LateUpdate() override;
};

// Shows a button that refuses presses (a solution playing, the tutorial, the
// first or last page) as greyed out, so a press that does nothing is expected.
class ButtonLook : public platform::ComponentOf<ButtonLook> {
public:
    platform::Ref<platform::Button> button;
    std::vector<platform::Ref<platform::Image>> images;  // the face and its icon

    static constexpr platform::Color kEnabled{1, 1, 1, 1};
    static constexpr platform::Color kDisabled{0.62f, 0.62f, 0.62f, 0.9f};

    void LateUpdate() override;
};

// A pop that makes a press or a window opening felt: the object starts a
// little off its size and springs back to it.
class Pop : public platform::ComponentOf<Pop> {
public:
    float from = 1.05f;  // the scale it starts at
    float duration = 0.18f;
    bool onEnable = false;  // a window pops when it is shown

    void OnEnable() override;
    void Play();
};

// The tutorial hand's gesture: it slides from the character in the asked
// direction, again and again, fading in and out.
class SwipeGesture : public platform::ComponentOf<SwipeGesture> {
public:
    platform::Ref<platform::CanvasGroup> group;  // fades the hand and its ring
    platform::Vec2 direction{0, 0};              // unit vector on the canvas; (0, 0) rests
    float distance = 230;
    float period = 1.4f;
    platform::Vec3 fallback{0, 150, 0};  // where the gesture starts when there is no character

    void OnEnable() override { m_time = 0; }
    void Update() override;
    // "Stage1" Right, "Stage2" Down, "Stage3" Left, as the board draws them.
    void OnTrigger(const std::string& trigger);

private:
    float m_time = 0;
};

}  // namespace slidecoop::scene

#pragma once
// How the player asked for the game to be seen and played: moving by taps on
// the board, less motion on the screen, larger text. The choices are plain
// settings in the save store; the scene hands this component the store and
// gives it to whatever follows a choice (the swipe input, the pops of the
// windows, the settings' own controls). It tells the scene its text scale
// and whether motion is reduced, which the drawing follows.
#include <array>

#include "platform/Object.h"

namespace slidecoop {

class SaveData;

class AccessOptions : public platform::ComponentOf<AccessOptions> {
public:
    static constexpr const char* kTapToMoveKey = "tap-to-move";
    static constexpr const char* kReducedMotionKey = "reduced-motion";
    static constexpr const char* kTextScaleKey = "text-scale";
    // The sizes of text to choose from, in per cent; the first is the default.
    static constexpr std::array<int, 3> kTextScales{100, 125, 150};

    // Where the choices are kept.
    platform::Ref<SaveData> store;

    // The stored choices, the scene told of them. Reduced motion follows the
    // system's request (a browser's prefers-reduced-motion) until the player
    // sets it here.
    void Start() override;

    bool tapToMove();
    bool reducedMotion();
    int textScale();

    void SetTapToMove(bool on);
    void SetReducedMotion(bool on);
    // The next text size, after the largest the smallest.
    void NextTextScale();

    // A stored text scale as the choice it stands for: one of kTextScales,
    // else the default.
    static int TextScaleOf(int stored);

private:
    void Read();
    void Apply();
    bool m_read = false;
    bool m_tapToMove = false;
    bool m_reducedMotion = false;
    int m_textScale = kTextScales[0];
};

}  // namespace slidecoop

#pragma once
// Keyboard commands a backend with a keyboard hands to the game. The backend
// maps physical keys to these; the game scene decides what each one does.
#include <functional>

namespace slidecoop::platform {

enum class Key {
    Up,  // the board's four directions as drawn
    Right,
    Down,
    Left,
    Undo,
    Replay,
    Back,  // closes the top screen
};

using KeyHandler = std::function<void(Key)>;

}  // namespace slidecoop::platform

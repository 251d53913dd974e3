#pragma once
// What the desktop's keys do in the game.
#include "platform/Keys.h"
#include "platform/Scene.h"

namespace slidecoop::game {

// Arrow keys move like a swipe in the board's direction as drawn (up is the
// board's Up, towards the upper right), Backspace or Z undoes, R replays and
// Escape closes the screen on top. Each goes through the same checks as the
// touch or button it stands for.
void HandleGameKey(platform::Key key);

}  // namespace slidecoop::game

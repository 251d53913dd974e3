#pragma once
// A level record drawn as text, for the level tools: the grid with every
// square's object and fence, a list of the objects with their details, and
// the solution key.
#include <string>

#include "board/Level.h"

namespace slidecoop {

// The three-character code of one square in the drawing ("P> ", "Zu*").
std::string SquareCode(const InteractableObject& entry);
std::string DrawLevel(const Level& level);

}  // namespace slidecoop

#pragma once
// Between the game's level records and the search model.
#include <vector>

#include "board/Level.h"
#include "levelkit/Model.h"

namespace slidecoop::levelkit {

Puzzle FromLevel(const Level& level);
InteractableObject ToObject(const SnapshotEntry& entry);
std::vector<InteractableObject> ToObjects(const std::vector<SnapshotEntry>& entries);
std::vector<int> ToMoves(const std::vector<Direction>& moves);

}  // namespace slidecoop::levelkit

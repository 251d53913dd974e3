#pragma once
// How one cell of a running board is written into an undo snapshot: the same
// entry type as a level record's, so restoring it is just filling the cell
// again.
#include <vector>

#include "board/Cell.h"
#include "board/Level.h"
#include "platform/Object.h"

namespace slidecoop {

// The entry for one cell. `facing` is the character's facing to record when
// the character stands on it (the manager's CurrentDirection).
InteractableObject SnapshotEntry(const Cell& cell, Direction facing);

// One entry per cell, in board order. A cell that is gone is written as
// plain ground, so the snapshot keeps one entry per position.
std::vector<InteractableObject> SnapshotBoard(const std::vector<platform::Ref<Cell>>& cells, Direction facing);

}  // namespace slidecoop

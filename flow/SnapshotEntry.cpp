/*
 * Turns the live cells of a board into plain record entries. SnapshotBoard walks the cells in
 * order and hands each existing one to SnapshotEntry, which picks the type from the occupant. Only
 * a block or the character goes through CarriedObjects, because its type takes the place of what
 * lies beneath.
 */
#include "flow/SnapshotEntry.h"

namespace slidecoop {

namespace {
// What lies under the character or the block, so that restoring the cell
// puts it back beneath the piece.
void CarriedObjects(const Cell& cell, InteractableObject& entry) {
    if (cell.isSnakeDeathPoint) entry.SnakePoint = cell.snake;
    if (cell.isOpenPumkin) entry.wasOnPumkin = true;
    if (cell.isOpenSpikes) entry.wasOnSpikes = true;
    if (cell.isCloseHole) entry.wasOnHole = true;
    if (cell.cellObjects == InteractableObjectType::Final) entry.wasFinalWithBlock = true;
}
}  // namespace

InteractableObject SnapshotEntry(const Cell& cell, Direction facing) {
    InteractableObject entry;
    // The block is tested first, so a cell flagged as both is written as a block and its facing is
    // not recorded.
    if (cell.isBlock) {
        entry.Type = InteractableObjectType::Block;
        CarriedObjects(cell, entry);
    } else if (cell.isPlayer) {
        entry.Type = InteractableObjectType::Player;
        entry.direction = facing;
        CarriedObjects(cell, entry);
    } else {
        entry.Type = cell.cellObjects;
        if (cell.isSnakeDeathPoint) entry.SnakePoint = cell.snake;
    }
    entry.wasFinalCell = cell.isFinal;
    // One flag serves three pieces: a block over a closed hole gets Type Block, wasOnHole and
    // IsOpened.
    entry.IsOpened = cell.isClosePumkin || cell.isCloseSpikes || cell.isCloseHole;
    entry.Flip = cell.isFlip;
    entry.SnakeDeath = cell.subSnakeDeath;
    entry.Fences = slidecoop::Fences{cell.isFenseTop, cell.isFenseBottom, cell.isFenseLeft, cell.isFenseRight};
    return entry;
}

std::vector<InteractableObject> SnapshotBoard(const std::vector<platform::Ref<Cell>>& cells, Direction facing) {
    std::vector<InteractableObject> snapshot;
    snapshot.reserve(cells.size());
    for (const auto& cell : cells) snapshot.push_back(cell ? SnapshotEntry(*cell, facing) : InteractableObject{});
    return snapshot;
}

}  // namespace slidecoop

/*
 * Converts cell by cell between the game's level records and the search model, keeping the order
 * of the cells. FromLevel turns a whole level into a Puzzle, ToObject and ToObjects turn snapshot
 * entries back into game objects, and ToMoves turns directions into plain numbers. The enums cross
 * over by their integer values, so the paired enums must number their members alike.
 */
#include "levelkit/FromLevel.h"

namespace slidecoop::levelkit {

Puzzle FromLevel(const Level& level) {
    Puzzle p;
    // The width becomes the rows and the height the columns. Generator.cpp numbers cells the same
    // way: row times LevelHeight plus column.
    p.rows = level.LevelWidth;
    p.cols = level.LevelHeight;
    for (const InteractableObject& o : level.InteractableObjects) {
        Square s;
        s.type = static_cast<Kind>(static_cast<int>(o.Type));
        s.snakePoint = static_cast<Side>(static_cast<int>(o.SnakePoint));
        s.flip = o.Flip;
        s.snakeDeath = o.SnakeDeath;
        s.direction = static_cast<int>(o.direction);
        s.wasOnSpikes = o.wasOnSpikes;
        s.wasOnPumkin = o.wasOnPumkin;
        s.wasOnHole = o.wasOnHole;
        s.wasFinalCell = o.wasFinalCell;
        s.wasFinalWithBlock = o.wasFinalWithBlock;
        s.fenceTop = o.Fences.Top;
        s.fenceBottom = o.Fences.Bottom;
        s.fenceLeft = o.Fences.Left;
        s.fenceRight = o.Fences.Right;
        p.squares.push_back(s);
    }
    return p;
}

InteractableObject ToObject(const SnapshotEntry& e) {
    InteractableObject o;
    o.Type = static_cast<InteractableObjectType>(static_cast<int>(e.type));
    o.SnakePoint = static_cast<SnakeEnum>(static_cast<int>(e.snakePoint));
    o.Flip = e.flip;
    o.SnakeDeath = e.snakeDeath;
    // The opened state is carried over here, while FromLevel does not pass IsOpened on.
    o.IsOpened = e.isOpened;
    o.direction = static_cast<Direction>(e.direction);
    o.wasOnSpikes = e.wasOnSpikes;
    o.wasOnPumkin = e.wasOnPumkin;
    o.wasOnHole = e.wasOnHole;
    o.wasFinalCell = e.wasFinalCell;
    o.wasFinalWithBlock = e.wasFinalWithBlock;
    o.Fences.Top = e.fenceTop;
    o.Fences.Bottom = e.fenceBottom;
    o.Fences.Left = e.fenceLeft;
    o.Fences.Right = e.fenceRight;
    return o;
}

std::vector<InteractableObject> ToObjects(const std::vector<SnapshotEntry>& entries) {
    std::vector<InteractableObject> out;
    out.reserve(entries.size());
    for (const SnapshotEntry& e : entries) out.push_back(ToObject(e));
    return out;
}

std::vector<int> ToMoves(const std::vector<Direction>& moves) {
    std::vector<int> out;
    for (Direction d : moves) out.push_back(static_cast<int>(d));
    return out;
}

}  // namespace slidecoop::levelkit

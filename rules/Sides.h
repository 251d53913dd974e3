#pragma once
// The sides of a square as a step in one direction sees them: the fence on
// the side it leaves by, and the board's edge.
#include "board/Cell.h"
#include "board/Level.h"

namespace slidecoop::sides {

// The fence on the side a step in direction d leaves the square by.
inline bool FenceOn(const Cell& cell, Direction d) {
    switch (d) {
        case Direction::Up:
            return cell.isFenseTop;
        case Direction::Right:
            return cell.isFenseRight;
        case Direction::Down:
            return cell.isFenseBottom;
        case Direction::Left:
            return cell.isFenseLeft;
    }
    return false;
}

// The board ends on that side: no step in direction d leaves this square.
inline bool EdgeOn(const Cell& cell, Direction d) {
    switch (d) {
        case Direction::Up:
            return cell.isTop;
        case Direction::Right:
            return cell.isRight;
        case Direction::Down:
            return cell.isBottom;
        case Direction::Left:
            return cell.isLeft;
    }
    return false;
}

}  // namespace slidecoop::sides

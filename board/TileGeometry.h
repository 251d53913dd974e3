#pragma once
// Where a board's tiles lie, in canvas units from the board's origin: the
// one home of the board's geometry for the generator, the tutorial's swipe
// and the level tool's fitting of boards to the screen.
#include "platform/Types.h"

namespace slidecoop {

// Tile spacing without extra spacing: a column step and a row step differ
// slightly in width so the diamond's sides meet cleanly; the whole board is
// lifted a bit.
inline constexpr float kColumnStepX = 121.f, kRowStepX = 122.6f, kStepY = 69.7f, kBoardLift = 50.f;
// The extra spacing between tiles the game builds its boards with, both ways.
inline constexpr float kTileSpacing = 3.f;

// The centre of the tile of a row and column. With the game's spacing one
// column step moves it by (+124, -72.7), one row step by (-125.6, -72.7).
constexpr platform::Vec2 TileOffset(int row, int column, float spacingX = kTileSpacing, float spacingY = kTileSpacing) {
    const float r = static_cast<float>(row), c = static_cast<float>(column);
    return {c * (kColumnStepX + spacingX) - r * (kRowStepX + spacingX),
            kBoardLift - c * (kStepY + spacingY) - r * (kStepY + spacingY)};
}

}  // namespace slidecoop

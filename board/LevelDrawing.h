#pragma once
// A level record drawn as text, for the level tools: the grid with every
// square's object and fence, a list of the objects with their details, and
// the solution key.
#include <cstdint>
#include <string>
#include <vector>

#include "board/Level.h"

namespace slidecoop {

// The three-character code of one square in the drawing ("P> ", "Zu*").
std::string SquareCode(const InteractableObject& entry);
std::string DrawLevel(const Level& level);

// Squares and fences to mark in the grid: a marked square's code ends in
// "x" instead of its mirror mark, a marked fence is drawn "!" (or "-!-")
// when every fence on that boundary is marked.
struct GridMarks {
    static constexpr std::uint8_t kTop = 1, kRight = 2, kBottom = 4, kLeft = 8;
    std::vector<bool> squares;         // by square index
    std::vector<std::uint8_t> fences;  // by square index: the marked sides
};
// The grid alone, with the column and row numbers, as DrawLevel draws it.
std::string DrawGrid(const Level& level, const GridMarks& marks = {});

}  // namespace slidecoop

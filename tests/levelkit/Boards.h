#pragma once
// Small boards drawn as text for the model's tests: one string per row, one
// letter per cell.
//   .  ground     P  character (facing Right)   F  goal      Z  zombie
//   L  log        O  pumpkin                    S  spikes    H  hole
//   B  block      N  snake whose death point is the '>' cell right of it
#include <string>
#include <vector>

#include "levelkit/Model.h"

namespace slidecoop::levelkit::testing {

inline Puzzle Draw(const std::vector<std::string>& rows) {
    Puzzle p;
    p.rows = static_cast<int>(rows.size());
    p.cols = static_cast<int>(rows.at(0).size());
    for (int r = 0; r < p.rows; ++r) {
        for (int c = 0; c < p.cols; ++c) {
            Square s;
            switch (rows[r][c]) {
                case 'P': s.type = Kind::Player; break;
                case 'F': s.type = Kind::Final; break;
                case 'Z': s.type = Kind::ZombieUp; break;
                case 'L': s.type = Kind::LogVertical; break;
                case 'O': s.type = Kind::Pumkin; break;
                case 'S': s.type = Kind::Spikes; break;
                case 'H': s.type = Kind::Hole; break;
                case 'B': s.type = Kind::Block; break;
                case 'N': s.type = Kind::SnakeDown; s.snakeDeath = r * p.cols + c + 1; break;
                case '>': s.type = Kind::SnakeDeathUp; break;
                default: break;
            }
            p.squares.push_back(s);
        }
    }
    return p;
}

// Fences are added by cell index and side letter (T, B, L, R).
inline Puzzle& Fence(Puzzle& p, int index, char side) {
    Square& s = p.squares.at(index);
    if (side == 'T') s.fenceTop = true;
    if (side == 'B') s.fenceBottom = true;
    if (side == 'L') s.fenceLeft = true;
    if (side == 'R') s.fenceRight = true;
    return p;
}

}  // namespace slidecoop::levelkit::testing

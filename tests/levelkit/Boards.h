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
                case 'P':
                    s.type = Kind::Player;
                    break;
                case 'F':
                    s.type = Kind::Final;
                    break;
                case 'Z':
                    s.type = Kind::ZombieUp;
                    break;
                case 'L':
                    s.type = Kind::LogVertical;
                    break;
                case 'O':
                    s.type = Kind::Pumkin;
                    break;
                case 'S':
                    s.type = Kind::Spikes;
                    break;
                case 'H':
                    s.type = Kind::Hole;
                    break;
                case 'B':
                    s.type = Kind::Block;
                    break;
                case 'N':
                    s.type = Kind::SnakeDown;
                    s.snakeDeath = r * p.cols + c + 1;
                    break;
                case '>':
                    s.type = Kind::SnakeDeathUp;
                    break;
                default:
                    break;
            }
            p.squares.push_back(s);
        }
    }
    return p;
}

// The board after some moves in the same letters; closed pumpkins and
// spikes, filled holes and the open goal in lower case, removed enemies and
// spent death points as ground.
inline std::vector<std::string> Picture(const Sim& sim, const Layout& layout) {
    std::vector<std::string> rows(layout.rows(), std::string(layout.cols(), '.'));
    for (int i = 0; i < layout.size(); ++i) {
        const std::uint32_t f = sim.cell(i).f;
        const Fixed& fx = layout.fixed(i);
        char c = '.';
        if (fx.log) c = 'L';
        if (fx.pumkin >= 0) c = (f & isClosePumkin) ? 'o' : 'O';
        if (fx.spikes >= 0) c = (f & isCloseSpikes) ? 's' : 'S';
        if (fx.hole >= 0) c = (f & isCloseHole) ? 'h' : 'H';
        if (fx.goal >= 0) c = (f & isFinal) ? 'f' : 'F';
        if (fx.deathPoint >= 0 && (f & isSnakeDeathNext)) c = '>';
        if (f & isEnemy) c = fx.snakeCell ? 'N' : 'Z';
        if (f & isBlock) c = 'B';
        if (i == sim.PlayerCell()) c = 'P';
        rows[i / layout.cols()][i % layout.cols()] = c;
    }
    return rows;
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

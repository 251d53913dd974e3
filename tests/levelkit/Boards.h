#pragma once
// Small boards drawn as text for the level tool's tests: one string per row, one
// letter per cell.
//   .  ground     P  character (facing Right)   F  goal      Z  zombie
//   L  log        O  pumpkin                    S  spikes    H  hole
//   B  block      N  snake whose death point is the '>' cell right of it
#include <string>
#include <vector>

#include "levelkit/CompactBoard.h"

namespace slidecoop::levelkit::testing {

inline Level Draw(const std::vector<std::string>& rows) {
    Level p;
    p.LevelWidth = static_cast<int>(rows.size());
    p.LevelHeight = static_cast<int>(rows.at(0).size());
    for (int r = 0; r < p.LevelWidth; ++r) {
        for (int c = 0; c < p.LevelHeight; ++c) {
            InteractableObject s;
            switch (rows[r][c]) {
                case 'P':
                    s.Type = InteractableObjectType::Player;
                    break;
                case 'F':
                    s.Type = InteractableObjectType::Final;
                    break;
                case 'Z':
                    s.Type = InteractableObjectType::ZombieUp;
                    break;
                case 'L':
                    s.Type = InteractableObjectType::LogVertical;
                    break;
                case 'O':
                    s.Type = InteractableObjectType::Pumkin;
                    break;
                case 'S':
                    s.Type = InteractableObjectType::Spikes;
                    break;
                case 'H':
                    s.Type = InteractableObjectType::Hole;
                    break;
                case 'B':
                    s.Type = InteractableObjectType::Block;
                    break;
                case 'N':
                    s.Type = InteractableObjectType::SnakeDown;
                    s.SnakeDeath = r * p.LevelHeight + c + 1;
                    break;
                case '>':
                    s.Type = InteractableObjectType::SnakeDeathUp;
                    break;
                default:
                    break;
            }
            p.InteractableObjects.push_back(s);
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
inline Level& Fence(Level& p, int index, char side) {
    Fences& f = p.InteractableObjects.at(index).Fences;
    if (side == 'T') f.Top = true;
    if (side == 'B') f.Bottom = true;
    if (side == 'L') f.Left = true;
    if (side == 'R') f.Right = true;
    return p;
}

}  // namespace slidecoop::levelkit::testing

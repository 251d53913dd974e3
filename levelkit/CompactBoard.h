#pragma once
// The level tools' board: the move rules (rules/core/MoveRules.h) on a few
// bit flags per cell, every delayed part of a move run as soon as the move has
// come to rest. A move here is therefore exactly what `levelkit play` does
// with one letter of a key.
//
// Two representations:
//  - Sim: every cell flag the rules read, plus the rules' per-move fields.
//    Moves run on it.
//  - State: the few bits that can differ between two boards at rest (the
//    character's cell, the blocks, every hazard, enemy and the goal). The
//    search stores and compares these.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/Level.h"
#include "rules/core/MoveRules.h"

namespace slidecoop::levelkit {

// Why a board cannot be played on the compact board; empty when it can. It
// reads a level record's squares with every field an undo snapshot fills.
std::string CheckPuzzle(const Level& level);

// Per-cell facts that never change on a built board.
struct Fixed {
    std::uint8_t fence = 0;  // bit d: a fence on side Direction(d) (Up = top, Down = bottom)
    std::uint8_t edge = 0;   // bit d: the board ends on side Direction(d)
    bool flip = false;
    bool log = false;
    SnakeEnum snake = SnakeEnum::None;  // side of the death point's snake
    int subSnakeDeath = 0;
    InteractableObjectType objects = InteractableObjectType::None;  // cellObjects as generation leaves it
    // Index of this cell's bit in State::bits, -1 when the cell has none.
    std::int8_t pumkin = -1, spikes = -1, hole = -1, enemy = -1, deathPoint = -1, goal = -1;
    bool snakeCell = false, zombieCell = false;
};

struct MCell {
    std::uint32_t f = 0;
    InteractableObjectType cellObjects = InteractableObjectType::None;
};

// What is different between two boards at rest.
struct State {
    std::uint64_t blocks[2] = {0, 0};
    std::uint64_t bits[2] = {0, 0};
    std::uint8_t player = 0;
    std::uint8_t moving = 0;  // the character is not standing (IsStopMove false)
    bool operator==(const State& o) const {
        return blocks[0] == o.blocks[0] && blocks[1] == o.blocks[1] && bits[0] == o.bits[0] && bits[1] == o.bits[1] &&
               player == o.player && moving == o.moving;
    }
};

struct StateHash {
    std::size_t operator()(const State& s) const;
};

enum class Outcome { Playing, Died, Completed };

// The fixed part of a board, shared by every state of a search.
class Layout {
public:
    explicit Layout(const Level& level);  // the level must pass CheckPuzzle

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    int size() const { return m_rows * m_cols; }
    const Fixed& fixed(int i) const { return m_fixed[i]; }
    int FinalCell() const { return m_finalCell; }
    int slotCount() const { return m_slots; }
    int zombieCount() const { return m_zombies; }
    const State& start() const { return m_start; }
    Direction startDirection() const { return m_startDirection; }

    // How a board at rest is read from and written to a State: every cell
    // starts as `base`, and each changing object sets the flags of its
    // state; `probe` (inverted or not) tells the state back.
    struct SlotRule {
        int cell = 0;
        std::uint32_t ifClear = 0, ifSet = 0;
        bool objectsGoIfSet = false;  // a removed enemy or spent death point leaves plain ground
        bool zombie = false;
        std::uint32_t probe = 0;
        bool invert = false;
    };
    const MCell& base(int i) const { return m_base[i]; }
    const SlotRule& rule(int slot) const { return m_rules[slot]; }

private:
    void MakeRules();
    int m_rows, m_cols;
    std::array<Fixed, kMaxCells> m_fixed{};
    std::array<MCell, kMaxCells> m_base{};
    std::array<SlotRule, 128> m_rules{};
    int m_finalCell = 0, m_slots = 0, m_zombies = 0;
    Direction m_startDirection = Direction::Right;
    State m_start;
};

// A board being played: every flag the rules read, and the rules' fields.
class Sim : public MoveRules<Sim> {
public:
    explicit Sim(const Layout& layout);             // the board as generation builds it
    Sim(const Layout& layout, const State& state);  // a board at rest

    // One move, played until it has come to rest, with every part that falls
    // due after it. A move that is not Playing ends the game; further moves
    // are refused (and return the end).
    Outcome Move(Direction direction);

    State Encode() const;
    // The board as the game's undo snapshot records it.
    std::vector<InteractableObject> Snapshot(Direction currentDirection) const;

    int PlayerCell() const { return m_playerCell; }
    Outcome outcome() const { return m_outcome; }
    const MCell& cell(int i) const { return m_cells[i]; }
    bool IsStopMove() const { return m_isStopMove; }
    int vibrations() const { return m_vibrations; }
    // The last move filled a hole and the closing checks at the end of that
    // sequence changed the board.
    bool holeEndChanged() const { return m_holeEndChanged; }

private:
    friend class MoveRules<Sim>;
    // The rules' view of the board.
    bool OnBoard(int c) const { return c >= 0 && c < m_layout->size(); }
    int Columns() const { return m_layout->cols(); }
    int FinalCell() const { return m_layout->FinalCell(); }
    bool Has(int c, std::uint32_t flag) const { return (m_cells[c].f & flag) != 0; }
    void Set(int c, std::uint32_t flag) {
        m_cells[c].f |= flag;
        if (flag & isBlock) m_blocks[c >> 6] |= std::uint64_t{1} << (c & 63);
    }
    void Clear(int c, std::uint32_t flag) {
        m_cells[c].f &= ~flag;
        if (flag & isBlock) m_blocks[c >> 6] &= ~(std::uint64_t{1} << (c & 63));
    }
    bool Fence(int c, int side) const { return (m_layout->fixed(c).fence >> side) & 1; }
    bool Edge(int c, int side) const { return (m_layout->fixed(c).edge >> side) & 1; }
    int SnakeDeathOf(int c) const { return m_layout->fixed(c).subSnakeDeath; }
    void ClearObjects(int c) { m_cells[c].cellObjects = InteractableObjectType::None; }
    int& Player() { return m_playerCell; }
    int& Block() { return m_blockCell; }
    bool& Standing() { return m_isStopMove; }
    bool& Pushing() { return m_blockConnected; }
    bool RemoveZombie(int c);
    bool ZombiesLeft() const { return m_aliveZombies > 0; }
    void Stopped() { ++m_vibrations; }
    void HoleEndBegins() {
        m_beforeHoleEnd = Encode();
        m_diedBeforeHoleEnd = due.died;
    }
    void HoleEndEnded() { m_holeEndChanged = !(Encode() == m_beforeHoleEnd) || due.died != m_diedBeforeHoleEnd; }

    const Layout* m_layout;
    std::array<MCell, kMaxCells> m_cells{};
    std::uint64_t m_blocks[2] = {0, 0};  // the cells with isBlock, kept with the flags
    int m_playerCell = 0, m_blockCell = 0;
    bool m_isStopMove = true, m_blockConnected = false;
    int m_aliveZombies = 0;
    bool m_holeEndChanged = false, m_diedBeforeHoleEnd = false;
    State m_beforeHoleEnd;
    Outcome m_outcome = Outcome::Playing;
    int m_vibrations = 0;
};

// Plays a key move by move; returns the outcome and the number of moves played.
struct PlayResult {
    Outcome outcome = Outcome::Playing;
    int played = 0;
    State state;
};
PlayResult PlayKey(const Layout& layout, const std::vector<Direction>& moves);

}  // namespace slidecoop::levelkit

#pragma once
// A fast model of the move rules for the level tools.
//
// The game's own components advance a slide one cell per frame inside a
// scene; the search needs millions of moves per second. This model replays
// the same tests in the same order on plain cell flags, with every delayed
// call of a move (enemy removal, the goal opening, the end of the hole
// sequence, the win) run as soon as the move has come to rest. A move here is
// therefore exactly what `levelkit play` does with one letter of a key.
//
// Two representations:
//  - Sim: every cell flag the rules read, plus the rules' per-move fields.
//    Moves run on it.
//  - State: the few bits that can differ between two boards at rest (the
//    character's cell, the blocks, every hazard, enemy and the goal). The
//    search stores and compares these.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace slidecoop::levelkit {

constexpr int kMaxCells = 100;

// Object kinds with the values of the level records.
enum class Kind : std::uint8_t {
    None = 0,
    ZombieUp = 1,
    ZombieDown = 2,
    LogVertical = 3,
    LogHorizontal = 4,
    Final = 5,
    Player = 6,
    Dirt = 7,
    Pumkin = 8,
    Spikes = 9,
    Hole = 10,
    SnakeUp = 11,
    SnakeDown = 12,
    SnakeDeathUp = 13,
    SnakeDeathDown = 14,
    Block = 15,
};
// The side on which a death point's snake lies.
enum class Side : std::uint8_t { LeftSnake = 0, TopSnake = 1, RightSnake = 2, DownSnake = 3, None = 4 };
// Board directions with the values of the records: Up, Right, Down, Left.
enum Dir : int { Up = 0, Right = 1, Down = 2, Left = 3 };

char DirLetter(int d);
// -1 for a character that is not one of U, R, D, L.
int DirFromLetter(char c);

// One square as a level record describes it (the fields the rules read).
struct Square {
    Kind type = Kind::None;
    Side snakePoint = Side::None;
    bool flip = false;
    int snakeDeath = 0;
    int direction = Right;
    bool wasOnSpikes = false, wasOnPumkin = false, wasOnHole = false;
    bool wasFinalCell = false, wasFinalWithBlock = false;
    bool fenceTop = false, fenceBottom = false, fenceLeft = false, fenceRight = false;

    // The fence flag on one side (Up, Right, Down, Left).
    bool& Fence(int side) {
        return side == Up ? fenceTop : side == Right ? fenceRight : side == Down ? fenceBottom : fenceLeft;
    }
    bool Fence(int side) const { return const_cast<Square&>(*this).Fence(side); }
};

// A board as the model reads it: `rows` is the record's LevelWidth, `cols`
// its LevelHeight (the row length).
struct Puzzle {
    int rows = 0, cols = 0;
    std::vector<Square> squares;
};

// Why a board cannot be modelled; empty when it can.
std::string CheckPuzzle(const Puzzle& puzzle);

// Cell flags, named after the game's Cell fields.
enum Flag : std::uint32_t {
    isPlayer = 1u << 0,
    isEnemy = 1u << 1,
    isFinal = 1u << 2,
    isBlocked = 1u << 3,
    isClosePumkin = 1u << 4,
    isOpenPumkin = 1u << 5,
    isOpenSpikes = 1u << 6,
    isCloseSpikes = 1u << 7,
    isHole = 1u << 8,
    isCloseHole = 1u << 9,
    isDeadly = 1u << 10,
    isSnakeDeathNext = 1u << 11,
    isSnakeDeathPoint = 1u << 12,
    isSnake = 1u << 13,
    isBlock = 1u << 14,
    isDeadEnemy = 1u << 15,
};

// Per-cell facts that never change on a built board.
struct Fixed {
    std::uint8_t fence = 0;  // bit d: a fence on side d (Up = top, Right, Down = bottom, Left)
    std::uint8_t edge = 0;   // bit d: the board ends on side d
    bool flip = false;
    bool log = false;
    Side snake = Side::None;  // side of the death point's snake
    int subSnakeDeath = 0;
    Kind objects = Kind::None;  // cellObjects as generation leaves it
    // Index of this cell's bit in State::bits, -1 when the cell has none.
    std::int8_t pumkin = -1, spikes = -1, hole = -1, enemy = -1, deathPoint = -1, goal = -1;
    bool snakeCell = false, zombieCell = false;
};

struct MCell {
    std::uint32_t f = 0;
    Kind cellObjects = Kind::None;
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

// The rule that ended the last move, for the generator's judgement.
enum class Rule : std::uint8_t {
    None,
    Turn,
    Blocked,
    Fence,
    Dead,
    Final,
    Enemy,
    FenceBeyond,
    Edge,
    SnakeBite,
    BlockReleased,
    BlockAtEdge,
    BlockInHole,
    BlockStopped,
    BlockFenceBeyond,
    BlockToEdge,
};

// The fixed part of a board, shared by every state of a search.
class Layout {
public:
    explicit Layout(const Puzzle& puzzle);  // the puzzle must pass CheckPuzzle

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    int size() const { return m_rows * m_cols; }
    const Fixed& fixed(int i) const { return m_fixed[i]; }
    int FinalCell() const { return m_finalCell; }
    int slotCount() const { return m_slots; }
    int zombieCount() const { return m_zombies; }
    const State& start() const { return m_start; }
    int startDirection() const { return m_startDirection; }
    // The board index a step in direction d leads to.
    int Offset(int d) const;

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
    int m_finalCell = 0, m_slots = 0, m_zombies = 0, m_startDirection = Right;
    State m_start;
};

// One snapshot entry, with the fields of the undo snapshot.
struct SnapshotEntry {
    Kind type = Kind::None;
    Side snakePoint = Side::None;
    bool flip = false;
    int snakeDeath = 0;
    bool isOpened = false;
    int direction = Right;
    bool wasOnSpikes = false, wasOnPumkin = false, wasOnHole = false;
    bool wasFinalCell = false, wasFinalWithBlock = false;
    bool fenceTop = false, fenceBottom = false, fenceLeft = false, fenceRight = false;
    bool operator==(const SnapshotEntry&) const = default;
};

// A board being played: every flag plus the rules' fields that a move uses.
class Sim {
public:
    explicit Sim(const Layout& layout);             // the board as generation builds it
    Sim(const Layout& layout, const State& state);  // a board at rest

    // One move, played until it has come to rest. A move that is not
    // Playing ends the game; further moves are refused (and return the end).
    Outcome Move(int direction);

    State Encode() const;
    std::vector<SnapshotEntry> Snapshot(int currentDirection) const;

    int PlayerCell() const { return m_playerCell; }
    Outcome outcome() const { return m_outcome; }
    const MCell& cell(int i) const { return m_cells[i]; }
    bool IsStopMove() const { return m_isStopMove; }
    int vibrations() const { return m_vibrations; }
    // The last move filled a hole and the closing checks at the end of that
    // sequence changed the board.
    bool holeEndChanged() const { return m_holeEndChanged; }
    Rule lastRule() const { return m_lastRule; }
    // The cell whose contents decided lastRule (the one ahead of the
    // character or beyond the block), -1 when none.
    int lastCause() const { return m_lastCause; }
    // Sound effects asked for, in order, when recording is on.
    bool recordSounds = false;
    std::vector<std::string> sounds;

private:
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
    void Sound(const char* name);

    // One instance of the move routine; true when it started the next one.
    bool Step(int multiply);
    bool CharacterRules(int d, int multiply);
    bool BlockRules(int d, int multiply);
    void ClosingChecks();

    void FinalPlayerMove();
    void PlayerFencesStop();
    void DeadMove();
    void FinalVinMove();
    void NextPlayerEnemyMove();
    void NextPlayerStopMove(int multiply);
    void EdgePlayerMove(int multiply);
    void NotEdgePlayerMove(int multiply);
    void PlayerStop();
    void CheckStopMove();

    void BlockConnectionMove();
    void UnsetBlock(int next);
    void EdgeBlockStop(int multiply);
    void HoleMove(int multiply, int nextBlock);
    void SettleBlockInPlace();
    void NextBlockStopMove(int multiply);
    void EdgeBlockMove(int multiply);
    void NotEdgeBlockMove(int multiply);
    void SetBlock();

    void PlayerDeath();
    void CheckActionAnimations();
    void CheckStopAnimations();
    void StartObjectsChecking();
    void CheckMapObjects();
    void PlayPumkinAnimation(int c);
    void PlaySpikesAnimation(int c);

    void MoveOnEnemy(int current, int next);
    void UnsetEnemy();
    void DestroyDeathPoint();
    void SnakeDeathMove();
    void SnakeStopMove();

    const Layout* m_layout;
    std::array<MCell, kMaxCells> m_cells{};
    std::uint64_t m_blocks[2] = {0, 0};  // the cells with isBlock, kept with the flags
    int m_playerCell = 0, m_blockCell = 0;
    bool m_isStopMove = true, m_blockConnected = false;
    int m_aliveZombies = 0;
    // Cells the routine works with; -1 stands for the empty placeholder cell.
    int m_currentCell = -1, m_nextCell = -1, m_stopCell = -1, m_currentBlock = -1;
    std::array<int, 64> m_interactible{};  // a slide crosses at most 10 cells
    int m_interactibleCount = 0;
    int m_indexZombie = 0, m_death = -1;
    // Delayed calls of the move in progress.
    bool m_unsetEnemyDue = false, m_destroyDeathPointDue = false, m_winDue = false, m_holeEndDue = false;
    bool m_died = false, m_holeEndChanged = false;
    Outcome m_outcome = Outcome::Playing;
    int m_vibrations = 0;
    Rule m_lastRule = Rule::None;
    int m_lastCause = -1;
    void Ended(Rule rule, int cause) {
        m_lastRule = rule;
        m_lastCause = cause;
    }
};

// Plays a key move by move; returns the outcome and the number of moves played.
struct PlayResult {
    Outcome outcome = Outcome::Playing;
    int played = 0;
    State state;
};
PlayResult PlayKey(const Layout& layout, const std::vector<int>& moves);

}  // namespace slidecoop::levelkit

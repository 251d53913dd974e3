/*
 * Turns a level record into a small State of bits and plays moves on it. CheckPuzzle guards the
 * Layout constructor, which splits the board into parts that stay fixed and objects that change,
 * each of the latter getting a slot, one bit in State. MakeRules then records which cell flags a
 * clear or a set bit stands for. Sim follows those rules to unfold a State into cells, and Encode
 * follows them backwards to pack the cells again. A new kind of changing object therefore needs a
 * slot, a rule and a term in CheckPuzzle's count.
 */
#include "levelkit/Model.h"

#include <bit>
#include <stdexcept>
#include <string>

#include "board/Level.h"

namespace slidecoop::levelkit {

namespace {

// A death point can lie under a block, which then carries it in snakePoint, so both forms have to
// count when a snake names its death point.
bool IsDeathPointSquare(const Square& s) {
    return s.type == Kind::SnakeDeathUp || s.type == Kind::SnakeDeathDown ||
           (s.type == Kind::Block && s.snakePoint != Side::None);
}

// The goal may be hidden under the character or a block at the start; leaving those out would make
// such a board look as if it had no goal.
bool IsFinalSquare(const Square& s) {
    return s.type == Kind::Final || ((s.type == Kind::Player || s.type == Kind::Block) && s.wasFinalWithBlock);
}

// The side a death point's snake lies on, as the cell set-up picks it.
Side DeathPointSide(bool up, bool flip, Side point) {
    // An explicit point wins and flip decides only when there is none: None without flip gives
    // LeftSnake, None with flip gives TopSnake. A point of the other pair falls through to
    // TopSnake as well.
    if (up) return (point == Side::LeftSnake || (point == Side::None && !flip)) ? Side::LeftSnake : Side::TopSnake;
    return (point == Side::RightSnake || (point == Side::None && !flip)) ? Side::RightSnake : Side::DownSnake;
}

// Bit i lives in word i / 64 at position i % 64, so index 70 is bit 6 of word 1. There is no range
// check; two words cover 0..127.
bool Bit(const std::uint64_t* words, int i) { return (words[i >> 6] >> (i & 63)) & 1; }
void SetBit(std::uint64_t* words, int i, bool on) {
    if (on)
        words[i >> 6] |= std::uint64_t{1} << (i & 63);
    else
        words[i >> 6] &= ~(std::uint64_t{1} << (i & 63));
}

// Each step can be undone, so different inputs give different results. The addition comes first
// because the shifts and products alone would turn 0 into 0.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace

// DirLetter and DirFromLetter cast between the two enumerations without a table, so their numbers
// have to agree.
static_assert(Up == static_cast<int>(Direction::Up) && Left == static_cast<int>(Direction::Left),
              "the model's directions are the records' ones");

char DirLetter(int d) { return LetterOf(static_cast<Direction>(d)); }

// Callers have to sort out the -1 of an unknown letter themselves: Offset would treat it as Left.
int DirFromLetter(char c) {
    const auto d = DirectionOfLetter(c);
    return d ? static_cast<int>(*d) : -1;
}

// Each word is mixed into the result of the one before, so the same bit set in another word leads
// to another hash. The player's cell and the moving flag are folded into the first word.
std::size_t StateHash::operator()(const State& s) const {
    std::uint64_t h = Mix(s.blocks[0] ^ (std::uint64_t{s.player} << 56) ^ (std::uint64_t{s.moving} << 48));
    h = Mix(h ^ s.blocks[1]);
    h = Mix(h ^ s.bits[0]);
    h = Mix(h ^ s.bits[1]);
    return static_cast<std::size_t>(h);
}

// Returns the first fault found, or an empty string for a usable board. The sizes are tested
// before any square is read, which keeps the cell count at 100 or less; entries beyond the board
// are ignored.
std::string CheckPuzzle(const Puzzle& p) {
    if (p.rows < 1 || p.rows > 10) return "LevelWidth " + std::to_string(p.rows) + " is outside 1..10";
    if (p.cols < 1 || p.cols > 10) return "LevelHeight " + std::to_string(p.cols) + " is outside 1..10";
    const int n = p.rows * p.cols;
    if (static_cast<int>(p.squares.size()) < n)
        return "InteractableObjects holds " + std::to_string(p.squares.size()) + " entries, the board has " +
               std::to_string(n) + " cells";
    int players = 0, finals = 0, slots = 0;
    for (int i = 0; i < n; ++i) {
        const Square& s = p.squares[i];
        if (static_cast<int>(s.type) > 15) return "entry " + std::to_string(i) + ": unknown Type";
        if (s.type == Kind::Player) ++players;
        if (IsFinalSquare(s)) ++finals;
        if (s.type == Kind::SnakeUp || s.type == Kind::SnakeDown) {
            // The range test has to stay in front, since snakeDeath is used as an index right
            // after it.
            if (s.snakeDeath < 0 || s.snakeDeath >= n || !IsDeathPointSquare(p.squares[s.snakeDeath]))
                return "entry " + std::to_string(i) + ": SnakeDeath " + std::to_string(s.snakeDeath) +
                       " does not name a death point";
        }
        const bool carrier = s.type == Kind::Player || s.type == Kind::Block;
        // Has to count the same objects for which the Layout constructor calls slot. A block on a
        // pumpkin and a death point, for example, adds 2.
        slots += (s.type == Kind::Pumkin || (carrier && s.wasOnPumkin)) +
                 (s.type == Kind::Spikes || (carrier && s.wasOnSpikes)) +
                 (s.type == Kind::Hole || (carrier && s.wasOnHole)) + IsDeathPointSquare(s) + IsFinalSquare(s) +
                 (s.type == Kind::ZombieUp || s.type == Kind::ZombieDown || s.type == Kind::SnakeUp ||
                  s.type == Kind::SnakeDown);
    }
    if (players != 1) return "the board has " + std::to_string(players) + " Player entries, it needs one";
    if (finals != 1) return "the board has " + std::to_string(finals) + " Final cells, it needs one";
    // State and slotStart have room for 128 slots, and the last index, 127, is also the largest
    // value that fits the std::int8_t slot fields.
    if (slots > 128) return "the board has more than 128 changing objects";
    return {};
}

Layout::Layout(const Puzzle& p) : m_rows(p.rows), m_cols(p.cols) {
    // Must run before the loop below, which indexes fixed arrays without further tests.
    if (const std::string why = CheckPuzzle(p); !why.empty()) throw std::invalid_argument(why);
    const int n = size();
    std::array<bool, 128> slotStart{};
    // Hands out the next free slot and remembers its start value; the bits are written to m_start
    // once all slots are known.
    auto slot = [&](std::int8_t& field, bool startValue) {
        field = static_cast<std::int8_t>(m_slots);
        slotStart[m_slots++] = startValue;
    };
    for (int k = 0; k < n; ++k) {
        const Square& s = p.squares[k];
        Fixed& f = m_fixed[k];
        const int c = k % m_cols;
        // One bit per direction, so a side is tested with a shift by Up, Right, Down or Left.
        f.fence = static_cast<std::uint8_t>((s.fenceTop << Up) | (s.fenceRight << Right) | (s.fenceBottom << Down) |
                                            (s.fenceLeft << Left));
        // On a 5 x 5 board cell 4 is in the top row and the last column, so it gets the Up and
        // Right bits.
        f.edge = static_cast<std::uint8_t>(((k < m_cols) << Up) | ((c == m_cols - 1) << Right) |
                                           ((k >= n - m_cols) << Down) | ((c == 0) << Left));
        f.flip = s.flip;
        // Sets up what lies under the character or a block. With several flags every object gets
        // its slot, but the last one decides f.objects.
        auto underSteps = [&] {
            if (s.wasOnPumkin) {
                slot(f.pumkin, false);
                f.objects = Kind::Pumkin;
            }
            if (s.wasOnSpikes) {
                slot(f.spikes, false);
                f.objects = Kind::Spikes;
            }
            if (s.wasOnHole) {
                // A hole under a carrier starts filled, unlike an uncovered one. Pumpkins and
                // spikes under a carrier start open.
                slot(f.hole, true);
                f.objects = Kind::Hole;
            }
            if (s.wasFinalWithBlock) {
                slot(f.goal, false);
                f.objects = Kind::Final;
                m_finalCell = k;
            }
        };
        switch (s.type) {
            case Kind::None:
            case Kind::Dirt:
                break;
            case Kind::Hole:
                slot(f.hole, false);
                f.objects = Kind::Hole;
                break;
            case Kind::ZombieUp:
            case Kind::ZombieDown:
                slot(f.enemy, false);
                f.zombieCell = true;
                f.objects = s.type;
                ++m_zombies;
                break;
            case Kind::LogVertical:
            case Kind::LogHorizontal:
                f.log = true;
                f.objects = s.type;
                break;
            case Kind::Final:
                slot(f.goal, s.wasFinalCell);
                f.objects = Kind::Final;
                m_finalCell = k;
                break;
            case Kind::Player:
                underSteps();
                m_start.player = static_cast<std::uint8_t>(k);
                m_startDirection = s.direction;
                break;
            case Kind::Pumkin:
                slot(f.pumkin, false);
                f.objects = Kind::Pumkin;
                break;
            case Kind::Spikes:
                slot(f.spikes, false);
                f.objects = Kind::Spikes;
                break;
            case Kind::SnakeUp:
            case Kind::SnakeDown:
                slot(f.enemy, false);
                f.snakeCell = true;
                f.objects = s.type;
                f.subSnakeDeath = s.snakeDeath;
                break;
            case Kind::SnakeDeathUp:
            case Kind::SnakeDeathDown:
                slot(f.deathPoint, false);
                f.objects = s.type;
                f.snake = DeathPointSide(s.type == Kind::SnakeDeathUp, s.flip, s.snakePoint);
                break;
            case Kind::Block:
                underSteps();
                // Comes after underSteps so that the death point decides f.objects.
                if (s.snakePoint != Side::None) {
                    const bool up = s.snakePoint == Side::LeftSnake || s.snakePoint == Side::TopSnake;
                    slot(f.deathPoint, false);
                    f.objects = up ? Kind::SnakeDeathUp : Kind::SnakeDeathDown;
                    f.snake = DeathPointSide(up, s.flip, s.snakePoint);
                }
                // Blocks move, so they are kept in the start state by cell and not in the fixed
                // data.
                SetBit(m_start.blocks, k, true);
                break;
        }
    }
    for (int i = 0; i < m_slots; ++i) SetBit(m_start.bits, i, slotStart[i]);
    MakeRules();
}

// Runs last in the constructor because it reads the slot numbers stored in m_fixed. A negative
// number means the cell has no such object, and a cell with several objects gets several rules.
void Layout::MakeRules() {
    for (int c = 0; c < size(); ++c) {
        const Fixed& fx = m_fixed[c];
        MCell& b = m_base[c];
        b.cellObjects = fx.objects;
        if (fx.log) b.f |= isBlocked;
        if (fx.deathPoint >= 0) b.f |= isSnakeDeathPoint;
        // probe is the flag Encode looks for to get the bit back; with invert the bit is set when
        // that flag is missing.
        auto rule = [&](int slot, std::uint32_t ifClear, std::uint32_t ifSet, std::uint32_t probe, bool invert) {
            SlotRule& r = m_rules[slot];
            r.cell = c;
            r.ifClear = ifClear;
            r.ifSet = ifSet;
            r.probe = probe;
            r.invert = invert;
            return &r;
        };
        // A set bit means closed for all three objects, but the effect differs: a closed pumpkin
        // blocks, closed spikes kill, and a hole kills only while it is open.
        if (fx.pumkin >= 0) rule(fx.pumkin, isOpenPumkin, isClosePumkin | isBlocked, isClosePumkin, false);
        if (fx.spikes >= 0) rule(fx.spikes, isOpenSpikes, isCloseSpikes | isDeadly, isCloseSpikes, false);
        if (fx.hole >= 0) rule(fx.hole, isHole | isDeadly, isCloseHole, isCloseHole, false);
        if (fx.enemy >= 0) {
            SlotRule* r = rule(fx.enemy, isEnemy | (fx.snakeCell ? isSnake | isSnakeDeathNext : 0u), isDeadEnemy,
                               isDeadEnemy, false);
            // A dead enemy leaves its cell empty, so a Sim built from a later state must drop the
            // fixed object too.
            r->objectsGoIfSet = true;
            r->zombie = fx.zombieCell;
        }
        // Inverted because a set bit leaves no flag to look for: isSnakeDeathNext present packs to
        // 0, absent to 1.
        if (fx.deathPoint >= 0) rule(fx.deathPoint, isSnakeDeathNext, 0, isSnakeDeathNext, true)->objectsGoIfSet = true;
        if (fx.goal >= 0) rule(fx.goal, 0, isFinal, isFinal, false);
    }
}

// Gives the step in the cell index without looking at the border. With 5 columns, Right from cell
// 4 would land on cell 5, the start of the next row, so the edge has to be tested separately.
int Layout::Offset(int d) const {
    switch (d) {
        case Up:
            return -m_cols;
        case Right:
            return 1;
        case Down:
            return m_cols;
        default:
            return -1;
    }
}

Sim::Sim(const Layout& layout) : Sim(layout, layout.start()) {}

// Keeps a pointer to the layout, which must outlive the Sim. The base cells are copied first, as
// the slots, blocks and character only add flags to them.
Sim::Sim(const Layout& layout, const State& s) : m_layout(&layout) {
    const int n = layout.size();
    for (int c = 0; c < n; ++c) m_cells[c] = layout.base(c);
    for (int slot = 0; slot < layout.slotCount(); ++slot) {
        const Layout::SlotRule& r = layout.rule(slot);
        MCell& m = m_cells[r.cell];
        if (Bit(s.bits, slot)) {
            m.f |= r.ifSet;
            if (r.objectsGoIfSet) m.cellObjects = Kind::None;
        } else {
            m.f |= r.ifClear;
            // The living zombies are not stored in State; they are counted again from the clear
            // zombie slots.
            if (r.zombie) ++m_aliveZombies;
        }
    }
    for (int w = 0; w < 2; ++w) {
        m_blocks[w] = s.blocks[w];
        // Clears the lowest set bit each round, so it runs once per block. Bit 6 of word 1 becomes
        // cell 70.
        for (std::uint64_t bits = s.blocks[w]; bits; bits &= bits - 1)
            m_cells[w * 64 + std::countr_zero(bits)].f |= isBlock;
    }
    m_playerCell = s.player;
    m_cells[m_playerCell].f |= isPlayer;
    m_isStopMove = s.moving == 0;
}

// The blocks are copied from m_blocks and not read from the cells, so a move has to keep that mask
// and the isBlock flags in step.
State Sim::Encode() const {
    State s;
    s.blocks[0] = m_blocks[0];
    s.blocks[1] = m_blocks[1];
    for (int slot = 0; slot < m_layout->slotCount(); ++slot) {
        const Layout::SlotRule& r = m_layout->rule(slot);
        if (((m_cells[r.cell].f & r.probe) != 0) != r.invert) s.bits[slot >> 6] |= std::uint64_t{1} << (slot & 63);
    }
    s.player = static_cast<std::uint8_t>(m_playerCell);
    s.moving = m_isStopMove ? 0 : 1;
    return s;
}

std::vector<SnapshotEntry> Sim::Snapshot(int currentDirection) const {
    const int n = m_layout->size();
    std::vector<SnapshotEntry> out(n);
    for (int c = 0; c < n; ++c) {
        const Fixed& fx = m_layout->fixed(c);
        const MCell& m = m_cells[c];
        SnapshotEntry& e = out[c];
        // Mirrors underSteps: pumpkins and spikes are noted while open, a hole once it is filled,
        // so the entry describes the same ground when read back.
        auto carried = [&] {
            if (m.f & isSnakeDeathPoint) e.snakePoint = fx.snake;
            if (m.f & isOpenPumkin) e.wasOnPumkin = true;
            if (m.f & isOpenSpikes) e.wasOnSpikes = true;
            if (m.f & isCloseHole) e.wasOnHole = true;
            if (m.cellObjects == Kind::Final) e.wasFinalWithBlock = true;
        };
        // The block is tested first, so a cell flagged with both a block and the character is
        // written as a block.
        if (m.f & isBlock) {
            e.type = Kind::Block;
            carried();
        } else if (m.f & isPlayer) {
            e.type = Kind::Player;
            e.direction = currentDirection;
            carried();
        } else {
            e.type = m.cellObjects;
            if (m.f & isSnakeDeathPoint) e.snakePoint = fx.snake;
        }
        e.wasFinalCell = (m.f & isFinal) != 0;
        // Set from the closed flags: it marks a pumpkin, spikes or hole that has changed from its
        // open form.
        e.isOpened = (m.f & (isClosePumkin | isCloseSpikes | isCloseHole)) != 0;
        e.flip = fx.flip;
        e.snakeDeath = fx.subSnakeDeath;
        e.fenceTop = (fx.fence >> Up) & 1;
        e.fenceBottom = (fx.fence >> Down) & 1;
        e.fenceLeft = (fx.fence >> Left) & 1;
        e.fenceRight = (fx.fence >> Right) & 1;
    }
    return out;
}

// Once the level is won or lost the outcome stays, and further moves change nothing. When a move
// brings both death and a win, death counts.
Outcome Sim::Move(int d) {
    if (m_outcome != Outcome::Playing) return m_outcome;
    m_holeEndChanged = false;
    PlayAtRest(d);
    if (due.died)
        m_outcome = Outcome::Died;
    else if (due.win)
        m_outcome = Outcome::Completed;
    return m_outcome;
}

// Changes only the count. The test uses the layout, where a zombie's cell stays marked after its
// death, so a second call for the same zombie would lower the count again.
bool Sim::RemoveZombie(int c) {
    if (!m_layout->fixed(c).zombieCell || m_aliveZombies == 0) return false;
    --m_aliveZombies;
    return true;
}

// Stops at the move that ends the level and counts it: if the third of five moves wins, played is
// 3. An empty list gives the start state.
PlayResult PlayKey(const Layout& layout, const std::vector<int>& moves) {
    Sim sim(layout);
    PlayResult r;
    for (int d : moves) {
        ++r.played;
        r.outcome = sim.Move(d);
        if (r.outcome != Outcome::Playing) break;
    }
    r.state = sim.Encode();
    return r;
}

}  // namespace slidecoop::levelkit

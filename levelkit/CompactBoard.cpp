/*
 * Turns a level record into a fixed layout plus a few words of changing bits, and plays moves on
 * full cell flags. CheckPuzzle guards the Layout constructor, which numbers a slot for each
 * changing object and fills in the start State; MakeRules then notes which flags each slot's bit
 * stands for. A Sim is built by applying those rules to a State, Move runs the shared move rules
 * on its flags, and Encode reads the bits back through the same rules. A Sim only points to its
 * Layout, so the Layout has to outlive it.
 */
#include "levelkit/CompactBoard.h"

#include <bit>
#include <stdexcept>
#include <string>

#include "board/Level.h"

namespace slidecoop::levelkit {

namespace {

// Fences and edges are kept by direction value.
constexpr int Up = static_cast<int>(Direction::Up), Right = static_cast<int>(Direction::Right),
              Down = static_cast<int>(Direction::Down), Left = static_cast<int>(Direction::Left);

// The side a death point's snake lies on, as the cell set-up picks it.
SnakeEnum DeathPointSide(bool up, bool flip, SnakeEnum point) {
    // An unset point falls back on flip: None gives LeftSnake without flip and TopSnake with it. A
    // value from the other pair, such as RightSnake, also ends as TopSnake here.
    if (up)
        return (point == SnakeEnum::LeftSnake || (point == SnakeEnum::None && !flip)) ? SnakeEnum::LeftSnake
                                                                                      : SnakeEnum::TopSnake;
    return (point == SnakeEnum::RightSnake || (point == SnakeEnum::None && !flip)) ? SnakeEnum::RightSnake
                                                                                   : SnakeEnum::DownSnake;
}

// The high bits of i pick the word and the low six the bit: cell 70 is word 1, bit 6.
bool Bit(const std::uint64_t* words, int i) { return (words[i >> 6] >> (i & 63)) & 1; }
void SetBit(std::uint64_t* words, int i, bool on) {
    if (on)
        words[i >> 6] |= std::uint64_t{1} << (i & 63);
    else
        words[i >> 6] &= ~(std::uint64_t{1} << (i & 63));
}

// Each step can be undone (the multipliers are odd and unsigned overflow wraps), so two different
// inputs never give the same output within one call.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace

std::size_t StateHash::operator()(const State& s) const {
    // The player and moving are widened before the shift and folded over the bits of cells 48 to
    // 63. The overlap can only cause collisions, which State's operator== settles. Hashing
    // something operator== ignores would break lookups.
    std::uint64_t h = Mix(s.blocks[0] ^ (std::uint64_t{s.player} << 56) ^ (std::uint64_t{s.moving} << 48));
    h = Mix(h ^ s.blocks[1]);
    h = Mix(h ^ s.bits[0]);
    h = Mix(h ^ s.bits[1]);
    return static_cast<std::size_t>(h);
}

// Returns the first problem found. The order matters: the dimensions are checked before their
// product is used, and the entry count before an entry is indexed.
std::string CheckPuzzle(const Level& p) {
    if (p.LevelWidth < 1 || p.LevelWidth > 10)
        return "LevelWidth " + std::to_string(p.LevelWidth) + " is outside 1..10";
    if (p.LevelHeight < 1 || p.LevelHeight > 10)
        return "LevelHeight " + std::to_string(p.LevelHeight) + " is outside 1..10";
    const int n = p.LevelWidth * p.LevelHeight;
    // Surplus entries are accepted and ignored; only the first n are read.
    if (static_cast<int>(p.InteractableObjects.size()) < n)
        return "InteractableObjects holds " + std::to_string(p.InteractableObjects.size()) +
               " entries, the board has " + std::to_string(n) + " cells";
    int players = 0, finals = 0, slots = 0;
    for (int i = 0; i < n; ++i) {
        const InteractableObject& s = p.InteractableObjects[i];
        // The Layout constructor's switch has no default, so a value outside the range would
        // otherwise pass as plain ground.
        if (static_cast<int>(s.Type) < 0 || static_cast<int>(s.Type) > 15)
            return "entry " + std::to_string(i) + ": unknown Type";
        if (s.Type == InteractableObjectType::Player) ++players;
        if (IsGoalSquare(s)) ++finals;
        if (IsSnake(s.Type)) {
            // The range tests come first so that the short circuit keeps a bad SnakeDeath from
            // being used as an index.
            if (s.SnakeDeath < 0 || s.SnakeDeath >= n || !IsDeathPointSquare(p.InteractableObjects[s.SnakeDeath]))
                return "entry " + std::to_string(i) + ": SnakeDeath " + std::to_string(s.SnakeDeath) +
                       " does not name a death point";
        }
        const bool carrier = s.Type == InteractableObjectType::Player || s.Type == InteractableObjectType::Block;
        // Counts the bits the Layout constructor will need, each condition adding 0 or 1: a block
        // recorded on both a pumpkin and spikes adds 2. With at most 100 cells, passing 128 takes
        // squares that hold several objects. The limit is the width of State::bits and the size of
        // m_rules.
        slots += (s.Type == InteractableObjectType::Pumkin || (carrier && s.wasOnPumkin)) +
                 (s.Type == InteractableObjectType::Spikes || (carrier && s.wasOnSpikes)) +
                 (s.Type == InteractableObjectType::Hole || (carrier && s.wasOnHole)) + IsDeathPointSquare(s) +
                 IsGoalSquare(s) + (IsZombie(s.Type) || IsSnake(s.Type));
    }
    if (players != 1) return "the board has " + std::to_string(players) + " Player entries, it needs one";
    if (finals != 1) return "the board has " + std::to_string(finals) + " Final cells, it needs one";
    if (slots > 128) return "the board has more than 128 changing objects";
    return {};
}

// LevelWidth is the number of rows and LevelHeight the number of columns. With LevelWidth 3 and
// LevelHeight 5, cell 7 is row 1, column 2.
Layout::Layout(const Level& p) : m_rows(p.LevelWidth), m_cols(p.LevelHeight) {
    // Has to come before the loop, which indexes the fixed-size arrays without checks of its own.
    if (const std::string why = CheckPuzzle(p); !why.empty()) throw std::invalid_argument(why);
    const int n = size();
    std::array<bool, 128> slotStart{};
    // Hands out slot numbers in cell order. The highest, 127, is also the largest value the int8_t
    // field can hold.
    auto slot = [&](std::int8_t& field, bool startValue) {
        field = static_cast<std::int8_t>(m_slots);
        slotStart[m_slots++] = startValue;
    };
    for (int k = 0; k < n; ++k) {
        const InteractableObject& s = p.InteractableObjects[k];
        Fixed& f = m_fixed[k];
        const int c = k % m_cols;
        f.fence = static_cast<std::uint8_t>((s.Fences.Top << Up) | (s.Fences.Right << Right) |
                                            (s.Fences.Bottom << Down) | (s.Fences.Left << Left));
        // On 3 rows of 5, cell 4 gets Up and Right, and cell 10 (10 >= 15 - 5, column 0) gets Down
        // and Left.
        f.edge = static_cast<std::uint8_t>(((k < m_cols) << Up) | ((c == m_cols - 1) << Right) |
                                           ((k >= n - m_cols) << Down) | ((c == 0) << Left));
        f.flip = s.Flip;
        // Records what lies under the character or a block. Each thing found gets its own slot,
        // but objects keeps only the last one, so the goal wins over a pumpkin.
        auto underSteps = [&] {
            if (s.wasOnPumkin) {
                slot(f.pumkin, false);
                f.objects = InteractableObjectType::Pumkin;
            }
            if (s.wasOnSpikes) {
                slot(f.spikes, false);
                f.objects = InteractableObjectType::Spikes;
            }
            if (s.wasOnHole) {
                // Starts set, unlike an uncovered hole: the set bit means isCloseHole, without the
                // isDeadly flag that would otherwise apply under the carrier.
                slot(f.hole, true);
                f.objects = InteractableObjectType::Hole;
            }
            if (s.wasFinalWithBlock) {
                slot(f.goal, false);
                f.objects = InteractableObjectType::Final;
                m_finalCell = k;
            }
        };
        switch (s.Type) {
            case InteractableObjectType::None:
            case InteractableObjectType::Dirt:
                break;
            case InteractableObjectType::Hole:
                slot(f.hole, false);
                f.objects = InteractableObjectType::Hole;
                break;
            case InteractableObjectType::ZombieUp:
            case InteractableObjectType::ZombieDown:
                slot(f.enemy, false);
                f.zombieCell = true;
                f.objects = s.Type;
                ++m_zombies;
                break;
            case InteractableObjectType::LogVertical:
            // A log never changes, so it takes no slot and its blocking goes into the base flags.
            case InteractableObjectType::LogHorizontal:
                f.log = true;
                f.objects = s.Type;
                break;
            case InteractableObjectType::Final:
                // The goal's starting bit comes from the record; under a carrier it starts clear.
                slot(f.goal, s.wasFinalCell);
                f.objects = InteractableObjectType::Final;
                m_finalCell = k;
                break;
            case InteractableObjectType::Player:
                underSteps();
                m_start.player = static_cast<std::uint8_t>(k);
                m_startDirection = s.direction;
                break;
            case InteractableObjectType::Pumkin:
                slot(f.pumkin, false);
                f.objects = InteractableObjectType::Pumkin;
                break;
            case InteractableObjectType::Spikes:
                slot(f.spikes, false);
                f.objects = InteractableObjectType::Spikes;
                break;
            case InteractableObjectType::SnakeUp:
            case InteractableObjectType::SnakeDown:
                slot(f.enemy, false);
                f.snakeCell = true;
                f.objects = s.Type;
                f.subSnakeDeath = s.SnakeDeath;
                break;
            case InteractableObjectType::SnakeDeathUp:
            case InteractableObjectType::SnakeDeathDown:
                slot(f.deathPoint, false);
                f.objects = s.Type;
                f.snake = DeathPointSide(s.Type == InteractableObjectType::SnakeDeathUp, s.Flip, s.SnakePoint);
                break;
            case InteractableObjectType::Block:
                underSteps();
                // A block's Type hides which way the death point faces, so it is derived from
                // SnakePoint. As SnakePoint is not None here, DeathPointSide ignores Flip:
                // RightSnake gives up = false and comes back as RightSnake.
                if (s.SnakePoint != SnakeEnum::None) {
                    const bool up = s.SnakePoint == SnakeEnum::LeftSnake || s.SnakePoint == SnakeEnum::TopSnake;
                    slot(f.deathPoint, false);
                    f.objects = up ? InteractableObjectType::SnakeDeathUp : InteractableObjectType::SnakeDeathDown;
                    f.snake = DeathPointSide(up, s.Flip, s.SnakePoint);
                }
                // Blocks move, so they are kept by cell and not by slot.
                SetBit(m_start.blocks, k, true);
                break;
        }
    }
    for (int i = 0; i < m_slots; ++i) SetBit(m_start.bits, i, slotStart[i]);
    // Needs the slot numbers the loop above has stored in m_fixed.
    MakeRules();
}

void Layout::MakeRules() {
    for (int c = 0; c < size(); ++c) {
        const Fixed& fx = m_fixed[c];
        MCell& b = m_base[c];
        b.cellObjects = fx.objects;
        if (fx.log) b.f |= isBlocked;
        if (fx.deathPoint >= 0) b.f |= isSnakeDeathPoint;
        // The probe flag must occur in exactly one of ifClear and ifSet, or Encode could not tell
        // the bit back; invert is true when it is in ifClear.
        auto rule = [&](int slot, std::uint32_t ifClear, std::uint32_t ifSet, std::uint32_t probe, bool invert) {
            SlotRule& r = m_rules[slot];
            r.cell = c;
            r.ifClear = ifClear;
            r.ifSet = ifSet;
            r.probe = probe;
            r.invert = invert;
            return &r;
        };
        if (fx.pumkin >= 0) rule(fx.pumkin, isOpenPumkin, isClosePumkin | isBlocked, isClosePumkin, false);
        if (fx.spikes >= 0) rule(fx.spikes, isOpenSpikes, isCloseSpikes | isDeadly, isCloseSpikes, false);
        // Here the clear bit is the deadly state, the reverse of spikes.
        if (fx.hole >= 0) rule(fx.hole, isHole | isDeadly, isCloseHole, isCloseHole, false);
        if (fx.enemy >= 0) {
            SlotRule* r = rule(fx.enemy, isEnemy | (fx.snakeCell ? isSnake | isSnakeDeathNext : 0u), isDeadEnemy,
                               isDeadEnemy, false);
            r->objectsGoIfSet = true;
            r->zombie = fx.zombieCell;
        }
        // A spent death point has no flag of its own, so the missing isSnakeDeathNext is the sign,
        // hence the inverted probe.
        if (fx.deathPoint >= 0) rule(fx.deathPoint, isSnakeDeathNext, 0, isSnakeDeathNext, true)->objectsGoIfSet = true;
        if (fx.goal >= 0) rule(fx.goal, 0, isFinal, isFinal, false);
    }
}

Sim::Sim(const Layout& layout) : Sim(layout, layout.start()) {}

// Flags are only added, so each cell must first be reset to its base.
Sim::Sim(const Layout& layout, const State& s) : m_layout(&layout) {
    const int n = layout.size();
    for (int c = 0; c < n; ++c) m_cells[c] = layout.base(c);
    for (int slot = 0; slot < layout.slotCount(); ++slot) {
        const Layout::SlotRule& r = layout.rule(slot);
        MCell& m = m_cells[r.cell];
        if (Bit(s.bits, slot)) {
            m.f |= r.ifSet;
            if (r.objectsGoIfSet) m.cellObjects = InteractableObjectType::None;
        } else {
            m.f |= r.ifClear;
            // Living zombies are counted from the clear bits, so the count suits a mid-game State
            // as well as the start.
            if (r.zombie) ++m_aliveZombies;
        }
    }
    for (int w = 0; w < 2; ++w) {
        m_blocks[w] = s.blocks[w];
        // bits & (bits - 1) drops the lowest set bit, so the loop runs once per block; bit 6 of
        // word 1 is cell 70.
        for (std::uint64_t bits = s.blocks[w]; bits; bits &= bits - 1)
            m_cells[w * 64 + std::countr_zero(bits)].f |= isBlock;
    }
    m_playerCell = s.player;
    m_cells[m_playerCell].f |= isPlayer;
    m_isStopMove = s.moving == 0;
}

// The inverse of the State constructor. The outcome is not part of a State, so a caller has to
// keep it separately, as PlayKey does.
State Sim::Encode() const {
    State s;
    s.blocks[0] = m_blocks[0];
    s.blocks[1] = m_blocks[1];
    for (int slot = 0; slot < m_layout->slotCount(); ++slot) {
        const Layout::SlotRule& r = m_layout->rule(slot);
        // For a spent death point the probe finds nothing: false != true sets the bit. For an open
        // pumpkin, false != false leaves it clear.
        if (((m_cells[r.cell].f & r.probe) != 0) != r.invert) s.bits[slot >> 6] |= std::uint64_t{1} << (slot & 63);
    }
    s.player = static_cast<std::uint8_t>(m_playerCell);
    s.moving = m_isStopMove ? 0 : 1;
    return s;
}

std::vector<InteractableObject> Sim::Snapshot(Direction currentDirection) const {
    const int n = m_layout->size();
    std::vector<InteractableObject> out(n);
    for (int c = 0; c < n; ++c) {
        const Fixed& fx = m_layout->fixed(c);
        const MCell& m = m_cells[c];
        InteractableObject& e = out[c];
        // A carrier takes up Type, so what it covers goes into the fields that underSteps and the
        // Block case read back.
        auto carried = [&] {
            if (m.f & isSnakeDeathPoint) e.SnakePoint = fx.snake;
            if (m.f & isOpenPumkin) e.wasOnPumkin = true;
            if (m.f & isOpenSpikes) e.wasOnSpikes = true;
            if (m.f & isCloseHole) e.wasOnHole = true;
            if (m.cellObjects == InteractableObjectType::Final) e.wasFinalWithBlock = true;
        };
        if (m.f & isBlock) {
            e.Type = InteractableObjectType::Block;
            carried();
        } else if (m.f & isPlayer) {
            e.Type = InteractableObjectType::Player;
            e.direction = currentDirection;
            carried();
        } else {
            e.Type = m.cellObjects;
            if (m.f & isSnakeDeathPoint) e.SnakePoint = fx.snake;
        }
        e.wasFinalCell = (m.f & isFinal) != 0;
        e.IsOpened = (m.f & (isClosePumkin | isCloseSpikes | isCloseHole)) != 0;
        e.Flip = fx.flip;
        e.SnakeDeath = fx.subSnakeDeath;
        e.Fences.Top = (fx.fence >> Up) & 1;
        e.Fences.Bottom = (fx.fence >> Down) & 1;
        e.Fences.Left = (fx.fence >> Left) & 1;
        e.Fences.Right = (fx.fence >> Right) & 1;
    }
    return out;
}

Outcome Sim::Move(Direction d) {
    if (m_outcome != Outcome::Playing) return m_outcome;
    // Cleared for each move, because HoleEndEnded writes it only when a hole sequence runs.
    m_holeEndChanged = false;
    PlayAtRest(static_cast<int>(d));
    // Death is tested first, so a move that both dies and wins counts as Died.
    if (due.died)
        m_outcome = Outcome::Died;
    else if (due.win)
        m_outcome = Outcome::Completed;
    return m_outcome;
}

// Tells zombies from snakes, which share the enemy slot, and changes only the count. zombieCell
// stays true afterwards, so call it once per zombie.
bool Sim::RemoveZombie(int c) {
    if (!m_layout->fixed(c).zombieCell || m_aliveZombies == 0) return false;
    --m_aliveZombies;
    return true;
}

PlayResult PlayKey(const Layout& layout, const std::vector<Direction>& moves) {
    Sim sim(layout);
    PlayResult r;
    for (Direction d : moves) {
        // Counted before the outcome is tested, so the ending move is included: dying on the third
        // of five moves gives played 3. An empty key gives Playing, 0 and the start board.
        ++r.played;
        r.outcome = sim.Move(d);
        if (r.outcome != Outcome::Playing) break;
    }
    r.state = sim.Encode();
    return r;
}

}  // namespace slidecoop::levelkit

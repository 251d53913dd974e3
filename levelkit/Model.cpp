#include "levelkit/Model.h"

#include <bit>
#include <stdexcept>
#include <string>

#include "board/Level.h"

namespace slidecoop::levelkit {

namespace {

bool IsDeathPointSquare(const Square& s) {
    return s.type == Kind::SnakeDeathUp || s.type == Kind::SnakeDeathDown ||
           (s.type == Kind::Block && s.snakePoint != Side::None);
}

bool IsFinalSquare(const Square& s) {
    return s.type == Kind::Final || ((s.type == Kind::Player || s.type == Kind::Block) && s.wasFinalWithBlock);
}

// The side a death point's snake lies on, as the cell set-up picks it.
Side DeathPointSide(bool up, bool flip, Side point) {
    if (up) return (point == Side::LeftSnake || (point == Side::None && !flip)) ? Side::LeftSnake : Side::TopSnake;
    return (point == Side::RightSnake || (point == Side::None && !flip)) ? Side::RightSnake : Side::DownSnake;
}

bool Bit(const std::uint64_t* words, int i) { return (words[i >> 6] >> (i & 63)) & 1; }
void SetBit(std::uint64_t* words, int i, bool on) {
    if (on)
        words[i >> 6] |= std::uint64_t{1} << (i & 63);
    else
        words[i >> 6] &= ~(std::uint64_t{1} << (i & 63));
}

std::uint64_t Mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace

static_assert(Up == static_cast<int>(Direction::Up) && Left == static_cast<int>(Direction::Left),
              "the model's directions are the records' ones");

char DirLetter(int d) { return LetterOf(static_cast<Direction>(d)); }

int DirFromLetter(char c) {
    const auto d = DirectionOfLetter(c);
    return d ? static_cast<int>(*d) : -1;
}

std::size_t StateHash::operator()(const State& s) const {
    std::uint64_t h = Mix(s.blocks[0] ^ (std::uint64_t{s.player} << 56) ^ (std::uint64_t{s.moving} << 48));
    h = Mix(h ^ s.blocks[1]);
    h = Mix(h ^ s.bits[0]);
    h = Mix(h ^ s.bits[1]);
    return static_cast<std::size_t>(h);
}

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
            if (s.snakeDeath < 0 || s.snakeDeath >= n || !IsDeathPointSquare(p.squares[s.snakeDeath]))
                return "entry " + std::to_string(i) + ": SnakeDeath " + std::to_string(s.snakeDeath) +
                       " does not name a death point";
        }
        const bool carrier = s.type == Kind::Player || s.type == Kind::Block;
        slots += (s.type == Kind::Pumkin || (carrier && s.wasOnPumkin)) +
                 (s.type == Kind::Spikes || (carrier && s.wasOnSpikes)) +
                 (s.type == Kind::Hole || (carrier && s.wasOnHole)) + IsDeathPointSquare(s) + IsFinalSquare(s) +
                 (s.type == Kind::ZombieUp || s.type == Kind::ZombieDown || s.type == Kind::SnakeUp ||
                  s.type == Kind::SnakeDown);
    }
    if (players != 1) return "the board has " + std::to_string(players) + " Player entries, it needs one";
    if (finals != 1) return "the board has " + std::to_string(finals) + " Final cells, it needs one";
    if (slots > 128) return "the board has more than 128 changing objects";
    return {};
}

Layout::Layout(const Puzzle& p) : m_rows(p.rows), m_cols(p.cols) {
    if (const std::string why = CheckPuzzle(p); !why.empty()) throw std::invalid_argument(why);
    const int n = size();
    std::array<bool, 128> slotStart{};
    auto slot = [&](std::int8_t& field, bool startValue) {
        field = static_cast<std::int8_t>(m_slots);
        slotStart[m_slots++] = startValue;
    };
    for (int k = 0; k < n; ++k) {
        const Square& s = p.squares[k];
        Fixed& f = m_fixed[k];
        const int c = k % m_cols;
        f.fence = static_cast<std::uint8_t>((s.fenceTop << Up) | (s.fenceRight << Right) | (s.fenceBottom << Down) |
                                            (s.fenceLeft << Left));
        f.edge = static_cast<std::uint8_t>(((k < m_cols) << Up) | ((c == m_cols - 1) << Right) |
                                           ((k >= n - m_cols) << Down) | ((c == 0) << Left));
        f.flip = s.flip;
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
                if (s.snakePoint != Side::None) {
                    const bool up = s.snakePoint == Side::LeftSnake || s.snakePoint == Side::TopSnake;
                    slot(f.deathPoint, false);
                    f.objects = up ? Kind::SnakeDeathUp : Kind::SnakeDeathDown;
                    f.snake = DeathPointSide(up, s.flip, s.snakePoint);
                }
                SetBit(m_start.blocks, k, true);
                break;
        }
    }
    for (int i = 0; i < m_slots; ++i) SetBit(m_start.bits, i, slotStart[i]);
    MakeRules();
}

void Layout::MakeRules() {
    for (int c = 0; c < size(); ++c) {
        const Fixed& fx = m_fixed[c];
        MCell& b = m_base[c];
        b.cellObjects = fx.objects;
        if (fx.log) b.f |= isBlocked;
        if (fx.deathPoint >= 0) b.f |= isSnakeDeathPoint;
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
        if (fx.hole >= 0) rule(fx.hole, isHole | isDeadly, isCloseHole, isCloseHole, false);
        if (fx.enemy >= 0) {
            SlotRule* r = rule(fx.enemy, isEnemy | (fx.snakeCell ? isSnake | isSnakeDeathNext : 0u), isDeadEnemy,
                               isDeadEnemy, false);
            r->objectsGoIfSet = true;
            r->zombie = fx.zombieCell;
        }
        if (fx.deathPoint >= 0) rule(fx.deathPoint, isSnakeDeathNext, 0, isSnakeDeathNext, true)->objectsGoIfSet = true;
        if (fx.goal >= 0) rule(fx.goal, 0, isFinal, isFinal, false);
    }
}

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
            if (r.zombie) ++m_aliveZombies;
        }
    }
    for (int w = 0; w < 2; ++w) {
        m_blocks[w] = s.blocks[w];
        for (std::uint64_t bits = s.blocks[w]; bits; bits &= bits - 1)
            m_cells[w * 64 + std::countr_zero(bits)].f |= isBlock;
    }
    m_playerCell = s.player;
    m_cells[m_playerCell].f |= isPlayer;
    m_isStopMove = s.moving == 0;
}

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
        auto carried = [&] {
            if (m.f & isSnakeDeathPoint) e.snakePoint = fx.snake;
            if (m.f & isOpenPumkin) e.wasOnPumkin = true;
            if (m.f & isOpenSpikes) e.wasOnSpikes = true;
            if (m.f & isCloseHole) e.wasOnHole = true;
            if (m.cellObjects == Kind::Final) e.wasFinalWithBlock = true;
        };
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

void Sim::Sound(const char* name) {
    if (recordSounds) sounds.emplace_back(name);
}

Outcome Sim::Move(int d) {
    if (m_outcome != Outcome::Playing) return m_outcome;
    if (d < Up || d > Left) return m_outcome;
    m_unsetEnemyDue = m_destroyDeathPointDue = m_winDue = m_holeEndDue = false;
    m_died = false;
    Ended(Rule::Turn, -1);
    // A swipe towards the board's edge only turns the character.
    if (!Edge(m_playerCell, d)) {
        const int multiply = m_layout->Offset(d);
        while (Step(multiply)) {
        }
    }
    // The move's delayed calls, in the order they fall due.
    if (m_died) Sound("Death");
    if (m_unsetEnemyDue) UnsetEnemy();
    if (m_destroyDeathPointDue) DestroyDeathPoint();
    if (m_winDue) {
        // The chickens are freed; the goal closes behind them.
        Clear(m_layout->FinalCell(), isFinal);
        Sound("Win");
    }
    // The end of the hole sequence: two waits of velocity after the fall.
    m_holeEndChanged = false;
    if (m_holeEndDue) {
        const auto before = m_cells;
        const bool diedBefore = m_died;
        ClosingChecks();
        for (int c = 0; c < m_layout->size() && !m_holeEndChanged; ++c) m_holeEndChanged = before[c].f != m_cells[c].f;
        m_holeEndChanged = m_holeEndChanged || m_died != diedBefore;
    }
    if (m_died)
        m_outcome = Outcome::Died;
    else if (m_winDue)
        m_outcome = Outcome::Completed;
    return m_outcome;
}

bool Sim::Step(int multiply) {
    // The step's first half, inside the call that starts the routine: the
    // next cell, and a stop at once when it is blocked.
    m_stopCell = -1;
    m_currentCell = m_playerCell;
    const int next = m_playerCell + multiply;
    if (next < 0 || next >= m_layout->size()) return false;  // cannot happen with the edge flags set
    m_nextCell = next;
    Clear(m_currentCell, isPlayer);
    if (Has(next, isBlocked)) {
        Ended(Rule::Blocked, next);
        FinalPlayerMove();
        if (m_isStopMove) SnakeStopMove();
        return false;
    }
    // The second half, at the end of the frame.
    if (Has(next, isBlock)) BlockConnectionMove();
    if (Has(m_currentCell, isSnakeDeathNext) && Has(next, isSnake)) {
        Ended(Rule::SnakeBite, next);
        SnakeDeathMove();
        return false;
    }
    const int cols = m_layout->cols();
    int d;
    if (multiply == -1)
        d = Left;
    else if (multiply == 1)
        d = Right;
    else if (multiply == -cols)
        d = Up;
    else if (multiply == cols)
        d = Down;
    else
        return false;
    return m_blockConnected ? BlockRules(d, multiply) : CharacterRules(d, multiply);
}

bool Sim::CharacterRules(int d, int multiply) {
    const int cur = m_currentCell, next = m_nextCell, opposite = (d + 2) % 4;
    if (Fence(cur, d) || Fence(next, opposite))
        Ended(Rule::Fence, next), PlayerFencesStop();
    else if (Has(next, isDeadly) || Has(next, isCloseSpikes))
        Ended(Rule::Dead, next), DeadMove();
    else if (Has(next, isFinal))
        Ended(Rule::Final, next), FinalVinMove();
    else if (Has(next, isEnemy))
        Ended(Rule::Enemy, next), NextPlayerEnemyMove();
    else if (Fence(next, d))
        Ended(Rule::FenceBeyond, next), NextPlayerStopMove(multiply);
    else if (Edge(next, d))
        Ended(Rule::Edge, next), EdgePlayerMove(multiply);
    else {
        NotEdgePlayerMove(multiply);
        return true;
    }
    ClosingChecks();
    return false;
}

bool Sim::BlockRules(int d, int multiply) {
    const int cur = m_currentCell, conn = m_currentBlock, opposite = (d + 2) % 4;
    // Going down, the fence beyond the block's first cell is only looked at
    // after the hole, goal and obstacle tests.
    const bool release = d == Down ? (Fence(cur, d) || Fence(conn, opposite))
                                   : (Fence(conn, d) || Fence(cur, d) || Fence(conn, opposite));
    if (release) {
        Ended(Rule::BlockReleased, m_nextCell);
        UnsetBlock(m_nextCell);
        ClosingChecks();
        return false;
    }
    if (Edge(m_blockCell, d)) {
        Ended(Rule::BlockAtEdge, m_blockCell);
        EdgeBlockStop(multiply);
        CheckMapObjects();
        ClosingChecks();
        return false;
    }
    const int beyond = m_blockCell + multiply;
    if (beyond < 0 || beyond >= m_layout->size()) return false;
    if (Has(beyond, isHole)) {
        Ended(Rule::BlockInHole, beyond);
        HoleMove(multiply, beyond);
        Sound("Block Fall");
        m_holeEndDue = true;
        return false;
    }
    if (Has(beyond, isFinal) || Has(beyond, isCloseSpikes | isClosePumkin | isBlock | isBlocked) ||
        (d == Down && Fence(conn, d)) || Fence(beyond, opposite) || Has(beyond, isEnemy))
        Ended(Rule::BlockStopped, beyond), SettleBlockInPlace();
    else if (Fence(beyond, d))
        Ended(Rule::BlockFenceBeyond, beyond), NextBlockStopMove(multiply);
    else if (Edge(beyond, d))
        Ended(Rule::BlockToEdge, beyond), EdgeBlockMove(multiply);
    else {
        NotEdgeBlockMove(multiply);
        return true;
    }
    ClosingChecks();
    return false;
}

void Sim::ClosingChecks() {
    if (m_isStopMove) SnakeStopMove();
    CheckMapObjects();
}

void Sim::FinalPlayerMove() {
    CheckActionAnimations();
    m_currentCell = m_playerCell;
    PlayerStop();
    CheckMapObjects();
}

void Sim::PlayerFencesStop() {
    m_currentCell = m_playerCell;
    PlayerStop();
}

void Sim::DeadMove() { PlayerDeath(); }

void Sim::FinalVinMove() {
    PlayerStop();
    // From a live death point the snake's bite comes first and the level is lost.
    m_winDue = !Has(m_currentCell, isSnakeDeathNext);
}

void Sim::NextPlayerEnemyMove() {
    CheckStopMove();
    m_currentCell = m_playerCell;
    MoveOnEnemy(m_currentCell, m_nextCell);
    PlayerStop();
}

void Sim::NextPlayerStopMove(int multiply) {
    CheckActionAnimations();
    m_playerCell += multiply;
    m_currentCell = m_playerCell;
    CheckActionAnimations();
    PlayerStop();
}

void Sim::EdgePlayerMove(int multiply) {
    CheckStopAnimations();
    m_playerCell += multiply;
    m_currentCell = m_playerCell;
    PlayerStop();
    m_blockConnected = false;
}

void Sim::NotEdgePlayerMove(int multiply) {
    CheckStopAnimations();
    CheckActionAnimations();
    m_isStopMove = false;
    m_playerCell += multiply;
    m_currentCell = m_playerCell;
    CheckActionAnimations();
}

void Sim::PlayerStop() {
    ++m_vibrations;
    CheckStopMove();
}

void Sim::CheckStopMove() {
    Set(m_playerCell, isPlayer);
    m_stopCell = m_currentCell;
    m_isStopMove = true;
}

void Sim::BlockConnectionMove() {
    m_blockConnected = true;
    m_blockCell = m_nextCell;
    Clear(m_nextCell, isBlock);
    m_currentBlock = m_blockCell;
}

void Sim::UnsetBlock(int next) {
    m_blockConnected = false;
    Set(next, isBlock);
    Set(m_playerCell, isPlayer);
}

void Sim::EdgeBlockStop(int multiply) {
    CheckActionAnimations();
    m_playerCell = m_blockCell - multiply;
    Set(m_blockCell, isBlock);
    CheckActionAnimations();
    m_blockConnected = false;
    m_currentCell = m_playerCell;
    SetBlock();
    PlayerStop();
}

void Sim::HoleMove(int multiply, int hole) {
    CheckActionAnimations();
    m_playerCell = m_blockCell;
    m_blockCell += multiply;
    m_blockConnected = false;
    Clear(hole, isHole | isDeadly);
    Set(hole, isCloseHole);
    m_currentCell = m_playerCell;
    CheckStopMove();
}

void Sim::SettleBlockInPlace() {
    m_currentCell = m_playerCell;
    SetBlock();
    PlayerStop();
}

void Sim::NextBlockStopMove(int multiply) {
    CheckActionAnimations();
    m_playerCell += multiply;
    m_blockCell += multiply;
    m_currentCell = m_playerCell;
    CheckActionAnimations();
    SetBlock();
    PlayerStop();
}

void Sim::EdgeBlockMove(int multiply) {
    m_playerCell += multiply;
    m_blockCell += multiply;
    m_currentCell = m_playerCell;
    SetBlock();
    PlayerStop();
}

void Sim::NotEdgeBlockMove(int multiply) {
    CheckStopAnimations();
    CheckActionAnimations();
    m_isStopMove = false;
    m_playerCell += multiply;
    m_blockCell += multiply;
    m_currentCell = m_playerCell;
    CheckActionAnimations();
}

void Sim::SetBlock() {
    CheckStopMove();
    Set(m_blockCell, isBlock);
    m_blockConnected = false;
}

void Sim::PlayerDeath() { m_died = true; }

void Sim::CheckActionAnimations() {
    if (Has(m_playerCell, isOpenPumkin | isOpenSpikes) && m_interactibleCount < static_cast<int>(m_interactible.size()))
        m_interactible[m_interactibleCount++] = m_playerCell;
}

void Sim::CheckStopAnimations() {
    if (!m_isStopMove) return;
    const int c = m_currentCell;
    if (Has(c, isOpenPumkin) && !Has(c, isClosePumkin)) PlayPumkinAnimation(c);
    if (Has(c, isOpenSpikes) && !Has(c, isCloseSpikes)) PlaySpikesAnimation(c);
}

void Sim::StartObjectsChecking() {
    if (m_interactibleCount == 0) return;
    for (int i = 0; i < m_interactibleCount; ++i) {
        const int c = m_interactible[i];
        if (c == m_stopCell) continue;
        if (Has(c, isOpenSpikes) && !Has(c, isCloseSpikes)) PlaySpikesAnimation(c);
        if (Has(c, isOpenPumkin) && !Has(c, isClosePumkin)) PlayPumkinAnimation(c);
    }
    m_interactibleCount = 0;
}

void Sim::CheckMapObjects() {
    const int next = m_nextCell, cur = m_currentCell;
    StartObjectsChecking();
    if (next < 0 || cur < 0) return;
    if (Has(next, isBlocked | isEnemy | isDeadEnemy) || m_isStopMove) return;
    if (Has(cur, isOpenPumkin)) {
        if (!Has(cur, isClosePumkin)) PlayPumkinAnimation(cur);
    } else if (Has(cur, isClosePumkin)) {
        Set(cur, isBlocked);
    }
    if (Has(cur, isOpenSpikes)) {
        if (!Has(cur, isCloseSpikes)) PlaySpikesAnimation(cur);
    } else if (Has(cur, isCloseSpikes)) {
        Set(cur, isDeadly);
    }
}

void Sim::PlayPumkinAnimation(int c) {
    Sound("Pumpkin");
    Set(c, isClosePumkin | isBlocked);
    Clear(c, isOpenPumkin);
}

void Sim::PlaySpikesAnimation(int c) {
    Sound("Thorns");
    Clear(c, isOpenSpikes);
    Set(c, isCloseSpikes | isDeadly);
}

void Sim::MoveOnEnemy(int /*current*/, int next) {
    Clear(next, isEnemy);
    m_indexZombie = next;
    Set(next, isDeadEnemy);
    m_cells[next].cellObjects = Kind::None;
    if (Has(next, isSnake)) {
        m_death = m_layout->fixed(next).subSnakeDeath;
        Sound("Snake Death");
        m_destroyDeathPointDue = true;
        Clear(next, isSnake | isSnakeDeathNext);
        Clear(m_death, isSnakeDeathNext);
    } else {
        m_unsetEnemyDue = true;
    }
}

void Sim::UnsetEnemy() {
    if (m_layout->fixed(m_indexZombie).zombieCell && m_aliveZombies > 0) {
        Sound("Zombie Death");
        --m_aliveZombies;
    }
    if (m_aliveZombies == 0) {
        const int fc = m_layout->FinalCell();
        if (Has(fc, isBlock)) Clear(fc, isBlock);
        if (fc == m_playerCell) PlayerDeath();
        Set(fc, isFinal);
        Sound("Chicks");
    }
}

void Sim::DestroyDeathPoint() { m_cells[m_death].cellObjects = Kind::None; }

void Sim::SnakeDeathMove() { PlayerDeath(); }

void Sim::SnakeStopMove() {
    if (!Has(m_currentCell, isSnakeDeathNext)) return;
    StartObjectsChecking();
    PlayerDeath();
    PlayerStop();
}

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

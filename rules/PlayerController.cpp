/*
 * Connects the move rules to the live board and scene. The rules call the Board host with plain
 * cell indices and flag bits, and CellAt turns each index into a cell of the Manager's PlayCells,
 * or into nothing when it is off the board. The character's and block's indices live in the
 * Manager, while the move's own cells live in m_rules.slide. Delayed parts of a move come back
 * through names registered in the constructor. ResetVariables and AbandonMove both stop the
 * running coroutine before they touch the move's state.
 */
#include "rules/PlayerController.h"

#include <bit>

#include "audio/SoundManager.h"
#include "flow/Manager.h"
#include "rules/Sides.h"

namespace slidecoop {

PlayerController::PlayerController() {
    // Member initialisers have already run here, so the placeholder exists although it is declared
    // last.
    subCell = CellRef(m_placeholder);
    RegisterMethods();
}

// These strings must match the ones passed to Invoke, such as "UnsetEnemy" in ZombieHit.
void PlayerController::RegisterMethods() {
    RegisterMethod("SetCanSwipe", &PlayerController::SetCanSwipe);
    RegisterMethod("UnsetChickenBox", &PlayerController::UnsetChickenBox);
    RegisterMethod("ShowChallengeWindow", &PlayerController::ShowChallengeWindow);
    RegisterMethod("GoToNextLevel", &PlayerController::GoToNextLevel);
    RegisterMethod("UnsetEnemy", &PlayerController::UnsetEnemy);
    RegisterMethod("DestroyDeathPoint", &PlayerController::DestroyDeathPoint);
}

void PlayerController::ResetVariables() {
    StopAllCoroutines();
    // A push cut short (a skip or another level chosen mid-slide) must not
    // carry over: the next board's first move would be read as a push.
    BlockConnected = false;
    // A coroutine stopped at its frame wait cannot clear this flag itself. Left true, it would
    // make the next ActionMove abandon a move that no longer exists.
    m_stepPending = false;
    WasBlockConnected = false;
    isFinalMove = false;
    IsStopMove = false;
    // The cells of the last move are forgotten with it; the enemy being
    // removed is still named, for its removal falls due later.
    const int enemy = m_rules.slide.enemy;
    // Cells go back to -1 and the crossed list empties, so pumpkins and spikes crossed earlier are
    // not closed on the next board.
    m_rules.slide = {};
    m_rules.slide.enemy = enemy;
}

// ActionMove clears isFinalMove and schedules this call. If WinDue sets the flag during the slide,
// the late call leaves swiping off.
void PlayerController::SetCanSwipe() {
    if (Manager::Use) Manager::Use->IsCanSwipe = !isFinalMove;
}

// A cell at (100, 200, 0) gives (100, 170, 0); a missing cell counts as the origin and gives (0,
// -30, 0).
platform::Vec3 PlayerController::PositionOf(const CellRef& cell) const {
    const Cell* c = cell.get();
    return (c ? c->cellPosition : platform::Vec3{}) - localOffset;
}

PlayerController::CellRef PlayerController::CellAt(int index) const {
    const Manager* game = Manager::Use;
    // Negative indices must be rejected before the cast to size_t, as -1 is the rules' mark for no
    // cell.
    if (!game || index < 0 || index >= static_cast<int>(game->PlayCells.size())) return {};
    const CellRef& cell = game->PlayCells[static_cast<size_t>(index)];
    return cell ? cell : CellRef();
}

void PlayerController::Tween(const ObjectRef& piece, const platform::Vec3& target, float duration) {
    scene().tweens().Move(piece, target, duration);
}

void PlayerController::Sound(const std::string& name, float volume) { SoundManager::PlaySound(name, volume); }

platform::Ref<platform::Image> PlayerController::ImageOf(const ObjectRef& object) {
    auto* o = object.get();
    return o ? o->GetComponent<platform::Image>() : platform::Ref<platform::Image>();
}

void PlayerController::PlayFirstChildEffect(const ObjectRef& object) {
    auto* o = object.get();
    if (!o) return;
    if (auto child = o->GetChild(0))
        if (auto effect = child->GetComponent<platform::ParticleEffect>()) effect->Play();
}

void PlayerController::AbandonMove() {
    // The coroutine stops first, or it could resume and finish a step for pieces already put down.
    // After an OffBoard stop the rules have abandoned the move themselves; the second pass then
    // finds nothing pushed and the character standing, so it starts no tween.
    StopAllCoroutines();
    m_stepPending = false;
    // Abandon reads Player(), which dereferences the Manager.
    if (Manager::Use) m_rules.Abandon();
}

// ---- the rules' host: the board as the cells hold it ----

namespace {

// The cell field of each rule flag, by the flag's bit.
constexpr bool Cell::*kFlagField[kCellFlagCount] = {
    &Cell::isPlayer,     &Cell::isEnemy,          &Cell::isFinal,           &Cell::isBlocked, &Cell::isClosePumkin,
    &Cell::isOpenPumkin, &Cell::isOpenSpikes,     &Cell::isCloseSpikes,     &Cell::isHole,    &Cell::isCloseHole,
    &Cell::isDeadly,     &Cell::isSnakeDeathNext, &Cell::isSnakeDeathPoint, &Cell::isSnake,   &Cell::isBlock,
    &Cell::isDeadEnemy,
};

}  // namespace

int PlayerController::Board::Columns() const { return Manager::Use ? Manager::Use->Column : 0; }

bool PlayerController::Board::Has(int cell, std::uint32_t flags) const {
    const Cell* c = pc.CellAt(cell).get();
    if (!c) return false;
    // Each pass takes the lowest set bit and then clears it. For isCloseSpikes | isDeadly the bits
    // are 7 and 10, so fields 7 and 10 of the table are tested; flags of 0 give false.
    for (std::uint32_t f = flags; f; f &= f - 1)
        if (c->*kFlagField[std::countr_zero(f)]) return true;
    return false;
}

void PlayerController::Board::Write(int cell, std::uint32_t flags, bool on) {
    Cell* c = pc.CellAt(cell).get();
    if (!c) return;
    // Unlike Has, this visits every given bit, so one call can set or clear several fields.
    for (std::uint32_t f = flags; f; f &= f - 1) c->*kFlagField[std::countr_zero(f)] = on;
}

bool PlayerController::Board::Fence(int cell, int side) const {
    const Cell* c = pc.CellAt(cell).get();
    return c && sides::FenceOn(*c, static_cast<Direction>(side));
}

bool PlayerController::Board::Edge(int cell, int side) const {
    const Cell* c = pc.CellAt(cell).get();
    return c && sides::EdgeOn(*c, static_cast<Direction>(side));
}

// The -1 for a missing cell fails OnBoard, so the rules skip the death point.
int PlayerController::Board::SnakeDeathOf(int cell) const {
    const Cell* c = pc.CellAt(cell).get();
    return c ? c->subSnakeDeath : -1;
}

void PlayerController::Board::ClearObjects(int cell) {
    if (Cell* c = pc.CellAt(cell).get()) c->cellObjects = InteractableObjectType::None;
}

// Returns a reference, so the rules' += moves the character in the Manager directly. A Manager
// must exist when this or Block() is called.
int& PlayerController::Board::Player() { return Manager::Use->PlayerCell; }

int& PlayerController::Board::Block() { return Manager::Use->BlockCell; }

}  // namespace slidecoop

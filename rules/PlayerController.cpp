#include "rules/PlayerController.h"

#include "audio/SoundManager.h"
#include "flow/Manager.h"

namespace slidecoop {

PlayerController::PlayerController() {
    // Every cell field starts on an empty record of its own, so the first
    // tests of the first move never meet a missing cell.
    for (CellRef* field : {&nextCell, &currentCell, &subCell, &currentBlock, &stopCell}) {
        auto placeholder = std::make_shared<Cell>();
        m_placeholders.push_back(placeholder);
        *field = CellRef(placeholder);
    }
    RegisterMethods();
}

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
    m_stepPending = false;
    WasBlockConnected = false;
    isFinalMove = false;
    IsStopMove = false;
    interactibleCells.clear();
}

void PlayerController::SetCanSwipe() {
    if (Manager::Use) Manager::Use->IsCanSwipe = !isFinalMove;
}

platform::Vec3 PlayerController::PositionOf(const CellRef& cell) const {
    const Cell* c = cell.get();
    return (c ? c->cellPosition : platform::Vec3{}) - localOffset;
}

PlayerController::CellRef PlayerController::CellAt(int index) const {
    const Manager* game = Manager::Use;
    if (!game || index < 0 || index >= static_cast<int>(game->PlayCells.size())) return {};
    const CellRef& cell = game->PlayCells[static_cast<size_t>(index)];
    return cell ? cell : CellRef();
}

bool PlayerController::DirectionOf(int multiply, Direction& out) const {
    // Left and Right are tested first: on a board whose rows hold one cell the
    // vertical steps have the same offsets and count as horizontal ones.
    int column = Manager::Use ? Manager::Use->Column : 0;
    if (multiply == -1)
        out = Direction::Left;
    else if (multiply == 1)
        out = Direction::Right;
    else if (multiply == -column)
        out = Direction::Up;
    else if (multiply == column)
        out = Direction::Down;
    else
        return false;
    return true;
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
    StopAllCoroutines();
    m_stepPending = false;
    Manager* game = Manager::Use;
    if (!game) return;
    // Leave the pieces standing where the logic last put them, so the board
    // stays playable: the block back on its cell, the character on its own.
    bool sliding = !IsStopMove;
    if (BlockConnected) {
        BlockConnected = false;
        if (auto cell = CellAt(game->BlockCell)) {
            cell->isBlock = true;
            cell->subBlock = block;
            if (sliding) Tween(block, PositionOf(cell), velocity);
        }
    }
    if (auto cell = CellAt(game->PlayerCell)) {
        cell->isPlayer = true;
        if (sliding) Tween(player, PositionOf(cell), velocity);
    }
    IsStopMove = true;
}

}  // namespace slidecoop

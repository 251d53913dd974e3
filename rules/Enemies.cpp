// Zombies and snakes. Running into an enemy removes it; the last zombie's
// removal opens the goal. A snake bites back from its death point: stepping
// from there into a snake, or stopping there, kills the character.
#include <algorithm>

#include "flow/Manager.h"
#include "rules/PlayerController.h"

namespace slidecoop {

void PlayerController::MoveOnEnemy(CellRef current, CellRef next) {
    // The enemy's cell is ground from now on, though the enemy fades later.
    next->isEnemy = false;
    IsCanRestartClick = false;
    indexZombie = next->ID;
    next->isDeadEnemy = true;
    next->cellObjects = InteractableObjectType::None;
    if (next->isSnake) {
        death = CellAt(next->subSnakeDeath);
        if (auto image = ImageOf(next->snakeEnemy)) scene().tweens().Fade(image.weak(), 0, 0.2f);
        PlayFirstChildEffect(next->snakeEnemy);
        if (death) death->UnsetDeath(velocity);
        Sound("Snake Death", 0.8f);
        Invoke("DestroyDeathPoint", velocity);
        next->isSnake = false;
        next->isSnakeDeathNext = false;
        if (death) death->isSnakeDeathNext = false;
    } else {
        Invoke("UnsetEnemy", velocity);
    }
    Tween(player, PositionOf(current), velocity);
    subCell = currentCell;
    CheckSibling();
}

void PlayerController::DestroyDeathPoint() {
    if (Cell* point = death.get()) {
        point->cellObjects = InteractableObjectType::None;
        scene().Destroy(point->subDeathPoint);
    }
    IsCanRestartClick = true;
}

void PlayerController::UnsetEnemy() {
    Manager& game = *Manager::Use;
    auto found = std::find_if(zombies.begin(), zombies.end(), [&](const Zombies& z) { return z.index == indexZombie; });
    if (found != zombies.end()) {
        // The zombie's object stays on the board, invisible.
        if (auto image = ImageOf(found->zombie)) scene().tweens().Fade(image.weak(), 0, 0.2f);
        PlayFirstChildEffect(found->zombie);
        Sound("Zombie Death", 0.8f);
        zombies.erase(found);
    }
    if (zombies.empty()) {
        CellRef final = CellAt(FinalCell);
        if (final) {
            // A block parked on the goal goes, so the goal can be reached.
            if (final->isBlock) {
                auto record = elementsDict.find(final->subBlock);
                if (record != elementsDict.end())
                    subElements.erase(std::remove(subElements.begin(), subElements.end(), record->second),
                                      subElements.end());
                final->isBlock = false;
                scene().Destroy(final->subBlock);
            }
            CellRef own = CellAt(game.PlayerCell);
            if (own && FinalCell == own->ID) PlayerDeath();
            final->isFinal = true;
        }
        if (auto* box = chickenBox.get()) {
            box->SetActive(true);
            if (auto image = box->GetComponent<platform::Image>()) scene().tweens().Fade(image.weak(), 1, 0.75f);
        }
        Sound("Chicks", 0.8f);
    }
    IsCanRestartClick = true;
}

void PlayerController::SnakeDeathMove() {
    Tween(player, PositionOf(currentCell), velocity);
    subCell = nextCell;
    PlayerDeath();
    CheckSibling();
}

void PlayerController::SnakeStopMove() {
    // Any live death point is deadly to stop on, whichever snake it serves.
    if (!currentCell->isSnakeDeathNext) return;
    StartObjectsChecking();
    PlayerDeath();
    CheckSibling();
    PlayerStop();
}

}  // namespace slidecoop

// Zombies and snakes, as the rules remove them: the enemy fades, and the last
// zombie's removal opens the goal with its chickens.
#include <algorithm>

#include "flow/Manager.h"
#include "rules/PlayerController.h"

namespace slidecoop {

// Invoked by name, velocity seconds after ZombieHit. The rules read the cell from slide.enemy,
// which is why ResetVariables carries that field over.
void PlayerController::UnsetEnemy() {
    m_rules.UnsetEnemy();
    IsCanRestartClick = true;
}

void PlayerController::DestroyDeathPoint() {
    m_rules.DestroyDeathPoint();
    IsCanRestartClick = true;
}

void PlayerController::Board::ZombieHit() {
    // Restart clicks stay off until the delayed UnsetEnemy turns them on again.
    pc.IsCanRestartClick = false;
    pc.Invoke("UnsetEnemy", pc.velocity);
}

void PlayerController::Board::SnakeHit() {
    pc.IsCanRestartClick = false;
    // The character stops one cell short, so slide.next is still the snake's cell.
    CellRef snake = pc.CellAt(slide.next);
    if (snake) {
        if (auto image = ImageOf(snake->snakeEnemy)) pc.scene().tweens().Fade(image.weak(), 0, 0.2f);
        PlayFirstChildEffect(snake->snakeEnemy);
    }
    // A deathPoint of -1 gives an empty reference and is skipped.
    if (CellRef point = pc.CellAt(slide.deathPoint)) point->UnsetDeath(pc.velocity);
    pc.Sound("Snake Death", 0.8f);
    pc.Invoke("DestroyDeathPoint", pc.velocity);
}

void PlayerController::Board::ShowEnemyHit() { ShowCharacter(slide.current, slide.current); }

// The bitten character stays on its current cell but takes its draw order from the snake's cell
// ahead.
void PlayerController::Board::ShowBitten() { ShowCharacter(slide.current, slide.next); }

void PlayerController::Board::ShowBittenStanding() { pc.CheckSibling(); }

// Returns false when no zombie is listed for the cell.
bool PlayerController::Board::RemoveZombie(int cell) {
    auto& zombies = pc.zombies;
    auto found = std::find_if(zombies.begin(), zombies.end(), [&](const Zombies& z) { return z.index == cell; });
    if (found == zombies.end()) return false;
    // The zombie's object stays on the board, invisible.
    if (auto image = ImageOf(found->zombie)) pc.scene().tweens().Fade(image.weak(), 0, 0.2f);
    PlayFirstChildEffect(found->zombie);
    pc.Sound("Zombie Death", 0.8f);
    // Erasing comes last because it invalidates found, which the fade and the effect still read.
    // The rules test ZombiesLeft right after this, so erasing the last entry is what opens the
    // goal.
    zombies.erase(found);
    return true;
}

void PlayerController::Board::GoalBlockRemoved(int cell) {
    CellRef goal = pc.CellAt(cell);
    if (!goal) return;
    auto record = pc.elementsDict.find(goal->subBlock);
    // The draw-order record leaves subElements before its object is destroyed.
    if (record != pc.elementsDict.end())
        pc.subElements.erase(std::remove(pc.subElements.begin(), pc.subElements.end(), record->second),
                             pc.subElements.end());
    pc.scene().Destroy(goal->subBlock);
}

void PlayerController::Board::GoalOpened() {
    if (auto* box = pc.chickenBox.get()) {
        // The box must be active before its image fades in to full alpha.
        box->SetActive(true);
        if (auto image = box->GetComponent<platform::Image>()) pc.scene().tweens().Fade(image.weak(), 1, 0.75f);
    }
    pc.Sound("Chicks", 0.8f);
}

void PlayerController::Board::DeathPointRemoved(int cell) {
    if (CellRef point = pc.CellAt(cell)) pc.scene().Destroy(point->subDeathPoint);
}

}  // namespace slidecoop

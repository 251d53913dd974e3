/*
 * Turns a level record into a board on the scene: BuildBoard resets the state shared with the game
 * manager and the rules component, clears the old tiles and objects, then lays one tile per square
 * and has its Cell take the square's entry. Both routines do that work before their only wait, so
 * the board stands once they first suspend. The record and number are kept for the replay button,
 * and the solution key goes to the manager last.
 */
#include "board/LevelGenerator.h"

#include <stdexcept>

#include "board/Cell.h"
#include "flow/Manager.h"
#include "localization/Localization.h"
#include "localization/Translate.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "rules/PlayerController.h"
#include "save/SaveData.h"
#include "screens/UIController.h"

namespace slidecoop {

using Type = InteractableObjectType;

LevelGenerator::LevelGenerator() = default;

void LevelGenerator::Awake() {
    // In test mode Manager::Start returns before it builds a board, so the two do not compete for
    // the same parents.
    if (TestMode) StartCoroutine(GenerateLevel(m_testLevel, 1, false));
}

platform::Vec3 LevelGenerator::TilePosition(const platform::Vec2& origin, int row, int column) const {
    // With spacing 3 and origin (0, 0), row 1, column 2 gives x = 2 * 124 - 125.6 = 122.4 and y =
    // 50 - 3 * 72.7 = -168.1.
    const platform::Vec2 at = TileOffset(row, column, m_generateOffsetX, m_generateOffsetY);
    return {origin.x + at.x, origin.y + at.y, 0.f};
}

platform::Routine LevelGenerator::GenerateLevel(Level level, int index, bool /*ignore*/) {
    BuildBoard(level, index);
    co_await platform::Wait::EndOfFrame();
}

platform::Routine LevelGenerator::GenerateSideBoard(Level level, std::string titleKey) {
    BuildBoard(level, 0);
    // Must follow BuildBoard, which writes its own "Level" or "Challenge" title and the number 0
    // into the same text.
    if (m_currentLevelText) {
        m_currentLevelText->Key = std::move(titleKey);
        m_currentLevelText->SetAdditional(-1);
    }
    co_await platform::Wait::EndOfFrame();
}

void LevelGenerator::BuildBoard(const Level& level, int index) {
    // Both checks come before the first change, so a missing component leaves the old board as it
    // was.
    if (!Manager::Use) throw std::logic_error("building a board needs the game manager");
    auto& manager = *Manager::Use;
    if (!manager.PlayerController) throw std::logic_error("building a board needs the rules component");
    auto& rules = *manager.PlayerController;

    scene().Log("Generate Level");
    // A board beside the numbered set (number 0) opens no level.
    if (m_progress && index > 0) m_progress->SetBool("level-unlocked-" + std::to_string(index), true);
    if ((index == 13 || index == 36) && UIController::Use) UIController::Use->AutomaticReviewPrompt(index);

    m_currentLevelIndex = index;
    // Replay passes this record back through GenerateLevel, whose by-value parameter keeps the
    // source separate from the member assigned here.
    m_lastLevel = level;
    if (m_currentLevelText) {
        m_currentLevelText->Key = manager.IsChallengeNow ? "Challenge" : "Level";
        m_currentLevelText->SetAdditional(index);
    }

    const std::string groundImage = GroundSprite(level.Ground);
    const std::string finishImage = GroundSprite(level.Finish);

    manager.IsPlayerDead = false;
    manager.IsCanSwipe = true;
    rules.ResetVariables();
    manager.SaveCells.clear();
    rules.zombies.clear();
    manager.PlayCells.clear();
    rules.subElements.clear();
    // LevelHeight counts the columns and LevelWidth the rows, as the loops below show.
    manager.Column = level.LevelHeight;

    manager.ClearChilds(m_generateParent);
    manager.ClearChilds(SubElementsParent);

    // A record with too few entries gets plain ground for the missing
    // squares rather than reading past its list.
    const InteractableObject plainGround;
    for (int r = 0; r < level.LevelWidth; ++r) {
        for (int c = 0; c < level.LevelHeight; ++c) {
            // Squares are numbered row by row: with LevelHeight 4, row 2, column 1 is 2 * 4 + 1 =
            // 9.
            const int k = r * level.LevelHeight + c;
            if (m_scaleTarget) m_scaleTarget->localScale = {level.Scale, level.Scale, level.Scale};
            const auto& entry = k < static_cast<int>(level.InteractableObjects.size())
                                    ? level.InteractableObjects[static_cast<std::size_t>(k)]
                                    : plainGround;
            const bool isFinal = entry.Type == Type::Final;
            auto tile = scene().Instantiate(m_grounds.at(isFinal ? 1 : 0), m_generateParent);
            if (auto image = tile->GetComponent<platform::Image>()) image->sprite = isFinal ? finishImage : groundImage;
            tile->localPosition = TilePosition(level.GenerationPosition, r, c);
            tile->name = "Cell " + std::to_string(k);
            auto cell = tile->GetComponent<Cell>();
            if (!cell) throw std::logic_error("a ground tile template has no Cell");
            try {
                // A fresh board passes false for the opened state; only Manager::LoadMap restores
                // IsOpened from a snapshot.
                cell->SetData(entry, k, entry.Flip, entry.SnakeDeath, false);
            } catch (const std::exception& e) {
                // A square that cannot be filled stays as far as it got; the
                // rest of the board is still built.
                scene().LogError("square " + std::to_string(k) + " of the board cannot be filled: " + e.what());
            }
            // Outside the try, so a square that failed to fill still gets its sides.
            cell->SetSides(level.LevelWidth, k, level.LevelHeight, c);
        }
    }

    if (UIController::Use) {
        auto& ui = *UIController::Use;
        if (level.HintKey.empty()) {
            if (ui.HintHeader) ui.HintHeader->SetActive(false);
        } else {
            if (ui.HintText) ui.HintText->text = Localization::Use().Translate(level.HintKey);
            if (ui.HintHeader) ui.HintHeader->SetActive(true);
        }
    }

    // Replaces the moves and hint count that StartForceLevel plays, so they match this board.
    manager.SetLevelKeys(level.LevelKey);
}

}  // namespace slidecoop

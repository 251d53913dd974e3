#include "scene/Assist.h"

#include "board/LevelGenerator.h"
#include "flow/Manager.h"
#include "localization/Translate.h"

namespace slidecoop::scene {

assist::MoveTally BoardTally(const Manager& manager, const LevelGenerator& generator) {
    const auto& level = generator.LastLevel();
    return assist::TallyOf(manager.SaveCells.size(), level ? level->LevelKey : std::string());
}

void MoveHeader::LateUpdate() {
    const Manager* game = manager.get();
    const LevelGenerator* board = generator.get();
    if (!game || !board) return;
    const assist::MoveTally tally = BoardTally(*game, *board);
    if (tally.moves != m_shown.moves && moves) moves->SetAdditional(tally.moves);
    if (tally.par != m_shown.par) {
        if (par) par->SetAdditional(tally.par);
        if (parPill) parPill->SetActive(tally.HasPar());
    }
    m_shown = tally;
}

}  // namespace slidecoop::scene

// The board is seen from above at a slant, so a piece that moves to another
// cell has to move in the drawing order as well: over the pumpkin, spikes or
// hole of its cell and over its upper fences, under its lower fences and
// under everything of the cells in front of it.
#include <algorithm>

#include "flow/Manager.h"
#include "rules/PlayerController.h"

namespace slidecoop {

void PlayerController::RecountSibling() {
    for (auto& record : subElements)
        if (auto* element = record->element.get()) record->siblingIndex = element->GetSiblingIndex();
    // A plain exchange sort, so records with equal places keep the order the
    // board has always drawn them in.
    const size_t n = subElements.size();
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (subElements[j]->siblingIndex < subElements[i]->siblingIndex) std::swap(subElements[i], subElements[j]);
}

void PlayerController::CheckSibling() {
    platform::GameObject* piece = (isSiblingPlayer ? player : block).get();
    if (!piece) return;
    const int s = piece->GetSiblingIndex();
    RecountSibling();
    const Cell* cell = subCell.get();
    if (!cell) return;

    auto over = [s](int k) { return s < k ? k : k + 1; };
    auto under = [s](int k) { return s >= k ? k : k - 1; };
    int position;
    if (cell->isOpenPumkin) {
        position = over(cell->GetPumkinSibling());
    } else if (cell->isOpenSpikes || cell->isCloseSpikes) {
        position = over(cell->GetSpikesSibling());
    } else if (cell->isFenseRight) {
        position = under(cell->GetRightFenseSibling());
    } else if (cell->isFenseBottom) {
        position = under(cell->GetBotFenseSibling());
    } else if (cell->isFenseLeft) {
        position = over(cell->GetLeftFenseSibling());
    } else if (cell->isFenseTop) {
        position = over(cell->GetTopFenseSibling());
    } else if (cell->isHole) {
        position = over(cell->GetHoleSibling());
    } else {
        // Directly under the first object of a later cell, or last of all.
        auto later = std::find_if(subElements.begin(), subElements.end(),
                                  [&](const auto& record) { return record->cellIndex > cell->ID; });
        if (later != subElements.end()) {
            int p = (*later)->siblingIndex;
            position = s < p ? p - 1 : p;
        } else {
            piece->SetAsLastSibling();
            return;
        }
    }
    piece->SetSiblingIndex(position);
}

void PlayerController::CheckBlockSibling() {
    Manager& game = *Manager::Use;
    auto record = elementsDict.find(block);
    if (record != elementsDict.end()) record->second->cellIndex = game.BlockCell;
    isSiblingPlayer = false;
    subCell = CellAt(game.BlockCell);
    CheckSibling();
    isSiblingPlayer = true;
}

void PlayerController::CheckPlayerSibling(CellRef cell) {
    if (WasBlockConnected) CheckBlockSibling();
    subCell = cell;
    WasBlockConnected = false;
    CheckSibling();
}

void PlayerController::HoleSiblingMove(ObjectRef hole) {
    // The hole first and the block second, both under everything else; from
    // now on they are ground and take no part in the ordering.
    if (auto* b = block.get()) b->SetAsFirstSibling();
    if (auto* h = hole.get()) h->SetAsFirstSibling();
    auto drop = [this](const ObjectRef& object) {
        auto record = elementsDict.find(object);
        if (record == elementsDict.end()) return;
        subElements.erase(std::remove(subElements.begin(), subElements.end(), record->second), subElements.end());
    };
    drop(hole);
    drop(block);
}

}  // namespace slidecoop

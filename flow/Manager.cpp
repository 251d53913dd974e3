#include "flow/Manager.h"

#include "platform/Scene.h"

namespace slidecoop {

Manager* Manager::Use = nullptr;

Manager::Manager() = default;

void Manager::Awake() { Use = this; }

void Manager::OnDestroy() {
    if (Use == this) Use = nullptr;
}

platform::Ref<Cell> Manager::GetPlayerCell() const { return PlayCells.at(static_cast<std::size_t>(PlayerCell)); }

Direction Manager::GetDirection(char key) const { return KeyDirection(key); }

void Manager::SetCurrentReward(int reward) { CurrentReward = static_cast<Reward>(reward); }

void Manager::SetLevelKeys(const std::string& key) {
    auto parsed = ParseLevelKey(key);
    levelKeys = std::move(parsed.moves);
    MoveCount = parsed.moveCount;
}

void Manager::ClearChilds(const platform::Ref<platform::GameObject>& parent, int startIndex) {
    if (!parent || parent->childCount() == 0) return;
    // Collect first: destroying does not shift the children until the frame
    // ends, but a handler reacting to it might.
    std::vector<platform::Ref<platform::GameObject>> doomed;
    for (int i = startIndex < 0 ? 0 : startIndex; i < parent->childCount(); ++i) doomed.push_back(parent->GetChild(i));
    for (auto& child : doomed) scene().Destroy(child);
}

}  // namespace slidecoop

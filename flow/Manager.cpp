#include "flow/Manager.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "audio/SoundManager.h"
#include "board/LevelFile.h"
#include "board/LevelGenerator.h"
#include "flow/SnapshotEntry.h"
#include "input/DirectionSwipe.h"
#include "input/Tutorial.h"
#include "platform/Scene.h"
#include "rules/PlayerController.h"
#include "save/SaveData.h"
#include "screens/UIController.h"
#include "services/AnalyticsController.h"
#include "share/SideBoard.h"

namespace slidecoop {

namespace {

using LogType = AnalyticsController::LogType;

void Log(LogType type, int number) {
    if (AnalyticsController::Use) AnalyticsController::Use->LogEvent(type, number);
}

std::string Trimmed(const std::string& text) {
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), space);
    auto end = std::find_if_not(text.rbegin(), text.rend(), space).base();
    return begin < end ? std::string(begin, end) : std::string();
}

}  // namespace

thread_local Manager* Manager::Use = nullptr;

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

// ---- start-up ----

void Manager::Start() {
    auto& services = scene().services();
    if (services.haptics) services.haptics->Init();
    if (services.app) services.app->SetTargetFrameRate(60);

    if (auto* resources = services.resources) {
        // A record that does not read is reported with what is wrong and where
        // when the game first asks for it, and counts as missing.
        auto report = [this](const LevelFileError& e) { scene().LogError(e.what()); };
        m_levels = LevelShelf(*resources, kLevelsFolder, report);
        m_challenges = LevelShelf(*resources, kChallengesFolder, report);
    }

    SaveData* save = SaveData::Use;
    if (save) {
        // Every level can be chosen from the start, and so can the first three characters.
        for (int n = 1; n <= LevelsCount; ++n) save->SetBool("level-unlocked-" + std::to_string(n), true);
        save->SetBool("skin-available-2", true);
        save->SetBool("skin-available-3", true);
    }

    SoundManager::PlayMusic("Soundtrack", true, 0.35f);

    if (LevelGenerator && LevelGenerator->TestMode) return;  // the generator builds its own test board

    int n = save ? save->GetInt("last-level", 1) : 1;
    if (save && !save->GetBool("is-tutorial-event")) {
        save->SetValue("is-tutorial-event", "True");
        Log(LogType::LevelStarted, n);
    }
    const std::string stored = save ? save->GetString("last-level") : "";
    const Level* level = GetLevel(n);
    if (!level && n != 1) {
        // A stored level that does not read (fewer levels shipped, a damaged
        // record or save) would leave the game without a board: level 1 is
        // shown, but the stored place is kept for when the data is whole again.
        scene().LogError("Level " + std::to_string(n) + " is not found, starting at level 1");
        n = 1;
        level = GetLevel(n);
        if (save) save->SetString("last-level", stored);
    }
    if (level)
        BuildBoard(*level, n);
    else
        scene().LogError("Level 1 is not found: no board to show");
}

void Manager::OnApplicationPause(bool paused) {
    if (paused) SaveGameData();
}

void Manager::OnApplicationQuit() { SaveGameData(); }

void Manager::SaveGameData() {
    if (SaveData::Use) SaveData::Use->SetSaveData();
}

void Manager::SaveProgress() {
    SaveGameData();
    if (auto* settings = scene().services().settings) settings->Save();
}

// ---- from board to board ----

const Level* Manager::GetLevel(int n) {
    IsChallengeNow = false;
    m_currentLevelIndex = n;
    SaveData* save = SaveData::Use;
    if (save) save->SetString("last-level", std::to_string(n));
    const Level* found = m_levels.Find(LevelName(n));
    if (Tutorial::Use) {
        // The tutorial belongs to level 1 alone.
        if (found && m_currentLevelIndex == 1 && save && !save->GetBool("tutorial"))
            Tutorial::Use->StartTutorial();
        else if (m_currentLevelIndex != 1)
            Tutorial::Use->LeaveTutorial();
    }
    return found;
}

void Manager::BuildBoard(const Level& level, int index) {
    if (LevelGenerator) StartCoroutine(LevelGenerator->GenerateLevel(level, index));
}

void Manager::PlayNextLevel() {
    if (SideBoard && SideBoard->playing()) {
        SideBoard->Leave();
        return;
    }
    if (m_currentLevelIndex > LevelsCount - 1) {
        if (UIController::Use) UIController::Use->ShowFinalScreen(true);
        if (const Level* first = GetLevel(1)) BuildBoard(*first, 1);
        SaveProgress();
        return;
    }
    CurrentHintIndex = -1;
    CurrentSolutionIndex = -1;
    // After a challenge the player goes back to the level they were on.
    const int next = IsChallengeNow ? m_currentLevelIndex : m_currentLevelIndex + 1;
    Log(LogType::LevelStarted, next);
    if (const Level* level = GetLevel(next))
        BuildBoard(*level, next);
    else
        scene().LogError("Level " + std::to_string(next) + " is not found");
    SaveProgress();
}

void Manager::GenerateChallenge(int n) {
    const Level* challenge = m_challenges.Find(ChallengeName(n));
    if (!challenge) {
        scene().LogError("Challenge is not found!");
        return;
    }
    IsChallengeNow = true;
    if (Tutorial::Use) Tutorial::Use->LeaveTutorial();
    BuildBoard(*challenge, n);
    Log(LogType::ChallengeStarted, n);
}

// ---- small services ----

void Manager::VibratePop() {
    if (!SaveData::Use || !SaveData::Use->GetBool("vibration")) return;
    scene().LogDebug("Pop Vibration");
    if (auto* haptics = scene().services().haptics) haptics->Pop();
}

void Manager::VibratePeek() {
    if (!SaveData::Use || !SaveData::Use->GetBool("vibration")) return;
    scene().LogDebug("Peek Vibration");
    if (auto* haptics = scene().services().haptics) haptics->Peek();
}

void Manager::LeaveWithFeedback() {
    auto* app = scene().services().app;
    if (!app) return;
    app->OpenURL(app->Setting("store-page") + app->Identifier());
}

void Manager::OpenURL(const std::string& address) {
    if (auto* app = scene().services().app) app->OpenURL(Trimmed(address));
}

// ---- undo snapshots ----

void Manager::SaveMap(bool isStart) {
    if (isStart) SaveCells.clear();
    SaveCells.push_back(SnapshotBoard(PlayCells, CurrentDirection));
}

void Manager::LoadMap(bool isReplay) {
    if (!PlayerController || !PlayerController->IsCanRestartClick) return;
    StopAllCoroutines();
    if (SaveCells.empty()) return;

    // The tiles stay; everything standing on them is rebuilt from the snapshot.
    if (LevelGenerator) ClearChilds(LevelGenerator->SubElementsParent, 0);
    PlayerController->subElements.clear();
    PlayerController->zombies.clear();
    PlayerController->ResetVariables();

    const std::vector<InteractableObject> snapshot = isReplay ? SaveCells.front() : SaveCells.back();
    for (std::size_t i = 0; i < PlayCells.size(); ++i) {
        // A cell that cannot be refilled keeps what it has; the others go on.
        try {
            const InteractableObject& entry = snapshot.at(i);
            PlayCells[i]->SetData(entry, static_cast<int>(i), entry.Flip, entry.SnakeDeath, entry.IsOpened);
        } catch (const std::exception& e) {
            scene().LogError("square " + std::to_string(i) + " cannot be set back: " + e.what());
        }
    }
    if (isReplay)
        SaveCells.clear();
    else
        SaveCells.pop_back();
}

// ---- rewards ----

void Manager::GetReward() {
    // Close the hints screen before the hint or solution sets isForcePlay:
    // no screen opens or closes while a play runs by itself.
    if (UIController::Use) UIController::Use->OnShowHintsScreenButtonClick(false);
    const int board = LevelGenerator ? LevelGenerator->CurrentLevelIndex() : 0;
    switch (CurrentReward) {
        case Reward::Skip:
            Log(IsChallengeNow ? LogType::SkipChallenge : LogType::SkipLevel, board);
            if (LevelGenerator) LevelGenerator->OnPlayNextLevelButtonClick();
            break;
        case Reward::Hint:
            CurrentHintIndex = board;
            if (LevelGenerator) LevelGenerator->OnGetHintButtonClick();
            Log(IsChallengeNow ? LogType::HintChallenge : LogType::HintLevel, CurrentHintIndex);
            break;
        case Reward::Solution:
            CurrentSolutionIndex = board;
            if (LevelGenerator) LevelGenerator->OnGetSolutionButtonClick();
            Log(IsChallengeNow ? LogType::SolutionChallenge : LogType::SolutionLevel, CurrentSolutionIndex);
            break;
        case Reward::Skin:
            if (UIController::Use) UIController::Use->UnlockCharacter(CurrentSkinIndex);
            Log(LogType::UnlockCharacter, CurrentSkinIndex);
            SaveProgress();
            break;
    }
}

platform::Routine Manager::StartForceLevel(bool isEdge) {
    const float spacing = 2 * (PlayerController ? PlayerController->velocity : 0);
    for (int i = 0;; ++i) {
        const int moves = static_cast<int>(levelKeys.size());
        const int count = std::min(isEdge ? MoveCount : moves, moves);
        // A character that died on the way (a play started where the player
        // left the board) gets no more moves: each would cut the death short
        // before the failure screen and record boards without the character.
        if (i >= count || IsPlayerDead) break;
        if (DirectionSwipe) DirectionSwipe->SwipeDirection(levelKeys[static_cast<std::size_t>(i)]);
        co_await platform::Wait::Seconds(spacing);
    }
    co_await platform::Wait::Seconds(spacing);
    LoadMap(true);
    isForcePlay = false;
    IsCanSwipe = true;
}

}  // namespace slidecoop

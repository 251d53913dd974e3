/*
 * Brings a freshly started game into a requested situation and tells when the game is waiting for
 * input. Awake puts the language and level into the save; Run, a coroutine begun in Start, then
 * waits for the first board and applies a challenge, a side board, moves and a screen, in that
 * order. The stages work on the board state held by Manager, and done() turns true only after the
 * last of them.
 */
#include "scene/StartPlan.h"

#include <algorithm>

#include "flow/Manager.h"
#include "input/DirectionSwipe.h"
#include "platform/Scene.h"
#include "rules/PlayerController.h"
#include "save/SaveData.h"
#include "scene/Screens.h"
#include "screens/UIController.h"
#include "share/SideBoard.h"

namespace slidecoop::scene {

namespace {

bool BoardReady() {
    const Manager* m = Manager::Use;
    return m && !m->PlayCells.empty() && m->IsCanSwipe;
}

}  // namespace

// A ready board is enough by itself. Otherwise a screen must be open and no tween active, so a
// screen that is still animating does not count.
bool AtRest(platform::Scene& scene) {
    if (BoardReady()) return true;
    const ScreenObjects* screens = FindScreens(scene);
    return screens && TopScreen(*screens) && scene.tweens().active() == 0;
}

void StartPlan::Awake() {
    if (!SaveData::Use) return;
    if (!language.empty()) SaveData::Use->SetValue("language", language);
    // A requested challenge wins over level, and the stored last level then stays as it was.
    if (level > 0 && challenge <= 0) SaveData::Use->SetString("last-level", std::to_string(level));
}

void StartPlan::Start() { StartCoroutine(Run()); }

platform::Routine StartPlan::Run() {
    // The start-up board first, so that a challenge replaces a complete board.
    auto started = platform::Wait::Until([] { return Manager::Use && !Manager::Use->PlayCells.empty(); });
    co_await started;
    Manager& manager = *Manager::Use;
    if (challenge > 0) {
        manager.GenerateChallenge(challenge);
        co_await platform::Wait::NextFrame();
    }
    if (sideBoard && (!daily.empty() || !code.empty())) {
        if (!code.empty())
            sideBoard->PlayCode(code);
        else if (const auto date = share::ParseDate(daily))
            sideBoard->PlayDaily(*date);
        // Made and built, or refused with its window open.
        auto side = sideBoard;
        auto built = platform::Wait::Until(
            [side] { return !side || side->playing() || (side->resultScreen && side->resultScreen->activeSelf()); });
        co_await built;
        co_await platform::Wait::NextFrame();
    }
    if (!moves.empty()) {
        // On level 1 of a first run the tutorial holds swipes back for a moment.
        auto ready = platform::Wait::Until(BoardReady);
        co_await ready;
        // velocity is used as a duration in seconds: 0.2 puts 0.4 between letters. Readiness is
        // awaited only before the first letter, so this pause alone spaces the others.
        const float spacing = 2 * (manager.PlayerController ? manager.PlayerController->velocity : 0);
        for (char letter : moves) {
            if (manager.DirectionSwipe) manager.DirectionSwipe->SwipeDirection(KeyDirection(letter));
            co_await platform::Wait::Seconds(spacing);
        }
    }
    OpenScreen();
    m_done = true;
}

void StartPlan::OpenScreen() {
    auto press = [](const platform::Ref<platform::Button>& button) {
        if (button) button->Press();
    };
    // These four go through their board buttons and return before UIController and Manager are
    // needed.
    if (screen == "levels") return press(levelsButton);
    if (screen == "characters") return press(charactersButton);
    if (screen == "hints") return press(hintsButton);
    if (screen == "settings") return press(settingsButton);
    UIController* ui = UIController::Use;
    Manager* manager = Manager::Use;
    if (!ui || !manager || screen.empty()) return;
    // The challenge the player's level would offer (at least the first).
    const int offered = std::clamp(manager->CurrentLevelindex() / std::max(1, manager->ChallengeFrequency), 1,
                                   std::max(1, manager->ChallengesCount));
    if (screen == "failed") {
        ui->ShowFailedScreen(true);
    } else if (screen == "final") {
        ui->ShowFinalScreen(true);
    } else if (screen == "challenge") {
        // With a ChallengeFrequency of 10, level index 57 offers challenge 5, while index 4 gives
        // 0 and is raised to 1. The inner max calls prevent a division by zero and keep the
        // clamp's upper bound from falling below 1.
        ui->ShowChallengeWindow(true, offered);
    } else if (screen == "unlock" && ui->m_unlockCharacterScreen) {
        // The screen as a won character shows it, without winning the
        // character for the saved progress.
        const int character = offered + 3;
        if (ui->m_currentUnlockedCharacterIcon)
            ui->m_currentUnlockedCharacterIcon->sprite = CharacterSprite(character, 1);
        ui->LastUnlockedCharactedID = character;
        ui->m_unlockCharacterScreen->SetActive(true);
        // With swipes off BoardReady is false, so AtRest has to judge by the open screen.
        manager->IsCanSwipe = false;
    }
}

}  // namespace slidecoop::scene

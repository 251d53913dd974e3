#include "input/DirectionSwipe.h"

#include <cmath>

#include "access/AccessOptions.h"
#include "audio/SoundManager.h"
#include "flow/Manager.h"
#include "input/TouchAction.h"
#include "input/Tutorial.h"
#include "platform/HitTest.h"
#include "platform/Scene.h"
#include "rules/PlayerController.h"
#include "save/SaveData.h"

namespace slidecoop {

std::string CharacterSprite(int id, int picture) {
    return "_Skins/Char_" + std::to_string(id) + "_" + std::to_string(picture);
}

int StoredCharacter(int whenMissing) {
    if (!SaveData::Use) return whenMissing;
    const int id = SaveData::Use->GetInt("current-skin", whenMissing);
    return id == whenMissing || (id >= 1 && id <= kCharacterCount) ? id : 1;
}

bool DirectionSwipe::InputAccepted() {
    const Manager* m = Manager::Use;
    if (!m || !m->IsCanSwipe || m->IsPlayerDead || m->isForcePlay) return false;
    // Swiping also comes back on other timers (a screen closing, the tutorial
    // showing) that may fall inside a move; the move's own lock decides, or a
    // swipe would cut the slide short and take the character off the board.
    return !(m->PlayerController && m->PlayerController->IsInvoking("SetCanSwipe"));
}

void DirectionSwipe::Start() {
    const std::string stored = SaveData::Use ? SaveData::Use->GetString("current-skin", "1") : "1";
    long long id = 0;
    if (!SaveData::ParseInt(stored, 1, kCharacterCount, id)) {
        // A number that names no character (a damaged or hand-edited save):
        // the first character plays, and the stored number stays until the
        // player picks one.
        scene().LogError("the stored character " + stored + " does not exist: character 1 plays");
        Wear(1);
        return;
    }
    SetNewSkin(static_cast<int>(id));
}

void DirectionSwipe::Update() {
    auto* input = scene().services().input;
    if (!input || !InputAccepted() || input->TouchCount() != 1) return;
    const platform::Touch touch = input->GetTouch(0);
    Swipe(touch, input->PixelsPerPoint());
    if (access && access->tapToMove()) Tap(touch, input->PixelsPerPoint());
}

void DirectionSwipe::Tap(const platform::Touch& touch, float pixelsPerPoint) {
    const auto at = m_tap.Judge(touch, scene().time(), pixelsPerPoint);
    if (!at || !PlayerImage || !InputAccepted()) return;
    const platform::Vec2 tap = scene().canvas().FromScreen(*at);
    // A tap on a button is that button's press.
    if (platform::PressableAt(scene(), tap)) return;
    const platform::GameObject& character = PlayerImage->gameObject();
    const platform::Vec3 p = character.worldPosition(), s = character.worldScale();
    const auto direction =
        TapMove::Towards(tap, {p.x + cellOffset.x * std::fabs(s.x), p.y + cellOffset.y * std::fabs(s.y)});
    if (!direction) return;
    SwipeDirection(*direction);
    SoundManager::PlaySound("Swipe", 0.3f);
}

void DirectionSwipe::Swipe(const platform::Touch& touch, float pixelsPerPoint) {
    TouchAction::Calculate(touch, scene().time(), pixelsPerPoint);
}

void DirectionSwipe::SwipeDirection(Direction direction) {
    if (Tutorial* tutorial = Tutorial::Use; tutorial && tutorial->IsTutorial) {
        auto asked = tutorial->Stages.find(tutorial->CurrentStage);
        if (asked == tutorial->Stages.end() || asked->second != direction) return;
        if (tutorial->CurrentStage == TutorialStage::Stage3)
            tutorial->EndTutorial();
        else
            tutorial->IncreaseStage();
    }
    Manager* manager = Manager::Use;
    if (!manager) return;
    manager->IsCanSwipe = false;
    if (manager->PlayerController) manager->PlayerController->ActionMove(direction);
}

void DirectionSwipe::KeyDirection(Direction direction) {
    if (!InputAccepted()) return;
    SwipeDirection(direction);
    SoundManager::PlaySound("Swipe", 0.3f);
}

void DirectionSwipe::PlayerRotate(int direction) {
    // The character is drawn in two poses; the mirrored ones face the other
    // two diagonals of the diamond.
    const std::string* sprite = nullptr;
    float scaleX = 1;
    switch (direction) {
        case 0:
            sprite = &m_playerBack, scaleX = 1;
            break;
        case 1:
            sprite = &m_playerFront, scaleX = 1;
            break;
        case 2:
            sprite = &m_playerFront, scaleX = -1;
            break;
        case 3:
            sprite = &m_playerBack, scaleX = -1;
            break;
        default:
            return;
    }
    platform::Image* image = PlayerImage.get();
    if (!image) return;
    image->sprite = *sprite;
    image->gameObject().localScale = {scaleX, 1, 1};
}

void DirectionSwipe::SetNewSkin(int id) {
    Wear(id);
    if (SaveData::Use) SaveData::Use->SetString("current-skin", std::to_string(id));
}

void DirectionSwipe::Wear(int id) {
    m_playerFront = CharacterSprite(id, 1);
    m_playerBack = CharacterSprite(id, 2);
    // Before the first board the character does not exist yet; it takes its
    // facing when it is placed.
    if (PlayerImage) PlayerRotate(static_cast<int>(Direction::Right));
}

}  // namespace slidecoop

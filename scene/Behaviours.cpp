#include "scene/Behaviours.h"

#include <algorithm>
#include <cmath>

#include "flow/Manager.h"
#include "platform/Scene.h"
#include "rules/PlayerController.h"

namespace slidecoop::scene {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

platform::Vec3 GridLayout::Position(int index) const {
    const int column = index % columns, row = index / columns;
    const float pitchX = cell.x + spacing.x, pitchY = cell.y + spacing.y;
    return {(static_cast<float>(column) - (columns - 1) / 2.f) * pitchX,
            ((rows - 1) / 2.f - static_cast<float>(row)) * pitchY, 0};
}

void GridLayout::Arrange() {
    // Buttons of the page before stay until the frame ends; they take no place.
    int index = 0;
    for (int i = 0; i < gameObject().childCount(); ++i) {
        auto child = gameObject().GetChild(i);
        if (!child || child->isDestroyed() || !child->activeSelf()) continue;
        child->localPosition = Position(index++);
    }
}

void ToggleLook::LateUpdate() {
    if (!toggle) return;
    const bool on = toggle->isOn();
    if (knob) knob->sprite = on ? knobOn : knobOff;
    if (icon) icon->sprite = on ? iconOn : iconOff;
}

void ButtonLook::LateUpdate() {
    if (!button) return;
    const platform::Color color = button->interactable ? kEnabled : kDisabled;
    for (auto& image : images)
        if (image) image->color = color;
}

void Pop::OnEnable() {
    if (onEnable) Play();
}

void Pop::Play() {
    auto self = gameObjectRef();
    auto& tweens = scene().tweens();
    tweens.Kill(gameObject());
    gameObject().localScale = {from, from, 1};
    tweens.Scale(self, {1, 1, 1}, duration);
}

void SwipeGesture::OnTrigger(const std::string& trigger) {
    // The board's directions as they run on screen: one column step is
    // (+124, -72.7), one row step (-125.6, -72.7).
    auto unit = [](float x, float y) {
        const float length = std::sqrt(x * x + y * y);
        return Vec2{x / length, y / length};
    };
    if (trigger == "Stage1")
        direction = unit(124, -72.7f);  // Right
    else if (trigger == "Stage2")
        direction = unit(-125.6f, -72.7f);  // Down
    else if (trigger == "Stage3")
        direction = unit(-124, 72.7f);  // Left
    else
        return;
    m_time = 0;
}

void SwipeGesture::Update() {
    m_time += scene().deltaTime();
    Vec3 start = fallback;
    if (Manager::Use && Manager::Use->PlayerController)
        if (GameObject* player = Manager::Use->PlayerController->player.get()) {
            // The fingertip starts on the middle of the character.
            Vec3 p = player->worldPosition();
            const GameObject* parent = gameObject().parent();
            Vec3 origin = parent ? parent->worldPosition() : Vec3{};
            start = {p.x - origin.x, p.y - origin.y + 110, 0};
        }
    // Rest, slide out, rest again: the hand lifts and comes back each period.
    const float t = std::fmod(m_time, period) / period;
    float along = t < 0.15f ? 0.f : t > 0.75f ? 1.f : (t - 0.15f) / 0.6f;
    along = along * (2 - along);
    const float alpha = t < 0.1f ? t / 0.1f : t > 0.85f ? std::max(0.f, (1 - t) / 0.15f) : 1.f;
    // The picture's fingertip is 108 units above and 8 to the left of its centre.
    gameObject().localPosition = {start.x + direction.x * distance * along + 8,
                                  start.y + direction.y * distance * along - 108, 0};
    if (group) group->alphaValue = alpha;
}

}  // namespace slidecoop::scene

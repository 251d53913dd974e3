/*
 * Runs timed changes of position, scale and opacity. Move, Scale and Fade queue an item that holds
 * its target only weakly, and Advance carries it from its start value to its end value as time
 * passes. Finished, killed or orphaned items are just flagged; the flagged ones leave the shared
 * list at the end of Advance.
 */
#include "platform/Tween.h"

#include <algorithm>

#include "platform/Scene.h"

namespace slidecoop::platform {

namespace {
float Eased(Ease ease, float t) {
    switch (ease) {
        case Ease::OutQuad:
            // Starts fast and slows towards the end: t = 0.5 already gives 0.75.
            return t * (2 - t);
        default:
            return t;
    }
}
}  // namespace

void Tweens::Add(Item item) { m_items.push_back(std::make_shared<Item>(std::move(item))); }

void Tweens::Move(const Ref<GameObject>& object, Vec3 target, float duration, std::function<void()> onComplete,
                  Ease ease) {
    GameObject* o = object.get();
    if (!o) return;
    m_scene.Record_({0, "move", o->name, "", target, 0, duration});
    // The values follow the order of Item's fields, so a field added or moved there must be
    // matched here and in Scale and Fade.
    Item it{Kind::Move, o->weak_from_this(), {}, {}, target, 0, 0, duration, 0, false, ease, std::move(onComplete)};
    Add(std::move(it));
}

void Tweens::Scale(const Ref<GameObject>& object, Vec3 target, float duration, std::function<void()> onComplete,
                   Ease ease) {
    GameObject* o = object.get();
    if (!o) return;
    m_scene.Record_({0, "scale", o->name, "", target, 0, duration});
    Item it{Kind::Scale, o->weak_from_this(), {}, {}, target, 0, 0, duration, 0, false, ease, std::move(onComplete)};
    Add(std::move(it));
}

void Tweens::Fade(std::weak_ptr<Fadable> target, float alpha, float duration, std::function<void()> onComplete,
                  Ease ease) {
    auto f = target.lock();
    if (!f) return;
    m_scene.Record_({0, "fade", f->fadeName(), "", {}, alpha, duration});
    Item it{Kind::Fade, {}, target, {}, {}, 0, alpha, duration, 0, false, ease, std::move(onComplete)};
    Add(std::move(it));
}

// Only flags the items, so a completion callback may call this while Advance is looping. Fades
// hold no object and never match.
void Tweens::Kill(const GameObject& object) {
    for (auto& it : m_items)
        if (it->object.lock().get() == &object) it->killed = true;
}

bool Tweens::IsTweening(const GameObject& object) const {
    return std::any_of(m_items.begin(), m_items.end(),
                       [&](auto& it) { return !it->killed && it->object.lock().get() == &object; });
}

void Tweens::Advance(float dt) {
    auto items = m_items;  // tweens made by completion callbacks start next frame
    for (auto& it : items) {
        // Checked on each turn, because a callback run earlier in this pass may have killed the
        // item.
        if (it->killed) continue;
        auto obj = it->object.lock();
        auto fad = it->fadable.lock();
        if ((it->kind == Kind::Fade && !fad) || (it->kind != Kind::Fade && !obj)) {
            it->killed = true;
            continue;
        }
        if (!it->begun) {
            // The start value is read when the tween first runs, so a tween made
            // right after another one continues from where the object is.
            it->begun = true;
            if (it->kind == Kind::Move) it->from = obj->localPosition;
            if (it->kind == Kind::Scale) it->from = obj->localScale;
            if (it->kind == Kind::Fade) it->fromAlpha = fad->alpha();
        }
        it->elapsed += dt;
        // A duration of zero finishes on the first Advance instead of dividing by zero.
        float t = it->duration <= 0 ? 1.f : std::min(1.f, it->elapsed / it->duration);
        float k = t >= 1 ? 1.f : Eased(it->ease, t);
        if (it->kind == Kind::Move) obj->localPosition = it->from + (it->to - it->from) * k;
        if (it->kind == Kind::Scale) obj->localScale = it->from + (it->to - it->from) * k;
        if (it->kind == Kind::Fade) fad->SetAlpha(it->fromAlpha + (it->toAlpha - it->fromAlpha) * k);
        if (t >= 1) {
            // Flagged before the callback runs, so IsTweening no longer counts this item when the
            // callback asks.
            it->killed = true;
            if (it->onComplete) it->onComplete();
        }
    }
    // Works on the member list, not the copy, so tweens added by callbacks stay.
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(), [](auto& it) { return it->killed; }), m_items.end());
}

}  // namespace slidecoop::platform

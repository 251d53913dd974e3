/*
 * Finds the control under a canvas point by walking the object tree, and presses it. Topmost goes
 * down from the scene's root to one hit object, PressableAt climbs from that hit to an enabled
 * control, and PressAt compares the results for both ends of the press. Rectangles are worked out
 * anew from world position and scale on each call, so nothing here has to be kept up to date.
 */
#include "platform/HitTest.h"

#include <cmath>

#include "platform/Widgets.h"

namespace slidecoop::platform {

// The world position is the centre. The scale's sign is dropped because a mirrored image would
// otherwise have left beyond right and contain no point: 100 wide at x = 10 with scale -2 covers
// -90 to 110.
CanvasRect ImageRect(const GameObject& object, Vec2 size) {
    Vec3 p = object.worldPosition();
    Vec3 s = object.worldScale();
    float hw = size.x * std::fabs(s.x) / 2, hh = size.y * std::fabs(s.y) / 2;
    return {p.x - hw, p.y - hh, p.x + hw, p.y + hh};
}

namespace {

bool BlocksRaycasts(const GameObject& o) {
    auto g = o.GetComponent<CanvasGroup>();
    return !(g && g->enabled() && !g->blocksRaycasts);
}

// Having a Button or Toggle is enough here, even a disabled one; whether it is enabled matters
// only in PressableAt.
bool TakesPress(const GameObject& o, Vec2 p) {
    auto img = o.GetComponent<Image>();
    if (!img || !img->enabled()) return false;
    if (!img->raycastTarget && !o.GetComponent<Button>() && !o.GetComponent<Toggle>()) return false;
    return ImageRect(o, img->size).Contains(p);
}

// Children are drawn after (over) their parent, later siblings over earlier
// ones, so the search runs in the reverse of the drawing order.
GameObject* Topmost(GameObject& o, Vec2 p) {
    // Returning here skips the children too, so one inactive object hides its whole subtree from
    // presses.
    if (!o.activeSelf() || o.isDestroyed() || !BlocksRaycasts(o)) return nullptr;
    for (int i = o.childCount() - 1; i >= 0; --i)
        if (auto* child = o.GetChild(i).get())
            if (auto* hit = Topmost(*child, p)) return hit;
    // Children are searched even when the point is outside this object's own image, since they may
    // reach beyond it.
    return TakesPress(o, p) ? &o : nullptr;
}

}  // namespace

GameObject* RaycastAt(Scene& scene, Vec2 canvasPoint) { return Topmost(scene.root(), canvasPoint); }

GameObject* PressableAt(Scene& scene, Vec2 canvasPoint) {
    // A disabled control does not end the climb; an enabled one further up can still take the
    // press.
    for (GameObject* o = RaycastAt(scene, canvasPoint); o; o = o->parent()) {
        auto b = o->GetComponent<Button>();
        auto t = o->GetComponent<Toggle>();
        if ((b && b->enabled()) || (t && t->enabled())) return o;
    }
    return nullptr;
}

bool PressAt(Scene& scene, Vec2 canvasDown, Vec2 canvasUp) {
    GameObject* target = PressableAt(scene, canvasUp);
    // A press counts only where it began and ended on the same control.
    if (!target || PressableAt(scene, canvasDown) != target) return false;
    // Where one object has both, an enabled button goes first and its answer is final, even when
    // it is false.
    if (auto b = target->GetComponent<Button>(); b && b->enabled()) return b->Press();
    if (auto t = target->GetComponent<Toggle>(); t && t->enabled()) return t->Press();
    return false;
}

}  // namespace slidecoop::platform

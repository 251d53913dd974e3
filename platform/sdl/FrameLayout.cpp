/*
 * Turns the renderer's list of shown objects into JSON in two passes. The first notes which
 * objects have something drawn below them and where each picture lies, because an element's kind
 * and a label's box depend on objects elsewhere in the list. The second emits the elements in
 * painting order, folding the board's tiles into one.
 */
#include "platform/sdl/FrameLayout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "platform/Widgets.h"

namespace slidecoop::platform::sdl {

namespace {

// To a tenth of a pixel, in double: a float 12.3 widened for JSON would print as
// 12.300000190734863.
double Round(float v) { return std::round(double(v) * 10) / 10; }

nlohmann::json Rect(const SDL_FRect& r) { return {Round(r.x), Round(r.y), Round(r.w), Round(r.h)}; }

SDL_FRect Union(const SDL_FRect& a, const SDL_FRect& b) {
    const float left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const float right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

SDL_FRect Intersection(const SDL_FRect& a, const SDL_FRect& b) {
    const float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that don't meet get size 0 instead of a negative one: spans 0 to 10 and 20 to 30
    // give left 20, right 10, width 0.
    return {left, top, std::max(0.f, right - left), std::max(0.f, bottom - top)};
}

std::string PathOf(const GameObject& object) {
    std::string path = object.name;
    // Stops before the topmost object, so the root's name is left out: Play in Menu under the root
    // becomes "Menu/Play".
    for (const GameObject* p = object.parent(); p && p->parent(); p = p->parent()) path = p->name + "/" + path;
    return path;
}

// Whether a press on the object's button or toggle would be taken.
bool TakesPresses(const GameObject& object) {
    auto button = object.GetComponent<Button>();
    auto toggle = object.GetComponent<Toggle>();
    if (button && (!button->enabled() || !button->interactable)) return false;
    if (toggle && (!toggle->enabled() || !toggle->interactable)) return false;
    // One enabled, non-interactable group anywhere up the chain blocks the press, the object's own
    // group included; disabled groups don't count.
    for (const GameObject* o = &object; o; o = o->parent())
        if (auto group = o->GetComponent<CanvasGroup>(); group && group->enabled() && !group->interactable)
            return false;
    return true;
}

}  // namespace

nlohmann::json DescribeFrame(const Renderer& renderer, int pixelWidth, int pixelHeight, const GameObject* board) {
    const std::vector<Renderer::Shown> shown = renderer.shown();
    const Viewport& viewport = renderer.viewport();
    // Pictures with something of their own drawn on them.
    std::set<const GameObject*> carriers;
    std::map<const GameObject*, SDL_FRect> drawnImages;
    for (const auto& s : shown) {
        // Marks the whole chain of ancestors, not just the parent, so a picture counts as a
        // carrier even when what is drawn on it sits several levels down.
        for (const GameObject* p = s.object->parent(); p; p = p->parent()) carriers.insert(p);
        if (!s.label) drawnImages[s.object] = s.rect;
    }

    nlohmann::json elements = nlohmann::json::array();
    std::size_t boardAt = 0;
    bool hasBoard = false;
    SDL_FRect boardRect{};
    for (const auto& s : shown) {
        const GameObject& o = *s.object;
        // Only direct children of the board are merged; anything drawn deeper, such as a label on
        // a tile, stays an element of its own.
        if (board && o.parent() == board) {
            if (!hasBoard) boardAt = elements.size();
            // The first tile starts the union, since joining with the zero rectangle would stretch
            // the board to the picture's corner.
            boardRect = hasBoard ? Union(boardRect, s.rect) : s.rect;
            hasBoard = true;
            continue;
        }
        nlohmann::json e{{"name", PathOf(o)}, {"rect", Rect(s.rect)}};
        // Tested before the button case, so text drawn for an object that is also a button is
        // listed as a label.
        if (s.label) {
            auto text = o.GetComponent<Text>();
            e["kind"] = "label";
            e["text"] = text ? text->text : "";
            if (text) {
                const Vec3 p = o.worldPosition(), k = o.worldScale();
                // The absolute value keeps the size positive for objects mirrored by a negative
                // scale.
                const float w = text->size.x * std::fabs(k.x) * viewport.scale;
                const float h = text->size.y * std::fabs(k.y) * viewport.scale;
                const Vec2 c = viewport.ToScreen(p.x, p.y);
                SDL_FRect box{c.x - w / 2, c.y - h / 2, w, h};
                // Within the picture it is written on (its button, pill or row), if any.
                for (const GameObject* a = o.parent(); a; a = a->parent())
                    if (auto it = drawnImages.find(a); it != drawnImages.end()) {
                        // The nearest drawn ancestor wins and ends the search; ancestors that drew
                        // no picture are skipped.
                        box = Intersection(box, it->second);
                        break;
                    }
                e["box"] = Rect(box);
            }
            e["inkRect"] = Rect(s.ink);
        } else if (o.GetComponent<Button>() || o.GetComponent<Toggle>()) {
            e["kind"] = "button";
            e["enabled"] = TakesPresses(o);
        } else {
            auto image = o.GetComponent<Image>();
            const bool veil = image && image->raycastTarget;
            const bool panel = carriers.count(&o) || veil || o.name.find("Panel") != std::string::npos;
            e["kind"] = panel ? "panel" : "image";
        }
        elements.push_back(std::move(e));
    }
    if (hasBoard) {
        nlohmann::json e{{"name", "Board"}, {"kind", "board"}, {"rect", Rect(boardRect)}};
        // Goes where the first tile was met: with two elements before it, the board gets index 2
        // and later ones move up. The index still holds because elements were only appended since.
        elements.insert(elements.begin() + static_cast<long>(boardAt), std::move(e));
    }
    return {{"size", {pixelWidth, pixelHeight}}, {"elements", std::move(elements)}};
}

}  // namespace slidecoop::platform::sdl

#pragma once
// Tweens of a fixed duration: the rules change flags at once and a tween shows
// the result afterwards.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace slidecoop::platform {

class GameObject;
class Scene;
template <class T>
class Ref;

// Anything with an opacity that a fade can drive.
class Fadable {
public:
    virtual ~Fadable() = default;
    virtual float alpha() const = 0;
    virtual void SetAlpha(float a) = 0;
    virtual std::string fadeName() const = 0;
};

enum class Ease { Linear, OutQuad };

class Tweens {
public:
    explicit Tweens(Scene& scene) : m_scene(scene) {}

    // Moves the object's local position to target over duration seconds.
    void Move(const Ref<GameObject>& object, Vec3 target, float duration, std::function<void()> onComplete = {},
              Ease ease = Ease::OutQuad);
    // Scales the object's local scale to target.
    void Scale(const Ref<GameObject>& object, Vec3 target, float duration, std::function<void()> onComplete = {},
               Ease ease = Ease::OutQuad);
    // Fades an image, a label or a canvas group to alpha over duration.
    void Fade(std::weak_ptr<Fadable> target, float alpha, float duration, std::function<void()> onComplete = {},
              Ease ease = Ease::Linear);
    // Stops every tween of the object (its moves and scales) without finishing it.
    void Kill(const GameObject& object);
    bool IsTweening(const GameObject& object) const;
    int active() const { return static_cast<int>(m_items.size()); }

    void Advance(float dt);

private:
    enum class Kind { Move, Scale, Fade };
    struct Item {
        Kind kind;
        std::weak_ptr<GameObject> object;
        std::weak_ptr<Fadable> fadable;
        Vec3 from{}, to{};
        float fromAlpha = 0, toAlpha = 0;
        float duration = 0, elapsed = 0;
        bool begun = false;
        Ease ease;
        std::function<void()> onComplete;
        bool killed = false;
    };
    void Add(Item item);
    Scene& m_scene;
    std::vector<std::shared_ptr<Item>> m_items;
};

}  // namespace slidecoop::platform

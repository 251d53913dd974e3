#pragma once
// Scene objects, components and the handles that refer to them.
//
// Ownership: a parent owns its children, the scene owns its roots. Everything
// else holds a Ref, which never dangles: once an object has left the scene
// (at the end of the frame it was destroyed in) its Refs read as gone.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Routine.h"
#include "platform/Types.h"

namespace slidecoop::platform {

class Scene;
class GameObject;
class Component;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& p) : m_ptr(p) {}
    Ref(std::weak_ptr<T> p) : m_ptr(std::move(p)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : m_ptr(o.weak()) {}

    T* get() const { return m_ptr.lock().get(); }
    T* operator->() const {
        T* p = get();
        if (!p) throw std::logic_error("use of a scene object that is gone");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return !m_ptr.expired(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return m_ptr.expired(); }
    const std::weak_ptr<T>& weak() const { return m_ptr; }

    // Ordering by identity, usable as a map key even after the object is gone.
    struct Less {
        bool operator()(const Ref& a, const Ref& b) const { return a.m_ptr.owner_before(b.m_ptr); }
    };

private:
    std::weak_ptr<T> m_ptr;
};

// A running routine, as seen from outside: it can be stopped or waited for.
struct RoutineHandle {
    std::shared_ptr<RoutineState> state;
    bool Running() const { return state && !state->done; }
};

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    // A copy (template instantiation) takes the tuning and the registered
    // methods, never the runtime state of the original.
    Component(const Component& o)
        : std::enable_shared_from_this<Component>(), m_enabled(o.m_enabled), m_methods(o.m_methods) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *m_owner; }
    Scene& scene() const;
    Ref<GameObject> gameObjectRef() const;
    bool IsAlive() const { return m_owner != nullptr && !m_gone; }

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Lifecycle, called by the scene.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // True while the component changes what is seen from frame to frame on its
    // own (a fade it drives in Update): a sleeping loop keeps the frames coming.
    virtual bool Animating() const { return false; }

    // Routines: run at once up to their first wait, then belong to this component.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Delayed calls by registered name. They survive StopAllCoroutines and die
    // with the component.
    template <class D>
    void RegisterMethod(const std::string& name, void (D::*method)()) {
        m_methods[name] = [method](Component& c) { (static_cast<D&>(c).*method)(); };
    }
    bool HasMethod(const std::string& name) const { return m_methods.count(name) != 0; }
    void CallMethod(const std::string& name);
    void Invoke(const std::string& name, float delay);
    void InvokeRepeating(const std::string& name, float firstDelay, float period);
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;

    virtual std::shared_ptr<Component> Clone() const = 0;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* m_owner = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false;  // OnEnable delivered and not yet undone by OnDisable
    bool m_gone = false;
    std::map<std::string, std::function<void(Component&)>> m_methods;
};

// Gives a component type its copy for template instantiation.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;
    std::shared_ptr<Component> Clone() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }
};

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(Scene& scene, std::string name) : name(std::move(name)), m_scene(&scene) {}
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    Vec3 localPosition{};
    Vec3 localScale{1, 1, 1};

    Scene& scene() const { return *m_scene; }
    Ref<GameObject> self() { return Ref<GameObject>(weak_from_this()); }

    bool activeSelf() const { return m_active; }
    bool activeInHierarchy() const;
    void SetActive(bool on);
    bool isDestroyed() const { return m_destroyed; }
    bool isTemplate() const;

    // Hierarchy. The order of the children is the drawing order.
    GameObject* parent() const { return m_parent; }
    Ref<GameObject> parentRef() const;
    int childCount() const { return static_cast<int>(m_children.size()); }
    Ref<GameObject> GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Moves this object under a new parent as its last child. With
    // keepPlacement the on-screen position and scale stay as they were.
    void SetParent(const Ref<GameObject>& newParent, bool keepPlacement = true);
    // A descendant by name, "a/b" walks two levels.
    Ref<GameObject> Find(const std::string& path) const;

    Vec3 worldPosition() const;
    Vec3 worldScale() const;
    void SetWorldPosition(const Vec3& p);

    template <class T, class... Args>
    Ref<T> AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        AttachComponent(c);
        return Ref<T>(std::weak_ptr<T>(c));
    }
    template <class T>
    Ref<T> GetComponent() const {
        for (auto& c : m_components)
            if (auto t = std::dynamic_pointer_cast<T>(c)) return Ref<T>(std::weak_ptr<T>(t));
        return {};
    }
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy())
            if (auto r = GetComponent<T>()) return r;
        for (auto& ch : m_children)
            if (auto r = ch->template GetComponentInChildren<T>(includeInactive)) return r;
        return {};
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Ref<T>> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return m_components; }

private:
    friend class Scene;
    friend class Component;
    template <class T>
    void CollectInChildren(std::vector<Ref<T>>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        CollectBelow<T>(out, includeInactive);
    }
    // Below an object that counts, a child counts when its own flag is on.
    template <class T>
    void CollectBelow(std::vector<Ref<T>>& out, bool includeInactive) const {
        for (auto& c : m_components)
            if (auto t = std::dynamic_pointer_cast<T>(c)) out.emplace_back(std::weak_ptr<T>(t));
        for (auto& ch : m_children)
            if (includeInactive || ch->m_active) ch->template CollectBelow<T>(out, includeInactive);
    }
    void AttachComponent(const std::shared_ptr<Component>& c);
    void DetachFromParent();
    void AttachTo(GameObject* parent, int index);

    Scene* m_scene;
    GameObject* m_parent = nullptr;
    std::vector<std::shared_ptr<GameObject>> m_children;
    std::vector<std::shared_ptr<Component>> m_components;
    bool m_active = true;
    bool m_destroyed = false;
};

}  // namespace slidecoop::platform

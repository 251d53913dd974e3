/*
 * Keeps the object tree and the state of its components, and tells the scene when either changes.
 * Whether an object is active is not stored but worked out from the flags up its parent chain, so
 * SetActive, SetParent and AttachComponent each call the scene to wake or put to sleep what they
 * affect. Coroutines and delayed calls are handed to the scene with the component as their owner.
 * Placement is stored relative to the parent, and world values are computed by walking upwards.
 */
#include "platform/Object.h"

#include <algorithm>

#include "platform/Scene.h"

namespace slidecoop::platform {

// ---- Component ----

Scene& Component::scene() const { return m_owner->scene(); }

Ref<GameObject> Component::gameObjectRef() const { return m_owner ? m_owner->self() : Ref<GameObject>(); }

// IsAlive comes first because it also guards the owner pointer used last.
bool Component::isActiveAndEnabled() const { return IsAlive() && m_enabled && m_owner->activeInHierarchy(); }

// The flag changes at once, but the callbacks wait until the component has awoken on an active
// object. m_enabledCalled keeps OnEnable and OnDisable in pairs, and is set before the call so
// that a callback which switches the component again finds the right state.
void Component::SetEnabled(bool on) {
    if (m_enabled == on) return;
    m_enabled = on;
    if (!IsAlive() || !m_owner->activeInHierarchy() || !m_awoken) return;
    if (on && !m_enabledCalled) {
        m_enabledCalled = true;
        OnEnable();
    } else if (!on && m_enabledCalled) {
        m_enabledCalled = false;
        OnDisable();
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) { return scene().StartRoutine(*this, std::move(routine)); }

// This only marks the shared state as stopped; an empty handle is ignored.
void Component::StopCoroutine(const RoutineHandle& handle) {
    if (handle.state) handle.state->stopped = true;
}

void Component::StopAllCoroutines() {
    if (m_owner) scene().StopRoutines(*this);
}

void Component::CallMethod(const std::string& name) {
    auto it = m_methods.find(name);
    if (it == m_methods.end()) throw std::logic_error("no method registered under the name \"" + name + "\"");
    it->second(*this);
}

// The name is checked when the call is scheduled, so a misspelt one throws here and not after the
// delay.
void Component::Invoke(const std::string& name, float delay) {
    if (!HasMethod(name)) throw std::logic_error("Invoke of unregistered method \"" + name + "\"");
    scene().AddInvoke(*this, name, delay, 0);
}

void Component::InvokeRepeating(const std::string& name, float firstDelay, float period) {
    if (!HasMethod(name)) throw std::logic_error("InvokeRepeating of unregistered method \"" + name + "\"");
    scene().AddInvoke(*this, name, firstDelay, period);
}

void Component::CancelInvoke() { scene().CancelInvokes(*this, nullptr); }
void Component::CancelInvoke(const std::string& name) { scene().CancelInvokes(*this, &name); }
bool Component::IsInvoking(const std::string& name) const { return scene().HasInvoke(*this, name); }

// ---- GameObject ----

bool GameObject::activeInHierarchy() const {
    // Reaching the top without passing the templates' root means this is no template.
    for (const GameObject* o = this; o; o = o->m_parent) {
        if (!o->m_active) return false;
        if (o == &m_scene->templates()) return false;
    }
    // Even with every flag on, nothing counts as active until the scene itself has been activated.
    return m_scene->activated();
}

bool GameObject::isTemplate() const {
    for (const GameObject* o = this; o; o = o->m_parent)
        if (o == &m_scene->templates()) return true;
    return false;
}

// The flag goes on before waking and off only after sleeping, so in both passes activeInHierarchy
// still sees this object's own flag as on.
void GameObject::SetActive(bool on) {
    if (m_active == on) return;
    if (on) {
        m_active = true;
        m_scene->WakeSubtree(*this);
    } else {
        m_scene->SleepSubtree(*this);
        m_active = false;
    }
}

Ref<GameObject> GameObject::parentRef() const { return m_parent ? m_parent->self() : Ref<GameObject>(); }

Ref<GameObject> GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return {};
    return m_children[index]->self();
}

int GameObject::GetSiblingIndex() const {
    if (!m_parent) return 0;
    auto& sib = m_parent->m_children;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

// The index is the place after the object has been taken out: moving A to 1 in A, B, C gives B, A,
// C. Values out of range are clamped to the ends. The copied pointer keeps the object alive while
// it is out of the list.
void GameObject::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& sib = m_parent->m_children;
    int from = GetSiblingIndex();
    auto keep = sib[from];
    sib.erase(sib.begin() + from);
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, keep);
}

void GameObject::SetAsLastSibling() {
    if (m_parent) SetSiblingIndex(static_cast<int>(m_parent->m_children.size()) - 1);
}

// The parent's list may hold the last owning pointer, so a caller that goes on using the object
// must hold one of its own, as SetParent does.
void GameObject::DetachFromParent() {
    if (!m_parent) return;
    auto& sib = m_parent->m_children;
    sib.erase(std::remove_if(sib.begin(), sib.end(), [this](auto& c) { return c.get() == this; }), sib.end());
    m_parent = nullptr;
}

// A negative index appends, and one past the end is cut to the end. The object must already be
// detached, or two lists would own it.
void GameObject::AttachTo(GameObject* parent, int index) {
    m_parent = parent;
    auto& sib = parent->m_children;
    index = index < 0 ? static_cast<int>(sib.size()) : std::min(index, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, shared_from_this());
}

void GameObject::SetParent(const Ref<GameObject>& newParent, bool keepPlacement) {
    GameObject* np = newParent.get();
    if (!np) throw std::logic_error("SetParent to an object that is gone");
    // The climb starts at the new parent itself, so making an object its own parent is refused as
    // well.
    for (GameObject* o = np; o; o = o->m_parent)
        if (o == this) throw std::logic_error("SetParent would make an object its own ancestor");
    // Placement and activity are read before the move because both depend on the old parent chain.
    Vec3 wp = worldPosition(), ws = worldScale();
    bool wasActive = activeInHierarchy();
    auto keep = shared_from_this();
    DetachFromParent();
    AttachTo(np, -1);
    if (keepPlacement) {
        Vec3 ps = np->worldScale();
        // Dividing by the new parent's scale cancels it: world scale 2 under a parent of scale 4
        // becomes 0.5 locally. On an axis where the parent's scale is 0, the world scale is kept
        // as the local one.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        SetWorldPosition(wp);
    }
    bool nowActive = activeInHierarchy();
    if (wasActive && !nowActive) {
        // Undo the move for the sleep pass, which reads the old hierarchy's state.
        m_scene->SleepSubtree(*this);
    } else if (!wasActive && nowActive) {
        m_scene->WakeSubtree(*this);
    }
}

// Where siblings share a name, a failed search below the first goes on to the next, so "a/b" is
// found under a second "a". Inactive objects are found too.
Ref<GameObject> GameObject::Find(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& c : m_children) {
        if (c->name != head) continue;
        if (slash == std::string::npos) return c->self();
        if (auto r = c->Find(path.substr(slash + 1))) return r;
    }
    return {};
}

Vec3 GameObject::worldScale() const {
    Vec3 s = localScale;
    for (const GameObject* p = m_parent; p; p = p->m_parent) s = s.Scaled(p->localScale);
    return s;
}

// The offset is stretched by the parent's scale, not the object's own: a child at x = 3 under a
// parent at 10 with scale 2 stands at 16.
Vec3 GameObject::worldPosition() const {
    if (!m_parent) return localPosition;
    return m_parent->worldPosition() + localPosition.Scaled(m_parent->worldScale());
}

// Reverses worldPosition: 16 under that parent gives (16 - 10) / 2 = 3. An axis with scale 0 gets
// 0, since no local value could move the object along it.
void GameObject::SetWorldPosition(const Vec3& p) {
    if (!m_parent) {
        localPosition = p;
        return;
    }
    Vec3 ps = m_parent->worldScale();
    Vec3 d = p - m_parent->worldPosition();
    auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
    localPosition = {div(d.x, ps.x), div(d.y, ps.y), div(d.z, ps.z)};
}

// The owner is set first because waking may run code that asks for gameObject() or scene(). On an
// inactive object the component is only noted.
void GameObject::AttachComponent(const std::shared_ptr<Component>& c) {
    c->m_owner = this;
    m_components.push_back(c);
    m_scene->NoteComponent(c);
    if (activeInHierarchy()) m_scene->WakeComponent(*c);
}

}  // namespace slidecoop::platform

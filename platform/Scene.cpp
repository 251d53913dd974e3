/*
 * Runs a tree of objects one frame at a time and calls the lifecycle methods of their components.
 * Step drives it all: it moves the clock, then starts and updates components, runs delayed calls,
 * resumes routines and advances tweens, all against the same time and frame number. Callbacks may
 * create, stop or destroy things while a list is being walked, so the loops work on copies or look
 * entries up again, and Destroy only marks an object until RemoveDestroyed takes it out. Animating
 * and NextDue read the same lists to tell a loop how long it may sleep.
 */
#include "platform/Scene.h"

#include <algorithm>
#include <limits>

#include "platform/Widgets.h"

namespace slidecoop::platform {

// The two trees have no common parent, so a walk down from the root never reaches a template.
Scene::Scene(Services services) : m_services(services), m_tweens(*this) {
    m_root = std::make_shared<GameObject>(*this, "Scene");
    m_templates = std::make_shared<GameObject>(*this, "Templates");
}

Scene::~Scene() {
    // Routine frames may hold Refs; destroy them before the objects go.
    for (auto& r : m_routines)
        if (r.handle) r.handle.destroy();
    m_routines.clear();
    m_invokes.clear();
}

Ref<GameObject> Scene::CreateObject(const std::string& name, const Ref<GameObject>& parent) {
    GameObject* p = parent ? parent.get() : m_root.get();
    auto obj = std::make_shared<GameObject>(*this, name);
    obj->AttachTo(p, -1);
    return obj->self();
}

Ref<GameObject> Scene::CreateTemplate(const std::string& name) { return CreateObject(name, m_templates->self()); }

// Builds the copy without waking anything: fields and parent links are set directly, and the
// caller attaches the finished tree and wakes it. Children already marked destroyed are left out.
std::shared_ptr<GameObject> Scene::CloneTree(const GameObject& original) {
    auto copy = std::make_shared<GameObject>(*this, original.name);
    copy->localPosition = original.localPosition;
    copy->localScale = original.localScale;
    copy->m_active = original.m_active;
    for (auto& c : original.m_components) {
        auto cc = c->Clone();
        cc->m_owner = copy.get();
        copy->m_components.push_back(cc);
        // Without this a cloned frame animation would never advance, since Step finds them only
        // through the list kept here.
        NoteComponent(cc);
    }
    for (auto& ch : original.m_children) {
        if (ch->m_destroyed) continue;
        auto cch = CloneTree(*ch);
        cch->m_parent = copy.get();
        copy->m_children.push_back(cch);
    }
    return copy;
}

Ref<GameObject> Scene::Instantiate(const Ref<GameObject>& original, const Ref<GameObject>& parent) {
    const GameObject* o = original.get();
    if (!o) throw std::logic_error("Instantiate of an object that is gone");
    GameObject* p = parent ? parent.get() : m_root.get();
    auto copy = CloneTree(*o);
    copy->AttachTo(p, -1);
    if (copy->activeInHierarchy()) WakeSubtree(*copy);
    return copy->self();
}

// Only marks and queues the object; it stays in the tree until RemoveDestroyed runs. A second call
// on the same object does nothing, and the two top objects are refused.
void Scene::Destroy(const Ref<GameObject>& object) {
    GameObject* o = object.get();
    if (!o || o->m_destroyed || o == m_root.get() || o == m_templates.get()) return;
    o->m_destroyed = true;
    m_pendingDestroy.push_back(o->weak_from_this());
}

void Scene::Activate() {
    if (m_activated) return;
    m_activated = true;
    WakeSubtree(*m_root);
}

// ---- lifecycle ----

void Scene::WakeComponent(Component& c) {
    // Awake runs once in a component's life, OnEnable once for each time it is switched on. Both
    // flags are set before the call, so a callback that leads back here does not run twice. The
    // state is tested again after Awake, which may have disabled the component or its object.
    if (c.m_gone) return;
    if (!c.m_awoken) {
        c.m_awoken = true;
        c.Awake();
    }
    if (c.m_enabled && !c.m_enabledCalled && !c.m_gone && c.m_owner->activeInHierarchy()) {
        c.m_enabledCalled = true;
        c.OnEnable();
    }
}

// OnDisable is paired with an earlier OnEnable, but routines stop in either case. Delayed calls
// are kept; only destruction or an explicit cancel removes them.
void Scene::SleepComponent(Component& c) {
    if (c.m_enabledCalled) {
        c.m_enabledCalled = false;
        c.OnDisable();
    }
    StopRoutines(c);
}

void Scene::WakeSubtree(GameObject& obj) {
    if (!obj.activeInHierarchy()) return;
    // Awake and OnEnable may change the tree, so the object is kept alive and both lists are
    // copied. A child moved to another parent in the meantime is skipped by the parent test below.
    auto keep = obj.shared_from_this();
    auto comps = obj.m_components;
    for (auto& c : comps) WakeComponent(*c);
    auto kids = obj.m_children;
    for (auto& ch : kids)
        if (ch->m_active && ch->m_parent == &obj) WakeSubtree(*ch);
}

void Scene::SleepSubtree(GameObject& obj) {
    // The object's own flag decides, so this has to run while that flag is still set; afterwards
    // it would return without any OnDisable.
    if (!obj.m_active) return;
    auto keep = obj.shared_from_this();
    auto comps = obj.m_components;
    for (auto& c : comps) SleepComponent(*c);
    auto kids = obj.m_children;
    for (auto& ch : kids) SleepSubtree(*ch);
}

// Children go before their parent. A component that never awoke hears no OnDestroy, and m_gone
// keeps a second pass from repeating the work.
void Scene::DestroySubtreeComponents(GameObject& obj) {
    for (auto& ch : obj.m_children) DestroySubtreeComponents(*ch);
    for (auto& c : obj.m_components) {
        if (c->m_gone) continue;
        if (c->m_awoken) c->OnDestroy();
        c->m_gone = true;
        StopRoutines(*c);
        CancelInvokes(*c, nullptr);
    }
}

void Scene::NoteComponent(const std::shared_ptr<Component>& c) {
    if (auto a = std::dynamic_pointer_cast<FrameAnimation>(c)) m_frameAnimations.push_back(a);
}

// Lists parents before their children and holds shared pointers, so callers can run callbacks that
// change the tree. Disabled components and objects marked destroyed are still in it, so callers
// have to test for them. It is empty before activation.
std::vector<std::shared_ptr<Component>> Scene::LiveComponents() {
    std::vector<std::shared_ptr<Component>> out;
    auto walk = [&out](auto& self, const GameObject& o) -> void {
        if (!o.m_active) return;
        out.insert(out.end(), o.m_components.begin(), o.m_components.end());
        for (auto& ch : o.m_children) self(self, *ch);
    };
    if (m_activated) walk(walk, *m_root);
    return out;
}

void Scene::BroadcastPause(bool paused) {
    for (auto& c : LiveComponents())
        if (c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

void Scene::BroadcastQuit() {
    for (auto& c : LiveComponents())
        if (c->isActiveAndEnabled()) c->OnApplicationQuit();
}

void Scene::Unload() {
    // Destroy leaves the child list as it is, so the index stays valid throughout the loop.
    for (int i = 0; i < m_root->childCount(); ++i) Destroy(m_root->GetChild(i));
    RemoveDestroyed();
}

// ---- routines ----

RoutineHandle Scene::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto h = routine.Release();
    auto& p = h.promise();
    // The routine is still suspended before its first line; its first wait reads both pointers to
    // work out the wake time and the frame it yielded in.
    p.clock = &m_time;
    p.frame = &m_frame;
    RoutineEntry entry{h, owner.weak_from_this(), &owner, p.state};
    if (!owner.isActiveAndEnabled()) {
        // Starting a routine on an inactive component does nothing, as the engine does.
        h.destroy();
        return {};
    }
    m_routines.push_back(entry);
    // Taken before the resume, because p lives in the coroutine frame, which is destroyed if the
    // routine ends at once.
    RoutineHandle handle{p.state};
    // Run at once up to the first wait. The entry may move while it runs, so
    // resume through a copy and look the entry up again afterwards.
    ResumeEntry(entry);
    return handle;
}

void Scene::ResumeEntry(RoutineEntry& entry) {
    auto state = entry.state;
    auto h = entry.handle;
    // None means running. StopRoutines relies on it: destroying a coroutine that is not suspended
    // is undefined behaviour.
    state->wait = WaitKind::None;
    h.resume();
    // The exception is stored in the promise, so it is copied out before destroy. It is rethrown
    // only after the entry is removed, which leaves the list consistent for whoever catches it.
    auto error = h.promise().error;
    if (h.done()) {
        state->done = true;
        h.destroy();
        auto it = std::find_if(m_routines.begin(), m_routines.end(), [&](auto& e) { return e.state == state; });
        if (it != m_routines.end()) m_routines.erase(it);
        if (error) std::rethrow_exception(error);
    } else if (state->stopped) {
        state->done = true;
        h.destroy();
        auto it = std::find_if(m_routines.begin(), m_routines.end(), [&](auto& e) { return e.state == state; });
        if (it != m_routines.end()) m_routines.erase(it);
    }
}

void Scene::StopRoutines(Component& owner) {
    for (auto& e : m_routines)
        if (e.ownerRaw == &owner) e.state->stopped = true;
    // Destroy at once those that are suspended; a routine that stops its own
    // component's routines is running and is destroyed when it next waits.
    for (auto it = m_routines.begin(); it != m_routines.end();) {
        if (it->state->stopped && it->state->wait != WaitKind::None) {
            it->state->done = true;
            it->handle.destroy();
            it = m_routines.erase(it);
        } else {
            ++it;
        }
    }
}

// Works on the states present at the start, so a routine started by another one waits for a later
// pass. Each is looked up again because an earlier one may have ended or stopped it, and due is
// asked just before the resume, so it sees what earlier routines changed.
bool Scene::ResumeWhere(const std::function<bool(const RoutineState&)>& due) {
    bool resumed = false;
    std::vector<std::shared_ptr<RoutineState>> snapshot;
    for (auto& e : m_routines) snapshot.push_back(e.state);
    for (auto& s : snapshot) {
        auto it = std::find_if(m_routines.begin(), m_routines.end(), [&](auto& e) { return e.state == s; });
        if (it == m_routines.end() || s->stopped || s->done) continue;
        auto owner = it->owner.lock();
        if (!owner || owner->m_gone) continue;
        if (!due(*s)) continue;
        RoutineEntry copy = *it;
        ResumeEntry(copy);
        resumed = true;
    }
    return resumed;
}

bool Scene::HasPendingWork(const Component& c) const {
    for (auto& e : m_routines)
        if (e.ownerRaw == &c && !e.state->done && !e.state->stopped) return true;
    for (auto& i : m_invokes)
        if (i.targetRaw == &c && !i.target.expired()) return true;
    return false;
}

// ---- delayed calls ----

void Scene::AddInvoke(Component& c, const std::string& name, float delay, float period) {
    // A negative delay counts as zero. The sequence number orders calls due at the same time and
    // tells RunDueInvokes which were made while it runs.
    m_invokes.push_back({c.weak_from_this(), &c, name, m_time + std::max(0.f, delay), period, m_invokeSeq++});
}

// A null name cancels every call of the component.
void Scene::CancelInvokes(Component& c, const std::string* name) {
    m_invokes.erase(std::remove_if(m_invokes.begin(), m_invokes.end(),
                                   [&](auto& i) { return i.targetRaw == &c && (!name || i.name == *name); }),
                    m_invokes.end());
}

bool Scene::HasInvoke(const Component& c, const std::string& name) const {
    return std::any_of(m_invokes.begin(), m_invokes.end(),
                       [&](auto& i) { return i.targetRaw == &c && i.name == name && !i.target.expired(); });
}

void Scene::RunDueInvokes() {
    // Only calls due now and made before this step run; calls they make wait
    // for a later frame.
    long long seqLimit = m_invokeSeq;
    // Searches from the beginning each time, because the method just called may have added or
    // cancelled entries.
    for (;;) {
        auto best = m_invokes.end();
        for (auto it = m_invokes.begin(); it != m_invokes.end(); ++it) {
            if (it->due > m_time + 1e-9 || it->seq >= seqLimit) continue;
            if (best == m_invokes.end() || it->due < best->due || (it->due == best->due && it->seq < best->seq))
                best = it;
        }
        if (best == m_invokes.end()) return;
        InvokeEntry call = *best;
        // The entry is moved on or erased before the call, so the method can cancel or repeat
        // itself. The new number reaches seqLimit, so a repeating call runs at most once a frame:
        // with period 0.5, due 2.0 and time 3.2 it runs once, becomes due at 2.5 and catches up in
        // later frames.
        if (call.period > 0) {
            best->due += call.period;
            best->seq = m_invokeSeq++;
        } else {
            m_invokes.erase(best);
        }
        auto target = call.target.lock();
        if (!target || target->m_gone) continue;
        target->CallMethod(call.name);
    }
}

// ---- sleeping ----

bool Scene::Animating() {
    if (m_frame == 0 || m_worked || m_tweens.active() > 0 || !m_pendingDestroy.empty()) return true;
    for (auto& e : m_routines) {
        const RoutineState& s = *e.state;
        if (s.done || s.stopped) continue;
        if (s.wait == WaitKind::NextFrame || s.wait == WaitKind::EndOfFrame) return true;
        // Conditions are called here as well as in Step, so they must not count on being asked
        // once a frame.
        if (s.wait == WaitKind::Until && s.condition && s.condition()) return true;
    }
    for (auto& c : LiveComponents()) {
        if (!c->isActiveAndEnabled()) continue;
        if ((!c->m_started && c->m_awoken) || c->Animating()) return true;
    }
    return false;
}

double Scene::NextDue() {
    if (Animating()) return m_time;
    double due = std::numeric_limits<double>::infinity();
    for (auto& e : m_routines) {
        const RoutineState& s = *e.state;
        if (s.done || s.stopped) continue;
        if (s.wait == WaitKind::Seconds) due = std::min(due, s.wakeTime);
        // At time 10, a routine due at 12 and another waiting for a condition give 10.1.
        if (s.wait == WaitKind::Until) due = std::min(due, m_time + kConditionPoll);
    }
    for (auto& i : m_invokes)
        if (!i.target.expired()) due = std::min(due, i.due);
    // A repeating call that lags behind has a due time in the past; the result never lies before
    // the present.
    return std::max(due, m_time);
}

// ---- the frame ----

void Scene::RemoveDestroyed() {
    if (!m_pendingDestroy.empty()) m_worked = true;
    while (!m_pendingDestroy.empty()) {
        // OnDisable and OnDestroy may destroy further objects. Those land in the emptied member
        // list and are handled by the next round of the outer loop.
        auto pending = std::move(m_pendingDestroy);
        m_pendingDestroy.clear();
        for (auto& w : pending) {
            auto obj = w.lock();
            if (!obj) continue;
            if (obj->activeInHierarchy()) SleepSubtree(*obj);
            DestroySubtreeComponents(*obj);
            m_tweens.Kill(*obj);
            obj->DetachFromParent();
        }
    }
}

// An object destroyed (itself or through a parent) before it ever started never
// starts: a board rebuilt twice in one frame must not hear from the first one.
static bool LeavingScene(const GameObject& obj) {
    for (const GameObject* o = &obj; o; o = o->parent())
        if (o->isDestroyed()) return true;
    return false;
}

void Scene::Step(float dt) {
    if (!m_activated) Activate();
    // 1. clock
    m_time += dt;
    m_deltaTime = dt;
    ++m_frame;
    m_worked = false;
    // Start and Update share this list, so a component created during either waits until the next
    // frame for both.
    auto live = LiveComponents();
    // 2. start
    for (auto& c : live)
        if (!c->m_started && c->m_awoken && c->isActiveAndEnabled() && !LeavingScene(c->gameObject())) {
            c->m_started = true;
            c->Start();
        }
    // 3. update
    for (auto& c : live)
        if (c->m_started && c->isActiveAndEnabled()) c->Update();
    // 4. delayed calls
    RunDueInvokes();
    // 5. routines
    ResumeWhere([this](const RoutineState& s) {
        switch (s.wait) {
            case WaitKind::NextFrame:
                // A routine that began to wait in this frame, say frame 7, is not resumed before
                // frame 8. The same test makes a wait of zero seconds last a frame.
                return s.yieldedFrame < m_frame;
            case WaitKind::Seconds:
                return s.yieldedFrame < m_frame && s.wakeTime <= m_time + 1e-9;
            case WaitKind::Until:
                return s.yieldedFrame < m_frame && s.condition && s.condition();
            default:
                return false;
        }
    });
    // 6. late update
    for (auto& c : LiveComponents())
        if (c->m_started && c->isActiveAndEnabled()) c->LateUpdate();
    // 7. tweens and frame animations
    if (m_tweens.active() > 0) m_worked = true;
    // The count is read before this call, since a tween that ends in it has still changed
    // something the late updates have not seen.
    m_tweens.Advance(dt);
    // Every frame animation on an active object below the root. Each one only
    // changes its own object, and those sharing an object keep their order, so
    // the order they were added in serves as well as the hierarchy's; it saves
    // looking through every component of the scene for them.
    std::erase_if(m_frameAnimations, [](const std::weak_ptr<FrameAnimation>& a) { return a.expired(); });
    const auto animations = m_frameAnimations;
    for (auto& weak : animations) {
        auto a = weak.lock();
        if (!a || !a->IsAlive()) continue;
        const GameObject* top = &a->gameObject();
        bool active = true;
        // Climbs until an inactive object or the top of the tree. Ending anywhere but at the root
        // means the animation is switched off, belongs to a template or is detached, so it stands
        // still.
        for (; active && top->m_parent; top = top->m_parent) active = top->m_active;
        if (active && top == m_root.get() && m_root->activeInHierarchy()) a->Advance(dt);
    }
    // 8. draw
    if (drawHook) drawHook(*this);
    // 9. end of frame
    long long frame = m_frame;
    // Unlike step 5, a wait begun in this same frame counts. A routine that waits for the end of
    // the frame again is not resumed twice, because ResumeWhere visits each state once.
    if (ResumeWhere(
            [frame](const RoutineState& s) { return s.wait == WaitKind::EndOfFrame && s.yieldedFrame <= frame; }))
        m_worked = true;
    // 10. destroyed objects leave
    RemoveDestroyed();
}

}  // namespace slidecoop::platform

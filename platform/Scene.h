#pragma once
// The scene and its frame loop.
//
// One frame, in this order:
//   1. the clock advances;
//   2. Start for components that have not started;
//   3. Update of every active component;
//   4. delayed and repeating calls that are due, in due order (ties: the order
//      they were made);
//   5. routines waiting for the next frame, for seconds or for a condition resume;
//   6. LateUpdate;
//   7. tweens and frame animations advance;
//   8. the frame is drawn (the backend's draw hook);
//   9. routines waiting for the end of the frame resume;
//  10. destroyed objects leave the scene.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Object.h"
#include "platform/Services.h"
#include "platform/Tween.h"

namespace slidecoop::platform {

class FrameAnimation;

// Everything the widgets and tweens did, for tests and tools to read.
struct Record {
    double time = 0;
    std::string what;    // "move", "fade", "trigger", "particle", "animation", "press", "toggle"
    std::string object;  // name of the scene object
    std::string detail;  // trigger or clip name, sprite, ...
    Vec3 target{};       // move target
    float value = 0;     // fade target, speed
    float duration = 0;
};

class Scene {
public:
    explicit Scene(Services services);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Services& services() { return m_services; }
    void Log(const std::string& line) {
        if (m_services.log) m_services.log->Info(line);
    }
    void LogDebug(const std::string& line) {
        if (m_services.log) m_services.log->Debug(line);
    }
    void LogError(const std::string& line) {
        if (m_services.log) m_services.log->Error(line);
    }

    // The drawn scene hangs below root(); templates below templates(), which
    // is never drawn, updated or awoken.
    GameObject& root() { return *m_root; }
    Ref<GameObject> rootRef() { return m_root->self(); }
    GameObject& templates() { return *m_templates; }

    // Objects are created under a parent (default: the root). Components added
    // before Activate() wake up when it is called.
    Ref<GameObject> CreateObject(const std::string& name, const Ref<GameObject>& parent = nullptr);
    Ref<GameObject> CreateTemplate(const std::string& name);
    // Deep copy of a template (or any object) with its components as the last
    // child of parent.
    Ref<GameObject> Instantiate(const Ref<GameObject>& original, const Ref<GameObject>& parent);
    void Destroy(const Ref<GameObject>& object);
    // Wakes the built scene: Awake and OnEnable of everything under the root.
    void Activate();
    bool activated() const { return m_activated; }

    // One frame of dt seconds.
    void Step(float dt);
    double time() const { return m_time; }
    const double& clock() const { return m_time; }
    float deltaTime() const { return m_deltaTime; }
    long long frameCount() const { return m_frame; }
    std::function<void(Scene&)> drawHook;
    // The button or toggle a pointer is held down on (and has not dragged
    // away from), or nothing; the backend sets it each frame.
    Ref<GameObject> held;

    // The canvas the scene is laid out on now; the backend sets it before
    // each frame from its screen's shape (1080 x 1920 until it does).
    const Canvas& canvas() const { return m_canvas; }
    void SetCanvas(const Canvas& canvas) { m_canvas = canvas; }

    // How the player wants the scene drawn. Labels are drawn this many times
    // their font size, as far as their box has room (a label never grows out
    // of its box, nor shrinks below its own size); with reduced motion no
    // particle bursts are drawn.
    float textScale = 1;
    bool reducedMotion = false;

    // Broadcast to every live component under the root.
    void BroadcastPause(bool paused);
    void BroadcastQuit();

    // Takes everything under the root down as destroying it would, at once:
    // each live component hears OnDisable and OnDestroy, and its routines and
    // delayed calls end. A scene reload does this before the scene goes, so
    // the singletons let go of the old instances.
    void Unload();

    Tweens& tweens() { return m_tweens; }
    std::vector<Record>& records() { return m_records; }
    void Record_(Record r) {
        if (!m_services.keepRecords) return;
        r.time = m_time;
        m_records.push_back(std::move(r));
    }

    // True while any routine or delayed call of the component is pending.
    bool HasPendingWork(const Component& c) const;

    // Sleeping. A loop may leave frames out while nothing is due, as long as
    // the clock still advances by the time that passed.
    //
    // True when the next frame has work at once: the scene never stepped, a
    // tween, frame animation or particle burst is moving, a component animates
    // on its own, a routine waits for the next frame, for the end of a frame or
    // for a condition that holds, a component is still to start, or the last
    // frame changed things after its late updates (a tween ended, a routine
    // resumed at the end of the frame, objects left): one more frame lets the
    // late updates see it.
    bool Animating();
    // The scene time of the next frame with work: time() when Animating(),
    // else the earliest routine waking after seconds or delayed call (a
    // routine waiting for a condition that does not hold yet is looked at
    // again every kConditionPoll seconds: a sound ending is no frame's work);
    // infinity when only input can wake the scene.
    double NextDue();
    static constexpr double kConditionPoll = 0.1;

private:
    friend class Component;
    friend class GameObject;
    struct RoutineEntry {
        Routine::Handle handle;
        std::weak_ptr<Component> owner;
        Component* ownerRaw;
        std::shared_ptr<RoutineState> state;
    };
    struct InvokeEntry {
        std::weak_ptr<Component> target;
        Component* targetRaw;
        std::string name;
        double due;
        float period;  // 0: once
        long long seq;
    };

    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void ResumeEntry(RoutineEntry& entry);
    void StopRoutines(Component& owner);
    // Resumes the routines for which due holds; true when it resumed any.
    bool ResumeWhere(const std::function<bool(const RoutineState&)>& due);
    void AddInvoke(Component& c, const std::string& name, float delay, float period);
    void CancelInvokes(Component& c, const std::string* name);
    bool HasInvoke(const Component& c, const std::string& name) const;
    void RunDueInvokes();

    void WakeSubtree(GameObject& obj);   // Awake + OnEnable where now active
    void SleepSubtree(GameObject& obj);  // OnDisable where no longer active
    void WakeComponent(Component& c);
    void SleepComponent(Component& c);
    void DestroySubtreeComponents(GameObject& obj);
    std::vector<std::shared_ptr<Component>> LiveComponents();
    // Keeps track of the frame animations, which advance every frame.
    void NoteComponent(const std::shared_ptr<Component>& c);
    void RemoveDestroyed();
    std::shared_ptr<GameObject> CloneTree(const GameObject& original);

    Services m_services;
    std::shared_ptr<GameObject> m_root;
    std::shared_ptr<GameObject> m_templates;
    bool m_activated = false;
    double m_time = 0;
    float m_deltaTime = 0;
    long long m_frame = 0;
    Canvas m_canvas;
    bool m_worked = false;  // the last step changed things after its late updates
    std::vector<RoutineEntry> m_routines;
    std::vector<std::weak_ptr<FrameAnimation>> m_frameAnimations;  // in the order they were added
    std::vector<InvokeEntry> m_invokes;
    long long m_invokeSeq = 0;
    std::vector<std::weak_ptr<GameObject>> m_pendingDestroy;
    Tweens m_tweens;
    std::vector<Record> m_records;
};

}  // namespace slidecoop::platform

/*
 * Pins down the rules of a scene: when components wake, start and end, where in a frame delayed
 * calls, routines and tweens run, and how child order, placement and copying behave. A test builds
 * objects, activates the scene where lifecycle or time matters, moves time on by whole frames and
 * compares what was recorded. Lifecycle calls go to one global list that the fixture empties
 * before each test, while routines write to lists local to their test.
 */
#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "platform/headless/Headless.h"

using namespace slidecoop::platform;
using headless::kFrame;

namespace {

// Global, because the scene itself builds the probes made by Instantiate, and these must report to
// the same place as the others.
std::vector<std::string> g_calls;

// Records each lifecycle call as "tag.Callback". The tag is read at the time of the call, so a
// changed tag shows from the next call on.
struct Probe : ComponentOf<Probe> {
    std::string tag = "p";
    int updates = 0;
    Probe() {
        // Invoke and InvokeRepeating find methods by these names; a name that is not registered
        // makes Invoke throw std::logic_error.
        RegisterMethod("Ping", &Probe::Ping);
        RegisterMethod("Tick", &Probe::Tick);
    }
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void Update() override {
        // Only the first update is recorded, so the expected lists do not grow with the number of
        // frames.
        if (updates++ == 0) g_calls.push_back(tag + ".Update");
    }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
    void Ping() { g_calls.push_back(tag + ".Ping"); }
    void Tick() { g_calls.push_back(tag + ".Tick"); }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    // Declared before the scene, which uses its services, so that it is built first and destroyed
    // last.
    headless::Platform platform{SLIDECOOP_TEST_FIXTURES};
    Scene scene{platform.services()};
};

std::vector<std::string> Names(GameObject& parent) {
    std::vector<std::string> out;
    for (int i = 0; i < parent.childCount(); ++i) out.push_back(parent.GetChild(i)->name);
    return out;
}

TEST_F(SceneTest, ChildOrderIsDrawOrderAndCanBeRearranged) {
    auto parent = scene.CreateObject("parent");
    for (auto n : {"a", "b", "c", "d"}) scene.CreateObject(n, parent);
    using V = std::vector<std::string>;
    EXPECT_EQ(Names(*parent), (V{"a", "b", "c", "d"}));
    parent->GetChild(2)->SetAsFirstSibling();
    EXPECT_EQ(Names(*parent), (V{"c", "a", "b", "d"}));
    parent->GetChild(0)->SetAsLastSibling();
    EXPECT_EQ(Names(*parent), (V{"a", "b", "d", "c"}));
    // The child moves from index 3 to 1, and b and d each shift back by one place.
    parent->GetChild(3)->SetSiblingIndex(1);
    EXPECT_EQ(Names(*parent), (V{"a", "c", "b", "d"}));
    EXPECT_EQ(parent->Find("b")->GetSiblingIndex(), 2);
}

TEST_F(SceneTest, ReparentingKeepsPlacement) {
    auto a = scene.CreateObject("a");
    a->localPosition = {100, 50, 0};
    a->localScale = {2, 2, 1};
    auto b = scene.CreateObject("b");
    b->localPosition = {-20, 10, 0};
    auto piece = scene.CreateObject("piece", a);
    piece->localPosition = {10, -5, 0};
    // Parent a scales by 2, so the piece stands at 100 + 2 * 10 = 120 and 50 + 2 * -5 = 40.
    Vec3 before = piece->worldPosition();
    // Keeping the placement rewrites the local values: under b they become 120 - -20 = 140 and 40
    // - 10 = 30. The piece also becomes the last child of its new parent.
    piece->SetParent(b, true);
    EXPECT_TRUE(Near(piece->worldPosition(), before));
    EXPECT_TRUE(Near(piece->worldScale(), {2, 2, 1}));
    EXPECT_EQ(piece->parent(), b.get());
    EXPECT_EQ(b->GetChild(b->childCount() - 1), piece);
    piece->SetParent(a, false);
    EXPECT_TRUE(Near(piece->localPosition, {140, 30, 0})) << "without keepPlacement the local values stay";
}

TEST_F(SceneTest, InstantiateDeepCopiesHierarchyAndComponents) {
    auto tpl = scene.CreateTemplate("Zombie");
    tpl->AddComponent<Image>()->sprite = "_Sprites/ZombieUp";
    auto fx = scene.CreateObject("fx", tpl);
    fx->AddComponent<ParticleEffect>()->count = 7;
    tpl->AddComponent<Probe>()->tag = "z";
    scene.Activate();
    EXPECT_TRUE(g_calls.empty()) << "templates never wake";

    auto copy = scene.Instantiate(tpl, scene.rootRef());
    EXPECT_EQ(copy->GetComponent<Image>()->sprite, "_Sprites/ZombieUp");
    ASSERT_EQ(copy->childCount(), 1);
    EXPECT_EQ(copy->GetChild(0)->GetComponent<ParticleEffect>()->count, 7);
    copy->GetComponent<Image>()->sprite = "changed";
    EXPECT_EQ(tpl->GetComponent<Image>()->sprite, "_Sprites/ZombieUp");
    // Both calls come from within Instantiate, as the scene is already active; no frame has run
    // yet. The tag "z" in them shows that field values are copied before Awake.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"z.Awake", "z.OnEnable"}));
    // The copy's registered methods call the copy.
    copy->GetComponent<Probe>()->tag = "copy";
    // A delay of 0 still waits for the next frame. There it runs after Start and Update, so it is
    // the last entry.
    copy->GetComponent<Probe>()->Invoke("Ping", 0);
    scene.Step(kFrame);
    EXPECT_EQ(g_calls.back(), "copy.Ping");
}

TEST_F(SceneTest, DestroyLeavesAtFrameEndAndHandlesReadGone) {
    auto parent = scene.CreateObject("parent");
    auto child = scene.CreateObject("child", parent);
    auto probe = child->AddComponent<Probe>();
    scene.Activate();
    scene.Destroy(child);
    // Destroy only marks the object. Its handle and its place under the parent stay valid until
    // the frame ends.
    EXPECT_TRUE(child);
    EXPECT_EQ(parent->childCount(), 1);
    probe->Invoke("Ping", 0.5f);
    scene.Step(kFrame);
    EXPECT_FALSE(child);
    EXPECT_FALSE(probe);
    EXPECT_EQ(parent->childCount(), 0);
    EXPECT_EQ(g_calls.back(), "p.OnDestroy");
    // A full second goes well past the half second after which Ping was due.
    headless::RunSeconds(scene, 1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "p.Ping"), 0) << "delayed calls die with the component";
    // Using a handle whose object is gone throws instead of reading freed memory.
    EXPECT_THROW(child->name, std::logic_error);
}

TEST_F(SceneTest, ObjectDestroyedBeforeItsFirstFrameNeverStarts) {
    scene.Activate();
    auto board = scene.CreateObject("board");
    scene.CreateObject("cell", board)->AddComponent<Probe>()->tag = "doomed";
    // Destroying the parent takes the child and its component along. The step would have started
    // the probe, but the mark is enough to prevent that.
    scene.Destroy(board);
    scene.Step(kFrame);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "doomed.Start"), 0);
    EXPECT_EQ(g_calls.back(), "doomed.OnDestroy");
}

TEST_F(SceneTest, LifecycleOrder) {
    auto a = scene.CreateObject("a");
    a->AddComponent<Probe>()->tag = "a";
    auto b = scene.CreateObject("b");
    // Inactive before the scene is activated, so the probe on it misses Activate. Its Awake comes
    // with the first SetActive(true), at once, while Start waits for the next frame.
    b->SetActive(false);
    b->AddComponent<Probe>()->tag = "b";
    EXPECT_TRUE(g_calls.empty()) << "nothing wakes before the scene is activated";
    scene.Activate();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    scene.Step(kFrame);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
    g_calls.clear();
    b->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.Awake", "b.OnEnable"}));
    scene.Step(kFrame);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.Awake", "b.OnEnable", "b.Start", "b.Update"}));
    g_calls.clear();
    // Switching off reports OnDisable immediately and does not destroy anything.
    a->SetActive(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable"}));
}

struct Runner : ComponentOf<Runner> {
    std::vector<std::string>* log;
    explicit Runner(std::vector<std::string>* l = nullptr) : log(l) {}
};

// The tag is taken by value because a coroutine copies its value parameters into its own frame.
// The scene and the log stay references and must outlive the routine.
Routine Steps(Scene& scene, std::vector<std::string>& log, std::string tag) {
    log.push_back(tag + " begins " + std::to_string(scene.frameCount()));
    co_await Wait::NextFrame();
    log.push_back(tag + " next frame " + std::to_string(scene.frameCount()));
    co_await Wait::EndOfFrame();
    log.push_back(tag + " end of frame " + std::to_string(scene.frameCount()));
    co_await Wait::Seconds(0.5f);
    log.push_back(tag + " half a second " + std::to_string(scene.frameCount()));
}

TEST_F(SceneTest, RoutinesRunToFirstWaitThenResumeAtTheirPoints) {
    std::vector<std::string> log;
    auto r = scene.CreateObject("r")->AddComponent<Runner>();
    scene.Activate();
    auto handle = r->StartCoroutine(Steps(scene, log, "s"));
    // StartCoroutine runs the body up to its first wait before it returns, so this entry belongs
    // to frame 0.
    EXPECT_EQ(log, (std::vector<std::string>{"s begins 0"}));
    scene.Step(kFrame);
    // One step resumes the routine twice: first for the next frame, then at the end of that same
    // frame.
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], "s next frame 1");
    EXPECT_EQ(log[2], "s end of frame 1");
    // The half-second wait begins at the end of frame 1 and lasts 30 frames, so it is due in frame
    // 31. These 29 frames reach frame 30, one short.
    headless::RunFrames(scene, 29);
    EXPECT_EQ(log.size(), 3u);
    scene.Step(kFrame);
    EXPECT_EQ(log.back(), "s half a second 31");
    EXPECT_FALSE(handle.Running());
}

TEST_F(SceneTest, WaitUntilAndStoppingEndsOnlyTheOwnersRoutines) {
    std::vector<std::string> log;
    auto a = scene.CreateObject("a")->AddComponent<Runner>();
    auto b = scene.CreateObject("b")->AddComponent<Runner>();
    auto p = scene.CreateObject("p")->AddComponent<Probe>();
    scene.Activate();
    bool go = false;
    // The captures live in this lambda object and not in the coroutine frame, so the object has to
    // outlive the routine it starts.
    auto waiter = [&]() -> Routine {
        co_await Wait::Until([&] { return go; });
        log.push_back("released");
    };
    auto ra = a->StartCoroutine(waiter());
    auto rb = b->StartCoroutine(Steps(scene, log, "b"));
    p->InvokeRepeating("Tick", 0.1f, 0.1f);
    a->StopAllCoroutines();
    p->StopAllCoroutines();
    // Set only after the stop, so a routine that was still waiting would now be released and show
    // in the log.
    go = true;
    // Time for ticks at 0.1, 0.2 and 0.3 seconds, but too short for the half-second wait of b's
    // routine, which must still be running.
    headless::RunSeconds(scene, 0.35f);
    EXPECT_FALSE(ra.Running());
    EXPECT_EQ(std::count(log.begin(), log.end(), "released"), 0);
    EXPECT_TRUE(rb.Running());
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "p.Tick"), 3) << "repeating calls survive stopping routines";
}

TEST_F(SceneTest, DelayedCallsRunInDueOrderTiesInCallOrder) {
    auto p = scene.CreateObject("p")->AddComponent<Probe>();
    auto q = scene.CreateObject("q")->AddComponent<Probe>();
    q->tag = "q";
    scene.Activate();
    // Asked for first but due last. The two Pings tie at 0.1 seconds and run in the order of the
    // Invoke calls, q before p, although p was created first.
    p->Invoke("Tick", 0.2f);
    q->Invoke("Ping", 0.1f);
    p->Invoke("Ping", 0.1f);
    EXPECT_TRUE(p->IsInvoking("Tick"));
    headless::RunSeconds(scene, 0.25f);
    // The earlier entries are lifecycle calls; only the last three matter here.
    std::vector<std::string> calls(g_calls.end() - 3, g_calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"q.Ping", "p.Ping", "p.Tick"}));
    EXPECT_THROW(p->Invoke("Missing", 1), std::logic_error);
}

TEST_F(SceneTest, FrameOrderUpdateInvokeRoutineLateTweenDrawEnd) {
    std::vector<std::string> order;
    struct Orderly : ComponentOf<Orderly> {
        std::vector<std::string>* order = nullptr;
        Orderly() { RegisterMethod("Later", &Orderly::Later); }
        void Update() override { order->push_back("update"); }
        void LateUpdate() override { order->push_back("late"); }
        void Later() { order->push_back("invoke"); }
    };
    auto obj = scene.CreateObject("o");
    auto c = obj->AddComponent<Orderly>();
    c->order = &order;
    scene.Activate();
    // The hook looks at the position, so the entry tells whether the tween had already been
    // applied when the frame was drawn.
    scene.drawHook = [&](Scene&) { order.push_back(obj->localPosition.x == 10 ? "draw after tween" : "draw"); };
    c->Invoke("Later", 0);
    auto r = [&]() -> Routine {
        co_await Wait::NextFrame();
        order.push_back("routine");
        co_await Wait::EndOfFrame();
        order.push_back("end");
    };
    c->StartCoroutine(r());
    // Shorter than a frame, so the single step completes it.
    scene.tweens().Move(obj, {10, 0, 0}, 0.001f);
    scene.Step(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "invoke", "routine", "late", "draw after tween", "end"}));
}

TEST_F(SceneTest, TweensHaveFixedDurationAndAreRecorded) {
    auto obj = scene.CreateObject("piece");
    auto img = obj->AddComponent<Image>();
    scene.Activate();
    bool done = false;
    scene.tweens().Move(obj, {60, 0, 0}, 0.25f, [&] { done = true; });
    scene.tweens().Fade(img.weak(), 0, 0.5f);
    // A quarter of a second is 15 frames: after 7 the move is under way, after 8 more it has
    // ended. The fade takes 30 frames and ends with the last 15.
    headless::RunFrames(scene, 7);
    EXPECT_GT(obj->localPosition.x, 0);
    EXPECT_LT(obj->localPosition.x, 60);
    EXPECT_FALSE(done);
    headless::RunFrames(scene, 8);
    EXPECT_TRUE(done);
    EXPECT_EQ(obj->localPosition, (Vec3{60, 0, 0}));
    headless::RunFrames(scene, 15);
    EXPECT_FLOAT_EQ(img->color.a, 0);
    auto& rec = scene.records();
    // Records stand in the order the tweens were started and hold the requested target and
    // duration, not the progress.
    ASSERT_GE(rec.size(), 2u);
    EXPECT_EQ(rec[0].what, "move");
    EXPECT_EQ(rec[0].target, (Vec3{60, 0, 0}));
    EXPECT_FLOAT_EQ(rec[0].duration, 0.25f);
    EXPECT_EQ(rec[1].what, "fade");
}

TEST_F(SceneTest, WidgetsRecordAndButtonsRefuseWhenBlocked) {
    auto screen = scene.CreateObject("screen");
    auto group = screen->AddComponent<CanvasGroup>();
    auto btn = scene.CreateObject("ok", screen)->AddComponent<Button>();
    int presses = 0;
    btn->onClick.push_back([&] { ++presses; });
    auto tog = scene.CreateObject("music", screen)->AddComponent<Toggle>();
    // Starts as true so that the false sent by the toggle's one accepted press can be told apart.
    bool last = true;
    tog->onValueChanged.push_back([&](bool on) { last = on; });
    scene.Activate();
    EXPECT_TRUE(btn->Press());
    btn->interactable = false;
    EXPECT_FALSE(btn->Press());
    btn->interactable = true;
    // The group sits on the parent, and refuses for the button and the toggle below it alike.
    group->interactable = false;
    EXPECT_FALSE(btn->Press());
    EXPECT_FALSE(tog->Press());
    group->interactable = true;
    EXPECT_TRUE(tog->Press());
    EXPECT_FALSE(last);
    screen->SetActive(false);
    EXPECT_FALSE(btn->Press());
    // Only the first press ran the handler; none of the refused ones did.
    EXPECT_EQ(presses, 1);
}

TEST_F(SceneTest, FrameAnimationPlaysClipOnImage) {
    auto obj = scene.CreateObject("pumpkin");
    auto img = obj->AddComponent<Image>();
    auto anim = obj->AddComponent<FrameAnimation>();
    scene.Activate();
    anim->Play({"close", {"f1", "f2", "f3"}, 30}, 1);
    EXPECT_EQ(img->sprite, "f1");
    headless::RunFrames(scene, 3);
    EXPECT_EQ(img->sprite, "f2");
    // Thirteen frames in all go well past the clip's end. It plays once, then stops and leaves the
    // last picture showing.
    headless::RunFrames(scene, 10);
    EXPECT_EQ(img->sprite, "f3");
    EXPECT_FALSE(anim->isPlaying());
}

}  // namespace

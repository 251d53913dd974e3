// A loop may sleep while nothing is due: what the scene tells it, and that
// every wait keeps its seconds when the frames between are left out.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "platform/headless/Headless.h"

using namespace slidecoop::platform;
using headless::kFrame;

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

struct Worker : ComponentOf<Worker> {
    std::vector<double> calls;  // scene times of Ping
    bool fading = false;
    Worker() { RegisterMethod("Ping", &Worker::Ping); }
    void Ping() { calls.push_back(scene().time()); }
    bool Animating() const override { return fading; }
};

class SleepTest : public ::testing::Test {
protected:
    SleepTest() {
        object = scene.CreateObject("worker");
        worker = object->AddComponent<Worker>();
        scene.Activate();
    }
    // The first frames start the components; then the scene is at rest.
    void Settle() { headless::RunFrames(scene, 2); }

    headless::Platform platform{SLIDECOOP_TEST_FIXTURES};
    Scene scene{platform.services()};
    Ref<GameObject> object;
    Ref<Worker> worker;
};

TEST_F(SleepTest, AFreshSceneRunsAFrameAndAQuietOneSleepsUntilInput) {
    EXPECT_TRUE(scene.Animating());
    Settle();
    EXPECT_FALSE(scene.Animating());
    EXPECT_EQ(scene.NextDue(), kNever);
    EXPECT_EQ(headless::SleepingLoop(scene).Run(60), 0);
}

// Each kind of pending work: the time the next frame is due right after it
// begins, and how many frames a sleeping loop runs to see it through.
struct Pending {
    const char* name;
    std::function<void(Scene&, Worker&)> begin;
    double dueAfter;  // seconds from now; 0: the next frame at once
    int minFrames, maxFrames;
};

class SleepPendingTest : public SleepTest, public ::testing::WithParamInterface<Pending> {};

TEST_P(SleepPendingTest, TellsWhenTheNextFrameIsDueAndSleepsOnceItIsDone) {
    Settle();
    const Pending& p = GetParam();
    const double start = scene.time();
    p.begin(scene, *worker);
    EXPECT_NEAR(scene.NextDue() - start, p.dueAfter, 1e-6);
    const int frames = headless::SleepingLoop(scene).Run(3);
    EXPECT_GE(frames, p.minFrames);
    EXPECT_LE(frames, p.maxFrames);
    EXPECT_FALSE(scene.Animating());
    EXPECT_EQ(scene.NextDue(), kNever);
}

Routine WaitSeconds(float seconds) { co_await Wait::Seconds(seconds); }
Routine WaitFrames(int frames) {
    for (int i = 0; i < frames; ++i) co_await Wait::NextFrame();
}

INSTANTIATE_TEST_SUITE_P(
    Work, SleepPendingTest,
    ::testing::Values(
        Pending{"RoutineWaitingSeconds", [](Scene&, Worker& w) { w.StartCoroutine(WaitSeconds(2)); }, 2, 1, 1},
        Pending{"RoutineWaitingFrames", [](Scene&, Worker& w) { w.StartCoroutine(WaitFrames(10)); }, 0, 10, 12},
        Pending{"DelayedCall", [](Scene&, Worker& w) { w.Invoke("Ping", 1.5f); }, 1.5, 1, 1},
        Pending{"MoveTween",
                [](Scene& s, Worker& w) {
                    s.tweens().Move(w.gameObjectRef(), {100, 0, 0}, 0.5f);
                },
                0, 30, 32},
        Pending{"FadeOfAnImage",
                [](Scene& s, Worker& w) {
                    auto image = w.gameObject().AddComponent<Image>();
                    s.tweens().Fade(image.weak(), 0, 0.25f);
                },
                0, 15, 17},
        Pending{"FrameAnimation",
                [](Scene&, Worker& w) {
                    w.gameObject().AddComponent<Image>();
                    auto clip = AnimationClip{"Close", {"a", "b", "c", "d", "e", "f"}, 12};
                    w.gameObject().AddComponent<FrameAnimation>()->Play(clip, 1);
                },
                0, 29, 32},
        Pending{"ParticleBurst",
                [](Scene&, Worker& w) {
                    auto fx = w.gameObject().AddComponent<ParticleEffect>();
                    fx->lifetime = 0.6f;
                    fx->Play();
                },
                0, 36, 38}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SleepTest, ARoutineWaitingTwoSecondsWakesAtTwoSecondsWithTheFramesBetweenLeftOut) {
    Settle();
    const double start = scene.time();
    double woke = -1;
    auto routine = [&]() -> Routine {
        co_await Wait::Seconds(2);
        woke = scene.time();
    };
    worker->StartCoroutine(routine());
    headless::SleepingLoop loop(scene);
    EXPECT_EQ(loop.Run(1.99), 0);
    EXPECT_LT(woke, 0);
    EXPECT_EQ(loop.Run(0.02), 1);
    EXPECT_NEAR(woke - start, 2.0, 1e-6);
}

TEST_F(SleepTest, ARepeatingCallKeepsItsPeriodAndDiesWithItsComponent) {
    Settle();
    const double start = scene.time();
    worker->InvokeRepeating("Ping", 0.5f, 1);
    headless::SleepingLoop(scene).Run(3.2);
    ASSERT_EQ(worker->calls.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(worker->calls[i] - start, 0.5 + double(i), 1e-5);
    scene.Destroy(object);
    headless::RunFrames(scene, 2);
    EXPECT_EQ(scene.NextDue(), kNever);
}

TEST_F(SleepTest, AComponentThatAnimatesOnItsOwnKeepsTheFramesComing) {
    Settle();
    worker->fading = true;
    EXPECT_TRUE(scene.Animating());
    headless::SleepingLoop loop(scene);
    EXPECT_EQ(loop.Run(1), 60);
    worker->fading = false;
    EXPECT_EQ(loop.Run(1), 0);
    // Nor does one on an inactive object or a disabled component count.
    worker->fading = true;
    object->SetActive(false);
    EXPECT_FALSE(scene.Animating());
}

TEST_F(SleepTest, AWaitForAConditionIsLookedAtAgainWhileTheSceneSleeps) {
    Settle();
    bool ready = false;
    bool resumed = false;
    auto routine = [&]() -> Routine {
        auto wait = Wait::Until([&ready] { return ready; });
        co_await wait;
        resumed = true;
    };
    worker->StartCoroutine(routine());
    headless::RunFrames(scene, 1);
    EXPECT_FALSE(scene.Animating());
    EXPECT_NEAR(scene.NextDue() - scene.time(), Scene::kConditionPoll, 1e-9);
    // Something outside the scene (a sound ending) makes it hold.
    ready = true;
    EXPECT_TRUE(scene.Animating());
    headless::SleepingLoop(scene).Run(0.05);
    EXPECT_TRUE(resumed);
}

TEST_F(SleepTest, WorkDoneLateInAFrameGetsOneMoreFrame) {
    Settle();
    // A tween's completion changes what the late updates read; the frame after
    // it runs before the loop sleeps.
    bool completed = false;
    scene.tweens().Move(object, {1, 0, 0}, 0.1f, [&] { completed = true; });
    headless::RunUntil(scene, [&] { return completed; });
    EXPECT_TRUE(scene.Animating());
    headless::RunFrames(scene, 1);
    EXPECT_FALSE(scene.Animating());
}

}  // namespace

/*
 * Checks that unloading a scene ends its components immediately, without waiting for a frame, and
 * that their delayed calls and routines never run afterwards. The component under test registers
 * itself in a static pointer when it wakes, so the test can also see that this is cleared.
 */
#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "platform/headless/Headless.h"

using namespace slidecoop::platform;

namespace {

struct Single : ComponentOf<Single> {
    static Single* Use;
    std::vector<std::string>* log = nullptr;
    Single() { RegisterMethod("Later", &Single::Later); }
    void Awake() override { Use = this; }
    void OnDisable() override { log->push_back("disable"); }
    void OnDestroy() override {
        log->push_back("destroy");
        // Clears the pointer only if it is still its own, so that a newer instance's registration
        // is kept.
        if (Use == this) Use = nullptr;
    }
    void Later() { log->push_back("later"); }
};
Single* Single::Use = nullptr;

TEST(SceneUnload, EveryLiveComponentIsDestroyedAtOnceAndItsPendingWorkEnds) {
    headless::Platform platform{SLIDECOOP_TEST_FIXTURES};
    // These outlive the inner scope, so anything written while the scene itself is being destroyed
    // is still counted.
    std::vector<std::string> log;
    int resumed = 0;
    {
        Scene scene{platform.services()};
        auto holder = scene.CreateObject("holder");
        auto single = scene.CreateObject("single", holder)->AddComponent<Single>();
        // Set before activation, since the callbacks use the pointer without checking it.
        single->log = &log;
        scene.Activate();
        ASSERT_EQ(Single::Use, single.get());
        single->Invoke("Later", 0.1f);
        auto later = [&]() -> Routine {
            co_await Wait::NextFrame();
            ++resumed;
        };
        single->StartCoroutine(later());
        scene.Unload();
        EXPECT_EQ(log, (std::vector<std::string>{"disable", "destroy"}));
        EXPECT_EQ(Single::Use, nullptr);
        EXPECT_EQ(scene.root().childCount(), 0);
        EXPECT_FALSE(single);
        // Ten frames pass the 0.1 seconds of the delayed call and the routine's next frame.
        headless::RunFrames(scene, 10);
    }
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(log.size(), 2u) << "the delayed call died with its component";
}

}  // namespace

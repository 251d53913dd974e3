// Which frame animations the frame advances: those on active objects below
// the root, copies made from templates included, never the templates
// themselves, and nothing once their object has left the scene.
#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "platform/headless/Headless.h"

using namespace slidecoop::platform;

namespace {

const AnimationClip kClip{"close", {"f1", "f2", "f3", "f4"}, 30};  // a frame every two game frames

class FrameAnimationTest : public ::testing::Test {
protected:
    headless::Platform platform{SLIDECOOP_TEST_FIXTURES};
    Scene scene{platform.services()};

    // The animation shows its frames by setting the sprite of the Image on the same object, which
    // is what the tests read.
    std::pair<Ref<Image>, Ref<FrameAnimation>> Animated(const Ref<GameObject>& object) {
        return {object->AddComponent<Image>(), object->AddComponent<FrameAnimation>()};
    }
};

TEST_F(FrameAnimationTest, AnAnimationUnderAnInactiveParentHoldsUntilItIsActiveAgain) {
    auto parent = scene.CreateObject("parent");
    auto [img, anim] = Animated(scene.CreateObject("pumpkin", parent));
    scene.Activate();
    anim->Play(kClip, 1);
    headless::RunFrames(scene, 2);
    EXPECT_EQ(img->sprite, "f2");
    // Had the four frames spent inactive counted, the clip would be at its last picture, f4, by
    // now. The two frames after reactivation then move it by just one picture, from f2 to f3.
    parent->SetActive(false);
    headless::RunFrames(scene, 4);
    EXPECT_EQ(img->sprite, "f2") << "held while its parent is off";
    parent->SetActive(true);
    headless::RunFrames(scene, 2);
    EXPECT_EQ(img->sprite, "f3") << "and goes on where it was";
}

TEST_F(FrameAnimationTest, ACopyOfATemplateAdvancesAndTheTemplateDoesNot) {
    auto original = scene.CreateTemplate("spikes");
    auto [templateImg, templateAnim] = Animated(original);
    scene.Activate();
    // Play puts f1 on the template's image at once, even though its frames never advance. The copy
    // is made after this call and takes over the playing state, so four frames carry it from f1 to
    // f3.
    templateAnim->Play(kClip, 1);
    auto copy = scene.Instantiate(original, scene.rootRef());
    headless::RunFrames(scene, 4);
    EXPECT_EQ(copy->GetComponent<Image>()->sprite, "f3") << "the copy plays on from where the template was";
    EXPECT_EQ(templateImg->sprite, "f1") << "templates are not in the drawn scene";
}

TEST_F(FrameAnimationTest, AnAnimationEndsWithItsObject) {
    auto object = scene.CreateObject("block");
    auto [img, anim] = Animated(object);
    auto other = scene.CreateObject("other");
    auto [otherImg, otherAnim] = Animated(other);
    scene.Activate();
    anim->Play(kClip, 1);
    otherAnim->Play(kClip, 1);
    // The object leaves only at the end of a frame, so its handle is checked after the frames have
    // run. The second animation was started after the first and must not be skipped or stopped
    // when that one goes.
    scene.Destroy(object);
    headless::RunFrames(scene, 4);
    EXPECT_FALSE(object) << "the object has left the scene";
    EXPECT_EQ(otherImg->sprite, "f3") << "the others go on";
}

}  // namespace

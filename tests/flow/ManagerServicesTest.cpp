/*
 * Runs the manager's services on a launched game: clearing an object's children, vibrating, and
 * opening addresses. Each test calls the manager as the game would, then reads the outcome from
 * the scene or from what the fixture's platform recorded. The store page is put into the
 * platform's settings before Launch, so it is there when the game starts.
 */
#include "tests/flow/GameFixture.h"

namespace slidecoop::testing {
namespace {

class ManagerServices : public GameTest {};

TEST_F(ManagerServices, ClearChildsDestroysFromTheStartIndexAtTheEndOfTheFrame) {
    Launch(TutorialDone());
    auto parent = scene().CreateObject("parent");
    for (auto name : {"a", "b", "c", "d", "e"}) scene().CreateObject(name, parent);
    // Index 2 is the first child to go, so "a" and "b" stay. The count is still 5 until a frame
    // has passed.
    manager().ClearChilds(parent, 2);
    EXPECT_EQ(parent->childCount(), 5);
    Frames(1);
    ASSERT_EQ(parent->childCount(), 2);
    EXPECT_EQ(parent->GetChild(0)->name, "a");
    EXPECT_EQ(parent->GetChild(1)->name, "b");
    manager().ClearChilds(parent);
    Frames(1);
    EXPECT_EQ(parent->childCount(), 0);
    manager().ClearChilds(parent);  // nothing left: nothing happens
}

TEST_F(ManagerServices, VibrationsFollowTheSetting) {
    Launch(TutorialDone());
    manager().VibratePop();
    manager().VibratePeek();
    EXPECT_EQ(platform.haptics.pops, 1);
    EXPECT_EQ(platform.haptics.peeks, 1);
    EXPECT_TRUE(platform.log.Has("Pop Vibration"));
    EXPECT_TRUE(platform.log.Has("Peek Vibration"));

    save().SetBool("vibration", false);
    // With the log emptied first, the last check proves that a switched-off vibration writes no
    // line either.
    platform.log.lines.clear();
    manager().VibratePop();
    manager().VibratePeek();
    EXPECT_EQ(platform.haptics.pops, 1);
    EXPECT_EQ(platform.haptics.peeks, 1);
    EXPECT_TRUE(platform.log.lines.empty());
}

TEST_F(ManagerServices, AddressesOpenTrimmedAndTheStorePageFromItsSetting) {
    platform.app.settings["store-page"] = "https://play.google.com/store/apps/details?id=";
    Launch(TutorialDone());
    manager().LeaveWithFeedback();
    manager().OpenURL("  https://slidecoop.org/help \n");
    // The refused address is recorded without its spaces, so trimming applies to refused addresses
    // too.
    manager().OpenURL(" file:///etc/passwd ");
    EXPECT_EQ(platform.app.openedUrls,
              (std::vector<std::string>{"https://play.google.com/store/apps/details?id=org.slidecoop.game",
                                        "https://slidecoop.org/help"}));
    EXPECT_EQ(platform.app.refusedUrls, (std::vector<std::string>{"file:///etc/passwd"}));
}

}  // namespace
}  // namespace slidecoop::testing

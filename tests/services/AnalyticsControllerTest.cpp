/*
 * Checks the analytics component against a headless platform: the event names it builds, when it
 * turns collection on, and how it copes with a service that throws or is not there. The fixture
 * holds a platform and a scene built on that platform's services; a test adds the controller to an
 * object, activates the scene, runs frames and then reads what the fake service recorded. The
 * failure test needs other services, so it builds scenes of its own, while their errors still
 * reach the fixture platform's log.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/headless/Headless.h"
#include "services/AnalyticsController.h"

using namespace slidecoop;
using namespace slidecoop::platform;
using Kind = AnalyticsController::LogType;

namespace {

TEST(AnalyticsEventNames, KindFollowedByTheNumber) {
    const std::pair<Kind, std::string> kinds[] = {
        {Kind::LevelStarted, "LevelStarted"},
        {Kind::LevelRestarted, "LevelRestarted"},
        {Kind::LevelCompleted, "LevelCompleted"},
        {Kind::SkipLevel, "SkipLevel"},
        {Kind::HintLevel, "HintLevel"},
        {Kind::SolutionLevel, "SolutionLevel"},
        {Kind::SkipChallenge, "SkipChallenge"},
        {Kind::HintChallenge, "HintChallenge"},
        {Kind::SolutionChallenge, "SolutionChallenge"},
        {Kind::ChallengeStarted, "ChallengeStarted"},
        {Kind::ChallengeRestarted, "ChallengeRestarted"},
        {Kind::ChallengeCompleted, "ChallengeCompleted"},
        {Kind::UnlockCharacter, "UnlockCharacter"},
    };
    // The table stands in the enum's numeric order, so a kind inserted in the middle of the enum
    // fails here. The bound 13 is the table's length and must grow with it.
    for (int i = 0; i < 13; ++i) EXPECT_EQ(static_cast<int>(kinds[i].first), i) << kinds[i].second;
    for (auto& [kind, name] : kinds) EXPECT_EQ(AnalyticsController::EventName(kind, 7), name + "7");
}

class AnalyticsControllerTest : public ::testing::Test {
protected:
    // Declared before the scene because members are built in order and the scene takes its
    // services from the platform; destruction runs the other way round.
    headless::Platform platform{SLIDECOOP_TEST_FIXTURES};
    Scene scene{platform.services()};
};

TEST_F(AnalyticsControllerTest, StartsTheServiceAndSendsEventsByName) {
    platform.analytics.dependencyError = "MissingPlayServices";
    auto controller = scene.CreateObject("Analytics")->AddComponent<AnalyticsController>();
    scene.Activate();
    EXPECT_EQ(AnalyticsController::Use, controller.get());
    controller->LogEvent(Kind::LevelStarted, 1);  // before collection is on: sent all the same
    // Activating the scene is not enough to turn collection on; that takes the frame run next.
    EXPECT_FALSE(platform.analytics.enabled);
    headless::RunFrames(scene, 1);
    EXPECT_TRUE(platform.analytics.enabled) << "collection goes on whatever the check reported";
    controller->LogEvent(Kind::UnlockCharacter, 24);
    controller->LogEvent(Kind::HintChallenge, 3);
    // With no number given the event carries 0, hence "SkipLevel0" below.
    controller->LogEvent(Kind::SkipLevel);
    EXPECT_EQ(platform.analytics.events,
              (std::vector<std::string>{"LevelStarted1", "UnlockCharacter24", "HintChallenge3", "SkipLevel0"}));
}

TEST_F(AnalyticsControllerTest, AFailingServiceDoesNotDisturbTheGame) {
    struct Broken : IAnalytics {
        std::shared_ptr<AsyncOperation> CheckDependencies() override { throw std::runtime_error("no service"); }
        void SetEnabled(bool) override { throw std::runtime_error("no service"); }
        void LogEvent(const std::string&) override { throw std::runtime_error("no service"); }
    } broken;
    // A copy, so replacing the analytics pointer leaves the fixture's own services as they were.
    auto services = platform.services();
    services.analytics = &broken;
    Scene own{services};
    auto controller = own.CreateObject("Analytics")->AddComponent<AnalyticsController>();
    own.Activate();
    EXPECT_NO_THROW(headless::RunFrames(own, 2));
    EXPECT_NO_THROW(controller->LogEvent(Kind::LevelCompleted, 5));
    // Each failure is said once, in one line.
    const std::vector<std::string> said(platform.log.lines.end() - 3, platform.log.lines.end());
    // The order is that of the calls: the check and the switching on happen during the two frames,
    // the event after them.
    EXPECT_EQ(said, (std::vector<std::string>{"error: analytics cannot be checked: no service",
                                              "error: analytics cannot be switched on: no service",
                                              "error: event LevelCompleted5 cannot be logged: no service"}));

    services.analytics = nullptr;
    Scene none{services};
    auto lonely = none.CreateObject("Analytics")->AddComponent<AnalyticsController>();
    none.Activate();
    headless::RunFrames(none, 1);
    EXPECT_NO_THROW(lonely->LogEvent(Kind::LevelCompleted, 5));
}

}  // namespace

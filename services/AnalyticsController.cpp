/*
 * Passes game events to the analytics service and keeps exceptions thrown there from reaching the
 * game. Start runs a routine that waits for the dependency check and then switches collection on.
 * LogEvent does not wait for that routine; it hands each event over at once if a service is
 * present.
 */
#include "services/AnalyticsController.h"

#include "platform/Scene.h"

namespace slidecoop {

thread_local AnalyticsController* AnalyticsController::Use = nullptr;

// Repeats the test of OnDestroy, so Use does not dangle if the object is freed without that call.
AnalyticsController::~AnalyticsController() {
    if (Use == this) Use = nullptr;
}

void AnalyticsController::Awake() { Use = this; }

void AnalyticsController::OnDestroy() {
    if (Use == this) Use = nullptr;
}

void AnalyticsController::Start() {
    if (scene().services().analytics) StartCoroutine(EnableWhenReady());
}

platform::Routine AnalyticsController::EnableWhenReady() {
    std::shared_ptr<platform::AsyncOperation> check;
    try {
        // If this throws, `check` stays null, the wait loop is skipped and collection is still
        // switched on below.
        check = scene().services().analytics->CheckDependencies();
    } catch (const std::exception& e) {
        scene().LogError(std::string("analytics cannot be checked: ") + e.what());
    }
    while (check && !check->done) co_await platform::Wait::NextFrame();
    // Collection goes on whatever the check found; a service that cannot run
    // simply loses the events.
    try {
        // The service is fetched again because frames may have passed during the wait.
        if (auto* analytics = scene().services().analytics) analytics->SetEnabled(true);
    } catch (const std::exception& e) {
        scene().LogError(std::string("analytics cannot be switched on: ") + e.what());
    }
}

std::string AnalyticsController::EventName(LogType type, int number) {
    // The order must match LogType, whose value is the index: HintHere is 13, so with number 7 it
    // gives "HintHere7".
    static const char* const names[] = {
        "LevelStarted",       "LevelRestarted",     "LevelCompleted",  "SkipLevel",         "HintLevel",
        "SolutionLevel",      "SkipChallenge",      "HintChallenge",   "SolutionChallenge", "ChallengeStarted",
        "ChallengeRestarted", "ChallengeCompleted", "UnlockCharacter", "HintHere",          "HintHereChallenge",
    };
    // A negative value turns into a huge index here, so the one comparison below catches both ends
    // and yields "Unknown".
    auto index = static_cast<std::size_t>(type);
    std::string kind = index < std::size(names) ? names[index] : "Unknown";
    return kind + std::to_string(number);
}

void AnalyticsController::LogEvent(LogType type, int number) {
    try {
        // scene() is used only while the component is alive, which is why the handler below tests
        // again before logging.
        if (!IsAlive()) return;
        if (auto* analytics = scene().services().analytics) analytics->LogEvent(EventName(type, number));
    } catch (const std::exception& e) {
        // The game never waits on or fails for its analytics.
        if (IsAlive()) scene().LogError("event " + EventName(type, number) + " cannot be logged: " + e.what());
    }
}

}  // namespace slidecoop

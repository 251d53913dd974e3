#pragma once
// Turns what the player does into named analytics events ("LevelStarted12").
#include <cstdint>
#include <string>

#include "platform/Object.h"
#include "platform/Routine.h"

namespace slidecoop {

class AnalyticsController : public platform::ComponentOf<AnalyticsController> {
public:
    enum class LogType : std::int32_t {
        LevelStarted,
        LevelRestarted,
        LevelCompleted,
        SkipLevel,
        HintLevel,
        SolutionLevel,
        SkipChallenge,
        HintChallenge,
        SolutionChallenge,
        ChallengeStarted,
        ChallengeRestarted,
        ChallengeCompleted,
        UnlockCharacter,
        HintHere,  // the next move from the board at hand
        HintHereChallenge,
    };

    // Set in Awake and null once that component is gone, so callers have to test it.
    static thread_local AnalyticsController* Use;

    // Spelled out because the declared copy constructor suppresses the implicit default one.
    AnalyticsController() = default;
    AnalyticsController(const AnalyticsController&) = default;
    ~AnalyticsController() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Sends "<kind><number>"; never fails.
    void LogEvent(LogType type, int number = 0);

    static std::string EventName(LogType type, int number);

private:
    platform::Routine EnableWhenReady();
};

}  // namespace slidecoop

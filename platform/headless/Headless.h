#pragma once
// The deterministic backend: a fixed 1/60 s clock, settings in memory, and
// every sound, vibration, link, event and log line recorded for tests.
#include <deque>
#include <filesystem>
#include <map>
#include <memory>

#include "platform/FileSettings.h"
#include "platform/FolderResources.h"
#include "platform/Scene.h"

namespace slidecoop::platform::headless {

constexpr float kFrame = 1.f / 60.f;

class Log : public ILog {
public:
    void Info(const std::string& line) override { lines.push_back(line); }
    void Error(const std::string& line) override { lines.push_back("error: " + line); }
    bool Has(const std::string& line) const;
    std::vector<std::string> lines;
};

// Touches set by the test for the coming frames.
class Input : public IInput {
public:
    int TouchCount() const override { return static_cast<int>(touches.size()); }
    Touch GetTouch(int index) const override { return touches.at(index); }
    float PixelsPerPoint() const override { return pixelsPerPoint; }
    std::vector<Touch> touches;
    float pixelsPerPoint = 1;
};

class Audio : public IAudio {
public:
    struct Player {
        std::string clip, group;
        bool loop = false, mute = false, playing = false;
        float volume = 1;
    };
    struct Played {
        double time;
        std::string clip, group;
        float volume;
        bool mute, loop;
    };
    int CreatePlayer() override;
    void DestroyPlayer(int player) override { players.erase(player); }
    void SetClip(int p, const std::string& c) override { players[p].clip = c; }
    void SetGroup(int p, const std::string& g) override { players[p].group = g; }
    void SetLoop(int p, bool l) override { players[p].loop = l; }
    void SetMute(int p, bool m) override { players[p].mute = m; }
    void SetVolume(int p, float v) override { players[p].volume = v; }
    void Play(int p) override;
    void Stop(int p) override { players[p].playing = false; }
    bool IsPlaying(int p) override;
    void SetGroupVolume(const std::string& g, float v) override { groupVolumes[g] = v; }

    const double* clock = nullptr;
    std::map<int, Player> players;
    std::vector<Played> played;
    std::map<std::string, float> groupVolumes;

private:
    int m_next = 1;
};

class Haptics : public IHaptics {
public:
    void Init() override { ++inits; }
    void Pop() override { ++pops; }
    void Peek() override { ++peeks; }
    int inits = 0, pops = 0, peeks = 0;
};

class App : public IApp {
public:
    std::string SystemLanguage() override { return systemLanguage; }
    std::string Version() override { return version; }
    std::string ProductName() override { return productName; }
    std::string Identifier() override { return identifier; }
    std::string Setting(const std::string& name) override;
    void SetTargetFrameRate(int fps) override { targetFrameRate = fps; }
    bool HasKeyboard() override { return keyboard; }
    bool PrefersReducedMotion() override { return reducedMotion; }
    void ReloadScene() override { ++reloadRequests; }
    bool OpenURL(const std::string& url) override;
    void Quit() override { quitRequested = true; }

    std::string systemLanguage = "en", version = "1.0.0", productName = "Slide Coop", identifier = "org.slidecoop.game";
    std::map<std::string, std::string> settings;
    int targetFrameRate = 0, reloadRequests = 0;
    bool quitRequested = false;
    bool keyboard = true;
    bool reducedMotion = false;
    std::vector<std::string> openedUrls, refusedUrls;
};

class Analytics : public IAnalytics {
public:
    std::shared_ptr<AsyncOperation> CheckDependencies() override;
    void SetEnabled(bool on) override { enabled = on; }
    void LogEvent(const std::string& name) override { events.push_back(name); }
    std::string dependencyError;  // what CheckDependencies answers
    bool enabled = false;
    std::vector<std::string> events;
};

class Review : public IReview {
public:
    std::shared_ptr<AsyncOperation> RequestReviewFlow() override;
    std::shared_ptr<AsyncOperation> LaunchReviewFlow() override;
    std::string requestError, launchError;  // what the store answers
    int requests = 0, launches = 0;
};

// Keeps what is shared, as a clipboard would.
class KeptShare : public IShare {
public:
    Outcome Share(const std::string& text, const std::string& link) override;
    std::string PageAddress() override { return pageAddress; }
    std::string pageAddress = "https://slidecoop.org/";
    std::vector<std::string> shared;  // text and link, a line between them
};

// Owns one of each service. It outlives the scenes built on it, so a scene
// reload keeps settings and records.
struct Platform {
    explicit Platform(std::filesystem::path dataDir);
    Services services();

    Log log;
    Input input;
    FolderResources resources;
    MemorySettings settings;
    Audio audio;
    Haptics haptics;
    App app;
    Analytics analytics;
    Review review;
    KeptShare share;
};

// Steps a scene by whole frames of the fixed clock.
void RunFrames(Scene& scene, int frames);
void RunSeconds(Scene& scene, float seconds);
// Steps until pred() holds or maxFrames have passed; true when it held.
bool RunUntil(Scene& scene, const std::function<bool()>& pred, int maxFrames = 6000);
// The frames a sleeping loop runs on a virtual wall clock: a frame every
// 1/60 s while the scene animates, otherwise one frame when the next routine
// or delayed call falls due, and none while nothing is due; each frame steps
// the scene by the time that passed since the one before.
class SleepingLoop {
public:
    explicit SleepingLoop(Scene& scene) : m_scene(scene), m_now(scene.time()) {}
    // Lets `seconds` pass; returns the number of frames that ran.
    int Run(double seconds);
    double now() const { return m_now; }

private:
    Scene& m_scene;
    double m_now;
};

}  // namespace slidecoop::platform::headless

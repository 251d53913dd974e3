/*
 * Stands in for the device in tests: calls are recorded in public fields, and answers come from
 * fields a test sets beforehand. Platform owns the services and hands out pointers to them for
 * building a Scene. The run functions then step that scene without real waiting, either by fixed
 * frames or, in SleepingLoop, from one due time to the next.
 */
#include "platform/headless/Headless.h"

#include <algorithm>
#include <cmath>

namespace slidecoop::platform::headless {

bool Log::Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

int Audio::CreatePlayer() {
    int id = m_next++;
    players[id];
    return id;
}

void Audio::Play(int p) {
    // An unknown id gets a default player here, whereas IsPlaying looks up without adding one.
    auto& pl = players[p];
    pl.playing = true;
    played.push_back({clock ? *clock : 0, pl.clip, pl.group, pl.volume, pl.mute, pl.loop});
}

bool Audio::IsPlaying(int p) {
    auto it = players.find(p);
    return it != players.end() && it->second.playing;
}

std::string App::Setting(const std::string& name) {
    auto it = settings.find(name);
    return it == settings.end() ? "" : it->second;
}

bool App::OpenURL(const std::string& url) {
    if (!IsAllowedUrl(url)) {
        refusedUrls.push_back(url);
        return false;
    }
    openedUrls.push_back(url);
    return true;
}

std::shared_ptr<AsyncOperation> Analytics::CheckDependencies() {
    auto op = std::make_shared<AsyncOperation>();
    // Already done when returned, so a caller needs no frames to pass before reading the result.
    op->done = true;
    op->error = dependencyError;
    return op;
}

std::shared_ptr<AsyncOperation> Review::RequestReviewFlow() {
    ++requests;
    auto op = std::make_shared<AsyncOperation>();
    op->done = true;
    op->error = requestError;
    return op;
}

std::shared_ptr<AsyncOperation> Review::LaunchReviewFlow() {
    ++launches;
    auto op = std::make_shared<AsyncOperation>();
    op->done = true;
    op->error = launchError;
    return op;
}

Platform::Platform(std::filesystem::path dataDir) : resources(std::move(dataDir)) {}

Services Platform::services() {
    // These point into this Platform, so it must stay in place while they are used.
    return {&log, &input, &resources, &settings, &audio, &haptics, &app, &analytics, &review, true, &share};
}

IShare::Outcome KeptShare::Share(const std::string& text, const std::string& link) {
    shared.push_back(link.empty() ? text : text + "\n" + link);
    return Outcome::Copied;
}

void RunFrames(Scene& scene, int frames) {
    for (int i = 0; i < frames; ++i) scene.Step(kFrame);
}

// The small subtraction absorbs rounding: 30.00001 frames run as 30, while 30.6 still run as 31.
void RunSeconds(Scene& scene, float seconds) { RunFrames(scene, static_cast<int>(std::ceil(seconds / kFrame - 1e-4))); }

bool RunUntil(Scene& scene, const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        scene.Step(kFrame);
    }
    // Checks the state the last step left; with maxFrames 0 this is the only check.
    return pred();
}

int SleepingLoop::Run(double seconds) {
    const double end = m_now + seconds;
    int frames = 0;
    for (;;) {
        // At least one frame after the last step, and never before time already slept through.
        const double due = std::max({m_scene.NextDue(), m_scene.time() + kFrame, m_now});
        if (due > end + 1e-6) break;
        // The step reaches the due time, never falls a rounding short of it.
        float dt = static_cast<float>(due - m_scene.time());
        while (m_scene.time() + dt < due) dt = std::nextafter(dt, 1.f + dt);
        m_scene.Step(dt);
        m_now = m_scene.time();
        ++frames;
    }
    // Idle time moves only this clock; the next step's dt makes the scene catch up.
    m_now = std::max(m_now, end);
    return frames;
}

}  // namespace slidecoop::platform::headless

/*
 * Keeps one game scene running and swaps it for a newly built one when a reload is asked for.
 * ReloadWatch takes the place of the backend's application in the services, so each call a scene
 * makes passes through it on the way to the backend. ReloadScene only raises a flag there; Step
 * reads it once the frame is over, unloads the old scene and calls Build again.
 */
#include "scene/GameHost.h"

namespace slidecoop::scene {

// Passes every application call on and notes a reload request.
class GameHost::ReloadWatch : public platform::IApp {
public:
    // The inner application may be null. Each query then has a fixed answer; HasKeyboard says yes,
    // as BuildGameScene assumes when it has no application at all.
    explicit ReloadWatch(platform::IApp* inner) : m_inner(inner) {}
    std::string SystemLanguage() override { return m_inner ? m_inner->SystemLanguage() : "en"; }
    std::string Version() override { return m_inner ? m_inner->Version() : ""; }
    std::string ProductName() override { return m_inner ? m_inner->ProductName() : ""; }
    std::string Identifier() override { return m_inner ? m_inner->Identifier() : ""; }
    std::string Setting(const std::string& name) override { return m_inner ? m_inner->Setting(name) : ""; }
    bool HasKeyboard() override { return !m_inner || m_inner->HasKeyboard(); }
    bool PrefersReducedMotion() override { return m_inner && m_inner->PrefersReducedMotion(); }
    void SetTargetFrameRate(int fps) override {
        if (m_inner) m_inner->SetTargetFrameRate(fps);
    }
    // Only noted here, since the call comes from code of the scene that would be destroyed.
    void ReloadScene() override {
        requested = true;
        if (m_inner) m_inner->ReloadScene();
    }
    bool OpenURL(const std::string& url) override { return m_inner && m_inner->OpenURL(url); }
    void Quit() override {
        if (m_inner) m_inner->Quit();
    }
    bool requested = false;

private:
    platform::IApp* m_inner;
};

GameHost::GameHost(platform::Services services, GameSceneOptions options, std::function<void(platform::Scene&)> onBuilt)
    : m_app(std::make_unique<ReloadWatch>(services.app)),
      m_services(services),
      m_options(std::move(options)),
      m_onBuilt(std::move(onBuilt)) {
    // Must come before Build: the scene is constructed from m_services and would otherwise talk to
    // the backend directly, leaving its reload requests unnoticed.
    m_services.app = m_app.get();
    Build(m_options);
}

GameHost::~GameHost() {
    if (m_scene) m_scene->Unload();
}

void GameHost::Build(const GameSceneOptions& options) {
    m_scene = std::make_unique<platform::Scene>(m_services);
    BuildGameScene(*m_scene, options);
    // Runs before Activate, so a hook set here is in place before anything in the scene wakes.
    if (m_onBuilt) m_onBuilt(*m_scene);
    m_scene->Activate();
}

void GameHost::Step(float dt) {
    m_scene->Step(dt);
    if (!m_app->requested) return;
    // Cleared before the rebuild, so that a request made while the new scene wakes is kept for the
    // next Step.
    m_app->requested = false;
    ++m_reloads;
    // Everything starts again as at launch, reading the stored text afresh.
    m_scene->Unload();
    m_scene.reset();
    GameSceneOptions plain = m_options;
    // The rebuild works on a copy without the first run's situation. The daily and code options
    // stay, so a board asked for by date or code gets its StartPlan again.
    plain.level = plain.challenge = 0;
    plain.moves.clear();
    plain.screen.clear();
    // The player may have chosen another language since.
    plain.language.clear();
    Build(plain);
}

}  // namespace slidecoop::scene

#pragma once
// Runs the game scene on a backend's services and builds it again from
// scratch when the game asks for a scene reload (a replay during the
// tutorial does). The backend's own ReloadScene is still told, but the
// rebuild happens here, after the frame in which it was asked for.
#include <functional>
#include <memory>

#include "platform/Scene.h"
#include "scene/GameScene.h"

namespace slidecoop::scene {

class GameHost {
public:
    // The situation options (level, moves, screen, language) apply to the first build only.
    // onBuilt runs on every scene built, the first and each rebuilt one (a
    // backend sets its draw hook there).
    GameHost(platform::Services services, GameSceneOptions options, std::function<void(platform::Scene&)> onBuilt = {});
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    platform::Scene& scene() { return *m_scene; }
    // One frame; a reload asked for during it rebuilds the scene afterwards.
    void Step(float dt);
    int reloads() const { return m_reloads; }

private:
    class ReloadWatch;
    void Build(const GameSceneOptions& options);

    std::unique_ptr<ReloadWatch> m_app;
    platform::Services m_services;
    GameSceneOptions m_options;
    std::function<void(platform::Scene&)> m_onBuilt;
    std::unique_ptr<platform::Scene> m_scene;
    int m_reloads = 0;
};

}  // namespace slidecoop::scene

#include "scene/GameScene.h"

#include "audio/SoundManager.h"
#include "board/LevelGenerator.h"
#include "flow/Manager.h"
#include "input/DirectionSwipe.h"
#include "input/Tutorial.h"
#include "rules/PlayerController.h"
#include "save/SaveData.h"
#include "scene/BoardScene.h"
#include "scene/StartPlan.h"
#include "screens/SkinController.h"
#include "services/AnalyticsController.h"

namespace slidecoop::scene {

using platform::GameObject;
using platform::Ref;

void BuildGameScene(platform::Scene& scene, const GameSceneOptions& options) {
    // The order of creation is the order of waking: the sound manager exists
    // before the store sets its mute flags, and every singleton is registered
    // before the first start-up step runs.
    scene.CreateObject("SoundManager")->AddComponent<SoundManager>();
    scene.CreateObject("SaveData")->AddComponent<SaveData>();
    scene.CreateObject("Analytics")->AddComponent<AnalyticsController>();

    auto game = scene.CreateObject("Game");
    auto manager = game->AddComponent<Manager>();
    auto rules = scene.CreateObject("Rules", game)->AddComponent<PlayerController>();
    auto generator = scene.CreateObject("LevelGenerator", game)->AddComponent<LevelGenerator>();
    auto swipe = scene.CreateObject("DirectionSwipe", game)->AddComponent<DirectionSwipe>();
    scene.CreateObject("Tutorial", game)->AddComponent<Tutorial>();
    scene.CreateObject("SkinController", game)->AddComponent<SkinController>();

    manager->LevelsCount = options.LevelsCount;
    manager->ChallengesCount = options.ChallengesCount;
    manager->ChallengeFrequency = options.ChallengeFrequency;
    manager->PlayerController = rules;
    manager->LevelGenerator = generator;
    manager->DirectionSwipe = swipe;
    rules->velocity = options.velocity;

    auto canvas = scene.CreateObject("Canvas");
    BuildBoardScene(scene, canvas, *generator, *rules);

    if (options.level > 0 || options.challenge > 0 || !options.moves.empty() || !options.screen.empty()) {
        auto plan = scene.CreateObject("StartPlan")->AddComponent<StartPlan>();
        plan->level = options.level;
        plan->challenge = options.challenge;
        plan->moves = options.moves;
        plan->screen = options.screen;
    }
}

}  // namespace slidecoop::scene

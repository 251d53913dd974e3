#pragma once
// The whole game scene: every main component, the board and the screens, with
// all their references wired. Used by the desktop game, the level tool and
// the tests alike.
#include <string>

#include "platform/Keys.h"
#include "platform/Scene.h"

namespace slidecoop::scene {

struct GameSceneOptions {
    // Sizes of the level set (they must match the records shipped).
    int LevelsCount = 220;
    int ChallengesCount = 21;
    int ChallengeFrequency = 10;
    // The base duration of a move and of most effects, in seconds.
    float velocity = 0.3f;

    // A run that shows one situation (screenshots, tools): after the normal
    // start-up, build this level or challenge (0: keep the saved one), play
    // these moves (letters U, R, D, L) the way the hint player hands them on,
    // then open this screen: "levels", "characters", "hints", "settings",
    // "failed", "final", "challenge" or "unlock" ("" for none).
    int level = 0;
    int challenge = 0;
    std::string moves;
    std::string screen;
    // The interface language to start in, as if chosen with the language
    // button ("" keeps the stored choice).
    std::string language;
    // Instead of a level: the board of this date ("2027-01-04") or of this
    // share code, played beside the level progress.
    std::string daily;
    std::string code;
};

// Builds the scene on an empty platform scene; nothing wakes until the
// scene is activated (or first stepped).
void BuildGameScene(platform::Scene& scene, const GameSceneOptions& options);

// A key of a backend's keyboard: the arrows move like a swipe, under the same
// conditions; undo, replay and back press the button the player would press
// on the screen in front. Does nothing on a scene without the game.
void HandleGameKey(platform::Scene& scene, platform::Key key);

}  // namespace slidecoop::scene

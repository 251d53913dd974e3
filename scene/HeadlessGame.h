#pragma once
// The whole game on the headless backend, playing one level record move by
// move the way a player would: each move goes to the swipe hand-off once the
// previous one has come to rest. Used by the level tool (play, verify) and by
// the soak run.
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "board/Level.h"
#include "platform/Scene.h"
#include "platform/headless/Headless.h"
#include "scene/GameScene.h"

#ifndef SLIDECOOP_DATA_DIR
#define SLIDECOOP_DATA_DIR "data"
#endif

namespace slidecoop::scene {

struct HeadlessGameOptions {
    std::filesystem::path dataDir = SLIDECOOP_DATA_DIR;  // sprites, sounds, translations
    // Read in place of the data folder when given (it must outlive the game).
    platform::IResources* resources = nullptr;
    GameSceneOptions game;  // the same tuning as the game
    bool tutorial = false;  // a board numbered 1 starts its tutorial as on a first run
    // How long one move may take to come to rest, and the end of a level to
    // play out, before the run gives up waiting (game seconds).
    float patience = 60;
};

// What a run did.
struct PlayReport {
    std::string outcome = "playing";  // "completed", "died" or "playing"
    int PlayerCell = 0;
    int movesPlayed = 0;
    int movesUnplayed = 0;
    std::vector<InteractableObject> snapshot;  // the board as an undo snapshot would record it now
    std::vector<std::string> sounds;           // sound effects in the order asked for, without "Swipe"
    std::vector<std::string> events;           // analytics events
    int vibrations = 0;                        // pop vibrations (vibration is switched on)
    bool timedOut = false;                     // a move never came to rest
};

// The board number a record's name gives: "Level 12" is level 12, "Challenge
// 3" challenge 3. Any other name plays as level 1.
struct BoardNumber {
    int number = 1;
    bool challenge = false;
};
BoardNumber NumberOf(const std::string& recordName);

class HeadlessGame {
public:
    explicit HeadlessGame(HeadlessGameOptions options = {});
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Builds the record as its board after the game's own start-up, as the
    // level flow would fetch it, and clears what the start-up recorded. One
    // game plays one record: screens a run leaves open stay open, so take a
    // new game for the next record.
    void Load(const Level& level);
    void Load(const Level& level, BoardNumber board);

    // Plays the moves and lets the end of the level play out: a death until
    // the failure screen is asked for, a completion until the next board
    // would be built (it is not). Moves after the end are not played.
    PlayReport Play(const std::vector<Direction>& moves);

    platform::Scene& scene() { return *m_scene; }
    platform::headless::Platform& platform() { return *m_platform; }

private:
    class Driver;
    bool AtRest() const;
    PlayReport Report() const;
    void Step();

    HeadlessGameOptions m_options;
    std::unique_ptr<platform::headless::Platform> m_platform;
    std::unique_ptr<platform::Scene> m_scene;
    Driver* m_driver = nullptr;
};

// The report as the level tool prints it: the contract's fields in order,
// snapshot entries in the level file schema without their defaults.
nlohmann::ordered_json ReportJson(const PlayReport& report);

// Letters U, R, D, L as moves; nothing when another character is found.
bool ParseMoves(const std::string& keys, std::vector<Direction>& out, std::string& error);

}  // namespace slidecoop::scene

#pragma once
// The game manager: the state of the board being played and the counters of
// the game's flow. Board generation fills it, the rules read and change it on
// every move, input and screens read its flags to decide whether a swipe or a
// press counts.
#include <cstdint>
#include <string>
#include <vector>

#include "board/Cell.h"
#include "board/Level.h"
#include "board/LevelFile.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace slidecoop {

class DirectionSwipe;
class PlayerController;
class LevelGenerator;
namespace share {
class SideBoard;
}

enum class Reward : std::int32_t { Skip = 0, Hint = 1, Solution = 2, Skin = 3 };

class Manager : public platform::ComponentOf<Manager> {
public:
    // Like every singleton of the game, one per thread: the level tool plays
    // records side by side, each in a game of its own.
    static thread_local Manager* Use;

    Manager();

    void Awake() override;
    // The start-up step: loads the records, opens the levels and the first
    // characters, starts the music and builds the last played board.
    void Start() override;
    void OnDestroy() override;
    // Progress reaches the disk only here.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // ---- references set in the scene ----
    platform::Ref<slidecoop::DirectionSwipe> DirectionSwipe;
    platform::Ref<slidecoop::PlayerController> PlayerController;
    platform::Ref<slidecoop::LevelGenerator> LevelGenerator;
    // Today's board and shared boards: skipping one goes back to the level.
    platform::Ref<share::SideBoard> SideBoard;

    // ---- settings ----
    int ChallengesCount = 21;
    int LevelsCount = 220;
    int ChallengeFrequency = 10;  // a challenge follows every level whose number is a multiple of this

    // ---- play state ----
    std::vector<platform::Ref<Cell>> PlayCells;  // position i holds the cell whose ID is i
    int PlayerCell = 0;
    int BlockCell = 0;
    int Column = 0;                                          // cells per board row
    Direction CurrentDirection = Direction::Up;              // the facing before the latest move
    Direction WasPlayerDirection = Direction::Up;            // the latest move's direction
    bool isForcePlay = false;                                // a hint or a solution is playing by itself
    std::vector<std::vector<InteractableObject>> SaveCells;  // undo snapshots, oldest first
    bool IsCanSwipe = true;
    bool IsPlayerDead = false;
    Reward CurrentReward = Reward::Skip;
    std::vector<Direction> levelKeys;  // the current board's solution
    int MoveCount = 0;                 // how many solution moves a hint plays
    int CurrentHintIndex = -1;         // board number on which a hint was last granted
    int CurrentSolutionIndex = -1;
    int CurrentSkinIndex = -1;  // character id of a pending character reward
    bool IsChallengeNow = false;

    // The numbered level the player is on; fetching a challenge leaves it.
    int CurrentLevelindex() const { return m_currentLevelIndex; }

    // ---- queries ----
    // The cell holding the character; PlayerCell must be on the board.
    platform::Ref<Cell> GetPlayerCell() const;
    Direction GetDirection(char key) const;
    void SetCurrentReward(int reward);
    // Turns a solution key into levelKeys and MoveCount.
    void SetLevelKeys(const std::string& key);

    // Destroys the children of parent from startIndex on. They leave the
    // scene at the end of the frame.
    void ClearChilds(const platform::Ref<platform::GameObject>& parent, int startIndex = 0);

    // ---- from board to board ----
    // The record "Level {n}", or none. Makes n the current level and stores it
    // as the last level either way; level 1 starts the tutorial until it is done.
    const Level* GetLevel(int n);
    // The record "Level {n}" alone, or none: nothing about the current level changes.
    const Level* FindLevel(int n) { return m_levels.Find(LevelName(n)); }
    // After a win or a skip: the following level, the level the player was on
    // after a challenge, or the final screen and level 1 after the last level.
    void PlayNextLevel();
    void GenerateChallenge(int n);
    // Builds a record on the board; the generation belongs to the manager.
    void BuildBoard(const Level& level, int index);

    void VibratePop();
    void VibratePeek();
    // Opens the game's store page: the configured address prefix and the app's identifier.
    void LeaveWithFeedback();
    void OpenURL(const std::string& address);
    // Hands the progress to the stored text (pause and quit).
    void SaveGameData();
    // Hands it over and has the settings written to storage at once, where
    // progress is won (a board completed, a character won, the next board
    // after a win or a skip): a game killed right after keeps it.
    void SaveProgress();

    // ---- undo snapshots ----
    void SaveMap(bool isStart = false);
    // Refills the board from the last snapshot (undo) or the first one (replay).
    void LoadMap(bool isReplay = false);

    // ---- rewards ----
    // Grants CurrentReward at once.
    void GetReward();
    // Plays the first MoveCount solution moves (isEdge) or all of them, 2 x
    // velocity apart, then returns the board to its start. The caller starts it.
    platform::Routine StartForceLevel(bool isEdge = false);

private:
    LevelShelf m_levels;
    LevelShelf m_challenges;
    int m_currentLevelIndex = 0;
};

}  // namespace slidecoop

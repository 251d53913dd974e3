#pragma once
// The rules of one move: the character slides cell by cell until something
// stops it, pushes the block, closes pumpkins and spikes behind it, removes
// enemies, dies or reaches the goal. The logic advances one cell per frame;
// a single tween per piece shows the result once the slide has ended.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/Cell.h"
#include "board/Level.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Types.h"
#include "platform/Widgets.h"

namespace slidecoop {

class PlayerController : public platform::ComponentOf<PlayerController> {
public:
    using CellRef = platform::Ref<Cell>;
    using ObjectRef = platform::Ref<platform::GameObject>;

    PlayerController();

    // ---- pieces and bookkeeping, filled by board generation ----
    ObjectRef player;  // the character; first child holds its death particles
    ObjectRef block;   // the block being pushed or last pushed
    platform::Ref<platform::Image> playerImage;
    std::vector<Zombies> zombies;                           // zombies still alive
    std::vector<std::shared_ptr<SubElements>> subElements;  // draw-order records, shared with elementsDict
    ObjectRef chickenBox;                                   // shown while the goal is open
    ObjectRef chickenOut;                                   // the freed chickens
    bool IsCanRestartClick = true;                          // false while a death, a removal or the win sequence runs
    bool IsStopMove = false;                                // true while the character stands
    bool BlockConnected = false;                            // pushing the block in this slide
    bool WasBlockConnected = false;  // the block's draw order is due with the character's next one
    bool isFinalMove = false;        // the delayed SetCanSwipe keeps swiping off
    bool isSiblingPlayer = true;     // draw-order updates move the character (false: the block)
    platform::Vec3 localPosition{};  // latest tween target of the character
    platform::Vec3 localBlock{};     // latest tween target of the block
    std::map<ObjectRef, std::shared_ptr<SubElements>, ObjectRef::Less> elementsDict;
    std::vector<CellRef> interactibleCells;  // open pumpkins and spikes crossed in this slide
    CellRef nextCell;
    CellRef currentCell;
    CellRef subCell;       // cell that decides the next draw-order update
    CellRef currentBlock;  // where the block stood when the push began
    CellRef stopCell;      // where the character stopped; its hazard stays open
    int FinalCell = 0;
    int indexZombie = 0;  // board index of the enemy being removed

    // ---- tuning, set by the scene ----
    platform::AnimationClip m_pumkinAnimation;
    platform::AnimationClip m_spikesAnimation;
    platform::AnimationClip m_cubeAnimation;
    float velocity = 0.3f;
    const platform::Vec3 localOffset{0, 30, 0};  // a piece stands this far below its cell's position
    platform::Ref<platform::ParticleEffect> m_endLevelEffect;
    int m_challengeIndexBufer = -1;
    CellRef death;  // death point of the snake being removed

    // ---- entry points ----
    void ActionMove(Direction direction);
    void ResetVariables();
    void SetCanSwipe();

    // ---- the move routine and the character rules ----
    platform::Routine MovePlayer(int multiply);
    void FinalPlayerMove();
    void PlayerFencesStop();
    void DeadMove();
    void FinalVinMove();
    void NextPlayerEnemyMove();
    void NextPlayerStopMove(int multiply);
    void EdgePlayerMove(int multiply);
    void NotEdgePlayerMove(int multiply);
    void PlayerStop();
    void CheckStopMove();

    // ---- pushing the block ----
    void BlockConnectionMove();
    void UnsetBlock(CellRef next);
    void EdgeBlockStop(int multiply);
    void HoleMove(int multiply, CellRef nextBlock);
    void BlockStopMove();
    void NextBlockObtaclesStop();
    void BlockFencesStop();
    void BlockEnemyStop();
    void NextBlockStopMove(int multiply, CellRef nextBlock);
    void EdgeBlockMove(int multiply);
    void NotEdgeBlockMove(int multiply);
    void SetBlock();
    void BlockPlayingAnimation();

    // ---- death and level completion ----
    void PlayerDeath();
    platform::Routine DeathOfPlayer();
    void UnsetChickenBox();
    void ShowChallengeWindow();
    void GoToNextLevel();

    // ---- pumpkins and spikes ----
    void CheckActionAnimations();
    void CheckStopAnimations();
    void StartObjectsChecking();
    void CheckMapObjects();
    void PlayPumkinAnimation(CellRef cell);
    void PlaySpikesAnimation(CellRef cell);

    // ---- zombies and snakes ----
    void MoveOnEnemy(CellRef current, CellRef next);
    void UnsetEnemy();
    void DestroyDeathPoint();
    void SnakeDeathMove();
    void SnakeStopMove();

    // ---- draw order ----
    void CheckSibling();
    void CheckPlayerSibling(CellRef cell);
    void CheckBlockSibling();
    void RecountSibling();
    void HoleSiblingMove(ObjectRef hole);

private:
    void RegisterMethods();
    // The position a piece takes on a cell.
    platform::Vec3 PositionOf(const CellRef& cell) const;
    // A cell of the board, or none when the index is off the board.
    CellRef CellAt(int index) const;
    // The step's direction from its board offset; false when it is none.
    bool DirectionOf(int multiply, Direction& out) const;
    void Tween(const ObjectRef& piece, const platform::Vec3& target, float duration);
    void Sound(const std::string& name, float volume);
    // Ends the move with the pieces put down where the logic last left them:
    // when a board index leaves the board, or a new move cuts the slide short.
    void AbandonMove();
    // A step of the slide waits for its frame: a move started now cuts the
    // slide short between two cells.
    bool m_stepPending = false;
    static platform::Ref<platform::Image> ImageOf(const ObjectRef& object);
    // Enemies and the character carry their burst of particles as first child.
    static void PlayFirstChildEffect(const ObjectRef& object);

    // The empty records the cell fields point at before the first move, so
    // the first tests never meet a missing cell.
    std::vector<std::shared_ptr<Cell>> m_placeholders;
};

}  // namespace slidecoop

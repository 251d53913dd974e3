#pragma once
// The rules component of the board: a swipe starts a move, and the move
// rules (rules/core/MoveRules.h) advance it one cell per frame. Around them
// this component keeps every timing of a move and shows what the rules did:
// one tween per piece once the slide has ended, the draw order, sounds,
// vibrations, the death and completion sequences.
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
#include "rules/core/MoveRules.h"

namespace slidecoop {

namespace share {
class SideBoard;
}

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
    CellRef subCell;  // cell that decides the next draw-order update
    int FinalCell = 0;

    // ---- tuning, set by the scene ----
    platform::AnimationClip m_pumkinAnimation;
    platform::AnimationClip m_spikesAnimation;
    platform::AnimationClip m_cubeAnimation;
    float velocity = 0.3f;
    const platform::Vec3 localOffset{0, 30, 0};  // a piece stands this far below its cell's position
    platform::Ref<platform::ParticleEffect> m_endLevelEffect;
    // Today's board and shared boards take their wins themselves.
    platform::Ref<share::SideBoard> sideBoard;
    int m_challengeIndexBufer = -1;

    // ---- entry points ----
    void ActionMove(Direction direction);
    void ResetVariables();
    void SetCanSwipe();

    // ---- the move routine ----
    platform::Routine MovePlayer(int multiply);
    void BlockPlayingAnimation();

    // ---- death and level completion ----
    void PlayerDeath();
    platform::Routine DeathOfPlayer();
    void UnsetChickenBox();
    void ShowChallengeWindow();
    void GoToNextLevel();

    // ---- the parts of a move that fall due later ----
    void UnsetEnemy();
    void DestroyDeathPoint();

    // ---- draw order ----
    void CheckSibling();
    void CheckPlayerSibling(CellRef cell);
    void CheckBlockSibling();
    void RecountSibling();
    void HoleSiblingMove(ObjectRef hole);

private:
    // The rules' host: the board's cells, the pieces and what is shown.
    class Board final : public MoveRules<Board> {
    public:
        explicit Board(PlayerController& owner) : pc(owner) {}

        int Columns() const;
        int FinalCell() const { return pc.FinalCell; }
        bool OnBoard(int cell) const { return pc.CellAt(cell) != nullptr; }
        bool Has(int cell, std::uint32_t flags) const;
        void Set(int cell, std::uint32_t flags) { Write(cell, flags, true); }
        void Clear(int cell, std::uint32_t flags) { Write(cell, flags, false); }
        bool Fence(int cell, int side) const;
        bool Edge(int cell, int side) const;
        int SnakeDeathOf(int cell) const;
        void ClearObjects(int cell);
        int& Player();
        int& Block();
        bool& Standing() { return pc.IsStopMove; }
        bool& Pushing() { return pc.BlockConnected; }
        bool RemoveZombie(int cell);
        bool ZombiesLeft() const { return !pc.zombies.empty(); }

        // What the player sees of the rules' work.
        void StepBegun();
        void ShowStopInPlace();
        void ShowStepOntoDeath();
        void ShowAtGoal();
        void WinDue();
        void ShowStopBeforeFence();
        void ShowAtEdge();
        void ZombieHit();
        void SnakeHit();
        void ShowEnemyHit();
        void ShowBitten();
        void ShowBittenStanding();
        void Stopped();
        void Died() { pc.PlayerDeath(); }
        void BlockTaken(int cell);
        void BlockReleased(int cell);
        void BlockSet();
        void ShowBlockAtEdge();
        void ShowBlockStopped();
        void ShowBlockStoppedBeyond();
        void ShowBlockToEdge();
        void ShowPushedOn();
        void BlockFell(int hole);
        void PumpkinClosed(int cell);
        void SpikesClosed(int cell);
        void GoalBlockRemoved(int cell);
        void GoalOpened();
        void DeathPointRemoved(int cell);
        void Dropped(bool sliding, bool block);

    private:
        void Write(int cell, std::uint32_t flags, bool on);
        // The character's tween to one cell, drawn in order with another.
        void ShowCharacter(int tweenTo, int drawnWith);
        platform::Vec3 PositionOf(int cell) const { return pc.PositionOf(pc.CellAt(cell)); }
        PlayerController& pc;
    };

    void RegisterMethods();
    // The position a piece takes on a cell.
    platform::Vec3 PositionOf(const CellRef& cell) const;
    // A cell of the board, or none when the index is off the board.
    CellRef CellAt(int index) const;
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

    Board m_rules{*this};
    // The empty record subCell names before the first move, so the first
    // draw-order update never meets a missing cell.
    std::shared_ptr<Cell> m_placeholder = std::make_shared<Cell>();
};

}  // namespace slidecoop

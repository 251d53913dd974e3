#pragma once
// One square of the board: a component on its ground tile that carries every
// flag the movement rules read, and the set-up of whatever stands on it.
#include <cstdint>
#include <memory>

#include "board/Level.h"
#include "platform/Object.h"
#include "platform/Types.h"
#include "platform/Widgets.h"

namespace slidecoop {

class LevelGenerator;
class PlayerController;

// Where one object placed on a square sits in the drawing order, so the rules
// can put it back when the character or the block passes it.
class SubElements {
public:
    SubElements(int siblingIndex, int cellIndex, platform::Ref<platform::GameObject> element, bool isFenseRight = false,
                bool isFenseLeft = false, bool isFenseTop = false, bool isFenseBottom = false, bool isBlock = false,
                bool isHole = false, bool isSnakeDeath = false, bool isSpikes = false)
        : siblingIndex(siblingIndex),
          cellIndex(cellIndex),
          element(std::move(element)),
          isBlock(isBlock),
          isHole(isHole),
          isSpikes(isSpikes),
          isSnakeDeath(isSnakeDeath),
          isFenseRight(isFenseRight),
          isFenseLeft(isFenseLeft),
          isFenseTop(isFenseTop),
          isFenseBottom(isFenseBottom) {}

    std::int32_t siblingIndex;  // refreshed from the container before every use
    std::int32_t cellIndex;     // follows the block when it is pushed
    platform::Ref<platform::GameObject> element;
    bool isBlock;
    bool isHole;
    bool isSpikes;
    bool isSnakeDeath;
    bool isFenseRight;
    bool isFenseLeft;
    bool isFenseTop;
    bool isFenseBottom;
};

// A living zombie and the square it stands on.
class Zombies {
public:
    Zombies(platform::Ref<platform::GameObject> zombie, std::int32_t index) : zombie(std::move(zombie)), index(index) {}
    platform::Ref<platform::GameObject> zombie;
    std::int32_t index;
};

class Cell : public platform::ComponentOf<Cell> {
public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    std::int32_t ID = -1;
    bool isPlayer = false;
    bool isEnemy = false;
    bool isFinal = false;  // the goal is open here
    bool isTop = false;
    bool isBottom = false;
    bool isLeft = false;
    bool isRight = false;
    bool isBlocked = false;  // a log or a closed pumpkin
    bool isFenseTop = false;
    bool isFenseBottom = false;
    bool isFenseLeft = false;
    bool isFenseRight = false;
    bool isClosePumkin = false;
    bool isOpenPumkin = false;
    bool isOpenSpikes = false;
    bool isCloseSpikes = false;  // deadly
    bool isHole = false;         // open, deadly
    bool isCloseHole = false;    // filled by the block
    bool isFlip = false;
    bool isDeadly = false;
    bool isSnakeDeathNext = false;
    bool isSnakeDeathPoint = false;
    bool isSnake = false;
    std::int32_t subSnakeDeath = 0;  // on a snake's square: its death point's index
    bool isBlock = false;
    bool isDeadEnemy = false;
    InteractableObjectType cellObjects = InteractableObjectType::None;
    SnakeEnum snake = SnakeEnum::None;
    ObjectRef subDeathPoint;
    platform::Ref<platform::Image> subDeathImage;
    ObjectRef snakeEnemy;
    ObjectRef subBlock;
    ObjectRef subHole;
    ObjectRef leftFense;
    ObjectRef topFense;
    ObjectRef rightFense;
    ObjectRef botFense;
    ObjectRef spikes;
    ObjectRef pumkin;
    platform::Ref<platform::FrameAnimation> animator;
    platform::Vec3 cellPosition{};  // the tile's local position, taken when the cell starts

    // Records where the tile stands and joins the board's cell list.
    void Start() override;

    // Fills the square from one entry: generation passes isOpen false, undo
    // and replay the state their snapshot recorded.
    void SetData(const InteractableObject& interactableObject, int index, bool flip, int subSnake, bool isOpen = false);
    void ResetVariables();
    void SetSides(int width, int currentIndex, int height, int currentHeight);

    // ---- objects with more than one state ----
    void SetHole(bool isOpen);
    void SetCloseHole();
    void SetPumkin(bool isOpen);
    void SetSpikes(bool isOpen);
    void SetFinal(int index, bool wasFinal = false);
    void SetSnakeDeathUp(bool flip, SnakeEnum snake);
    void SetSnakeDeathDown(bool flip, SnakeEnum snake);
    void UnsetDeath(float velocity);

    // ---- places in the drawing order (0 when the object is not there) ----
    int GetPumkinSibling() const;
    int GetSpikesSibling() const;
    int GetLeftFenseSibling() const;
    int GetTopFenseSibling() const;
    int GetBotFenseSibling() const;
    int GetRightFenseSibling() const;
    int GetHoleSibling() const;

private:
    LevelGenerator& Generator() const;
    PlayerController& Rules() const;
    // A copy of the template on this tile, moved into the sub-element
    // container with its on-screen placement (the container's last child).
    ObjectRef PlaceObject(const ObjectRef& original) const;
    // Records the object's place in the drawing order with the rules.
    std::shared_ptr<SubElements> Record(const ObjectRef& element, bool isFenseRight = false, bool isFenseLeft = false,
                                        bool isFenseTop = false, bool isFenseBottom = false, bool isBlock = false,
                                        bool isHole = false, bool isSnakeDeath = false, bool isSpikes = false) const;
    void PlaceUnderneath(const InteractableObject& entry, int index, bool isOpen);
    void PlacePlayer(const InteractableObject& entry, int index, bool isOpen);
    void PlaceBlock(const InteractableObject& entry, int index, bool flip, bool isOpen);
    void PlaceEnemy(const InteractableObject& entry, int index, bool flip, int subSnake);
    ObjectRef PlaceDeathPoint(const ObjectRef& original);
};

}  // namespace slidecoop

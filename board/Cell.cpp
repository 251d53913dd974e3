/*
 * Turns board records into the pieces standing on one square. SetData wipes the square's state,
 * then instantiates copies of the board generator's templates and moves them into one container
 * shared by the whole board, so the order in which pieces are placed decides which is drawn over
 * which. What was placed is kept twice: as flags and references on the cell, and as entries in the
 * rules component, which needs the sibling index, the cell's ID and the kind of piece. The
 * manager, the generator and the rules component must therefore exist before a square is filled.
 */
#include "board/Cell.h"

#include <stdexcept>

#include "board/LevelGenerator.h"
#include "flow/Manager.h"
#include "input/DirectionSwipe.h"
#include "platform/Scene.h"
#include "rules/PlayerController.h"

namespace slidecoop {

using platform::GameObject;
using platform::Image;
using Type = InteractableObjectType;

namespace {

// Throws rather than handing back null, so the placing code can use the result unchecked. Start
// tests Manager::Use itself, because a cell without a manager simply stays unregistered.
Manager& TheManager() {
    if (!Manager::Use) throw std::logic_error("a board cell needs the game manager");
    return *Manager::Use;
}

// A missing object counts as 0, which a caller cannot tell from an object that really lies lowest
// in the drawing order.
int SiblingOf(const platform::Ref<GameObject>& object) { return object ? object->GetSiblingIndex() : 0; }

// A scale of -1 on x turns the picture left to right; height and depth stay as they are.
constexpr platform::Vec3 kMirrored{-1, 1, 1};
constexpr platform::Vec3 kUpright{1, 1, 1};

}  // namespace

LevelGenerator& Cell::Generator() const {
    auto& generator = TheManager().LevelGenerator;
    if (!generator) throw std::logic_error("a board cell needs the board generator");
    return *generator;
}

PlayerController& Cell::Rules() const {
    auto& rules = TheManager().PlayerController;
    if (!rules) throw std::logic_error("a board cell needs the rules component");
    return *rules;
}

// Cells join PlayCells in the order their Start runs. shared_from_this needs the cell to be owned
// by a shared_ptr already, so this cannot be done from a constructor.
void Cell::Start() {
    cellPosition = gameObject().localPosition;
    if (Manager::Use) Manager::Use->PlayCells.emplace_back(std::static_pointer_cast<Cell>(shared_from_this()));
}

// ---- placing ----

Cell::ObjectRef Cell::PlaceObject(const ObjectRef& original) const {
    // Copied onto the tile first so it takes the template's placement relative
    // to this square, then handed to the shared container for drawing order.
    auto object = scene().Instantiate(original, gameObjectRef());
    object->SetParent(Generator().SubElementsParent, true);
    return object;
}

// The sibling index is read here and stored as a number, so the element must already sit in the
// shared container; recorded any earlier, it would carry its index under the tile. The flags are
// positional: right, left, top, bottom, block, hole, snake death, spikes.
std::shared_ptr<SubElements> Cell::Record(const ObjectRef& element, bool isFenseRight, bool isFenseLeft,
                                          bool isFenseTop, bool isFenseBottom, bool isBlock, bool isHole,
                                          bool isSnakeDeath, bool isSpikes) const {
    auto record = std::make_shared<SubElements>(element->GetSiblingIndex(), ID, element, isFenseRight, isFenseLeft,
                                                isFenseTop, isFenseBottom, isBlock, isHole, isSnakeDeath, isSpikes);
    Rules().subElements.push_back(record);
    return record;
}

// What isOpen means depends on the piece, and true selects the state whose flags are named
// isClose: a hole is filled, a pumpkin blocks the square, spikes become deadly. With Type::Spikes,
// true gives isDeadly and isCloseSpikes, false gives only isOpenSpikes.
void Cell::SetData(const InteractableObject& interactableObject, int index, bool flip, int subSnake, bool isOpen) {
    isFlip = flip;
    ID = index;
    // Has to run before anything is placed: the placing methods raise flags and would otherwise
    // add to those of the previous contents.
    ResetVariables();
    const auto& entry = interactableObject;
    auto& generator = Generator();

    // A hole goes in ahead of even the top and left fences, so they are drawn over it; that is why
    // the switch below has nothing left to do for Type::Hole.
    if (entry.Type == Type::Hole) SetHole(isOpen);
    // Top and left fences go in before the square's object so they are drawn
    // behind it; right and bottom fences come after and are drawn in front.
    if (entry.Fences.Top) {
        topFense = PlaceObject(generator.FenseTop);
        Record(topFense, false, false, true, false);
        isFenseTop = true;
    }
    if (entry.Fences.Left) {
        leftFense = PlaceObject(generator.FenseLeft);
        Record(leftFense, false, true, false, false);
        isFenseLeft = true;
    }

    switch (entry.Type) {
        case Type::None:
        // Dirt places no object and, like None, leaves cellObjects at None.
        case Type::Dirt:
        case Type::Hole:
            break;
        case Type::ZombieUp:
        case Type::ZombieDown:
        case Type::SnakeUp:
        case Type::SnakeDown:
            PlaceEnemy(entry, index, flip, subSnake);
            break;
        case Type::LogVertical:
        case Type::LogHorizontal: {
            auto log = PlaceObject(entry.Type == Type::LogVertical ? generator.LogVertical : generator.LogHorizontal);
            Record(log);
            cellObjects = entry.Type;
            isBlocked = true;
            break;
        }
        case Type::Final:
            SetFinal(index, entry.wasFinalCell);
            break;
        case Type::Player:
            PlacePlayer(entry, index, isOpen);
            break;
        case Type::Pumkin:
            SetPumkin(isOpen);
            break;
        case Type::Spikes:
            SetSpikes(isOpen);
            break;
        case Type::SnakeDeathUp:
            SetSnakeDeathUp(flip, entry.SnakePoint);
            break;
        case Type::SnakeDeathDown:
            SetSnakeDeathDown(flip, entry.SnakePoint);
            break;
        case Type::Block:
            PlaceBlock(entry, index, flip, isOpen);
            break;
    }
    if (entry.Fences.Right) {
        rightFense = PlaceObject(generator.FenseRight);
        Record(rightFense, true, false, false, false);
        isFenseRight = true;
    }
    if (entry.Fences.Bottom) {
        botFense = PlaceObject(generator.FenseBottom);
        Record(botFense, false, false, false, true);
        isFenseBottom = true;
    }
}

// Reached only for the two zombie and two snake types, so the default branch below stands for
// SnakeDown. Zombies are listed in the rules with their cell index; a snake is instead remembered
// on the cell, together with the subSnake value passed in.
void Cell::PlaceEnemy(const InteractableObject& entry, int index, bool flip, int subSnake) {
    auto& generator = Generator();
    const bool isZombie = IsZombie(entry.Type);
    ObjectRef original;
    switch (entry.Type) {
        case Type::ZombieUp:
            original = generator.ZombieUp;
            break;
        case Type::ZombieDown:
            original = generator.ZombieDown;
            break;
        case Type::SnakeUp:
            original = generator.SnakeUp;
            break;
        default:
            original = generator.SnakeDown;
            break;
    }
    isEnemy = true;
    if (!isZombie) isSnake = true;
    auto enemy = PlaceObject(original);
    Record(enemy);
    cellObjects = entry.Type;
    enemy->localScale = flip ? kMirrored : kUpright;
    if (isZombie) {
        Rules().zombies.emplace_back(enemy, index);
    } else {
        snakeEnemy = enemy;
        // Death points raise this flag too, so on its own it does not tell a snake from a death
        // point; isSnake and isSnakeDeathPoint do.
        isSnakeDeathNext = true;
        subSnakeDeath = subSnake;
    }
}

// Restores what a player or block is standing on. Several flags may be set at once; each piece is
// then placed in this order, and cellObjects keeps the last one's type.
void Cell::PlaceUnderneath(const InteractableObject& entry, int index, bool isOpen) {
    if (entry.wasOnPumkin) SetPumkin(isOpen);
    if (entry.wasOnSpikes) SetSpikes(isOpen);
    // Filled whatever isOpen says, since that value would otherwise leave an open, deadly hole
    // under the piece.
    if (entry.wasOnHole) SetHole(true);
    // Passing false keeps the box hidden and isFinal unset, while the rules still learn which cell
    // is the goal.
    if (entry.wasFinalWithBlock) SetFinal(index, false);
}

void Cell::PlacePlayer(const InteractableObject& entry, int index, bool isOpen) {
    // The character's pumpkin, spikes, hole or goal go in first so the
    // character is drawn over them.
    PlaceUnderneath(entry, index, isOpen);
    // The player gets no record in subElements; the rules hold it directly. cellObjects is not
    // touched either, so it still names whatever lies underneath, or None.
    auto& rules = Rules();
    auto& manager = TheManager();
    rules.IsStopMove = true;
    auto player = scene().Instantiate(Generator().Player, gameObjectRef());
    rules.player = player;
    rules.playerImage = player->GetComponent<Image>();
    isPlayer = true;
    player->SetParent(Generator().SubElementsParent, true);
    manager.PlayerCell = index;
    manager.WasPlayerDirection = entry.direction;
    // The swipe component is optional. Without it the facing is kept only in WasPlayerDirection
    // and the picture is not turned here.
    if (manager.DirectionSwipe) {
        manager.DirectionSwipe->PlayerImage = rules.playerImage;
        manager.DirectionSwipe->PlayerRotate(static_cast<int>(entry.direction));
    }
}

// Like the player, a block leaves cellObjects to what lies beneath it; isBlock and subBlock are
// what mark its presence.
void Cell::PlaceBlock(const InteractableObject& entry, int index, bool flip, bool isOpen) {
    PlaceUnderneath(entry, index, isOpen);
    // Only a snapshot puts a block on a death point; level records never do.
    switch (entry.SnakePoint) {
        case SnakeEnum::LeftSnake:
        case SnakeEnum::TopSnake:
            SetSnakeDeathUp(flip, entry.SnakePoint);
            break;
        case SnakeEnum::RightSnake:
        case SnakeEnum::DownSnake:
            SetSnakeDeathDown(flip, entry.SnakePoint);
            break;
        case SnakeEnum::None:
            break;
    }
    auto block = PlaceObject(Generator().Block);
    auto record = Record(block, false, false, false, false, true);
    subBlock = block;
    isBlock = true;
    // The same record sits in subElements and in this map, so a change made through one is seen
    // through the other, and the map finds it from the object.
    Rules().elementsDict[block] = record;
}

// Clears what the square holds, not where it is: ID, isFlip and the edge flags are left alone.
void Cell::ResetVariables() {
    isFinal = false;
    isBlock = false;
    isPlayer = false;
    isEnemy = false;
    isCloseHole = false;
    isBlocked = false;
    isDeadly = false;
    isClosePumkin = false;
    isOpenPumkin = false;
    isOpenSpikes = false;
    isCloseSpikes = false;
    cellObjects = Type::None;
    snake = SnakeEnum::None;
}

void Cell::SetSides(int width, int currentIndex, int height, int currentHeight) {
    // Only ever sets: a cell refilled by undo keeps the edges it had.
    if (currentIndex < height) isTop = true;
    // Here height is the number of squares in a row and width the number of rows. With width 8 and
    // height 5, indices 0 to 4 are the top row and 35 to 39 the bottom one, while currentHeight 0
    // is the left edge and 4 the right. A corner gets two flags.
    if (currentIndex >= width * height - height) isBottom = true;
    if (currentHeight == 0) isLeft = true;
    if (currentHeight == height - 1) isRight = true;
}

// ---- objects with more than one state ----

void Cell::SetHole(bool isOpen) {
    auto hole = scene().Instantiate(Generator().Hole, gameObjectRef());
    isHole = true;
    isDeadly = true;
    hole->SetParent(Generator().SubElementsParent, true);
    subHole = hole;
    cellObjects = Type::Hole;
    if (isOpen) {
        // Filled: no longer deadly, and it lies at the very bottom of the
        // drawing order with its cover right above it.
        isHole = false;
        isDeadly = false;
        subHole = nullptr;
        isCloseHole = true;
        SetCloseHole();
        // Each move to first place pushes the others up: the cover took index 0 in SetCloseHole,
        // then the hole takes 0 and the cover ends at 1. Swapping the two calls would hide the
        // cover under the hole.
        hole->SetAsFirstSibling();
        return;
    }
    // Only an open hole is recorded; a filled one returned above and is unknown to both
    // subElements and elementsDict.
    auto record = Record(hole, false, false, false, false, false, true);
    Rules().elementsDict[hole] = record;
}

// The cover is a copy of the block template with another sprite. It gets no record and does not
// set isBlock, so it is only a picture and not a block to the rules.
void Cell::SetCloseHole() {
    auto cover = PlaceObject(Generator().Block);
    cover->GetComponent<Image>()->sprite = Generator().CloseHole;
    cover->SetAsFirstSibling();
}

// Sets both pumpkin flags each time, so exactly one of them is true afterwards. Only the isOpen
// state blocks the square.
void Cell::SetPumkin(bool isOpen) {
    auto object = scene().Instantiate(Generator().Pumkin, gameObjectRef());
    animator = object->GetComponent<platform::FrameAnimation>();
    if (isOpen) {
        object->GetComponent<Image>()->sprite = Generator().ClosePumkin;
        isBlocked = true;
        isClosePumkin = true;
        isOpenPumkin = false;
    } else {
        isOpenPumkin = true;
        isClosePumkin = false;
    }
    object->SetParent(Generator().SubElementsParent, true);
    cellObjects = Type::Pumkin;
    pumkin = object;
    Record(object);
}

void Cell::SetSpikes(bool isOpen) {
    auto object = scene().Instantiate(Generator().Spikes, gameObjectRef());
    // One animator field serves pumpkin and spikes alike. If both are placed on a square,
    // PlaceUnderneath puts the spikes in second and the field refers to them.
    animator = object->GetComponent<platform::FrameAnimation>();
    if (isOpen) {
        object->GetComponent<Image>()->sprite = Generator().CloseSpikes;
        isDeadly = true;
        isCloseSpikes = true;
        isOpenSpikes = false;
    } else {
        isOpenSpikes = true;
        isCloseSpikes = false;
    }
    object->SetParent(Generator().SubElementsParent, true);
    cellObjects = Type::Spikes;
    spikes = object;
    // The record is marked as spikes in either state; whether they kill is told by isDeadly on the
    // cell.
    Record(object, false, false, false, false, false, false, false, true);
}

// Both goal pictures are created up front and start hidden, except that wasFinal shows the box at
// full opacity and sets isFinal. The rules have room for one goal, so a later call replaces the
// earlier one's objects and index.
void Cell::SetFinal(int index, bool wasFinal) {
    auto& generator = Generator();
    auto chickens = scene().Instantiate(generator.ChickensOut, gameObjectRef());
    auto box = scene().Instantiate(generator.ChickensBox, gameObjectRef());
    chickens->SetParent(generator.SubElementsParent, true);
    box->SetParent(generator.SubElementsParent, true);
    cellObjects = Type::Final;
    Record(chickens);
    Record(box);
    chickens->SetActive(false);
    if (wasFinal) {
        box->SetActive(true);
        box->GetComponent<Image>()->color = platform::Color{1, 1, 1, 1};
        isFinal = true;
    } else {
        box->SetActive(false);
    }
    auto& rules = Rules();
    rules.chickenBox = box;
    rules.chickenOut = chickens;
    rules.FinalCell = index;
}

// Must run before the piece that shares the square is recorded, because taking first place shifts
// the index of everything already in the container. The point itself gets no record.
Cell::ObjectRef Cell::PlaceDeathPoint(const ObjectRef& original) {
    // Beneath everything else on the board: pieces walk over it.
    auto point = PlaceObject(original);
    point->SetAsFirstSibling();
    return point;
}

// A named side wins over flip: LeftSnake stays upright even when flip is true. With None, flip
// false gives LeftSnake and flip true gives TopSnake.
void Cell::SetSnakeDeathUp(bool flip, SnakeEnum snakeSide) {
    auto point = PlaceDeathPoint(Generator().SnakeDeathUp);
    cellObjects = Type::SnakeDeathUp;
    // A snapshot names the side; a level record leaves it to Flip.
    if (snakeSide == SnakeEnum::LeftSnake || (snakeSide == SnakeEnum::None && !flip)) {
        snake = SnakeEnum::LeftSnake;
        point->localScale = kUpright;
    } else {
        snake = SnakeEnum::TopSnake;
        point->localScale = kMirrored;
    }
    isSnakeDeathNext = true;
    isSnakeDeathPoint = true;
    subDeathPoint = point;
    subDeathImage = point->GetComponent<Image>();
}

// Same choice as for the upper point, with RightSnake upright and DownSnake mirrored.
void Cell::SetSnakeDeathDown(bool flip, SnakeEnum snakeSide) {
    auto point = PlaceDeathPoint(Generator().SnakeDeathDown);
    cellObjects = Type::SnakeDeathDown;
    if (snakeSide == SnakeEnum::RightSnake || (snakeSide == SnakeEnum::None && !flip)) {
        snake = SnakeEnum::RightSnake;
        point->localScale = kUpright;
    } else {
        snake = SnakeEnum::DownSnake;
        point->localScale = kMirrored;
    }
    isSnakeDeathNext = true;
    isSnakeDeathPoint = true;
    subDeathPoint = point;
    subDeathImage = point->GetComponent<Image>();
}

// Fades only the picture; the death-point flags and the snake side stay set. Does nothing when the
// cell has no death-point image.
void Cell::UnsetDeath(float velocity) {
    if (!subDeathImage) return;
    scene().tweens().Fade(subDeathImage.weak(), 0, velocity);
}

// ---- places in the drawing order ----

int Cell::GetPumkinSibling() const { return SiblingOf(pumkin); }
// These getters read the current index, whereas a record keeps the one it was made with; the two
// differ once a later piece is moved to the bottom.
int Cell::GetSpikesSibling() const { return SiblingOf(spikes); }
int Cell::GetLeftFenseSibling() const { return SiblingOf(leftFense); }
int Cell::GetTopFenseSibling() const { return SiblingOf(topFense); }
int Cell::GetBotFenseSibling() const { return SiblingOf(botFense); }
int Cell::GetRightFenseSibling() const { return SiblingOf(rightFense); }
// Gives 0 for a filled hole as well, since SetHole drops subHole when it fills one.
int Cell::GetHoleSibling() const { return SiblingOf(subHole); }

}  // namespace slidecoop

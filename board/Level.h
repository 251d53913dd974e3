#pragma once
// Level records and the enumerations every part of the game shares.
//
// A board has LevelWidth rows of LevelHeight cells (yes, the names are the
// other way round from what one would guess: LevelHeight is the row length).
// Cells are numbered row by row from 0, so the cell in row r and column c has
// board index r * LevelHeight + c.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.h"

namespace slidecoop {

// Values are stored in level files and snapshots by name, and the rules step
// through the board by these values' offsets, so the numbers never change.
enum class Direction : std::int32_t { Up = 0, Right = 1, Down = 2, Left = 3 };

enum class InteractableObjectType : std::int32_t {
    None = 0,
    ZombieUp = 1,
    ZombieDown = 2,
    LogVertical = 3,
    LogHorizontal = 4,
    Final = 5,
    Player = 6,
    Dirt = 7,
    Pumkin = 8,
    Spikes = 9,
    Hole = 10,
    SnakeUp = 11,
    SnakeDown = 12,
    SnakeDeathUp = 13,
    SnakeDeathDown = 14,
    Block = 15,
};

// The side on which a death point's snake lies.
enum class SnakeEnum : std::int32_t { LeftSnake = 0, TopSnake = 1, RightSnake = 2, DownSnake = 3, None = 4 };

// The name of a colour is the name of its tile image under "_Grounds/".
enum class GroundColor : std::int32_t {
    Finish = 0,
    Green = 1,
    Blue = 2,
    BlueLight = 3,
    Brown = 4,
    Grey = 5,
    Orange = 6,
    Red = 7,
    White = 8,
    Yellow = 9,
    Black = 10,
};

// Fences on the four sides of one square. A fence is recorded only on the
// square whose entry names it, so a step has to look at both squares.
struct Fences {
    bool Top = false;
    bool Bottom = false;
    bool Left = false;
    bool Right = false;
    friend bool operator==(const Fences&, const Fences&) = default;
};

// The fence on one side of the square: Up is its top, Down its bottom.
inline bool& FenceOn(Fences& fences, Direction side) {
    switch (side) {
        case Direction::Up:
            return fences.Top;
        case Direction::Right:
            return fences.Right;
        case Direction::Down:
            return fences.Bottom;
        case Direction::Left:
            break;
    }
    return fences.Left;
}
inline bool FenceOn(const Fences& fences, Direction side) { return FenceOn(const_cast<Fences&>(fences), side); }

// What stands on one square. The was* fields and SnakePoint are never
// authored: only an undo snapshot of a running board fills them.
struct InteractableObject {
    InteractableObjectType Type = InteractableObjectType::None;
    SnakeEnum SnakePoint = SnakeEnum::None;
    bool Flip = false;
    std::int32_t SnakeDeath = 0;  // for a snake: board index of its death point
    bool IsOpened = false;        // second state: pumpkin or spikes closed, hole filled
    Direction direction = Direction::Right;
    bool wasOnSpikes = false;
    bool wasOnPumkin = false;
    bool wasOnHole = false;
    bool wasFinalCell = false;
    bool wasFinalWithBlock = false;
    slidecoop::Fences Fences;
    friend bool operator==(const InteractableObject&, const InteractableObject&) = default;
};

// ---- what a square holds ----

inline bool IsZombie(InteractableObjectType t) {
    return t == InteractableObjectType::ZombieUp || t == InteractableObjectType::ZombieDown;
}
inline bool IsSnake(InteractableObjectType t) {
    return t == InteractableObjectType::SnakeUp || t == InteractableObjectType::SnakeDown;
}
// A snake's death point.
inline bool IsDeathPoint(InteractableObjectType t) {
    return t == InteractableObjectType::SnakeDeathUp || t == InteractableObjectType::SnakeDeathDown;
}
// A death point's square: the point itself, or a block standing on one.
inline bool IsDeathPointSquare(const InteractableObject& o) {
    return IsDeathPoint(o.Type) || (o.Type == InteractableObjectType::Block && o.SnakePoint != SnakeEnum::None);
}
// The goal's square: the goal, or the character or a block standing on it.
inline bool IsGoalSquare(const InteractableObject& o) {
    return o.Type == InteractableObjectType::Final ||
           ((o.Type == InteractableObjectType::Player || o.Type == InteractableObjectType::Block) &&
            o.wasFinalWithBlock);
}

struct Level {
    // Found by this name: "Level 12", "Challenge 3".
    std::string name;

    platform::Vec2 GenerationPosition{0, 0};
    // The board's uniform scale; a record outside this range is refused.
    static constexpr float kMinScale = 0.1f, kMaxScale = 1.0f;
    float Scale = 1;
    GroundColor Ground = GroundColor::Green;
    GroundColor Finish = GroundColor::Finish;
    std::string LevelKey;
    std::string HintKey;
    std::int32_t LevelHeight = 4;                         // cells per row
    std::int32_t LevelWidth = 4;                          // rows
    std::vector<InteractableObject> InteractableObjects;  // one per cell, in board-index order

    int CellCount() const { return LevelWidth * LevelHeight; }
    friend bool operator==(const Level&, const Level&) = default;
};

// ---- board geometry ----

inline int RowOf(int index, int rowLength) { return index / rowLength; }
inline int ColumnOf(int index, int rowLength) { return index % rowLength; }
// The board offset of one step: up and down cross a whole row.
int BoardOffset(Direction direction, int rowLength);
// The neighbour's index, or nothing when the step would leave a board of
// `rows` rows of `rowLength` cells.
std::optional<int> Neighbour(int index, Direction direction, int rows, int rowLength);

// ---- names ----

std::string_view NameOf(Direction value);
std::string_view NameOf(InteractableObjectType value);
std::string_view NameOf(SnakeEnum value);
std::string_view NameOf(GroundColor value);
// Reading by name is exact (case-sensitive); nothing when the name is unknown.
std::optional<Direction> DirectionNamed(std::string_view name);
std::optional<InteractableObjectType> ObjectTypeNamed(std::string_view name);
std::optional<SnakeEnum> SnakeNamed(std::string_view name);
std::optional<GroundColor> GroundColorNamed(std::string_view name);

// The tile image of a colour: "_Grounds/Green".
std::string GroundSprite(GroundColor color);

// ---- finding records ----

std::string LevelName(int number);      // "Level 12"
std::string ChallengeName(int number);  // "Challenge 3"
// The first record of the list with that name (load order decides between
// duplicates), or nothing.
const Level* FindLevel(const std::vector<Level>& levels, const std::string& name);

// ---- solution keys ----

// The letters of solution keys and move lists: U, R, D and L for Up, Right,
// Down and Left (case matters); nothing for any other character.
std::optional<Direction> DirectionOfLetter(char letter);
char LetterOf(Direction direction);
// One letter of a solution key. Anything but U, R, D and L counts as Up, the
// way the keys have always been read.
Direction KeyDirection(char letter);

struct LevelKeys {
    std::vector<Direction> moves;
    int moveCount = 0;  // how many of the moves a hint plays
};

// Short form "LRUD2": moves, then one digit. Long form "URRDLL-10": moves, a
// hyphen, then a decimal count; later pieces are ignored. A count that is not
// a number reads as 0 here; ValidateLevelKey reports it for the level tools.
LevelKeys ParseLevelKey(const std::string& key);
// What is wrong with a key's form, or nothing when it is well formed.
std::optional<std::string> ValidateLevelKey(const std::string& key);

}  // namespace slidecoop

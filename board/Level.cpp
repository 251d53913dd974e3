/*
 * Turns directions, object types, snake sides and colours into names and back, steps between
 * squares of the row-by-row board, and reads solution keys. One table per enumeration serves both
 * ways of the lookup, so a name from NameOf can be read back by the matching lookup function.
 * Board steps go through Neighbour, which rejects one that crosses an edge before it adds
 * BoardOffset. Keys are cut at hyphens, then ParseLevelKey reads them leniently while
 * ValidateLevelKey judges the same pieces strictly. Nothing here keeps state between calls.
 */
#include "board/Level.h"

#include <array>
#include <charconv>
#include <utility>

namespace slidecoop {

namespace {

// A value outside the enumeration gives "?", which no table holds as a name, so ValueIn refuses it
// on the way back. The view points at a string literal and may be kept.
template <class E, std::size_t N>
std::string_view NameIn(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
    for (auto& [v, n] : table)
        if (v == value) return n;
    return "?";
}

template <class E, std::size_t N>
std::optional<E> ValueIn(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view name) {
    for (auto& [v, n] : table)
        if (n == name) return v;
    return std::nullopt;
}

using T = InteractableObjectType;
constexpr std::array<std::pair<Direction, std::string_view>, 4> kDirections{
    {{Direction::Up, "Up"}, {Direction::Right, "Right"}, {Direction::Down, "Down"}, {Direction::Left, "Left"}}};
// The size must match the rows. Too many rows do not compile, but too few leave spare pairs of
// value 0 and an empty name, and ValueIn would then accept an empty string as a known name.
constexpr std::array<std::pair<T, std::string_view>, 16> kTypes{{
    {T::None, "None"},
    {T::ZombieUp, "ZombieUp"},
    {T::ZombieDown, "ZombieDown"},
    {T::LogVertical, "LogVertical"},
    {T::LogHorizontal, "LogHorizontal"},
    {T::Final, "Final"},
    {T::Player, "Player"},
    {T::Dirt, "Dirt"},
    {T::Pumkin, "Pumkin"},
    {T::Spikes, "Spikes"},
    {T::Hole, "Hole"},
    {T::SnakeUp, "SnakeUp"},
    {T::SnakeDown, "SnakeDown"},
    {T::SnakeDeathUp, "SnakeDeathUp"},
    {T::SnakeDeathDown, "SnakeDeathDown"},
    {T::Block, "Block"},
}};
constexpr std::array<std::pair<SnakeEnum, std::string_view>, 5> kSnakes{{{SnakeEnum::LeftSnake, "LeftSnake"},
                                                                         {SnakeEnum::TopSnake, "TopSnake"},
                                                                         {SnakeEnum::RightSnake, "RightSnake"},
                                                                         {SnakeEnum::DownSnake, "DownSnake"},
                                                                         {SnakeEnum::None, "None"}}};
using G = GroundColor;
constexpr std::array<std::pair<G, std::string_view>, 11> kColors{{
    {G::Finish, "Finish"},
    {G::Green, "Green"},
    {G::Blue, "Blue"},
    {G::BlueLight, "BlueLight"},
    {G::Brown, "Brown"},
    {G::Grey, "Grey"},
    {G::Orange, "Orange"},
    {G::Red, "Red"},
    {G::White, "White"},
    {G::Yellow, "Yellow"},
    {G::Black, "Black"},
}};

// A whole piece read as a decimal integer, as the keys have always been
// written ("-10"); nothing when any of it is not.
std::optional<int> Decimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use: "12a" succeeds with 12 and end on the
    // 'a', so only the end test refuses it. A number too large for int comes back through ec.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// There is at least one piece, so pieces[0] exists even for an empty key: "URRDLL-10" gives
// "URRDLL" and "10", "UR-" gives "UR" and an empty piece. The pieces are views into the key and
// must not outlive it.
std::vector<std::string_view> SplitAtHyphens(std::string_view key) {
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    while (true) {
        auto at = key.find('-', from);
        if (at == std::string_view::npos) {
            pieces.push_back(key.substr(from));
            return pieces;
        }
        pieces.push_back(key.substr(from, at - from));
        from = at + 1;
    }
}

}  // namespace

// Knows nothing of edges: with rows of 4, Right from 7 would lead to 8, the start of the next row.
// Neighbour is the checked form.
int BoardOffset(Direction direction, int rowLength) {
    switch (direction) {
        case Direction::Up:
            return -rowLength;
        case Direction::Right:
            return 1;
        case Direction::Down:
            return rowLength;
        case Direction::Left:
            return -1;
    }
    return 0;
}

std::optional<int> Neighbour(int index, Direction direction, int rows, int rowLength) {
    // Has to come first: RowOf and ColumnOf divide by rowLength, and the edge tests below assume
    // the index is on the board.
    if (rowLength <= 0 || rows <= 0 || index < 0 || index >= rows * rowLength) return std::nullopt;
    int r = RowOf(index, rowLength), c = ColumnOf(index, rowLength);
    switch (direction) {
        case Direction::Up:
            if (r == 0) return std::nullopt;
            break;
        case Direction::Down:
            if (r == rows - 1) return std::nullopt;
            break;
        case Direction::Left:
            if (c == 0) return std::nullopt;
            break;
        case Direction::Right:
            // On a 4 by 4 board index 7 is row 1, column 3, so Right ends here although index 8
            // exists.
            if (c == rowLength - 1) return std::nullopt;
            break;
    }
    return index + BoardOffset(direction, rowLength);
}

std::string_view NameOf(Direction value) { return NameIn(kDirections, value); }
std::string_view NameOf(InteractableObjectType value) { return NameIn(kTypes, value); }
std::string_view NameOf(SnakeEnum value) { return NameIn(kSnakes, value); }
std::string_view NameOf(GroundColor value) { return NameIn(kColors, value); }
std::optional<Direction> DirectionNamed(std::string_view name) { return ValueIn(kDirections, name); }
std::optional<InteractableObjectType> ObjectTypeNamed(std::string_view name) { return ValueIn(kTypes, name); }
std::optional<SnakeEnum> SnakeNamed(std::string_view name) { return ValueIn(kSnakes, name); }
std::optional<GroundColor> GroundColorNamed(std::string_view name) { return ValueIn(kColors, name); }

std::string GroundSprite(GroundColor color) { return "_Grounds/" + std::string(NameOf(color)); }

std::string LevelName(int number) { return "Level " + std::to_string(number); }
std::string ChallengeName(int number) { return "Challenge " + std::to_string(number); }

// The pointer leads into the caller's list and holds only until that list is changed or destroyed.
const Level* FindLevel(const std::vector<Level>& levels, const std::string& name) {
    for (auto& level : levels)
        if (level.name == name) return &level;
    return nullptr;
}

namespace {
constexpr char kMoveLetters[] = {'U', 'R', 'D', 'L'};  // in the order of Direction's values
}  // namespace

std::optional<Direction> DirectionOfLetter(char letter) {
    // The position in kMoveLetters is cast straight to a Direction, so the letters and the
    // enumeration's numbers have to stay in step.
    for (int d = 0; d < 4; ++d)
        if (kMoveLetters[d] == letter) return static_cast<Direction>(d);
    return std::nullopt;
}

char LetterOf(Direction direction) {
    const int d = static_cast<int>(direction);
    return d >= 0 && d < 4 ? kMoveLetters[d] : '?';
}

// Lower case is not recognised either: 'd' reads as Up, not Down.
Direction KeyDirection(char letter) { return DirectionOfLetter(letter).value_or(Direction::Up); }

LevelKeys ParseLevelKey(const std::string& key) {
    LevelKeys out;
    auto pieces = SplitAtHyphens(key);
    if (pieces.size() == 1) {
        // Short form: the last character is the hint count as a single digit.
        for (std::size_t i = 0; i < key.size(); ++i) {
            // "LRUD2" gives four moves and a count of 2; an empty key skips the loop and gives no
            // moves and 0. The subtraction relies on the last character being a digit, which
            // ValidateLevelKey and CheckBoard in LevelFile.cpp test for.
            if (i + 1 == key.size())
                out.moveCount = key[i] - '0';
            else
                out.moves.push_back(KeyDirection(key[i]));
        }
        return out;
    }
    for (char c : pieces[0]) out.moves.push_back(KeyDirection(c));
    out.moveCount = Decimal(pieces[1]).value_or(0);
    return out;
}

std::optional<std::string> ValidateLevelKey(const std::string& key) {
    // An empty key counts as well formed. Returning here also keeps key.back() below from being
    // called on an empty string.
    if (key.empty()) return std::nullopt;
    auto pieces = SplitAtHyphens(key);
    std::string_view moves = pieces[0];
    if (pieces.size() == 1) {
        char last = key.back();
        if (last < '0' || last > '9') return "the last character of a key without '-' must be the hint count digit";
        // Drops the count digit, which the letter loop would otherwise report as a bad move.
        moves.remove_suffix(1);
    } else {
        auto count = Decimal(pieces[1]);
        if (!count || *count < 0) return "the hint count after '-' must be a decimal number";
    }
    for (char c : moves)
        if (!DirectionOfLetter(c)) return std::string("'") + c + "' is not a move letter (U, R, D, L)";
    auto parsed = ParseLevelKey(key);
    // Runs after the form is known to be good, so the parsed count can be trusted: "LR3" has two
    // moves and is refused, "LR2" passes.
    if (parsed.moveCount > static_cast<int>(parsed.moves.size()))
        return "the hint count " + std::to_string(parsed.moveCount) + " is more than the " +
               std::to_string(parsed.moves.size()) + " moves";
    return std::nullopt;
}

}  // namespace slidecoop

/*
 * Turns a level record into plain text: a header, the grid, a list of objects, the solution key
 * and a legend. Squares are read through EntryAt, so a record with fewer entries than squares can
 * still be drawn, with the gaps shown as empty ground. DrawGrid alternates boundary lines with
 * rows of squares and settles each inner boundary from the fences of both squares that touch it.
 * DrawLevel calls it without marks and writes the text around it, while a caller with marks can
 * use it directly. No result depends on an earlier call.
 */
#include "board/LevelDrawing.h"

#include <sstream>

namespace slidecoop {

using Type = InteractableObjectType;

namespace {

// The switch covers the four named directions, so '?' is reached only by a number outside the
// enumeration, such as one made by a cast.
char Arrow(Direction d) {
    switch (d) {
        case Direction::Up:
            return '^';
        case Direction::Right:
            return '>';
        case Direction::Down:
            return 'v';
        case Direction::Left:
            return '<';
    }
    return '?';
}

// Text that is already wide enough is left whole, so a long number pushes its line to the right
// and loses no digits.
std::string Pad(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// The stream's default of six significant digits hides float noise: a scale of 0.7 prints as 0.7,
// not 0.699999988.
std::string Number(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The index must not be negative, as only the upper end is tested. Past the last entry the caller
// gets one shared default entry (type None, no fences); it is static, so the returned reference
// stays valid after the call.
const InteractableObject& EntryAt(const Level& level, int index) {
    static const InteractableObject kMissing;
    return index < static_cast<int>(level.InteractableObjects.size())
               ? level.InteractableObjects[static_cast<std::size_t>(index)]
               : kMissing;
}

// What the entry says beyond its code, for the object list.
std::string Details(const InteractableObject& e) {
    std::string out(NameOf(e.Type));
    // Each part brings its own leading comma, so the text follows the order of the tests below: a
    // flipped hole that is filled ends in ", flipped, second state".
    auto add = [&](const std::string& part) { out += ", " + part; };
    if (e.Type == Type::Player) add("facing " + std::string(NameOf(e.direction)));
    if (e.Type == Type::SnakeUp || e.Type == Type::SnakeDown) add("death point at " + std::to_string(e.SnakeDeath));
    if (e.Flip) add("flipped");
    if (e.IsOpened) add("second state");
    if (e.SnakePoint != SnakeEnum::None) add("snake on the " + std::string(NameOf(e.SnakePoint)) + " side");
    if (e.wasOnSpikes) add("on spikes");
    if (e.wasOnPumkin) add("on a pumpkin");
    if (e.wasOnHole) add("on a filled hole");
    if (e.wasFinalCell) add("goal open");
    if (e.wasFinalWithBlock) add("on the goal");
    return out;
}

}  // namespace

// Two characters give type and state and the third is the mirror mark, so the code is three wide
// for every named type. DrawGrid relies on that for its columns and overwrites the third character
// of a marked square. Flipped closed spikes give "SK*", an unflipped character facing up "P^ ".
std::string SquareCode(const InteractableObject& e) {
    std::string code;
    switch (e.Type) {
        case Type::None:
            code = " .";
            break;
        case Type::Dirt:
            code = " ,";
            break;
        case Type::ZombieUp:
            code = "Zu";
            break;
        case Type::ZombieDown:
            code = "Zd";
            break;
        case Type::LogVertical:
            code = "L|";
            break;
        case Type::LogHorizontal:
            code = "L-";
            break;
        case Type::Final:
            code = e.wasFinalCell ? "FF" : " F";
            break;
        case Type::Player:
            code = std::string("P") + Arrow(e.direction);
            break;
        case Type::Pumkin:
            code = e.IsOpened ? "PK" : "Pk";
            break;
        case Type::Spikes:
            code = e.IsOpened ? "SK" : "Sk";
            break;
        case Type::Hole:
            code = e.IsOpened ? " h" : " H";
            break;
        case Type::SnakeUp:
            code = "Su";
            break;
        case Type::SnakeDown:
            code = "Sd";
            break;
        case Type::SnakeDeathUp:
            code = "Du";
            break;
        case Type::SnakeDeathDown:
            code = "Dd";
            break;
        case Type::Block:
            code = " B";
            break;
    }
    // These five types get no star even when Flip is set; the object list of DrawLevel still
    // reports them as "flipped".
    const bool mirrored = e.Flip && e.Type != Type::Player && e.Type != Type::Block && e.Type != Type::None &&
                          e.Type != Type::Dirt && e.Type != Type::Final;
    return code + (mirrored ? "*" : " ");
}

// Each line has a margin of four characters, then one boundary character and four more per square:
// three of code and one of boundary. With 4 columns both kinds of line are 4 + 1 + 4 * 4 = 21
// characters wide, so a change to one width must be made in both.
std::string DrawGrid(const Level& level, const GridMarks& marks) {
    std::ostringstream out;
    const int rows = level.LevelWidth, cols = level.LevelHeight;
    // The mark lists may be shorter than the board. Squares past their end count as unmarked,
    // which is why empty marks draw a plain grid.
    auto squareMarked = [&](int k) { return k < static_cast<int>(marks.squares.size()) && marks.squares[k]; };
    auto fenceMarked = [&](int k, std::uint8_t side) {
        return k < static_cast<int>(marks.fences.size()) && (marks.fences[k] & side) != 0;
    };
    auto at = [&](int r, int c) -> const InteractableObject& { return EntryAt(level, r * cols + c); };
    // A fence stands on a boundary when either square of it names one. A
    // boundary is 0 open, 1 fenced, 2 fenced with every fence on it marked.
    auto fenceBelow = [&](int r, int c) {
        bool below = r >= 0 && at(r, c).Fences.Bottom;
        bool above = r + 1 < rows && at(r + 1, c).Fences.Top;
        if (!below && !above) return 0;
        // A side without a fence needs no mark. With 4 columns, if square 1 has a bottom fence and
        // square 5 a top fence, marking only the first gives 1 and marking both gives 2.
        bool marked = (!below || fenceMarked(r * cols + c, GridMarks::kBottom)) &&
                      (!above || fenceMarked((r + 1) * cols + c, GridMarks::kTop));
        return marked ? 2 : 1;
    };
    auto fenceRightOf = [&](int r, int c) {
        bool right = c >= 0 && at(r, c).Fences.Right;
        // Without the column test, the last column would read index r * cols + cols, the first
        // square of the next row.
        bool left = c + 1 < cols && at(r, c + 1).Fences.Left;
        if (!right && !left) return 0;
        bool marked = (!right || fenceMarked(r * cols + c, GridMarks::kRight)) &&
                      (!left || fenceMarked(r * cols + c + 1, GridMarks::kLeft));
        return marked ? 2 : 1;
    };

    out << "    ";
    // The leading space stands over the boundary character, so each number starts above the first
    // character of its column's codes.
    for (int c = 0; c < cols; ++c) out << ' ' << Pad(std::to_string(c), 3);
    out << "\n";
    auto boundary = [&](int r) {  // the line under row r (r = -1: the top edge)
        out << "    ";
        for (int c = 0; c < cols; ++c) {
            // The top edge has only row 0 to ask, so the sum gives the same scale as fenceBelow: 0
            // open, 1 fenced, 2 fenced and marked.
            int fence = r < 0 ? (at(0, c).Fences.Top ? 1 + fenceMarked(c, GridMarks::kTop) : 0) : fenceBelow(r, c);
            bool edge = r < 0 || r == rows - 1;
            out << '+' << (fence == 2 ? "-!-" : fence ? "---" : edge ? "..." : "   ");
        }
        out << "+\n";
    };
    boundary(-1);
    for (int r = 0; r < rows; ++r) {
        // The left edge is drawn before the loop because fenceRightOf covers only the boundary to
        // the right of each square.
        const bool leftFence = at(r, 0).Fences.Left;
        out << Pad(std::to_string(r), 3) << ' '
            << (leftFence && fenceMarked(r * cols, GridMarks::kLeft) ? '!'
                : leftFence                                          ? '|'
                                                                     : ':');
        for (int c = 0; c < cols; ++c) {
            std::string code = SquareCode(at(r, c));
            if (squareMarked(r * cols + c)) code.back() = 'x';
            out << code;
            bool last = c == cols - 1;
            const int fence = fenceRightOf(r, c);
            out << (fence == 2 ? '!' : fence ? '|' : last ? ':' : ' ');
        }
        out << "\n";
        boundary(r);
    }
    return out.str();
}

std::string DrawLevel(const Level& level) {
    std::ostringstream out;
    const int rows = level.LevelWidth, cols = level.LevelHeight;
    out << (level.name.empty() ? std::string("(unnamed record)") : level.name) << ": " << rows << " rows x " << cols
        << " columns (index = row x " << cols << " + column), scale " << Number(level.Scale) << ", ground "
        << NameOf(level.Ground) << ", final tile " << NameOf(level.Finish) << ", position ("
        << Number(level.GenerationPosition.x) << ", " << Number(level.GenerationPosition.y) << ")\n";
    out << "Up is the previous row, Right the next column; | and --- are fences, : and ... open board edges.\n\n";

    out << DrawGrid(level);
    out << "\nObjects:\n";
    bool any = false;
    for (int k = 0; k < rows * cols; ++k) {
        const auto& e = EntryAt(level, k);
        // A None square is still listed when it carries a flag, since the grid shows it as plain
        // ground and would hide the stray value.
        if (e.Type == Type::None && !e.Flip && !e.IsOpened) continue;
        any = true;
        out << "  " << Pad(std::to_string(k), 4) << "row " << k / cols << ", column " << k % cols << ": " << Details(e)
            << "\n";
    }
    if (!any) out << "  (none)\n";
    // With 14 entries on a 4 by 4 board this prints "entries 14 to 15 are missing".
    if (static_cast<int>(level.InteractableObjects.size()) < rows * cols)
        out << "  entries " << level.InteractableObjects.size() << " to " << rows * cols - 1 << " are missing\n";

    auto keys = ParseLevelKey(level.LevelKey);
    out << "\nKey: " << (level.LevelKey.empty() ? std::string("(none)") : level.LevelKey) << " - " << keys.moves.size()
        << " moves";
    if (!keys.moves.empty()) {
        out << " (";
        for (std::size_t i = 0; i < keys.moves.size(); ++i) out << (i ? " " : "") << NameOf(keys.moves[i]);
        out << ")";
    }
    out << ", a hint plays " << keys.moveCount << "\n";
    // The key is printed as parsed first and judged afterwards, so a malformed key still shows
    // which moves were read from it.
    if (auto problem = ValidateLevelKey(level.LevelKey)) out << "  key problem: " << *problem << "\n";
    out << "Hint text: " << (level.HintKey.empty() ? std::string("(none)") : level.HintKey) << "\n";
    out << "\nLegend: P^ P> Pv P< character and facing, F goal (FF open), Zu Zd zombies, Su Sd snakes, Du Dd snake\n"
           "death points, L| L- logs, Pk pumpkin (PK closed), Sk spikes (SK closed), H hole (h filled), B block,\n"
           ", dirt, . ground; * mirrored.\n";
    return out.str();
}

}  // namespace slidecoop

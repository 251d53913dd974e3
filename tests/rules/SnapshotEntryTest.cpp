// How a running board's cell is written into an undo snapshot.
#include <gtest/gtest.h>

#include <functional>

#include "board/Cell.h"
#include "flow/SnapshotEntry.h"

namespace slidecoop {
namespace {

using Type = InteractableObjectType;

// Both members are functions that edit an object the test has just default-constructed: state
// changes a Cell, expected changes an InteractableObject. A row therefore names just the fields
// that matter to it, and whatever it leaves out is expected to keep its default value in the
// entry.
struct EntryCase {
    const char* name;
    std::function<void(Cell&)> state;
    std::function<void(InteractableObject&)> expected;  // applied to a default entry
};

// GoogleTest prints the parameter of a failing case through this operator. Without it the struct
// would be shown as raw bytes, since std::function has no printable form. It has to stay in the
// namespace of EntryCase so that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& os, const EntryCase& c) { return os << c.name; }

class SnapshotEntries : public ::testing::TestWithParam<EntryCase> {};

// The facing handed in is Down for each row, yet just the rows whose entry ends up as Player set
// direction in their expectation. The others, the block row included, expect the direction of a
// default entry. Whole entries are compared, so a flag that leaks into a row that didn't ask for
// it fails here as well.
TEST_P(SnapshotEntries, CellStateBecomesTheEntry) {
    Cell cell;
    GetParam().state(cell);
    InteractableObject expected;
    GetParam().expected(expected);
    EXPECT_EQ(SnapshotEntry(cell, Direction::Down), expected);
}

// The first row is the baseline: an untouched cell must give an untouched entry. The function at
// the end of the table turns each row's name into the test's name, so a new row needs a unique
// name made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, SnapshotEntries,
                         ::testing::Values(EntryCase{"PlainGround", [](Cell&) {}, [](InteractableObject&) {}},
                                           EntryCase{"FixedObjectKeepsItsKind",
                                                     [](Cell& c) {
                                                         // With neither character nor block on the cell, Type
                                                         // is taken straight from cellObjects. The flip flag
                                                         // and the number travel beside it, so the 7 set here
                                                         // must arrive unchanged as SnakeDeath.
                                                         c.cellObjects = Type::SnakeUp;
                                                         c.isFlip = true;
                                                         c.subSnakeDeath = 7;
                                                     },
                                                     [](InteractableObject& e) {
                                                         e.Type = Type::SnakeUp;
                                                         e.Flip = true;
                                                         e.SnakeDeath = 7;
                                                     }},
                                           EntryCase{"DeathPointRecordsItsSide",
                                                     [](Cell& c) {
                                                         // Kind and side are recorded apart: SnakeDeathDown
                                                         // becomes Type, while the DownSnake held in snake
                                                         // becomes SnakePoint. An entry with the kind alone
                                                         // would lose which end the point belongs to.
                                                         c.cellObjects = Type::SnakeDeathDown;
                                                         c.isSnakeDeathPoint = true;
                                                         c.snake = SnakeEnum::DownSnake;
                                                     },
                                                     [](InteractableObject& e) {
                                                         e.Type = Type::SnakeDeathDown;
                                                         e.SnakePoint = SnakeEnum::DownSnake;
                                                     }},
                                           EntryCase{"CharacterFacingAndWhatLiesUnderIt",
                                                     [](Cell& c) {
                                                         // The character takes over Type, so the Final in
                                                         // cellObjects can no longer be recorded there. It
                                                         // survives in the was... flags: the finish gives
                                                         // both wasFinalWithBlock and wasFinalCell, and the
                                                         // open spikes give wasOnSpikes.
                                                         c.isPlayer = true;
                                                         c.cellObjects = Type::Final;
                                                         c.isFinal = true;
                                                         c.isOpenSpikes = true;
                                                     },
                                                     [](InteractableObject& e) {
                                                         e.Type = Type::Player;
                                                         // This is the facing passed to SnapshotEntry by the
                                                         // test body; nothing in the cell holds it.
                                                         e.direction = Direction::Down;
                                                         e.wasFinalWithBlock = true;
                                                         e.wasFinalCell = true;
                                                         e.wasOnSpikes = true;
                                                     }},
                                           EntryCase{"BlockWinsOverCharacterAndCarriesItsDeathPoint",
                                                     [](Cell& c) {
                                                         // Block and character are both marked to fix the
                                                         // precedence: Type becomes Block and the facing is
                                                         // not recorded, so direction keeps its default. The
                                                         // death point and the open pumkin beneath are still
                                                         // written, because they describe the cell and not
                                                         // the piece on it.
                                                         c.isBlock = true;
                                                         c.isPlayer = true;
                                                         c.isSnakeDeathPoint = true;
                                                         c.snake = SnakeEnum::TopSnake;
                                                         c.isOpenPumkin = true;
                                                     },
                                                     [](InteractableObject& e) {
                                                         e.Type = Type::Block;
                                                         e.SnakePoint = SnakeEnum::TopSnake;
                                                         e.wasOnPumkin = true;
                                                     }},
                                           EntryCase{"FilledHoleUnderTheCharacter",
                                                     [](Cell& c) {
                                                         // As Type is needed for Player, the hole moves to
                                                         // wasOnHole and its filled state to IsOpened. Both
                                                         // are needed: wasOnHole alone would not tell a
                                                         // filled hole from an open one.
                                                         c.isPlayer = true;
                                                         c.cellObjects = Type::Hole;
                                                         c.isCloseHole = true;
                                                     },
                                                     [](InteractableObject& e) {
                                                         e.Type = Type::Player;
                                                         e.direction = Direction::Down;
                                                         e.wasOnHole = true;
                                                         e.IsOpened = true;
                                                     }},
                                           EntryCase{"ClosedHazardsAreOpenedState",
                                                     [](Cell& c) {
                                                         // No piece stands here, so Type keeps Spikes.
                                                         // IsOpened comes from isCloseSpikes, just as it
                                                         // comes from isCloseHole in the row above: true
                                                         // means the hazard has been closed.
                                                         c.cellObjects = Type::Spikes;
                                                         c.isCloseSpikes = true;
                                                     },
                                                     [](InteractableObject& e) {
                                                         e.Type = Type::Spikes;
                                                         e.IsOpened = true;
                                                     }},
                                           EntryCase{"FencesOfEverySide",
                                                     [](Cell& c) {
                                                         // Fences don't depend on an object, so Type stays at
                                                         // its default. The initializer is positional: the
                                                         // two sides raised here fill the first and last
                                                         // places, and the middle two must stay false.
                                                         c.isFenseTop = true;
                                                         c.isFenseRight = true;
                                                     },
                                                     [](InteractableObject& e) {
                                                         e.Fences = Fences{true, false, false, true};
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A cell that no longer exists gives a default entry and is not skipped. Entry i thus still
// belongs to cell i; dropping the empty one would shift the entries of the cells after it.
TEST(SnapshotBoard, OneEntryPerCellEvenWhenACellIsGone) {
    // The local pointer keeps this cell alive to the end of the test, so the second, empty
    // reference is the one that stands for a missing cell.
    auto kept = std::make_shared<Cell>();
    kept->cellObjects = Type::LogVertical;
    std::vector<platform::Ref<Cell>> cells{platform::Ref<Cell>(kept), platform::Ref<Cell>()};
    auto snapshot = SnapshotBoard(cells, Direction::Up);
    // The size is asserted, not just expected, because the next lines index into the vector and
    // must not run on a shorter one.
    ASSERT_EQ(snapshot.size(), 2u);
    EXPECT_EQ(snapshot[0].Type, Type::LogVertical);
    EXPECT_EQ(snapshot[1], InteractableObject{});
}

}  // namespace
}  // namespace slidecoop

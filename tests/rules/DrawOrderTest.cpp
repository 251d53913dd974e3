// Where the character lands in the drawing order when it stops: over the
// pumpkin, spikes or hole of its cell and over its upper fences, under its
// lower fences, and under everything of the cells in front of it.
#include "tests/rules/RulesScene.h"

namespace slidecoop::rulestest {
namespace {

using ObjectRef = platform::Ref<platform::GameObject>;

struct DrawRow {
    const char* fixture;
    Direction direction;
    int stopCell;
    ObjectRef Cell::*object;  // the object the character is placed against (null: see `offset`)
    int offset;               // +1 directly over it, -1 directly under it
};

std::ostream& operator<<(std::ostream& os, const DrawRow& r) { return os << r.fixture; }

class DrawOrder : public ::testing::TestWithParam<DrawRow> {};

TEST_P(DrawOrder, TheCharacterStopsInItsPlaceForTheCell) {
    const DrawRow& row = GetParam();
    RulesScene s;
    s.Load(row.fixture);
    s.Play(row.direction);
    ASSERT_EQ(s.game->PlayerCell, row.stopCell);
    const ObjectRef& against = s.At(row.stopCell).*row.object;
    ASSERT_TRUE(against);
    EXPECT_EQ(s.SiblingOf(s.rules->player), s.SiblingOf(against) + row.offset);
}

using D = Direction;
INSTANTIATE_TEST_SUITE_P(Rows, DrawOrder,
                         ::testing::Values(DrawRow{"draw-pumpkin", D::Right, 2, &Cell::pumkin, +1},
                                           DrawRow{"draw-spikes", D::Right, 2, &Cell::spikes, +1},
                                           DrawRow{"draw-right-fence", D::Right, 1, &Cell::rightFense, -1},
                                           DrawRow{"draw-bottom-fence", D::Right, 1, &Cell::botFense, -1},
                                           DrawRow{"draw-left-fence", D::Down, 4, &Cell::leftFense, +1},
                                           DrawRow{"draw-top-fence", D::Up, 2, &Cell::topFense, +1}),
                         [](const auto& info) {
                             std::string n = info.param.fixture;
                             for (auto& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

TEST(DrawOrderPlain, APlainCellGoesUnderTheFirstObjectOfALaterCellOrLast) {
    RulesScene s;
    s.Load("log-ahead");
    s.Play(Direction::Right);
    auto log = s.board.pieces->Find("LogVertical");
    ASSERT_TRUE(log);
    EXPECT_EQ(s.SiblingOf(s.rules->player), s.SiblingOf(log) - 1);

    RulesScene last;
    last.Load("draw-last");  // the character was placed before the fence of cell 1
    ASSERT_LT(last.SiblingOf(last.rules->player), last.SiblingOf(last.At(1).topFense));
    last.Play(Direction::Down);
    EXPECT_EQ(last.game->PlayerCell, 2);
    EXPECT_EQ(last.SiblingOf(last.rules->player), last.board.pieces->childCount() - 1);
}

TEST(DrawOrderPlain, TheCharacterSteppingIntoAHoleIsDrawnOverIt) {
    RulesScene s;
    s.Load("hole-ahead");
    auto hole = s.At(1).subHole;
    s.Move(Direction::Right);
    s.Frames(1);
    EXPECT_EQ(s.SiblingOf(s.rules->player), s.SiblingOf(hole) + 1);
}

TEST(DrawOrderPlain, RecountSortsTheRecordsByTheirPresentPlace) {
    RulesScene s;
    s.Load("draw-bottom-fence");
    auto& records = s.rules->subElements;
    ASSERT_GE(records.size(), 2u);
    // Move the first object to the end and let the recount find out.
    records.front()->element->SetAsLastSibling();
    s.rules->RecountSibling();
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i]->siblingIndex, records[i]->element->GetSiblingIndex());
        if (i > 0) {
            EXPECT_LT(records[i - 1]->siblingIndex, records[i]->siblingIndex);
        }
    }
}

}  // namespace
}  // namespace slidecoop::rulestest

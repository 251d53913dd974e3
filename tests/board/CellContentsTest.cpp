// The objects with two states, the goal, the death points and the
// drawing-order queries of a square.
#include <gtest/gtest.h>

#include "board/LevelDrawing.h"
#include "board/LevelFile.h"
#include "tests/board/BoardHarness.h"

namespace slidecoop {
namespace {

using boardtest::BoardHarness;
using boardtest::MakeLevel;
using T = InteractableObjectType;
using V = std::vector<std::string>;

// One plain square on a fresh board, to put things on.
class CellContents : public ::testing::Test {
protected:
    // Each test starts from zero pieces and zero records, because the single default entry puts
    // nothing on its square. Build also runs one frame, so the cell has already started when a
    // test touches it. The counts and child indices below rely on both.
    void SetUp() override { h.Build(MakeLevel(1, 1)); }
    Cell& cell() { return *h.CellAt(0); }
    BoardHarness h;
};

// The argument says whether the hole is filled. With false the square is deadly, and one record is
// kept for the hole object.
TEST_F(CellContents, OpenHoleIsDeadlyAndRecorded) {
    cell().SetHole(false);
    EXPECT_TRUE(cell().isHole);
    EXPECT_TRUE(cell().isDeadly);
    EXPECT_FALSE(cell().isCloseHole);
    EXPECT_EQ(cell().cellObjects, T::Hole);
    ASSERT_EQ(h.rules->subElements.size(), 1u);
    EXPECT_TRUE(h.rules->subElements[0]->isHole);
    ASSERT_TRUE(cell().subHole);
    // The record can be reached by list position or by looking up the piece itself. Both ways must
    // lead to the same record, or a change made through one would be missed through the other.
    EXPECT_EQ(h.rules->elementsDict.at(cell().subHole), h.rules->subElements[0]);
    // Here 0 is the real position, since the hole is the sole piece. The same number is the answer
    // when a square has no such object, so it proves nothing without the subHole check above.
    EXPECT_EQ(cell().GetHoleSibling(), 0);
}

TEST_F(CellContents, FilledHoleLiesAtTheBottomUnderItsCover) {
    cell().SetPumkin(false);  // something already on the board
    cell().SetHole(true);
    EXPECT_TRUE(cell().isCloseHole);
    EXPECT_FALSE(cell().isHole);
    EXPECT_FALSE(cell().isDeadly);
    EXPECT_FALSE(cell().subHole);
    EXPECT_EQ(h.rules->subElements.size(), 1u) << "only the pumpkin is recorded";
    // Plain appending would have left the pumpkin first. The hole goes to index 0 and its cover to
    // index 1, which pushes the older piece up to 2.
    EXPECT_EQ(h.PieceNames(), (V{"Hole", "Block", "Pumkin"}));
    EXPECT_EQ(h.board.pieces->GetChild(1)->GetComponent<platform::Image>()->sprite, "_Sprites/CloseHole");
    EXPECT_EQ(cell().GetHoleSibling(), 0) << "no open hole to answer for";
}

// isOpen goes to the setter unchanged, and true selects the closed image and flags: OpenPumpkin
// passes false, ClosedSpikes passes true. Keep that in mind when adding a case.
struct TwoStateCase {
    std::string what;
    bool spikes;
    bool isOpen;
};

// CellContents already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class TwoStateTest : public CellContents, public ::testing::WithParamInterface<TwoStateCase> {};

TEST_P(TwoStateTest, FlagsImageAndRecord) {
    const auto& c = GetParam();
    if (c.spikes)
        cell().SetSpikes(c.isOpen);
    else
        cell().SetPumkin(c.isOpen);
    auto object = c.spikes ? cell().spikes : cell().pumkin;
    ASSERT_TRUE(object);
    EXPECT_EQ(object->parent(), h.board.pieces.get());
    // Both kinds share the cell's one animator field, so it has to point at the object just made.
    EXPECT_EQ(cell().animator, object->GetComponent<platform::FrameAnimation>());
    EXPECT_EQ(cell().cellObjects, c.spikes ? T::Spikes : T::Pumkin);
    const std::string image = object->GetComponent<platform::Image>()->sprite;
    if (c.spikes) {
        // Closed spikes kill but do not block, while a closed pumpkin blocks but does not kill.
        // Each branch also checks the flag its kind must leave unset.
        EXPECT_EQ(cell().isCloseSpikes, c.isOpen);
        EXPECT_EQ(cell().isDeadly, c.isOpen);
        EXPECT_EQ(cell().isOpenSpikes, !c.isOpen);
        EXPECT_FALSE(cell().isBlocked);
        EXPECT_EQ(image, c.isOpen ? "_Sprites/CloseSpikes" : "_Sprites/Spikes");
    } else {
        EXPECT_EQ(cell().isClosePumkin, c.isOpen);
        EXPECT_EQ(cell().isBlocked, c.isOpen);
        EXPECT_EQ(cell().isOpenPumkin, !c.isOpen);
        EXPECT_FALSE(cell().isDeadly);
        EXPECT_EQ(image, c.isOpen ? "_Sprites/ClosePumkin" : "_Sprites/Pumkin");
    }
    ASSERT_EQ(h.rules->subElements.size(), 1u);
    EXPECT_EQ(h.rules->subElements[0]->isSpikes, c.spikes);
    EXPECT_EQ(h.rules->subElements[0]->element, object);
}

INSTANTIATE_TEST_SUITE_P(States, TwoStateTest,
                         ::testing::Values(TwoStateCase{"OpenPumpkin", false, false},
                                           TwoStateCase{"ClosedPumpkin", false, true},
                                           TwoStateCase{"OpenSpikes", true, false},
                                           TwoStateCase{"ClosedSpikes", true, true}),
                         [](const auto& info) { return info.param.what; });

// A goal consists of two pieces, each with its own record, and both stay hidden while it is
// closed. Opening it shows the box but not the chickens outside it.
TEST_F(CellContents, GoalClosedOrOpen) {
    cell().SetFinal(7, false);
    EXPECT_FALSE(cell().isFinal);
    EXPECT_EQ(h.rules->FinalCell, 7);
    EXPECT_FALSE(h.rules->chickenBox->activeSelf());
    EXPECT_FALSE(h.rules->chickenOut->activeSelf());
    EXPECT_EQ(h.PieceNames(), (V{"ChickensOut", "ChickensBox"}));
    EXPECT_EQ(h.rules->subElements.size(), 2u);

    h.rules->chickenBox->GetComponent<platform::Image>()->color.a = 0;  // faded out by an earlier win
    cell().SetFinal(7, true);
    EXPECT_TRUE(cell().isFinal);
    EXPECT_TRUE(h.rules->chickenBox->activeSelf());
    EXPECT_FALSE(h.rules->chickenOut->activeSelf());
    EXPECT_EQ(h.rules->chickenBox->GetComponent<platform::Image>()->color, (platform::Color{1, 1, 1, 1}));
    // The second SetFinal adds a new pair instead of reusing the first. The old pair holds indices
    // 0 and 1, the new one 2 and 3, and the box is the later of the two.
    EXPECT_EQ(h.rules->chickenBox, h.board.pieces->GetChild(3)) << "the rules keep the last goal's objects";
}

// A given side wins over flip; flip decides when given is None. The side then sets the mirroring:
// LeftSnake and RightSnake give scale 1, TopSnake and DownSnake give -1.
struct DeathPointCase {
    bool down;  // SetSnakeDeathDown
    bool flip;
    SnakeEnum given, side;
    float scaleX;
};

class DeathPointTest : public CellContents, public ::testing::WithParamInterface<DeathPointCase> {};

TEST_P(DeathPointTest, SideAndMirror) {
    const auto& c = GetParam();
    // The pumpkin takes index 0 first, so finding the death point there later proves it was
    // inserted below. The pumpkin also accounts for the single record counted at the end.
    cell().SetPumkin(false);
    if (c.down)
        cell().SetSnakeDeathDown(c.flip, c.given);
    else
        cell().SetSnakeDeathUp(c.flip, c.given);
    EXPECT_EQ(cell().snake, c.side);
    EXPECT_EQ(cell().cellObjects, c.down ? T::SnakeDeathDown : T::SnakeDeathUp);
    EXPECT_TRUE(cell().isSnakeDeathPoint && cell().isSnakeDeathNext);
    ASSERT_TRUE(cell().subDeathPoint);
    EXPECT_EQ(cell().subDeathPoint->localScale, (platform::Vec3{c.scaleX, 1, 1}));
    EXPECT_EQ(cell().subDeathPoint, h.board.pieces->GetChild(0)) << "beneath everything";
    EXPECT_EQ(cell().subDeathImage, cell().subDeathPoint->GetComponent<platform::Image>());
    EXPECT_EQ(h.rules->subElements.size(), 1u) << "a death point is not recorded";
}

// The third case shows the precedence: flip alone would choose TopSnake with scale -1, as in the
// second case, but the given LeftSnake yields scale 1.
INSTANTIATE_TEST_SUITE_P(Sides, DeathPointTest,
                         ::testing::Values(DeathPointCase{false, false, SnakeEnum::None, SnakeEnum::LeftSnake, 1},
                                           DeathPointCase{false, true, SnakeEnum::None, SnakeEnum::TopSnake, -1},
                                           DeathPointCase{false, true, SnakeEnum::LeftSnake, SnakeEnum::LeftSnake, 1},
                                           DeathPointCase{false, false, SnakeEnum::RightSnake, SnakeEnum::TopSnake, -1},
                                           DeathPointCase{true, false, SnakeEnum::None, SnakeEnum::RightSnake, 1},
                                           DeathPointCase{true, true, SnakeEnum::None, SnakeEnum::DownSnake, -1},
                                           DeathPointCase{true, false, SnakeEnum::DownSnake, SnakeEnum::DownSnake, -1},
                                           DeathPointCase{true, true, SnakeEnum::RightSnake, SnakeEnum::RightSnake,
                                                          1}));

TEST_F(CellContents, DeathPointFadesOutAndStays) {
    cell().SetSnakeDeathUp(false, SnakeEnum::None);
    cell().UnsetDeath(0.3f);
    // Half a second outlasts the 0.3 second fade, so alpha can be compared with exactly 0. The
    // object itself survives, invisible.
    platform::headless::RunSeconds(h.scene, 0.5f);
    EXPECT_EQ(cell().subDeathImage->color.a, 0.f);
    EXPECT_TRUE(cell().subDeathPoint);
}

TEST_F(CellContents, SiblingQueriesFollowTheContainerAndForgetRemovedObjects) {
    cell().SetSpikes(false);
    cell().SetPumkin(false);
    EXPECT_EQ(cell().GetSpikesSibling(), 0);
    EXPECT_EQ(cell().GetPumkinSibling(), 1);
    // Moving the pumpkin to the front changes both answers, 1 to 0 and 0 to 1, so a query must
    // read the container's present order and not an index stored at creation.
    cell().pumkin->SetAsFirstSibling();
    EXPECT_EQ(cell().GetPumkinSibling(), 0);
    EXPECT_EQ(cell().GetSpikesSibling(), 1);
    // The spikes last answered 1, so their 0 after the clearing cannot be a leftover value. The
    // left fence was never set on this square and gives the same 0.
    h.manager->ClearChilds(h.board.pieces);
    platform::headless::RunFrames(h.scene, 1);
    EXPECT_EQ(cell().GetPumkinSibling(), 0);
    EXPECT_EQ(cell().GetSpikesSibling(), 0);
    EXPECT_EQ(cell().GetLeftFenseSibling(), 0);
}

TEST_F(CellContents, RefillKeepsEdgesFencesAndSnakeFlags) {
    InteractableObject snake;
    snake.Type = T::SnakeDown;
    snake.Fences.Left = true;
    cell().SetData(snake, 0, false, 0);
    // Set by hand, as no play takes place here. The second SetData must leave it alone while it
    // resets isEnemy and cellObjects.
    cell().isDeadEnemy = true;
    cell().SetData(InteractableObject{}, 0, false, 0);
    EXPECT_FALSE(cell().isEnemy);
    EXPECT_EQ(cell().cellObjects, T::None);
    EXPECT_TRUE(cell().isSnake) << "only the rules clear a snake";
    EXPECT_TRUE(cell().isFenseLeft) << "fence flags are never cleared";
    EXPECT_TRUE(cell().isDeadEnemy);
    EXPECT_TRUE(cell().isTop && cell().isLeft);
}

TEST(LevelDrawing, TenByTenFixture) {
    // The path is formed by joining adjacent string literals, so the macro has to expand to a
    // literal and not to a variable.
    auto level = ReadLevelFile(SLIDECOOP_TEST_FIXTURES "/board/Level 100.json");
    auto text = DrawLevel(level);
    EXPECT_NE(text.find("Level 100: 10 rows x 10 columns"), std::string::npos) << text;
    // Row 0: the character facing down, a fence between 5 and 6 and on the right edge of 9.
    EXPECT_NE(text.find("0   :Pv   .   .  Zu   .   . | .  Zd*  .   . |"), std::string::npos) << text;
    // The fence above and below square 50 (row 5, column 0).
    EXPECT_NE(text.find("    +---+   +"), std::string::npos) << text;
    // Squares are numbered row by row: 62 is 6 * 10 + 2, and its death point 61 is the neighbour
    // in column 1.
    EXPECT_NE(text.find("62  row 6, column 2: SnakeUp, death point at 61, flipped"), std::string::npos) << text;
    // The letters before the dash are the moves, six here, and the number after it is how many of
    // them a hint plays.
    EXPECT_NE(text.find("Key: DRDRUL-3 - 6 moves (Down Right Down Right Up Left), a hint plays 3"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("key problem"), std::string::npos);
}

}  // namespace
}  // namespace slidecoop

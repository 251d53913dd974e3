// A move that starts while the last one is still stepping (swiping comes
// back a velocity after the swipe, and a long slide at a short velocity
// takes longer than that) ends the running slide where its last step left
// it. The pieces must then stand on the cells the logic reached: the undo
// snapshot the new move takes is the board an undo gives back.
#include "tests/rules/RulesScene.h"

namespace slidecoop::rulestest {
namespace {

using T = InteractableObjectType;

int Count(const std::vector<InteractableObject>& snapshot, T type) {
    int n = 0;
    for (auto& entry : snapshot) n += entry.Type == type ? 1 : 0;
    return n;
}

TEST(InterruptedSlide, TheCharacterStaysOnTheCellItReachedAndInTheSnapshot) {
    RulesScene s;
    s.Load("slide-edge");  // one row of three cells, the character on the first
    s.Move(Direction::Right);
    s.Frames(1);
    ASSERT_EQ(s.game->PlayerCell, 1) << "one step taken, the next one waits for its frame";
    ASSERT_TRUE(s.scene.HasPendingWork(*s.rules));

    // Up is the board's edge here: the character only turns, no slide of its own.
    s.Move(Direction::Up);
    ASSERT_EQ(s.game->SaveCells.size(), 2u);
    const auto& snapshot = s.game->SaveCells.back();
    EXPECT_EQ(Count(snapshot, T::Player), 1);
    EXPECT_EQ(snapshot[1].Type, T::Player) << "recorded where the slide was cut";
    s.RunToRest();
    EXPECT_EQ(s.game->PlayerCell, 1);
    EXPECT_EQ(s.PlayerCellsMarked(), 1);
    EXPECT_TRUE(s.At(1).isPlayer);
    auto moves = s.PlayerMoves();
    ASSERT_FALSE(moves.empty());
    EXPECT_TRUE(platform::Near(moves.back().target, s.PieceAt(1))) << "drawn where it stands";

    s.game->LoadMap(false);
    s.Frames(1);
    EXPECT_EQ(s.game->PlayerCell, 1);
    EXPECT_EQ(s.PlayerCellsMarked(), 1);
    s.Play(Direction::Right);
    EXPECT_EQ(s.game->PlayerCell, 2) << "the board is still playable";
}

TEST(InterruptedSlide, APushCutShortLeavesTheBlockOnItsCellAndDoesNotCarryOn) {
    RulesScene s;
    s.Load("block-long-run");  // one row of six cells: the character, the block, four free cells
    s.Move(Direction::Right);
    s.Frames(2);
    ASSERT_TRUE(s.rules->BlockConnected);
    ASSERT_EQ(s.game->PlayerCell, 2);
    ASSERT_EQ(s.game->BlockCell, 3);

    s.Move(Direction::Left);
    EXPECT_FALSE(s.rules->BlockConnected) << "the push ended with the slide";
    const auto snapshot = s.game->SaveCells.back();
    EXPECT_EQ(Count(snapshot, T::Player), 1);
    EXPECT_EQ(Count(snapshot, T::Block), 1);
    EXPECT_EQ(snapshot[2].Type, T::Player);
    EXPECT_EQ(snapshot[3].Type, T::Block);

    s.RunToRest();
    EXPECT_EQ(s.game->PlayerCell, 0) << "slid back to the edge alone";
    EXPECT_EQ(s.PlayerCellsMarked(), 1);
    EXPECT_TRUE(s.At(3).isBlock);
    EXPECT_TRUE(s.At(3).subBlock);
    int blocks = 0;
    for (auto& cell : s.game->PlayCells) blocks += cell->isBlock ? 1 : 0;
    EXPECT_EQ(blocks, 1);
    auto blockMoves = s.BlockMoves();
    ASSERT_FALSE(blockMoves.empty());
    EXPECT_TRUE(platform::Near(blockMoves.back().target, s.PieceAt(3))) << "drawn where it stands";

    s.game->LoadMap(false);
    s.Frames(1);
    EXPECT_EQ(s.game->PlayerCell, 2);
    EXPECT_TRUE(s.At(2).isPlayer);
    EXPECT_TRUE(s.At(3).isBlock);
    s.Play(Direction::Right);
    EXPECT_EQ(s.game->BlockCell, 5) << "the block is pushed on from where it was left";
    EXPECT_EQ(s.game->PlayerCell, 4);
}

}  // namespace
}  // namespace slidecoop::rulestest

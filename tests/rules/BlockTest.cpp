// Pushing the block: each row of the block rules, the tweens of both pieces
// (the character's at half the block's duration), and the hole sequence.
#include "tests/rules/RulesScene.h"

namespace slidecoop::rulestest {
namespace {

constexpr int kNone = -1;

struct BlockRule {
    const char* fixture;
    Direction direction;
    int playerCell;
    int blockOn;          // the cell marked isBlock afterwards (kNone: the block filled a hole)
    int playerTweenCell;  // where the character's one tween goes (kNone: none)
    float playerTween;    // its duration in velocities
    int blockTweenCell;
    int pops;
    int stopFrame;
};

std::ostream& operator<<(std::ostream& os, const BlockRule& r) { return os << r.fixture; }

class BlockRules : public ::testing::TestWithParam<BlockRule> {};

TEST_P(BlockRules, PushEndsAsTheFirstMatchingRowSays) {
    const BlockRule& row = GetParam();
    RulesScene s;
    s.Load(row.fixture);
    auto blocks = [&] {
        int n = 0;
        for (auto& cell : s.game->PlayCells) n += cell->isBlock ? 1 : 0;
        return n;
    };
    const int before = blocks();
    s.Move(row.direction);
    s.RunToRest();

    EXPECT_EQ(s.game->PlayerCell, row.playerCell);
    EXPECT_FALSE(s.rules->BlockConnected);
    EXPECT_EQ(blocks(), row.blockOn == kNone ? before - 1 : before);
    if (row.blockOn != kNone) {
        EXPECT_TRUE(s.At(row.blockOn).isBlock);
        EXPECT_TRUE(s.At(row.blockOn).subBlock);
    }
    EXPECT_EQ(s.PlayerCellsMarked(), 1);
    EXPECT_TRUE(s.At(row.playerCell).isPlayer);

    auto playerMoves = s.PlayerMoves();
    ASSERT_EQ(playerMoves.size(), 1u);
    EXPECT_TRUE(platform::Near(playerMoves[0].target, s.PieceAt(row.playerTweenCell)));
    EXPECT_FLOAT_EQ(playerMoves[0].duration, row.playerTween * kVelocity);
    EXPECT_EQ(s.FrameOf(playerMoves[0]), row.stopFrame);

    auto blockMoves = s.BlockMoves();
    if (row.blockTweenCell == kNone) {
        EXPECT_TRUE(blockMoves.empty());
    } else {
        ASSERT_EQ(blockMoves.size(), 1u);
        EXPECT_TRUE(platform::Near(blockMoves[0].target, s.PieceAt(row.blockTweenCell)));
        EXPECT_FLOAT_EQ(blockMoves[0].duration, kVelocity);
    }
    EXPECT_EQ(s.Pops(), row.pops);
}

using D = Direction;
INSTANTIATE_TEST_SUITE_P(
    Rows, BlockRules,
    ::testing::Values(
        // a fence between the pieces or behind the block releases it at once, without a stop
        BlockRule{"block-fence-between", D::Right, 0, 1, 0, 1, 1, 0, 1},
        BlockRule{"block-fence-far", D::Right, 0, 1, 0, 1, 1, 0, 1},
        BlockRule{"block-up-fence-far", D::Up, 6, 4, 6, 1, 4, 0, 1},
        // the block already on the board's edge; only the character is tweened
        BlockRule{"block-on-edge", D::Right, 0, 1, 0, 0.5f, kNone, 1, 1},
        // into the hole; the character takes the block's cell, no vibration
        BlockRule{"block-into-hole", D::Right, 1, kNone, 1, 0.5f, 2, 0, 1},
        // Down tests the hole before the fence behind the block: the block drops through it
        BlockRule{"block-down-fence-far-hole", D::Down, 2, kNone, 2, 0.5f, 4, 0, 1},
        // something beyond the block (the goal, a log, a block, a near fence, a zombie): both pieces stay
        BlockRule{"block-goal-beyond", D::Right, 0, 1, 0, 0.5f, 1, 1, 1},
        BlockRule{"block-log-beyond", D::Right, 0, 1, 0, 0.5f, 1, 1, 1},
        BlockRule{"block-block-beyond", D::Right, 0, 1, 0, 0.5f, 1, 1, 1},
        BlockRule{"block-fence-beyond-near", D::Right, 0, 1, 0, 0.5f, 1, 1, 1},
        BlockRule{"block-zombie-beyond", D::Right, 0, 1, 0, 0.5f, 1, 1, 1},
        // Down's own test of the fence behind the block
        BlockRule{"block-down-fence-far", D::Down, 0, 2, 0, 0.5f, 2, 1, 1},
        // a fence on the far side of the cell beyond; both pieces advance one cell
        BlockRule{"block-fence-beyond-far", D::Right, 1, 2, 1, 0.5f, 2, 1, 1},
        // the cell beyond on the board's edge
        BlockRule{"block-edge-beyond", D::Right, 1, 2, 1, 0.5f, 2, 1, 1},
        // two free cells beyond, then the board's edge
        BlockRule{"block-free-run", D::Right, 3, 4, 3, 0.5f, 4, 1, 3}),
    [](const auto& info) {
        std::string n = info.param.fixture;
        for (auto& c : n)
            if (c == '-') c = '_';
        return n;
    });

TEST(Block, TheBlockFillsTheHoleAndSwipingReturnsAfterTwoVelocities) {
    RulesScene s;
    s.Load("block-into-hole");
    auto hole = s.At(2).subHole;
    ASSERT_TRUE(hole);
    s.Move(Direction::Right);
    s.Frames(1);
    EXPECT_EQ(s.Sounds(), (std::vector<Sound>{{"Block Fall", 0.8f}}));
    EXPECT_TRUE(s.At(2).isCloseHole);
    EXPECT_FALSE(s.At(2).isHole);
    EXPECT_FALSE(s.At(2).isDeadly);
    EXPECT_EQ(s.game->BlockCell, 2);

    auto block = s.rules->block;
    auto animation = block->GetComponent<platform::FrameAnimation>();
    s.Frames(14);  // frame 15: the swipe's own SetCanSwipe leaves swiping off
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_FALSE(s.game->IsCanSwipe);
    s.Frames(1);  // frame 16: a velocity after the fall
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_EQ(animation->clipName(), s.rules->m_cubeAnimation.name);
    EXPECT_EQ(s.RunToRest(), 31);
    EXPECT_TRUE(s.game->IsCanSwipe);

    // Hole and block lie under everything, and neither is ordered any more.
    EXPECT_EQ(s.SiblingOf(hole), 0);
    EXPECT_EQ(s.SiblingOf(block), 1);
    for (auto& record : s.rules->subElements) {
        EXPECT_NE(record->element, hole);
        EXPECT_NE(record->element, block);
    }

    // The filled hole is ground: the character walks over it to the edge.
    s.Play(Direction::Right);
    EXPECT_EQ(s.game->PlayerCell, 3);
    EXPECT_FALSE(s.game->IsPlayerDead);
}

TEST(Block, ABlockThatCannotPlayItsAnimationStillGivesSwipingBack) {
    RulesScene s;
    s.Load("block-into-hole");
    s.Move(Direction::Right);
    s.Frames(1);
    s.scene.Destroy(s.rules->block);  // the block's animation player is gone with it
    EXPECT_EQ(s.RunToRest(), 31);
    EXPECT_TRUE(s.platform.log.Has("Error in playing"));
    EXPECT_TRUE(s.game->IsCanSwipe);
}

TEST(Block, OpenHazardsBeyondTheBlockDoNotStopItAndCloseBehindTheCharacter) {
    RulesScene s;
    s.Load("block-over-pumpkin");
    s.Play(Direction::Right);
    EXPECT_EQ(s.game->BlockCell, 4);
    EXPECT_EQ(s.game->PlayerCell, 3);
    EXPECT_TRUE(s.At(2).isClosePumkin);
    EXPECT_TRUE(s.At(2).isBlocked);
    EXPECT_EQ(s.Sounds(), (std::vector<Sound>{{"Pumpkin", 0.9f}}));
}

TEST(Block, ASettledPushRefreshesTheBlocksPlaceBeforeTheCharacters) {
    RulesScene s;
    s.Load("block-free-run");
    s.Play(Direction::Right);
    auto& pieces = *s.board.pieces;
    // Nothing stands beyond the block, so it goes last; the character's cell
    // comes before the block's, so it goes directly under the block.
    EXPECT_EQ(s.SiblingOf(s.rules->block), pieces.childCount() - 1);
    EXPECT_EQ(s.SiblingOf(s.rules->player), pieces.childCount() - 2);
    EXPECT_FALSE(s.rules->WasBlockConnected);
    EXPECT_TRUE(s.rules->isSiblingPlayer);
    EXPECT_EQ(s.rules->elementsDict.at(s.rules->block)->cellIndex, 4);
}

TEST(Block, AFenceFarSideOfTheBlocksCellIsOnlyMetByTheCharacterAfterTheFirstStep) {
    // Once the push is under way the fences tested are those of the cell the
    // block started on and of the character's cell: a fence that turns up on
    // the block's present cell lets the block through, and stops the push
    // one step later, with the block beyond it.
    RulesScene s;
    s.Load("block-long-run");
    s.Move(Direction::Right);
    s.Frames(1);
    ASSERT_EQ(s.game->BlockCell, 2);
    s.At(2).isFenseRight = true;
    s.RunToRest();
    EXPECT_EQ(s.game->BlockCell, 3);
    EXPECT_TRUE(s.At(3).isBlock);
    EXPECT_EQ(s.game->PlayerCell, 2);
    EXPECT_EQ(s.Pops(), 0) << "released, not stopped";
    auto blockMoves = s.BlockMoves();
    ASSERT_EQ(blockMoves.size(), 1u);
    EXPECT_TRUE(platform::Near(blockMoves[0].target, s.PieceAt(3)));
}

}  // namespace
}  // namespace slidecoop::rulestest

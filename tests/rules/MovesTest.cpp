// The move routine and the character rules: where the character ends up,
// the single tween that shows the slide, the stop's vibration, and when
// swiping comes back.
#include "tests/rules/RulesScene.h"

namespace slidecoop::rulestest {
namespace {

struct CharacterRule {
    const char* fixture;
    int playerCell;  // where the character stands afterwards
    int drawnOn;     // the cell the one tween carries it to
    int stopFrame;   // the frame of the move in which the slide ended
    int pops;
    bool dead;
};

std::ostream& operator<<(std::ostream& os, const CharacterRule& r) { return os << r.fixture; }

class CharacterRules : public ::testing::TestWithParam<CharacterRule> {};

TEST_P(CharacterRules, MovingRightEndsAsTheFirstMatchingRowSays) {
    const CharacterRule& row = GetParam();
    RulesScene s;
    s.Load(row.fixture);
    s.Move(Direction::Right);
    s.Frames(row.stopFrame + 2 * 15);

    EXPECT_EQ(s.game->PlayerCell, row.playerCell);
    auto moves = s.PlayerMoves();
    ASSERT_EQ(moves.size(), 1u) << "one tween per move, whatever the distance";
    EXPECT_TRUE(platform::Near(moves[0].target, s.PieceAt(row.drawnOn)));
    EXPECT_FLOAT_EQ(moves[0].duration, kVelocity);
    EXPECT_EQ(s.FrameOf(moves[0]), row.stopFrame) << "one cell per frame";
    EXPECT_EQ(s.Pops(), row.pops);
    EXPECT_EQ(s.game->IsPlayerDead, row.dead);
    if (row.dead) {
        EXPECT_EQ(s.PlayerCellsMarked(), 0) << "after stepping into death no cell holds the character";
    } else {
        EXPECT_EQ(s.PlayerCellsMarked(), 1);
        EXPECT_TRUE(s.At(row.playerCell).isPlayer);
        EXPECT_TRUE(s.rules->IsStopMove);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CharacterRules,
    ::testing::Values(CharacterRule{"fence-own", 0, 0, 1, 1, false},        // a fence on the character's own cell
                      CharacterRule{"fence-next-near", 0, 0, 1, 1, false},  // a fence on the near side of the next cell
                      CharacterRule{"hole-ahead", 0, 1, 1, 0, true},        // drawn on the hole
                      CharacterRule{"goal-ahead", 1, 1, 2, 1, false},       // stops in front of it
                      CharacterRule{"zombie-ahead", 0, 0, 1, 1, false},     // a zombie in the next cell
                      CharacterRule{"fence-next-far", 1, 1, 1, 1, false},   // a fence on the far side of the next cell
                      CharacterRule{"slide-edge", 2, 2, 2, 1, false},       // slides, then stops at the edge
                      CharacterRule{"log-ahead", 1, 1, 1, 1, false}),       // blocked, found before the step's frame
    [](const auto& info) {
        std::string n = info.param.fixture;
        for (auto& c : n)
            if (c == '-') c = '_';
        return n;
    });

TEST(Moves, SwipingReturnsOneVelocityAfterTheSwipeUnlessTheGoalWasReached) {
    RulesScene s;
    s.Load("slide-edge");
    s.Move(Direction::Right);
    s.Frames(14);
    EXPECT_FALSE(s.game->IsCanSwipe);
    s.Frames(1);
    EXPECT_TRUE(s.game->IsCanSwipe);

    RulesScene goal;
    goal.Load("goal-ahead");
    goal.Move(Direction::Right);
    goal.Frames(15);
    EXPECT_TRUE(goal.rules->isFinalMove);
    EXPECT_FALSE(goal.game->IsCanSwipe);
}

TEST(Moves, ASwipeTowardsTheEdgeOfItsOwnCellOnlyTurnsTheCharacter) {
    RulesScene s;
    s.Load("slide-edge");
    s.Move(Direction::Left);
    EXPECT_EQ(s.swipe->PlayerImage->gameObject().localScale.x, -1) << "faces Left";
    EXPECT_EQ(s.RunToRest(), 15);
    EXPECT_EQ(s.game->PlayerCell, 0);
    EXPECT_TRUE(s.PlayerMoves().empty());
    EXPECT_EQ(s.Pops(), 0);
    EXPECT_EQ(s.game->WasPlayerDirection, Direction::Left);
    EXPECT_EQ(s.game->CurrentDirection, Direction::Right) << "the facing the board started with";
    ASSERT_EQ(s.game->SaveCells.size(), 1u) << "still snapshotted, so an undo returns here";
    EXPECT_EQ(s.game->SaveCells[0][0].Type, InteractableObjectType::Player);
}

TEST(Moves, BoardWithOneCellPerRowTakesUpAndDownForLeftAndRight) {
    RulesScene s;
    s.Load("one-cell-rows");
    ASSERT_EQ(s.game->Column, 1);
    s.Play(Direction::Down);
    EXPECT_EQ(s.game->PlayerCell, 1) << "every cell has both side edges, so the slide stops after one cell";
    EXPECT_EQ(s.Pops(), 1);
    s.Play(Direction::Up);
    EXPECT_EQ(s.game->PlayerCell, 0);
}

TEST(Moves, StoppingOnTheLeftEdgeSettlesOneVelocityLater) {
    // A stop on a live death point kills once the closing checks run: at once
    // on the right edge, a velocity later on the left one.
    for (auto [fixture, direction, deathFrame] :
         {std::tuple{"edge-stop-right-on-death-point", Direction::Right, 2},
          std::tuple{"edge-stop-left-on-death-point", Direction::Left, 2 + 15}}) {
        RulesScene s;
        s.Load(fixture);
        s.Move(direction);
        s.Frames(deathFrame - 1);
        EXPECT_FALSE(s.game->IsPlayerDead) << fixture;
        s.Frames(1);
        EXPECT_TRUE(s.game->IsPlayerDead) << fixture;
    }
}

TEST(Moves, ADirectionOutsideTheFourStartsNothingButGivesSwipingBack) {
    RulesScene s;
    s.Load("slide-edge");
    s.Move(static_cast<Direction>(7));
    EXPECT_EQ(s.RunToRest(), 15);
    EXPECT_EQ(s.game->PlayerCell, 0);
    EXPECT_TRUE(s.PlayerMoves().empty());
}

TEST(Moves, ACharacterCellOffTheBoardGivesSwipingBackAtOnce) {
    RulesScene s;
    s.Load("slide-edge");
    s.game->PlayerCell = 40;
    s.Move(Direction::Right);
    EXPECT_TRUE(s.game->IsCanSwipe);
    EXPECT_FALSE(s.scene.HasPendingWork(*s.rules));
}

TEST(Moves, AStepOffTheBoardIsAbandonedWithTheCharacterStillOnTheBoard) {
    // Edge flags that do not match the board (a damaged record) would send
    // the slide past the last cell.
    RulesScene s;
    s.Load("slide-edge");
    s.At(2).isRight = false;
    s.Move(Direction::Right);
    s.RunToRest();
    EXPECT_EQ(s.game->PlayerCell, 2);
    EXPECT_TRUE(s.At(2).isPlayer);
    EXPECT_EQ(s.PlayerCellsMarked(), 1);
    EXPECT_TRUE(s.rules->IsStopMove);
    s.At(2).isRight = true;
    s.Play(Direction::Left);
    EXPECT_EQ(s.game->PlayerCell, 0) << "the board is still playable";
}

TEST(Moves, ABoardWithoutACharacterTakesSwipesWithoutHarm) {
    RulesScene s;
    s.Load("no-character");
    s.Play(Direction::Right);
    s.Play(Direction::Left);
    EXPECT_TRUE(s.game->IsCanSwipe);
    EXPECT_FALSE(s.game->IsPlayerDead);
}

TEST(Moves, ASnakeWhoseDeathPointIsOffTheBoardIsStillRemoved) {
    // A damaged record: the snake names a death point that does not exist.
    RulesScene s;
    s.Load("snake-from-the-side");
    s.At(2).subSnakeDeath = 40;
    s.Play(Direction::Right);
    EXPECT_FALSE(s.At(2).isSnake);
    EXPECT_TRUE(s.rules->IsCanRestartClick) << "undo and replay work again";
    EXPECT_EQ(s.game->PlayerCell, 1);
}

}  // namespace
}  // namespace slidecoop::rulestest

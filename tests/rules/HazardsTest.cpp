// Pumpkins and spikes close behind the character, in the order crossed, when
// the move ends; the cell it stops on stays open until it leaves.
#include "tests/rules/RulesScene.h"

namespace slidecoop::rulestest {
namespace {

// The slide takes one cell per frame, over the pumpkins in cells 1 and 2 to the one in cell 3.
// Closing waits for the end of the move, so both sounds come together in frame 3.
TEST(Hazards, CrossedPumpkinsCloseWhenTheMoveEndsAndTheStopCellWhenLeft) {
    RulesScene s;
    s.Load("pumpkins-row");
    s.Move(Direction::Right);
    s.Frames(2);
    EXPECT_TRUE(s.SoundNames().empty()) << "nothing closes while the slide runs";
    s.Frames(1);
    EXPECT_EQ(s.game->PlayerCell, 3);
    EXPECT_EQ(s.Sounds(), (std::vector<Sound>{{"Pumpkin", 0.9f}, {"Pumpkin", 0.9f}}));
    for (int i : {1, 2}) {
        EXPECT_TRUE(s.At(i).isClosePumkin) << i;
        EXPECT_FALSE(s.At(i).isOpenPumkin) << i;
        EXPECT_TRUE(s.At(i).isBlocked) << i;
        EXPECT_EQ(s.At(i).animator->clipName(), s.rules->m_pumkinAnimation.name);
    }
    EXPECT_TRUE(s.At(3).isOpenPumkin) << "the cell the character stands on stays open";
    s.RunToRest();

    // Drops the two earlier sounds, so the exact comparison below sees only cell 3 closing. Rows
    // here are four cells wide: Down leads from 3 to 3 + 4 = 7.
    s.ClearRecords();
    s.Move(Direction::Down);
    s.Frames(1);
    EXPECT_TRUE(s.At(3).isClosePumkin) << "closes as soon as the character is carried off it";
    EXPECT_EQ(s.Sounds(), (std::vector<Sound>{{"Pumpkin", 0.9f}}));
    EXPECT_EQ(s.game->PlayerCell, 7);

    s.RunToRest();
    s.Play(Direction::Up);
    EXPECT_EQ(s.game->PlayerCell, 7) << "a closed pumpkin blocks like a log";
}

// Closed spikes kill instead of blocking. Going back Left from cell 2 is fatal in the first frame,
// and `PlayerCell` keeps the last safe cell, 2, rather than the spikes' cell 1.
TEST(Hazards, CrossedSpikesBecomeDeadly) {
    RulesScene s;
    s.Load("spikes-and-back");
    s.Play(Direction::Right);
    EXPECT_EQ(s.Sounds(), (std::vector<Sound>{{"Thorns", 0.7f}}));
    EXPECT_TRUE(s.At(1).isCloseSpikes);
    EXPECT_TRUE(s.At(1).isDeadly);
    EXPECT_FALSE(s.At(1).isOpenSpikes);
    s.Move(Direction::Left);
    s.Frames(1);
    EXPECT_TRUE(s.game->IsPlayerDead);
    EXPECT_EQ(s.game->PlayerCell, 2);
}

// An exception to closing on leaving: the character ends in cell 1, yet the pumpkin it started on
// in cell 0 neither closes nor makes a sound.
TEST(Hazards, PushingABlockToTheEdgeFromAPumpkinLeavesThePumpkinOpen) {
    RulesScene s;
    s.Load("on-pumpkin-push-to-edge");
    ASSERT_TRUE(s.At(0).isOpenPumkin);
    s.Play(Direction::Right);
    EXPECT_EQ(s.game->PlayerCell, 1);
    EXPECT_TRUE(s.At(0).isOpenPumkin);
    EXPECT_TRUE(s.SoundNames().empty());
}

// The character crosses cells 1 and 2 and dies on the third step. `PlayerCell` stays 2, but that
// cell closes too, because the character was carried off it; had it stopped there, the pumpkin
// would have stayed open.
TEST(Hazards, ADeathMidSlideClosesTheCrossedHazardsAndTheLastSafeCell) {
    RulesScene s;
    s.Load("pumpkins-then-hole");
    s.Move(Direction::Right);
    s.Frames(3);
    EXPECT_TRUE(s.game->IsPlayerDead);
    EXPECT_EQ(s.game->PlayerCell, 2);
    EXPECT_EQ(s.SoundNames(), (std::vector<std::string>{"Pumpkin", "Pumpkin"}));
    EXPECT_TRUE(s.At(1).isClosePumkin);
    EXPECT_TRUE(s.At(2).isClosePumkin);
    EXPECT_TRUE(s.At(2).isBlocked);
}

}  // namespace
}  // namespace slidecoop::rulestest

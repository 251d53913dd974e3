// The soak run and the fuzz targets only find what their checks can see:
// each check must name a fault planted in a real board or store, and stay
// quiet on a sound one. A short soak over the fixture levels must pass.
#include <cstdio>
#include <memory>
#include <string>

#include "soak/Invariants.h"
#include "tests/reliability/ReliabilityGame.h"

namespace slidecoop::reliability {
namespace {

using soak::BoardDifference;
using soak::BoardNow;
using soak::BoardProblem;

class Invariants : public ReliabilityGame {
protected:
    // Level 2: the character, the block, a hole, a pumpkin, spikes, a zombie.
    void SetUp() override {
        Launch(2);
        ASSERT_TRUE(AtRest());
        ASSERT_EQ(BoardProblem(manager(), Record()), "");
    }
    const Level& Record() { return *generator().LastLevel(); }
    Cell& At(int i) { return *manager().PlayCells[static_cast<size_t>(i)]; }
};

TEST_F(Invariants, BoardChecksNameEachPlantedFault) {
    At(1).isPlayer = true;
    EXPECT_EQ(BoardProblem(manager(), Record()), "2 cells hold the character");
    At(1).isPlayer = false;

    manager().PlayerCell = 16;
    EXPECT_EQ(BoardProblem(manager(), Record()), "PlayerCell 16 is off a board of 16 cells");
    manager().PlayerCell = 3;
    EXPECT_EQ(BoardProblem(manager(), Record()), "PlayerCell 3 does not hold the character");
    manager().PlayerCell = 0;

    At(5).isBlock = false;
    EXPECT_EQ(BoardProblem(manager(), Record()), "0 cells hold the block and 0 holes are filled, from 1 block");
    At(9).isCloseHole = true;
    EXPECT_EQ(BoardProblem(manager(), Record()), "") << "the block went into the hole";
    At(5).isBlock = true;
    EXPECT_EQ(BoardProblem(manager(), Record()), "1 cells hold the block and 1 holes are filled, from 1 block");
    At(9).isCloseHole = false;

    manager().IsPlayerDead = true;
    At(0).isPlayer = false;
    EXPECT_EQ(BoardProblem(manager(), Record()), "") << "a dead character stands nowhere";
}

TEST_F(Invariants, TheGoalOpeningUnderTheBlockMayTakeIt) {
    At(5).isBlock = false;
    rules().zombies.clear();
    EXPECT_EQ(BoardProblem(manager(), Record()), "");
}

TEST_F(Invariants, BoardDifferenceNamesTheFirstCellAndIgnoresWhatRefillingIgnores) {
    const auto board = BoardNow(manager());
    EXPECT_EQ(BoardDifference(board, board), "");
    auto moved = board;
    std::swap(moved[0], moved[1]);
    EXPECT_EQ(BoardDifference(board, moved), R"(cell 0 is {}, expected {"Type":"Player"})");
    auto sided = board;
    sided[3].SnakePoint = SnakeEnum::LeftSnake;  // a plain cell: nothing reads it back
    EXPECT_EQ(BoardDifference(board, sided), "");
    sided[5].SnakePoint = SnakeEnum::LeftSnake;  // under the block it brings a death point back
    EXPECT_NE(BoardDifference(board, sided), "");
    EXPECT_EQ(BoardDifference(board, {}), "0 cells where 16 were expected");
}

TEST_F(Invariants, StoreCheckSeesATextThatWouldNotReadBack) {
    EXPECT_EQ(soak::StoreProblem(save().keys(), save().values(), save().StoredText()), "");
    // A value holding the entry separator would come back as two entries.
    save().SetString("current-skin", "4@x^y");
    EXPECT_NE(soak::StoreProblem(save().keys(), save().values(), save().StoredText()), "");
    EXPECT_EQ(soak::StoreProblem({"a"}, {}, "a^"), "1 keys but 0 values");
    EXPECT_EQ(soak::StoreProblem({"a", "b"}, {"1", "2"}, "a^1@b^2"), "");
    EXPECT_EQ(soak::StoreProblem({"a"}, {"1^2"}, "a^1^2"), "entry 0 reads back as a^1, stored as a^1^2");
}

// The board checks hold only for records shaped like a shippable level; the
// fuzz targets ask this of the records they make.
TEST_F(Invariants, OnlyRecordsLikeAShippableLevelCount) {
    EXPECT_TRUE(soak::Shippable(Record()));
    auto changed = [&](const std::function<void(Level&)>& change) {
        Level level = Record();
        change(level);
        return soak::Shippable(level);
    };
    using T = InteractableObjectType;
    EXPECT_FALSE(changed([](Level& l) { l.InteractableObjects[1].Type = T::Player; }));
    EXPECT_FALSE(changed([](Level& l) { l.InteractableObjects[12].Type = T::None; }));
    EXPECT_FALSE(changed([](Level& l) { l.InteractableObjects[1].Type = T::Block; }));
    EXPECT_FALSE(changed([](Level& l) { l.InteractableObjects[0].wasOnHole = true; }));
    EXPECT_FALSE(changed([](Level& l) { l.InteractableObjects[3].SnakePoint = SnakeEnum::TopSnake; }));
    EXPECT_FALSE(changed([](Level& l) {
        l.InteractableObjects[1].Type = T::SnakeUp;
        l.InteractableObjects[1].SnakeDeath = 3;  // a plain square
    }));
    EXPECT_TRUE(changed([](Level& l) {
        l.InteractableObjects[1].Type = T::SnakeUp;
        l.InteractableObjects[1].SnakeDeath = 3;
        l.InteractableObjects[3].Type = T::SnakeDeathUp;
    }));
}

// The soak program itself, briefly, over the fixture levels: it must run
// clean and report what it checked.
TEST(Soak, AShortRunOverTheFixtureLevelsHoldsEveryInvariant) {
    const std::string command = std::string("'") + SLIDECOOP_BUILD_DIR +
                                "/soak' 3000 --seed 7 --challenge-frequency 2 " + "--levels '" +
                                SLIDECOOP_TEST_FIXTURES + "/reliability' --data '" + SLIDECOOP_DATA_DIR + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, n);
    const int status = pclose(pipe.release());
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("result: every invariant held"), std::string::npos) << output;
    EXPECT_NE(output.find("boards played: 4 of 4 levels"), std::string::npos) << output;
}

}  // namespace
}  // namespace slidecoop::reliability

// levelkit hint: the first move of a shortest win from the board after some
// moves, and "no win from here" when there is none (tests/fixtures/levelkit/
// deadend.json: after L L the closed pumpkin keeps the character from the
// zombies; its key LUULDL is one of the two shortest).
#include "tests/levelkit/ToolCommand.h"

namespace slidecoop::levelkit {
namespace {

class HintCommand : public ToolCommand {
protected:
    const std::string board = "'" + kFixtures + "/deadend.json'";
};

TEST_F(HintCommand, TellsTheNextMoveAndWhatIsLeftOrThatNoWinIsLeft) {
    struct Case {
        std::string args;
        int status;
        std::string out;
    };
    const Case cases[] = {
        {"", 0, "L 6\n"},
        {"--moves LUU", 0, "L 3\n"},
        {"--moves LUU --json", 0, "{\"move\":\"L\",\"left\":3}\n"},
        {"--moves LL", 1, "levelkit: no win from here\n"},
        {"--moves LL --json", 1, "{\"move\":null,\"left\":null}\nlevelkit: no win from here\n"},
        {"--moves LUULDL --json", 1, "{\"move\":null,\"left\":0}\nlevelkit: the moves already win the level\n"},
        {"--moves LX", 2, "levelkit: --moves takes the letters U, R, D and L only\n"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(Run("hint " + board + " " + c.args, &out), c.status) << c.args;
        EXPECT_EQ(out, c.out) << c.args;
    }
    std::string out;
    EXPECT_EQ(Run("hint '" + kFixtures + "/no-such-record.json'", &out), 2) << out;
}

}  // namespace
}  // namespace slidecoop::levelkit

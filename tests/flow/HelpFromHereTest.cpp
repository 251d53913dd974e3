#include "assist/FromHere.h"
#include "board/LevelFile.h"
#include "scene/Assist.h"
#include "scene/Screens.h"
#include "tests/flow/GameFixture.h"

namespace slidecoop::testing {
namespace {

// The notice that no win is reachable, on the fixture's level 2 (no dead
// end anywhere) and on a pumpkin board whose level 2 has them (after L L the
// closed pumpkin keeps the character from the zombies for good).
class FromHere : public GameTest {
protected:
    platform::FolderResources deadEnds{SLIDECOOP_TEST_FIXTURES "/flow/deadend"};

    void Move(Direction d) {
        ASSERT_TRUE(AtRest());
        manager().DirectionSwipe->SwipeDirection(d);
        ASSERT_TRUE(AtRest());
        Frames(1);
    }
    void Undo() {
        generator().OnUndoButtonClick();
        Frames(2);
    }
    bool Notice() { return scene::FindScreens(scene())->noWinNotice->activeSelf(); }
};

TEST_F(FromHere, TheNoticeComesWithTheDeadEndAndGoesWithUndoAndReplay) {
    Launch(TutorialDone("@last-level^2"), FixtureOptions(), &deadEnds);
    Move(Direction::Left);
    EXPECT_FALSE(Notice());
    Move(Direction::Left);
    EXPECT_TRUE(Notice());
    Undo();
    EXPECT_FALSE(Notice());
    Move(Direction::Left);
    EXPECT_TRUE(Notice());
    generator().OnReplayLastLevelButtonClick();
    ASSERT_TRUE(AtRest());
    Frames(1);
    EXPECT_FALSE(Notice());
}

// Every board two moves deep, reached through the real game with undos in
// between, against the level tool's search from the same moves.
TEST_F(FromHere, TheNoticeAgreesWithTheSearchOnEveryBoardTwoMovesDeep) {
    for (platform::IResources* records : std::vector<platform::IResources*>{&deadEnds, &levels}) {
        host.reset();
        Launch(TutorialDone("@last-level^2"), FixtureOptions(), records);
        const assist::BoardHelp help(*generator().LastLevel());
        int deadEndsSeen = 0;
        for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 4; ++b) {
                const std::vector<Direction> moves{static_cast<Direction>(a), static_cast<Direction>(b)};
                bool ended = false;
                const auto expected = help.After(moves, &ended);
                Move(moves[0]);
                Move(moves[1]);
                if (!ended) {
                    EXPECT_EQ(Notice(), expected.verdict == assist::FromHere::Verdict::NoWin)
                        << "moves " << LetterOf(moves[0]) << LetterOf(moves[1]);
                    deadEndsSeen += Notice();
                }
                if (manager().IsPlayerDead || !manager().IsCanSwipe) {
                    generator().OnReplayLastLevelButtonClick();
                    ASSERT_TRUE(AtRest());
                } else {
                    Undo();
                    Undo();
                }
                ASSERT_TRUE(manager().SaveCells.empty());
            }
        EXPECT_EQ(deadEndsSeen > 0, records == &deadEnds);
    }
}

// A board worked out whole and one searched from each board (as a board
// too large to work out is) give the same answers, three moves deep.
TEST(FromHereSearch, TheWorkedOutBoardAndTheSearchFromEachBoardAgree) {
    for (const char* file : {"/flow/deadend/_Levels/Level 2.json", "/flow/_Levels/Level 2.json"}) {
        const Level record = ReadLevelFile(std::string(SLIDECOOP_TEST_FIXTURES) + file);
        const assist::BoardHelp whole(record), each(record, 1, 100'000);
        ASSERT_TRUE(whole.analysed());
        ASSERT_FALSE(each.analysed());
        int noWin = 0;
        for (int k = 0; k < 64; ++k) {
            const std::vector<Direction> moves{static_cast<Direction>(k & 3), static_cast<Direction>((k >> 2) & 3),
                                               static_cast<Direction>(k >> 4)};
            const auto a = whole.After(moves), b = each.After(moves);
            EXPECT_EQ(a.verdict, b.verdict) << file << " " << k;
            EXPECT_EQ(a.left, b.left) << file << " " << k;
            if (a.verdict == assist::FromHere::Verdict::Win) {
                EXPECT_EQ(a.next, b.next) << file << " " << k;
            }
            noWin += a.verdict == assist::FromHere::Verdict::NoWin;
        }
        EXPECT_GT(noWin, 0) << file;  // deaths and dead ends are met
    }
}

// The next-move choice: the arrow from the character points along the first
// move of the search's shortest win, on the board as it is (nothing is
// replayed), counts as a hint and is logged; a board without a win refuses it.
TEST_F(FromHere, TheNextMoveArrowPointsAlongTheSearchsFirstMove) {
    Launch(TutorialDone("@last-level^2"), FixtureOptions(), &deadEnds);
    const assist::BoardHelp help(*generator().LastLevel());
    const auto& screens = *scene::FindScreens(scene());
    auto arrow = scene().root().Find("Canvas/Board/BoardScale/NextMove");
    ASSERT_TRUE(arrow);
    auto take = [&] {
        screens.hints->Press();
        Frames(1);
        const bool taken = screens.nextMove->Press();
        Frames(1);
        return taken;
    };
    // The arrow's mirroring tells its direction: none for Up, x for Left, y for Right, both for Down.
    auto pointing = [&] {
        const bool x = arrow->localScale.x < 0, y = arrow->localScale.y < 0;
        return x ? (y ? Direction::Down : Direction::Left) : (y ? Direction::Right : Direction::Up);
    };
    const std::vector<std::vector<Direction>> boards{{}, {Direction::Left}, {Direction::Up, Direction::Left}};
    for (const auto& moves : boards) {
        generator().OnReplayLastLevelButtonClick();
        ASSERT_TRUE(AtRest());
        Frames(1);
        for (Direction d : moves) Move(d);
        const auto expected = help.After(moves);
        ASSERT_EQ(expected.verdict, assist::FromHere::Verdict::Win);
        EXPECT_FALSE(arrow->activeSelf());
        platform.analytics.events.clear();
        ASSERT_TRUE(take());
        EXPECT_TRUE(arrow->activeSelf());
        EXPECT_EQ(pointing(), expected.next) << moves.size() << " moves in";
        EXPECT_EQ(manager().SaveCells.size(), moves.size()) << "the board stays where it is";
        EXPECT_EQ(manager().CurrentHintIndex, 2);
        EXPECT_EQ(platform.analytics.events, std::vector<std::string>{"HintHere2"});
        // The move taken puts the arrow away.
        Move(expected.next);
        EXPECT_FALSE(arrow->activeSelf());
    }
    generator().OnReplayLastLevelButtonClick();
    Move(Direction::Left);
    Move(Direction::Left);  // no win from here any more
    ASSERT_TRUE(Notice());
    platform.analytics.events.clear();
    EXPECT_FALSE(take());
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_TRUE(platform.analytics.events.empty());
}

}  // namespace
}  // namespace slidecoop::testing

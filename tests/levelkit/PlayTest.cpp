// The play measures: what stops each move of a key, the runs that go round,
// and the simulated players' figures, worked out by hand on small boards
// and against games actually played move by move on shipped levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "board/LevelFile.h"
#include "levelkit/Analyze.h"
#include "levelkit/Play.h"
#include "levelkit/Solver.h"
#include "tests/levelkit/Boards.h"

namespace slidecoop::levelkit {
namespace {

using testing::Draw;

std::vector<Direction> Moves(const std::string& letters) {
    std::vector<Direction> moves;
    EXPECT_TRUE(LettersToMoves(letters, moves)) << letters;
    return moves;
}

TEST(PlayStops, EachMoveIsCountedByWhatStoppedTheCharacterAndThePushedBlock) {
    Level fenced = Draw({"P..ZF"});
    testing::Fence(fenced, 1, 'R');
    struct Case {
        const char* name;
        Level board;
        const char* key;
        std::vector<Stopper> character, block;  // one entry per stop, in any order
    };
    const Case cases[] = {
        // The winning move stops on the goal, which is not counted.
        {"enemy", Draw({"PZF"}), "RR", {Stopper::Enemy}, {}},
        {"edge", Draw({"FZ.P."}), "R", {Stopper::Edge}, {}},
        {"fence", fenced, "R", {Stopper::Fence}, {}},
        {"log", Draw({"P.LZF"}), "R", {Stopper::Log}, {}},
        // The pumpkin crossed going right has closed when the character turns back.
        {"pumpkin", Draw({"PO.ZF"}), "RL", {Stopper::Enemy, Stopper::Pumpkin}, {}},
        {"block to the edge", Draw({"FPB.."}), "R", {Stopper::Block}, {Stopper::Edge}},
        {"block against a log", Draw({"FPB.LZ"}), "R", {Stopper::Block}, {Stopper::Log}},
        {"block against a zombie", Draw({"FPB.Z"}), "R", {Stopper::Block}, {Stopper::Enemy}},
        {"block into a hole", Draw({"FPB.HZ"}), "R", {Stopper::Block}, {Stopper::Hole}},
        // A swipe towards the edge only turns the character: no stop.
        {"turn", Draw({"PZF"}), "L", {}, {}},
    };
    for (const Case& c : cases) {
        const KeyStops stops = CountStops(Layout(c.board), Moves(c.key));
        std::array<int, kStopperCount> character{}, block{};
        for (Stopper s : c.character) ++character[static_cast<int>(s)];
        for (Stopper s : c.block) ++block[static_cast<int>(s)];
        EXPECT_EQ(stops.character, character) << c.name;
        EXPECT_EQ(stops.block, block) << c.name;
    }
    Level fencedBlock = Draw({"FPB..Z"});
    testing::Fence(fencedBlock, 3, 'R');
    EXPECT_EQ(CountStops(Layout(fencedBlock), Moves("R")).block[static_cast<int>(Stopper::Fence)], 1);
    const KeyStops mixed = CountStops(Layout(Draw({"PO.ZF"})), Moves("RL"));
    EXPECT_EQ(mixed.characterStops(), 2);
    EXPECT_EQ(mixed.pieceStops(), 1);
    EXPECT_EQ(mixed.pushes(), 0);
}

TEST(PlayCircling, RunsOfFourCircleWhenThreeTurnsGoTheSameWay) {
    struct Case {
        const char* key;
        int runs, circling;
    };
    for (const Case& c : {Case{"UR", 0, 0}, Case{"URDL", 1, 1}, Case{"ULDR", 1, 1}, Case{"URDLU", 2, 2},
                          Case{"URUR", 1, 0}, Case{"RRDL", 1, 0}, Case{"URDRDL", 3, 0}}) {
        const Circling got = CountCircling(Moves(c.key));
        EXPECT_EQ(got.runs, c.runs) << c.key;
        EXPECT_EQ(got.circling, c.circling) << c.key;
    }
}

// ". P Z F": Left slides to the edge, Right beats the zombie in place; from
// the edge Right beats it too. With the zombie gone Right wins and Left goes
// back to the edge, from where Right wins. Every board can still be won.
// A random player: E(after the zombie) = 1 + 1/2 x 1 = 1.5, E(at the edge,
// zombie left) = 1 + 1.5, E(start) = 1 + (2.5 + 1.5) / 2 = 3; it always wins
// within its six moves, so the difficulty is 3 moves.
TEST(PlayPlayers, ASmallBoardsFiguresAreThoseWorkedOutByHand) {
    Analysis a = Analyze(Draw({".PZF"}));
    ASSERT_TRUE(a.play.measured);
    EXPECT_EQ(a.shortest.length, 2);
    EXPECT_DOUBLE_EQ(a.play.random, 1.0);
    EXPECT_DOUBLE_EQ(a.play.greedy, 1.0);
    EXPECT_DOUBLE_EQ(a.play.planner, 1.0);
    EXPECT_TRUE(a.play.fixedGreedyWins);
    EXPECT_DOUBLE_EQ(a.play.difficulty, 3.0);
    EXPECT_DOUBLE_EQ(a.play.losingMoveShare, 0.0);

    // "H . P Z F": Left runs into the hole from both boards; Right beats the
    // zombie, then wins. Two of the four moves that change a board lose.
    a = Analyze(Draw({"H.PZF"}));
    ASSERT_TRUE(a.play.measured);
    EXPECT_DOUBLE_EQ(a.play.random, 1.0);
    EXPECT_DOUBLE_EQ(a.play.difficulty, 2.0);
    EXPECT_DOUBLE_EQ(a.play.losingMoveShare, 0.5);

    // A board that cannot be won is not measured.
    EXPECT_FALSE(Analyze(Draw({"PLZF"})).play.measured);
}

// The players played for real, game after game on the board itself, with the
// choices as the header describes them.
class PlayedGames {
public:
    explicit PlayedGames(const Level& level) : m_layout(level) {}

    enum class Player { Random, Greedy, Planner };
    double WinRate(Player player, int budget, int games) {
        std::mt19937_64 rng(7);
        int wins = 0;
        for (int g = 0; g < games; ++g) wins += Game(player, budget, rng);
        return static_cast<double>(wins) / games;
    }

private:
    static constexpr double kWin = 1e9, kTrap = -1e9;
    // The moves that change the board and do not kill, with where they lead.
    std::vector<std::pair<int, Sim>> Choices(const Sim& from) const {
        std::vector<std::pair<int, Sim>> out;
        for (int d = 0; d < 4; ++d) {
            Sim next = from;
            const Outcome o = next.Move(static_cast<Direction>(d));
            if (o == Outcome::Died || (o == Outcome::Playing && next.Encode() == from.Encode())) continue;
            out.emplace_back(d, next);
        }
        return out;
    }
    double Standing(const Sim& sim) const {
        int enemies = 0, nearest = 1000;
        const int at = sim.PlayerCell(), cols = m_layout.cols();
        auto far = [&](int c) { return std::abs(c / cols - at / cols) + std::abs(c % cols - at % cols); };
        for (int c = 0; c < m_layout.size(); ++c)
            if (m_layout.fixed(c).enemy >= 0 && (sim.cell(c).f & isEnemy)) {
                ++enemies;
                nearest = std::min(nearest, far(c));
            }
        return -1000.0 * enemies - (enemies ? nearest : far(m_layout.FinalCell()));
    }
    double Score(Player player, const Sim& after) const {
        if (after.outcome() == Outcome::Completed) return kWin;
        if (player == Player::Greedy) return Standing(after);
        double best = kTrap;
        for (const auto& [d, next] : Choices(after))
            best = std::max(best, next.outcome() == Outcome::Completed ? kWin / 2 : Standing(next));
        return best;
    }
    bool Game(Player player, int budget, std::mt19937_64& rng) const {
        Sim sim(m_layout);
        for (int move = 0; move < budget; ++move) {
            auto choices = Choices(sim);
            if (choices.empty()) return false;
            if (player != Player::Random) {
                double best = kTrap * 2;
                for (const auto& c : choices) best = std::max(best, Score(player, c.second));
                std::erase_if(choices, [&](const auto& c) { return Score(player, c.second) != best; });
            }
            sim = choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(rng)].second;
            if (sim.outcome() == Outcome::Completed) return true;
        }
        return false;
    }
    Layout m_layout;
};

// Shipped levels where at least two of the players win some games and lose others.
TEST(PlayPlayers, WinRatesAreThoseOfGamesPlayedMoveByMove) {
    for (const char* name : {"Level 16", "Level 17", "Level 24", "Level 33", "Level 79"}) {
        const Level level =
            ReadLevelFile(std::filesystem::path(SLIDECOOP_DATA_DIR) / "_Levels" / (std::string(name) + ".json"));
        const Analysis a = Analyze(level);
        ASSERT_TRUE(a.play.measured) << name;
        PlayedGames games(level);
        const int budget = 3 * a.shortest.length, n = 2000;
        // Four standard errors of a rate over 2000 games at most.
        EXPECT_NEAR(games.WinRate(PlayedGames::Player::Random, budget, n), a.play.random, 0.045) << name;
        EXPECT_NEAR(games.WinRate(PlayedGames::Player::Greedy, budget, n), a.play.greedy, 0.045) << name;
        EXPECT_NEAR(games.WinRate(PlayedGames::Player::Planner, budget, n), a.play.planner, 0.045) << name;
        EXPECT_GT(a.play.difficulty, a.shortest.length) << name;
    }
}

}  // namespace
}  // namespace slidecoop::levelkit

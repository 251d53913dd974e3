// Zombies and snakes: removing them, the goal opening after the last zombie,
// and the two ways a snake kills from its death point.
#include "tests/rules/RulesScene.h"

namespace slidecoop::rulestest {
namespace {

// Reads the effect from the object's first child, so the object must still exist when this is
// called. That holds for a removed zombie or snake, which fades out but stays on the board.
platform::Ref<platform::ParticleEffect> ParticlesOf(const platform::Ref<platform::GameObject>& o) {
    return o->GetChild(0)->GetComponent<platform::ParticleEffect>();
}

// Frame counts trace the two stages of a removal. The character is stopped in cell 1 by frame 2,
// and the cell flags change with the stop. The rest waits a velocity, 15 frames: nothing yet at 2
// + 14 = 16, everything at 17.
TEST(Enemies, TheLastZombieFadesAVelocityLaterAndOpensTheGoal) {
    RulesScene s;
    s.Load("last-zombie");
    // Taken before the move, because the entry leaves `zombies` when the removal finishes and
    // could not be looked up afterwards.
    auto zombie = s.rules->zombies.at(0).zombie;
    s.Move(Direction::Right);
    s.Frames(2);
    EXPECT_EQ(s.game->PlayerCell, 1) << "stops in front of the zombie";
    auto moves = s.PlayerMoves();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_TRUE(platform::Near(moves[0].target, s.PieceAt(1)));
    EXPECT_EQ(s.Pops(), 1);
    // The cell is freed at the stop while the entry in `zombies` remains until the delay is over,
    // so for those 15 frames the list and the cell flags disagree on purpose.
    EXPECT_FALSE(s.At(2).isEnemy) << "passable at once";
    EXPECT_TRUE(s.At(2).isDeadEnemy);
    EXPECT_EQ(s.At(2).cellObjects, InteractableObjectType::None);
    EXPECT_FALSE(s.rules->IsCanRestartClick);

    s.Frames(14);
    EXPECT_EQ(s.rules->zombies.size(), 1u);
    EXPECT_EQ(ParticlesOf(zombie)->playCount(), 0);
    s.Frames(1);  // a velocity after the stop
    EXPECT_TRUE(s.rules->zombies.empty());
    EXPECT_EQ(ParticlesOf(zombie)->playCount(), 1);
    EXPECT_TRUE(zombie) << "the zombie stays on the board, faded out";
    EXPECT_EQ(s.Sounds(), (std::vector<Sound>{{"Zombie Death", 0.8f}, {"Chicks", 0.8f}}));
    EXPECT_TRUE(s.At(5).isFinal);
    EXPECT_TRUE(s.rules->chickenBox->activeSelf());
    EXPECT_TRUE(s.rules->IsCanRestartClick);

    // Comparing the whole list also checks the order and that no further fade was recorded.
    std::vector<std::pair<float, float>> fades;  // target, duration
    for (auto& r : s.scene.records())
        if (r.what == "fade") fades.push_back({r.value, r.duration});
    EXPECT_EQ(fades, (std::vector<std::pair<float, float>>{{0.f, 0.2f}, {1.f, 0.75f}}));
}

// The zombie left over is the one in cell 3, and it alone keeps the goal in cell 7 shut: one death
// sound is heard, but no "Chicks".
TEST(Enemies, TheGoalStaysClosedWhileAZombieLives) {
    RulesScene s;
    s.Load("two-zombies");
    s.Play(Direction::Right);
    EXPECT_EQ(s.rules->zombies.size(), 1u);
    EXPECT_EQ(s.rules->zombies[0].index, 3);
    EXPECT_FALSE(s.At(7).isFinal);
    EXPECT_FALSE(s.rules->chickenBox->activeSelf());
    EXPECT_EQ(s.SoundNames(), (std::vector<std::string>{"Zombie Death"}));
}

// The zombie stands next to the character, so the slide ends in frame 1 without leaving cell 0,
// which is also the goal cell. The goal opens at 1 + 15 = 16 and kills in that same frame; the
// death sound is checked only 6 frames later.
TEST(Enemies, OpeningTheGoalUnderTheCharacterKillsIt) {
    RulesScene s;
    s.Load("zombie-while-on-goal");
    s.Move(Direction::Right);
    s.Frames(16);
    EXPECT_TRUE(s.game->IsPlayerDead);
    EXPECT_TRUE(s.At(0).isFinal);
    s.Frames(6);
    EXPECT_EQ(s.SoundNames(), (std::vector<std::string>{"Zombie Death", "Chicks", "Death"}));
}

// Opening the goal has to clear three things: the cell's block flag, the block object itself, and
// its record in `subElements`, which the drawing order is counted from.
TEST(Enemies, ABlockParkedOnTheGoalIsRemovedWhenItOpens) {
    RulesScene s;
    s.Load("zombie-block-on-goal");
    auto block = s.At(2).subBlock;
    ASSERT_TRUE(block);
    s.Play(Direction::Right);
    EXPECT_FALSE(s.At(2).isBlock);
    EXPECT_TRUE(s.At(2).isFinal);
    EXPECT_FALSE(block) << "destroyed";
    for (auto& record : s.rules->subElements) EXPECT_NE(record->element, block);
}

// The snake is in cell 2 and its death point in cell 3. Both lose their flags at the stop, but the
// death point's object lives on until frame 2 + 15 = 17, and undo and replay stay locked for that
// time.
TEST(Enemies, RunningIntoASnakeFromAnyOtherCellRemovesItAndItsDeathPoint) {
    RulesScene s;
    s.Load("snake-from-the-side");
    auto snake = s.At(2).snakeEnemy;
    auto deathPoint = s.At(3).subDeathPoint;
    s.Move(Direction::Right);
    s.Frames(2);
    EXPECT_EQ(s.game->PlayerCell, 1);
    EXPECT_FALSE(s.At(2).isSnake);
    EXPECT_FALSE(s.At(2).isSnakeDeathNext);
    EXPECT_FALSE(s.At(3).isSnakeDeathNext) << "harmless at once";
    EXPECT_EQ(ParticlesOf(snake)->playCount(), 1);
    EXPECT_EQ(s.Sounds(), (std::vector<Sound>{{"Snake Death", 0.8f}}));
    std::vector<std::pair<float, float>> fades;
    for (auto& r : s.scene.records())
        if (r.what == "fade") fades.push_back({r.value, r.duration});
    // Both fades go to 0. The longer one lasts a velocity, the same time the death point takes to
    // disappear.
    EXPECT_EQ(fades, (std::vector<std::pair<float, float>>{{0.f, 0.2f}, {0.f, kVelocity}}));
    EXPECT_FALSE(s.rules->IsCanRestartClick);

    s.Frames(15);
    EXPECT_FALSE(deathPoint) << "destroyed a velocity later";
    EXPECT_EQ(s.At(3).cellObjects, InteractableObjectType::None);
    EXPECT_TRUE(s.rules->IsCanRestartClick);
    EXPECT_FALSE(s.At(3).isFinal) << "snakes do not count for the goal";

    // The first move has to come to rest before the next one starts. The second slide then runs
    // from cell 1 through the snake's freed cell and ends on cell 3, where a live death point
    // would have killed.
    s.RunToRest();
    s.Play(Direction::Right);
    EXPECT_EQ(s.game->PlayerCell, 3);
    EXPECT_FALSE(s.game->IsPlayerDead) << "stopping on a dead snake's death point is safe";
}

struct SnakeDeath {
    const char* fixture;
    int playerCell;
    // Vibrations expected over the whole move, those of the stop and of the death together.
    int pops;
};

class SnakeDeaths : public ::testing::TestWithParam<SnakeDeath> {};

TEST_P(SnakeDeaths, ALiveDeathPointKills) {
    const SnakeDeath& row = GetParam();
    RulesScene s;
    s.Load(row.fixture);
    s.Play(Direction::Right);
    EXPECT_TRUE(s.game->IsPlayerDead);
    EXPECT_EQ(s.game->PlayerCell, row.playerCell);
    EXPECT_EQ(s.Pops(), row.pops);
    // `cellObjects` says what kind of snake the cell holds and `isSnake` whether it still lives.
    // Killing the character must leave that flag set, unlike running into the snake from another
    // cell.
    for (auto& cell : s.game->PlayCells) {
        if (cell->cellObjects == InteractableObjectType::SnakeUp ||
            cell->cellObjects == InteractableObjectType::SnakeDown) {
            EXPECT_TRUE(cell->isSnake) << "the snake lives";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SnakeDeaths,
    ::testing::Values(SnakeDeath{"snake-from-its-death-point", 1, 0},
                      // any live death point next to any live snake
                      SnakeDeath{"snake-of-another-death-point", 1, 0},
                      // a stop on a death point, here against a fence: the stop and the death both vibrate
                      SnakeDeath{"stop-on-death-point", 1, 2}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so the
        // dashes of the fixture name are replaced: "stop-on-death-point" becomes
        // "stop_on_death_point".
        std::string n = info.param.fixture;
        for (auto& c : n)
            if (c == '-') c = '_';
        return n;
    });

// Only the cell where the slide ends is judged; a death point passed on the way to cell 2 does
// nothing.
TEST(Enemies, CrossingALiveDeathPointIsHarmless) {
    RulesScene s;
    s.Load("cross-death-point");
    s.Play(Direction::Right);
    EXPECT_EQ(s.game->PlayerCell, 2);
    EXPECT_FALSE(s.game->IsPlayerDead);
}

// The goal opens on the removal of the last zombie, not merely because `zombies` is empty, as it
// is here from the start. The extra second gives a delayed opening time to show itself.
TEST(Enemies, ABoardWithOnlySnakesKeepsItsGoalClosed) {
    RulesScene s;
    s.Load("snake-only");
    s.Play(Direction::Right);
    s.Seconds(1);
    EXPECT_FALSE(s.At(1).isSnake);
    EXPECT_FALSE(s.At(5).isFinal);
    EXPECT_FALSE(s.rules->chickenBox->activeSelf());
}

}  // namespace
}  // namespace slidecoop::rulestest

// Building a board from a record: where the tiles go, which flags and objects
// each square gets, in what drawing order, and the play state it leaves.
#include <gtest/gtest.h>

#include "screens/UIController.h"
#include "tests/board/BoardHarness.h"

namespace slidecoop {
namespace {

using boardtest::BoardHarness;
using boardtest::Entry;
using boardtest::MakeLevel;
using T = InteractableObjectType;
using V = std::vector<std::string>;

// Row and column refer to the 2 by 2 board built in the test. The origin is added to the tile's
// position, so it shifts the whole board.
struct PlacementCase {
    int row, column;
    platform::Vec2 origin;
    platform::Vec3 expected;
};

class TilePlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(TilePlacementTest, FollowsTheDiamond) {
    const auto& c = GetParam();
    BoardHarness h;
    auto level = MakeLevel(2, 2);
    level.GenerationPosition = c.origin;
    h.Build(level);
    // Cells are numbered row by row, so row 1, column 0 is cell 2. The lookup below also relies on
    // PlayCells being in that order.
    int k = c.row * 2 + c.column;
    auto cell = h.manager->PlayCells.at(static_cast<std::size_t>(k));
    EXPECT_TRUE(platform::Near(cell->cellPosition, c.expected, 1e-3f))
        << cell->cellPosition.x << ", " << cell->cellPosition.y;
    EXPECT_EQ(cell->gameObject().name, "Cell " + std::to_string(k));
}

// The first tile sits at (0, 50). One column adds (124, -72.7) and one row adds (-125.6, -72.7).
// For row 1, column 1 that gives (-1.6, -95.4), and the origin (10, -20) moves it to (8.4,
// -115.4).
INSTANTIATE_TEST_SUITE_P(DefaultOffsets, TilePlacementTest,
                         ::testing::Values(PlacementCase{0, 0, {0, 0}, {0, 50, 0}},
                                           PlacementCase{0, 1, {0, 0}, {124, -22.7f, 0}},
                                           PlacementCase{1, 0, {0, 0}, {-125.6f, -22.7f, 0}},
                                           PlacementCase{1, 1, {10, -20}, {8.4f, -115.4f, 0}}));

TEST(TilePlacement, OffsetsWidenTheSteps) {
    LevelGenerator generator;
    generator.m_generateOffsetX = 0;
    generator.m_generateOffsetY = 10;
    // TilePosition works on a generator outside any scene, as it needs just the offsets. With X
    // offset 0 the column step is 121 and the row step 122.6, each 3 less than in the default
    // cases; with Y offset 10 each step goes down 79.7 instead of 72.7.
    EXPECT_TRUE(platform::Near(generator.TilePosition({0, 0}, 1, 1), {121 - 122.6f, 50 - 2 * 79.7f, 0}));
}

// Each list holds the cell indices that must carry that side's flag. A cell missing from a list
// must have the flag unset, so a wrongly marked inner cell fails as well.
struct EdgeCase {
    int rows, columns;
    std::vector<int> top, bottom, left, right;
};

class BoardEdgeTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(BoardEdgeTest, SidesMarkOnlyTheEdges) {
    const auto& c = GetParam();
    BoardHarness h;
    h.Build(MakeLevel(c.rows, c.columns));
    // MakeLevel stores rows in LevelWidth and columns in LevelHeight. The 3 by 5 board would
    // expose a swap of the two, which a square board would hide.
    EXPECT_EQ(h.manager->Column, c.columns);
    ASSERT_EQ(static_cast<int>(h.manager->PlayCells.size()), c.rows * c.columns);
    auto has = [](const std::vector<int>& list, int k) { return std::find(list.begin(), list.end(), k) != list.end(); };
    for (int k = 0; k < c.rows * c.columns; ++k) {
        auto& cell = *h.manager->PlayCells[static_cast<std::size_t>(k)];
        EXPECT_EQ(cell.ID, k);
        EXPECT_EQ(cell.isTop, has(c.top, k)) << k;
        EXPECT_EQ(cell.isBottom, has(c.bottom, k)) << k;
        EXPECT_EQ(cell.isLeft, has(c.left, k)) << k;
        EXPECT_EQ(cell.isRight, has(c.right, k)) << k;
    }
}

// On the 1 by 1 board the same cell is all four edges at once. On the 3 by 5 board an index is row
// * 5 + column, so the left edge is 0, 5, 10 and the bottom row starts at 10.
INSTANTIATE_TEST_SUITE_P(Boards, BoardEdgeTest,
                         ::testing::Values(EdgeCase{1, 1, {0}, {0}, {0}, {0}},
                                           EdgeCase{
                                               3, 5, {0, 1, 2, 3, 4}, {10, 11, 12, 13, 14}, {0, 5, 10}, {4, 9, 14}}));

TEST(Generation, FourFencesAroundTheSquaresObject) {
    BoardHarness h;
    auto zombie = Entry(T::ZombieUp);
    zombie.Fences = {true, true, true, true};
    h.Build(MakeLevel(1, 1, {{0, zombie}}));
    // Top and left fences are created before the square's object and so lie behind it; right and
    // bottom ones come after and lie in front. Changing this creation order changes what covers
    // what.
    EXPECT_EQ(h.PieceNames(), (V{"FenseTop", "FenseLeft", "ZombieUp", "FenseRight", "FenseBottom"}));
    auto& records = h.rules->subElements;
    ASSERT_EQ(records.size(), 5u);
    EXPECT_TRUE(records[0]->isFenseTop);
    EXPECT_TRUE(records[1]->isFenseLeft);
    // The middle record belongs to the zombie, which is recorded for drawing order but carries
    // none of these kind flags.
    EXPECT_FALSE(records[2]->isFenseTop || records[2]->isFenseLeft || records[2]->isFenseRight ||
                 records[2]->isFenseBottom || records[2]->isBlock || records[2]->isHole);
    EXPECT_TRUE(records[3]->isFenseRight);
    EXPECT_TRUE(records[4]->isFenseBottom);
    for (int i = 0; i < 5; ++i) {
        // On a board that was empty, nothing is inserted beneath older pieces here, so creation
        // order, list position and sibling index agree for all five.
        EXPECT_EQ(records[static_cast<std::size_t>(i)]->siblingIndex, i);
        EXPECT_EQ(records[static_cast<std::size_t>(i)]->cellIndex, 0);
    }
    auto cell = h.CellAt(0);
    EXPECT_TRUE(cell->isFenseTop && cell->isFenseLeft && cell->isFenseRight && cell->isFenseBottom);
    EXPECT_EQ(cell->GetTopFenseSibling(), 0);
    EXPECT_EQ(cell->GetLeftFenseSibling(), 1);
    EXPECT_EQ(cell->GetRightFenseSibling(), 3);
    EXPECT_EQ(cell->GetBotFenseSibling(), 4);
}

TEST(Generation, SquaresGetTheirFlagsObjectsAndTiles) {
    BoardHarness h;
    auto player = Entry(T::Player);
    player.direction = Direction::Down;
    auto flippedZombie = Entry(T::ZombieDown);
    flippedZombie.Flip = true;
    auto snake = Entry(T::SnakeUp);
    // The snake names its death point by cell index. Cell 5 is row 1, column 1, and the entry for
    // that square below puts a SnakeDeathUp there.
    snake.SnakeDeath = 5;
    auto level = MakeLevel(2, 4,
                           {{0, player},
                            {1, flippedZombie},
                            {2, Entry(T::LogVertical)},
                            {3, Entry(T::Dirt)},
                            {4, snake},
                            {5, Entry(T::SnakeDeathUp)},
                            {6, Entry(T::Block)},
                            {7, Entry(T::Final)}});
    level.Ground = GroundColor::Grey;
    // The letters become the list of directions, Right then Down, and the number after the dash
    // becomes MoveCount.
    level.LevelKey = "RD-1";
    h.Build(level, 4);

    auto& m = *h.manager;
    EXPECT_EQ(m.PlayerCell, 0);
    EXPECT_EQ(m.WasPlayerDirection, Direction::Down);
    EXPECT_EQ(m.levelKeys, (std::vector<Direction>{Direction::Right, Direction::Down}));
    EXPECT_EQ(m.MoveCount, 1);
    EXPECT_EQ(h.generator->CurrentLevelIndex(), 4);
    ASSERT_TRUE(h.generator->LastLevel());
    // The generator keeps the whole record it built from, so the comparison covers every part of
    // the level that its equality looks at.
    EXPECT_EQ(*h.generator->LastLevel(), level);

    auto c = [&](int k) { return h.CellAt(k); };
    EXPECT_TRUE(c(0)->isPlayer);
    // Placing the player also leaves the rules in the stopped state, ready for a first move.
    EXPECT_TRUE(h.rules->IsStopMove);
    ASSERT_TRUE(h.rules->player);
    EXPECT_EQ(h.rules->player->parent(), h.board.pieces.get());
    EXPECT_EQ(h.rules->playerImage, h.rules->player->GetComponent<platform::Image>());

    EXPECT_TRUE(c(1)->isEnemy);
    EXPECT_EQ(c(1)->cellObjects, T::ZombieDown);
    ASSERT_EQ(h.rules->zombies.size(), 1u);
    // The rules list zombies with their cell index, and Flip is carried out by a negative X scale
    // on the piece, not by another image.
    EXPECT_EQ(h.rules->zombies[0].index, 1);
    EXPECT_EQ(h.rules->zombies[0].zombie->localScale, (platform::Vec3{-1, 1, 1}));

    EXPECT_TRUE(c(2)->isBlocked);
    EXPECT_EQ(c(2)->cellObjects, T::LogVertical);

    // Dirt puts no object on the square and sets none of these flags; after generation it looks
    // like an empty square.
    EXPECT_EQ(c(3)->cellObjects, T::None);
    EXPECT_FALSE(c(3)->isBlocked || c(3)->isEnemy || c(3)->isDeadly);

    EXPECT_TRUE(c(4)->isEnemy && c(4)->isSnake && c(4)->isSnakeDeathNext);
    EXPECT_EQ(c(4)->subSnakeDeath, 5);
    EXPECT_EQ(c(4)->snakeEnemy->localScale, (platform::Vec3{1, 1, 1}));
    EXPECT_TRUE(c(5)->isSnakeDeathPoint && c(5)->isSnakeDeathNext);
    // With no side given and Flip unset, an upper death point falls to LeftSnake.
    EXPECT_EQ(c(5)->snake, SnakeEnum::LeftSnake);

    EXPECT_TRUE(c(6)->isBlock);
    ASSERT_TRUE(c(6)->subBlock);
    ASSERT_EQ(h.rules->elementsDict.count(c(6)->subBlock), 1u);
    EXPECT_TRUE(h.rules->elementsDict[c(6)->subBlock]->isBlock);
    EXPECT_FALSE(c(6)->isSnakeDeathPoint) << "a record's block stands on no death point";

    EXPECT_EQ(c(7)->cellObjects, T::Final);
    EXPECT_FALSE(c(7)->isFinal) << "the goal opens only when the last zombie is gone";
    EXPECT_EQ(h.rules->FinalCell, 7);

    // Tiles: the final square's own template with the finish image.
    for (int k = 0; k < 8; ++k) {
        auto image = c(k)->gameObject().GetComponent<platform::Image>();
        EXPECT_EQ(image->sprite, k == 7 ? "_Grounds/Finish" : "_Grounds/Grey") << k;
    }
    EXPECT_EQ(h.board.tiles->GetChild(7)->GetComponent<platform::Image>()->size, scene::kTileSize);

    // Drawing order: the death point sits beneath everything, the rest in board order.
    EXPECT_EQ(h.PieceNames(), (V{"SnakeDeathUp", "Player", "ZombieDown", "LogVertical", "SnakeUp", "Block",
                                 "ChickensOut", "ChickensBox"}));
}

TEST(Generation, ScaleLogAndSaveStore) {
    BoardHarness h;
    auto level = MakeLevel(1, 2, {{0, Entry(T::Player)}, {1, Entry(T::Final)}});
    level.Scale = 0.5f;
    // Leftovers of an earlier game: a dead player, locked swiping and a saved step. Generation has
    // to undo all three, or the new board would start unplayable or with a foreign undo step.
    h.manager->IsPlayerDead = true;
    h.manager->IsCanSwipe = false;
    h.manager->SaveCells.push_back({});
    // Start is used instead of Build so that the state can be inspected before any frame has run.
    // The checks up to the empty PlayCells cover what generation does at once.
    h.Start(level, 250);
    EXPECT_TRUE(h.host.log.Has("Generate Level"));
    EXPECT_TRUE(h.save->GetBool("level-unlocked-250"));
    EXPECT_EQ(h.board.scaleTarget->localScale, (platform::Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_FALSE(h.manager->IsPlayerDead);
    EXPECT_TRUE(h.manager->IsCanSwipe);
    EXPECT_TRUE(h.manager->SaveCells.empty());
    EXPECT_TRUE(h.manager->PlayCells.empty()) << "cells join when they start";
    platform::headless::RunFrames(h.scene, 1);
    EXPECT_EQ(h.manager->PlayCells.size(), 2u);
}

TEST(Generation, SnapshotBlockOnADeathPoint) {
    BoardHarness h;
    auto block = Entry(T::Block);
    // A block's SnakePoint carries the side of a death point it covers, so the square gets both.
    // TopSnake makes it an upper point mirrored to scale -1, and it is placed even below the
    // player from square 0.
    block.SnakePoint = SnakeEnum::TopSnake;
    h.Build(MakeLevel(1, 2, {{0, Entry(T::Player)}, {1, block}}));
    auto cell = h.CellAt(1);
    EXPECT_TRUE(cell->isBlock);
    EXPECT_TRUE(cell->isSnakeDeathPoint);
    EXPECT_EQ(cell->snake, SnakeEnum::TopSnake);
    EXPECT_EQ(cell->subDeathPoint->localScale, (platform::Vec3{-1, 1, 1}));
    EXPECT_EQ(h.PieceNames(), (V{"SnakeDeathUp", "Player", "Block"}));
}

TEST(Generation, PiecesCarriedByThePlayerGoBeneathIt) {
    BoardHarness h;
    auto player = Entry(T::Player);
    // These two fields describe what the player is standing on. The spikes and the goal are
    // rebuilt first and the player last, which keeps it on top, and the goal still registers
    // square 0 as FinalCell.
    player.wasOnSpikes = true;
    player.wasFinalWithBlock = true;
    h.Build(MakeLevel(1, 1, {{0, player}}));
    auto cell = h.CellAt(0);
    EXPECT_TRUE(cell->isOpenSpikes);
    EXPECT_TRUE(cell->isPlayer);
    // cellObjects holds one kind at a time. The goal is the one left here, while the spikes and
    // the player remain known through their own flags.
    EXPECT_EQ(cell->cellObjects, T::Final);
    EXPECT_EQ(h.rules->FinalCell, 0);
    EXPECT_EQ(h.PieceNames(), (V{"Spikes", "ChickensOut", "ChickensBox", "Player"}));
}

TEST(Generation, RebuildingReplacesTheOldBoard) {
    BoardHarness h;
    h.Build(MakeLevel(2, 2, {{0, Entry(T::Player)}, {1, Entry(T::ZombieUp)}, {2, Entry(T::ZombieUp)}}));
    // The second board differs in size, zombie count and zombie position, so a tile, piece or list
    // entry kept from the first would show. One zombie must be left, at index 2.
    h.Build(MakeLevel(1, 3, {{0, Entry(T::Player)}, {2, Entry(T::ZombieDown)}}), 2);
    EXPECT_EQ(h.board.tiles->childCount(), 3);
    EXPECT_EQ(h.PieceNames(), (V{"Player", "ZombieDown"}));
    ASSERT_EQ(h.rules->zombies.size(), 1u);
    EXPECT_EQ(h.rules->zombies[0].index, 2);
    EXPECT_EQ(h.rules->subElements.size(), 1u) << "the player has no draw-order record";
    ASSERT_EQ(h.manager->PlayCells.size(), 3u);
    // Numbering starts again from 0 for the new cells, so index and ID still match after a
    // rebuild.
    EXPECT_EQ(h.manager->PlayCells[2]->ID, 2);
}

TEST(Generation, ASquareThatFailsIsSkippedAndTheRestIsBuilt) {
    BoardHarness h;
    h.generator->ZombieUp = nullptr;  // a template missing from the scene
    // The fence is made before the zombie's template is needed, so the square fails halfway. That
    // leaves a real fence and the isEnemy flag, but cellObjects stays None because it is set after
    // the point of failure.
    auto fenced = Entry(T::ZombieUp);
    fenced.Fences.Top = true;
    h.Build(MakeLevel(1, 3, {{0, Entry(T::Player)}, {1, fenced}, {2, Entry(T::LogHorizontal)}}));
    auto broken = h.CellAt(1);
    EXPECT_TRUE(broken->isFenseTop) << "what was set before the failure stays";
    EXPECT_TRUE(broken->isEnemy);
    EXPECT_EQ(broken->cellObjects, T::None);
    EXPECT_TRUE(broken->isTop && broken->isBottom) << "its sides are still marked";
    // The log on the next square shows that the failure does not end the loop.
    EXPECT_TRUE(h.CellAt(2)->isBlocked);
    EXPECT_EQ(h.PieceNames(), (V{"Player", "FenseTop", "LogHorizontal"}));
}

TEST(Generation, MissingEntriesBecomePlainGround) {
    BoardHarness h;
    auto level = MakeLevel(2, 2, {{0, Entry(T::Player)}});
    // The board size still says four squares but the list now holds one entry. Squares 1 to 3 lie
    // past its end and have to be built as empty ones, including their edge flags.
    level.InteractableObjects.resize(1);
    h.Build(level);
    ASSERT_EQ(h.manager->PlayCells.size(), 4u);
    EXPECT_EQ(h.manager->PlayCells[3]->cellObjects, T::None);
    EXPECT_TRUE(h.manager->PlayCells[3]->isBottom && h.manager->PlayCells[3]->isRight);
}

TEST(Generation, TestModeBuildsItsOwnRecordAtCreation) {
    // The scene is set up by hand because BoardHarness activates its scene in the constructor,
    // which would be too early to set TestMode.
    platform::headless::Platform host{SLIDECOOP_TEST_FIXTURES};
    platform::Scene scene{host.services()};
    auto manager = scene.CreateObject("Manager")->AddComponent<Manager>();
    auto rules = scene.CreateObject("Rules")->AddComponent<PlayerController>();
    auto generator = scene.CreateObject("Generator")->AddComponent<LevelGenerator>();
    manager->PlayerController = rules;
    manager->LevelGenerator = generator;
    auto board = scene::BuildBoardScene(scene, scene.rootRef(), *generator, *rules);
    // TestMode and its record must be in place before Activate, which is what sets off the build.
    // The results are read right after it, without running a frame.
    generator->TestMode = true;
    generator->m_testLevel = MakeLevel(1, 3, {{1, Entry(T::Player)}});
    scene.Activate();
    EXPECT_EQ(board.tiles->childCount(), 3);
    EXPECT_EQ(generator->CurrentLevelIndex(), 1);
    EXPECT_EQ(manager->PlayerCell, 1);
    // No harness destructor does this here, so the scene is unloaded explicitly, while the host it
    // runs on still exists.
    scene.Unload();
}

// The screens the board talks to: the hint header and the review prompt.
class GenerationWithScreens : public ::testing::Test {
protected:
    void SetUp() override {
        // The harness has already activated the scene, so these objects join a running one. They
        // must exist before the first Build, which is when the board passes on its hint and asks
        // for the prompt.
        ui = h.scene.CreateObject("UI")->AddComponent<UIController>();
        header = h.scene.CreateObject("HintHeader");
        ui->HintHeader = header;
        ui->HintText = h.scene.CreateObject("HintText", header)->AddComponent<platform::Text>();
    }
    // Declared first so that it is destroyed last: the two references below are released before
    // the scene is unloaded.
    BoardHarness h;
    platform::Ref<UIController> ui;
    platform::Ref<platform::GameObject> header;
};

TEST_F(GenerationWithScreens, HintHeaderShowsTheKeysTextOrHides) {
    auto level = MakeLevel(1, 2, {{0, Entry(T::Player)}, {1, Entry(T::Final)}});
    level.HintKey = "Hint-Not-Translated";
    // An untranslated key is used on purpose: it comes back as the text itself, so the test does
    // not depend on the wording of a translation.
    h.Build(level);
    EXPECT_TRUE(header->activeSelf());
    EXPECT_EQ(ui->HintText->text, "Hint-Not-Translated") << "a missing translation shows its key";
    // The header was visible after the first build, so finding it hidden shows that generation
    // actively switches it off when there is no key.
    level.HintKey.clear();
    h.Build(level);
    EXPECT_FALSE(header->activeSelf());
}

TEST_F(GenerationWithScreens, ReviewIsAskedOnceForBoardThirteen) {
    auto level = MakeLevel(1, 2, {{0, Entry(T::Player)}, {1, Entry(T::Final)}});
    h.Build(level, 12);
    // Board 13 is built twice. The first build stores review-13 in the save data, and that flag
    // keeps the second from asking again; board 12 asks for nothing.
    h.Build(level, 13);
    h.Build(level, 13);
    // Ten frames leave room for a request that comes later than the build itself, so a late
    // duplicate would still be counted.
    platform::headless::RunFrames(h.scene, 10);
    EXPECT_EQ(h.host.review.requests, 1);
    EXPECT_TRUE(h.save->GetBool("review-13"));
    EXPECT_FALSE(h.save->GetBool("review-36"));
}

}  // namespace
}  // namespace slidecoop

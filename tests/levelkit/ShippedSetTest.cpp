// The shipped level set: every record well formed, won by its key through the
// game's own components (move by move, through level 1's tutorial, and as
// the solution button plays it), every key a shortest solution, the counts
// those of the game, and the set laid out as it is taught.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "board/LevelFile.h"
#include "levelkit/FromLevel.h"
#include "levelkit/Generator.h"
#include "levelkit/Verify.h"
#include "scene/GameScene.h"

namespace slidecoop::levelkit {
namespace {

const std::filesystem::path kData = SLIDECOOP_DATA_DIR;

Level Record(const std::string& folder, const std::string& name) {
    return ReadLevelFile(kData / folder / (name + ".json"));
}

// Every record, or with SLIDECOOP_SHIPPED_EVERY=N every Nth one (the
// sanitizer suite, where the whole set takes minutes).
int RecordsStep() {
    const char* text = std::getenv("SLIDECOOP_SHIPPED_EVERY");
    const int n = text ? std::atoi(text) : 0;
    return n > 1 ? n : 1;
}

TEST(ShippedSet, EveryRecordPassesVerify) {
    VerifyOptions o;
    o.shipped = true;
    const scene::GameSceneOptions game;
    o.levelsCount = game.LevelsCount;
    o.challengesCount = game.ChallengesCount;
    if (const int step = RecordsStep(); step > 1) {
        for (const auto& [folder, kind, count] : {std::tuple{"_Levels", "Level ", game.LevelsCount},
                                                  std::tuple{"_Challenges", "Challenge ", game.ChallengesCount}})
            for (int n = 1; n <= count; n += step) {
                const std::string name = kind + std::to_string(n);
                EXPECT_EQ(CheckRecord(Record(folder, name), name, folder, o), std::vector<std::string>{});
            }
        return;
    }
    const VerifyResult r = Verify({kData}, o);
    EXPECT_TRUE(r.lines.empty()) << ::testing::PrintToString(r.lines);
    EXPECT_EQ(r.failed, 0);
    EXPECT_EQ(r.passed, game.LevelsCount + game.ChallengesCount);
}

TEST(ShippedSet, LevelOneIsWonByTheTutorialsSwipes) {
    const Level one = Record("_Levels", "Level 1");
    const LevelKeys keys = ParseLevelKey(one.LevelKey);
    EXPECT_EQ(keys.moves, (std::vector<Direction>{Direction::Right, Direction::Down, Direction::Left}));
}

// Each piece first appears on its own, on a level whose hint tells what is
// new; it is combined with others only afterwards.
TEST(ShippedSet, EachPieceArrivesAloneWithItsHint) {
    const scene::GameSceneOptions game;
    const std::map<std::string, std::vector<InteractableObjectType>> pieces = {
        {"hint_zombies", {InteractableObjectType::ZombieUp, InteractableObjectType::ZombieDown}},
        {"hint_fences", {InteractableObjectType::LogVertical, InteractableObjectType::LogHorizontal}},
        {"hint_pumpkins", {InteractableObjectType::Pumkin}},
        {"hint_spikes", {InteractableObjectType::Spikes}},
        {"hint_block", {InteractableObjectType::Block}},
        {"hint_holes", {InteractableObjectType::Hole}},
        {"hint_snakes", {InteractableObjectType::SnakeUp, InteractableObjectType::SnakeDown}},
    };
    // Fences come with the logs: one hint tells of both.
    auto holds = [](const Level& level, const std::vector<InteractableObjectType>& kinds) {
        const bool logs = kinds.front() == InteractableObjectType::LogVertical;
        for (const auto& o : level.InteractableObjects) {
            if (logs && (o.Fences.Top || o.Fences.Bottom || o.Fences.Left || o.Fences.Right)) return true;
            for (auto k : kinds)
                if (o.Type == k) return true;
        }
        return false;
    };
    std::map<std::string, int> firstSeen;  // hint key -> first level holding its piece
    std::map<std::string, int> hinted;     // hint key -> level carrying it
    for (int n = 1; n <= game.LevelsCount; ++n) {
        const Level level = Record("_Levels", "Level " + std::to_string(n));
        if (!level.HintKey.empty()) {
            EXPECT_TRUE(pieces.count(level.HintKey)) << "Level " << n << ": " << level.HintKey;
            EXPECT_FALSE(hinted.count(level.HintKey)) << level.HintKey << " is used twice";
            hinted[level.HintKey] = n;
        }
        for (const auto& [hint, kinds] : pieces)
            if (!firstSeen.count(hint) && holds(level, kinds)) firstSeen[hint] = n;
    }
    for (const auto& [hint, kinds] : pieces) {
        ASSERT_TRUE(hinted.count(hint)) << hint;
        EXPECT_EQ(firstSeen[hint], hinted[hint]) << hint << " is not on the level where the piece first appears";
        // On that level the new piece keeps company only with the ones
        // taught before it (the block may join the holes, which it fills).
        const Level intro = Record("_Levels", "Level " + std::to_string(hinted[hint]));
        for (const auto& [other, otherKinds] : pieces) {
            if (other == hint || other == "hint_zombies" || (hint == "hint_holes" && other == "hint_block")) continue;
            EXPECT_FALSE(holds(intro, otherKinds)) << hint << "'s level also holds " << other;
        }
    }
}

// Difficulty rises across the set, the boards grow to 10 x 10, and every
// challenge is harder than the levels around the point it is offered at.
TEST(ShippedSet, DifficultyRisesAndChallengesAreHarder) {
    const scene::GameSceneOptions game;
    std::vector<int> moves(game.LevelsCount + 1), cells(game.LevelsCount + 1);
    for (int n = 1; n <= game.LevelsCount; ++n) {
        const Level level = Record("_Levels", "Level " + std::to_string(n));
        moves[n] = static_cast<int>(ParseLevelKey(level.LevelKey).moves.size());
        cells[n] = level.CellCount();
    }
    auto average = [&](int from, int to) {
        double sum = 0;
        for (int n = from; n <= to; ++n) sum += moves[n];
        return sum / (to - from + 1);
    };
    for (int chapter = 1; chapter * 20 < game.LevelsCount; ++chapter)
        EXPECT_GT(average(chapter * 20 + 1, chapter * 20 + 20), average(chapter * 20 - 19, chapter * 20))
            << "chapter " << chapter + 1;
    EXPECT_LE(moves[1], 3);
    EXPECT_GE(moves[game.LevelsCount], 25);
    EXPECT_EQ(cells[game.LevelsCount], 100);

    for (int c = 1; c <= game.ChallengesCount; ++c) {
        const Level challenge = Record("_Challenges", "Challenge " + std::to_string(c));
        const int offered = c * game.ChallengeFrequency;
        int hardest = 0;
        for (int n = std::max(1, offered - 5); n <= std::min(game.LevelsCount, offered + 5); ++n)
            hardest = std::max(hardest, moves[n]);
        EXPECT_GT(static_cast<int>(ParseLevelKey(challenge.LevelKey).moves.size()), hardest) << "Challenge " << c;
    }
}

}  // namespace
}  // namespace slidecoop::levelkit

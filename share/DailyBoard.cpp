#include "share/DailyBoard.h"

#include <array>
#include <bit>

#include "levelkit/Analyze.h"
#include "levelkit/Generator.h"

namespace slidecoop::share {

namespace {

// A well-mixed 64-bit number from another (SplitMix64's finaliser).
std::uint64_t Mix(std::uint64_t z) {
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

using levelkit::Mechanic;

// The kinds of piece a board may be built around.
constexpr std::array<unsigned, 7> kKinds = {levelkit::kFences, levelkit::kLogs,  levelkit::kPumpkins, levelkit::kSpikes,
                                            levelkit::kBlocks, levelkit::kHoles, levelkit::kSnakes};
// Grounds of the middle of the game on which every piece stands out.
constexpr std::array<GroundColor, 5> kGrounds = {GroundColor::Green, GroundColor::BlueLight, GroundColor::Blue,
                                                 GroundColor::Orange, GroundColor::Red};
// The difficulty (analyze's: the moves a random player makes, on average,
// before it wins) of the middle of the game: the quartiles of levels 91 to
// 130 of the shipped set.
constexpr double kLeastDifficulty = 4'700, kMostDifficulty = 55'000;
// Boards outside the band a seed may make before the next seed is tried.
constexpr int kMissesPerSeed = 6;
struct SeedSpent {};

// Sizes of the middle of the game (rows, cells per row).
constexpr std::array<std::array<int, 2>, 3> kSizes = {{{6, 7}, {7, 7}, {7, 8}}};

// The kinds of piece on a board.
int KindsOn(const Level& level) {
    unsigned kinds = 0;
    for (int k = 0; k < level.CellCount(); ++k) {
        const InteractableObject& o = level.InteractableObjects[static_cast<std::size_t>(k)];
        if (!(o.Fences == Fences{})) kinds |= levelkit::kFences;
        switch (o.Type) {
            case InteractableObjectType::LogVertical:
            case InteractableObjectType::LogHorizontal:
                kinds |= levelkit::kLogs;
                break;
            case InteractableObjectType::Pumkin:
                kinds |= levelkit::kPumpkins;
                break;
            case InteractableObjectType::Spikes:
                kinds |= levelkit::kSpikes;
                break;
            case InteractableObjectType::Block:
                kinds |= levelkit::kBlocks;
                break;
            case InteractableObjectType::Hole:
                kinds |= levelkit::kHoles;
                break;
            case InteractableObjectType::SnakeUp:
            case InteractableObjectType::SnakeDown:
                kinds |= levelkit::kSnakes;
                break;
            default:
                break;
        }
    }
    return std::popcount(kinds);
}

// The generator's settings for one of a date's seeds.
struct Plan {
    levelkit::GenerateOptions options;
    GroundColor ground = GroundColor::Green;
};

Plan PlanFor(const CalendarDate& date, int seedIndex) {
    const std::uint64_t seed =
        Mix(static_cast<std::uint64_t>(DayNumber(date)) * kDailySeeds + static_cast<std::uint64_t>(seedIndex));
    levelkit::Random rng(seed);
    Plan plan;
    levelkit::GenerateOptions& o = plan.options;
    o.seed = rng.Next();
    const auto& size = kSizes[static_cast<std::size_t>(rng.Below(static_cast<int>(kSizes.size())))];
    o.rows = size[0];
    o.cols = size[1];
    // Three kinds the solution must use; holes come with the block that fills them.
    unsigned required = 0;
    while (std::popcount(required) < 3) required |= kKinds[static_cast<std::size_t>(rng.Below(kKinds.size()))];
    o.required = required;
    o.allowed = required | ((required & levelkit::kHoles) ? levelkit::kBlocks : 0u);
    o.minZombies = 2;
    o.maxZombies = 3;
    o.maxBlocks = 2;
    o.minMoves = 12;
    o.maxMoves = 17;
    o.minStops = 5;
    o.maxRandomWins = 0.08;
    o.allowGreedyWin = false;
    o.attempts = 3;
    o.improveSteps = 80;
    o.maxSearchStates = 100'000;
    plan.ground = kGrounds[static_cast<std::size_t>(rng.Below(kGrounds.size()))];
    return plan;
}

}  // namespace

std::optional<DailyBoard> MakeDailyBoard(const CalendarDate& date,
                                         const std::function<std::string(const Level&)>& check, std::string* why) {
    const std::string name = "Daily " + DateText(date);
    std::string last;
    for (int index = 0; index < kDailySeeds; ++index) {
        Plan plan = PlanFor(date, index);
        auto finished = [&](const Level& record) {
            Level out = record;
            out.name = name;
            out.Ground = plan.ground;
            return out;
        };
        int missed = 0;
        plan.options.check = [&](const Level& record) -> std::string {
            if (KindsOn(record) < 3) return "fewer than three kinds of piece";
            const int moves = static_cast<int>(ParseLevelKey(record.LevelKey).moves.size());
            if (moves < 8 || moves > 30) return "a shortest key of " + std::to_string(moves) + " moves";
            levelkit::AnalyzeOptions ao;
            ao.pieces = false;
            levelkit::Analyzer analyzer;
            const levelkit::Analysis a = analyzer.Analyze(record, ao);
            if (a.play.measured && a.play.difficulty >= kLeastDifficulty && a.play.difficulty <= kMostDifficulty)
                return check ? check(finished(record)) : std::string();
            // A seed whose boards keep missing the band is given up for the
            // next one: counted, not timed, so that every build gives up alike.
            if (++missed >= kMissesPerSeed) throw SeedSpent{};
            return !a.play.measured                       ? "its play could not be measured"
                   : a.play.difficulty < kLeastDifficulty ? "easier than the middle of the game"
                                                          : "harder than the middle of the game";
        };
        try {
            if (std::optional<levelkit::Generated> made = levelkit::Generate(plan.options, &last))
                return DailyBoard{finished(made->level), index};
        } catch (const SeedSpent&) {
            last = "the boards of " + std::to_string(kMissesPerSeed) + " tries missed the difficulty band";
        }
    }
    if (why) *why = last.empty() ? "no board met the target" : last;
    return std::nullopt;
}

}  // namespace slidecoop::share

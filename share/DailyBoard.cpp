#include "share/DailyBoard.h"

#include <array>
#include <bit>

#include "levelkit/Generator.h"

namespace slidecoop::share {

using namespace sideboards;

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
    o.maxMoves = 18;
    o.minStops = 5;
    o.maxRandomWins = 0.06;
    o.allowGreedyWin = false;
    o.attempts = 12;
    plan.ground = kGrounds[static_cast<std::size_t>(rng.Below(kGrounds.size()))];
    return plan;
}

}  // namespace

std::optional<DailyBoard> MakeDailyBoard(const CalendarDate& date,
                                         const std::function<std::string(const Level&)>& check, std::string* why) {
    std::string last;
    for (int index = 0; index < kDailySeeds; ++index) {
        Plan plan = PlanFor(date, index);
        plan.options.check = [&, ground = plan.ground](const Level& record) -> std::string {
            if (KindsOn(record) < 3) return "fewer than three kinds of piece";
            const int moves = static_cast<int>(ParseLevelKey(record.LevelKey).moves.size());
            if (moves < 8 || moves > 30) return "a shortest key of " + std::to_string(moves) + " moves";
            if (!check) return "";
            Level named = record;
            named.name = "Daily " + DateText(date);
            named.Ground = ground;
            return check(named);
        };
        std::optional<levelkit::Generated> made = levelkit::Generate(plan.options, &last);
        if (!made) continue;
        DailyBoard out;
        out.level = std::move(made->level);
        out.level.name = "Daily " + DateText(date);
        out.level.Ground = plan.ground;
        out.seedIndex = index;
        return out;
    }
    if (why) *why = last.empty() ? "no board met the target" : last;
    return std::nullopt;
}

}  // namespace slidecoop::share

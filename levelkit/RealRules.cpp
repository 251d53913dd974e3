#include "levelkit/RealRules.h"

#include <cmath>

#include "board/Cell.h"
#include "board/LevelGenerator.h"
#include "flow/Manager.h"
#include "platform/FolderResources.h"
#include "rules/PlayerController.h"

namespace slidecoop::levelkit {

namespace {

// The data folder as a check's game sees it: its level folders hold only
// the records the game looks up while it plays one record, level 1 (the
// board it starts on) and that record's name. Nothing else in a check looks
// a record up, and reading the whole set for every game made checking the
// set grow with the square of its size.
class OneRecordResources : public platform::IResources {
public:
    OneRecordResources(const std::filesystem::path& dataDir, const std::string& record)
        : m_folder(dataDir), m_record(record) {}
    std::optional<std::string> LoadText(const std::string& path) override { return m_folder.LoadText(path); }
    std::vector<std::string> List(const std::string& folder) override {
        std::vector<std::string> names = m_folder.List(folder);
        if (folder != "_Levels" && folder != "_Challenges") return names;
        std::erase_if(names, [&](const std::string& n) { return n != m_record && n != "Level 1"; });
        return names;
    }
    bool Exists(const std::string& path) override { return m_folder.Exists(path); }
    std::shared_ptr<platform::AsyncOperation> LoadClipAsync(const std::string& path) override {
        return m_folder.LoadClipAsync(path);
    }
    float ClipLength(const std::string& path) override { return m_folder.ClipLength(path); }

private:
    platform::FolderResources m_folder;
    std::string m_record;
};

scene::HeadlessGameOptions GameOptions(OneRecordResources& resources, const std::filesystem::path& dataDir,
                                       bool tutorial = false) {
    scene::HeadlessGameOptions options;
    options.dataDir = dataDir;
    options.resources = &resources;
    options.tutorial = tutorial;
    return options;
}

std::string Of(int done, std::size_t all) { return std::to_string(done) + " of " + std::to_string(all); }

}  // namespace

std::string CheckAtRest(const Level& level, const std::vector<Direction>& moves, const std::filesystem::path& dataDir,
                        bool tutorial) {
    OneRecordResources resources(dataDir, level.name);
    scene::HeadlessGame game(GameOptions(resources, dataDir, tutorial));
    game.Load(level);
    const scene::PlayReport report = game.Play(moves);
    if (report.timedOut) return "move " + std::to_string(report.movesPlayed) + " never comes to rest";
    if (report.outcome == "died") return "the character dies on move " + Of(report.movesPlayed, moves.size());
    if (report.outcome == "playing")
        return "the level is not completed after all " + std::to_string(moves.size()) + " moves";
    if (report.movesUnplayed > 0)
        return "the level is completed already by move " + Of(report.movesPlayed, moves.size());
    return {};
}

std::string CheckSolutionButton(const Level& level, const std::filesystem::path& dataDir) {
    OneRecordResources resources(dataDir, level.name);
    scene::HeadlessGame game(GameOptions(resources, dataDir));
    game.Load(level);
    Manager& manager = *Manager::Use;
    PlayerController& rules = *manager.PlayerController;
    platform::Scene& scene = game.scene();
    const std::size_t moves = manager.levelKeys.size();
    if (moves == 0) return "the key has no moves";

    const double spacing = 2.0 * rules.velocity;
    const double start = scene.time();
    manager.LevelGenerator->OnGetSolutionButtonClick();
    if (!manager.isForcePlay) return "the solution button did not start";
    // Look once the last move has had time to end, before the player puts
    // the board back to its start (two move durations after it).
    const double look = start + spacing * static_cast<double>(moves - 1) + 0.875 * spacing;
    while (scene.time() < look) {
        if (manager.IsPlayerDead) {
            const int move = static_cast<int>(std::floor((scene.time() - start) / spacing)) + 1;
            return "the solution button's replay dies on move " + Of(move, moves);
        }
        scene.Step(platform::headless::kFrame);
    }
    if (manager.IsPlayerDead) return "the solution button's replay dies on its last move";
    const auto& cells = manager.PlayCells;
    const bool goalOpen = rules.FinalCell >= 0 && rules.FinalCell < static_cast<int>(cells.size()) &&
                          cells[static_cast<std::size_t>(rules.FinalCell)] &&
                          cells[static_cast<std::size_t>(rules.FinalCell)]->isFinal;
    // The goal stop keeps swiping off for good; nothing else in the last
    // move's second half does.
    if (!rules.isFinalMove || !goalOpen) return "the solution button's replay does not reach the goal";
    return {};
}

std::string CheckWithRealRules(const Level& level, const std::filesystem::path& dataDir) {
    const LevelKeys keys = ParseLevelKey(level.LevelKey);
    if (std::string why = CheckAtRest(level, keys.moves, dataDir); !why.empty()) return why;
    // Only the record named level 1 has the tutorial; any other name also
    // plays as level 1 (a record being generated), but without it.
    const bool levelOne = level.name.rfind("Level ", 0) == 0 && scene::NumberOf(level.name).number == 1;
    if (levelOne) {
        if (std::string why = CheckAtRest(level, keys.moves, dataDir, true); !why.empty())
            return "through the tutorial, " + why;
    }
    return CheckSolutionButton(level, dataDir);
}

}  // namespace slidecoop::levelkit

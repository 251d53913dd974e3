// levelkit verify DIR...: every record well formed and won by its key through
// the game's own components.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/levelkit/Commands.h"
#include "levelkit/Verify.h"
#include "scene/GameScene.h"

namespace slidecoop::levelkit {

namespace {

// Checks folders of level records and turns the outcome into lines, a tally and an exit status.
// AddVerifyCommand has parsing fill a shared VerifyArgs, and its callback passes that to
// RunVerify, which hands the folders and options to Verify. A folder that cannot be read ends the
// run before any result line is printed, while failed records throw only after the lines and the
// tally are out.
struct VerifyArgs {
    std::vector<std::string> dirs;
    std::string dataDir = SLIDECOOP_DATA_DIR;
    bool shipped = false;
};

void RunVerify(const VerifyArgs& args) {
    VerifyOptions options;
    options.dataDir = args.dataDir;
    options.shipped = args.shipped;
    // Default-constructed just to read the game's own level and challenge counts, so the numbers
    // are not repeated here.
    const scene::GameSceneOptions game;
    options.levelsCount = game.LevelsCount;
    options.challengesCount = game.ChallengesCount;
    std::vector<std::filesystem::path> dirs(args.dirs.begin(), args.dirs.end());
    const VerifyResult result = Verify(dirs, options);
    if (!result.unreadable.empty()) Fail(kBadInput, result.unreadable + " is not a folder that can be read");
    for (const std::string& line : result.lines) std::cout << line << "\n";
    std::cout << result.passed << " passed, " << result.failed << " failed\n";
    // The closing line says it all; no reason line on top.
    if (result.failed > 0) throw CLI::RuntimeError(kCheckFailed);
}

}  // namespace

void AddVerifyCommand(CLI::App& app) {
    // Outlives this function through the callback's copy, as the options write into it during
    // parsing.
    auto args = std::make_shared<VerifyArgs>();
    auto* cmd = app.add_subcommand("verify", "Check that every record is well formed and won by its key");
    cmd->add_option("DIR", args->dirs, "data folders (with _Levels and _Challenges) or folders of records")->required();
    cmd->add_flag("--shipped", args->shipped,
                  "also check the set as shipped: keys are shortest solutions and the folders hold the game's "
                  "LevelsCount levels and ChallengesCount challenges");
    cmd->add_option("--data", args->dataDir, "the game's data (sprites, sounds, translations) to play in")
        ->capture_default_str();
    cmd->callback([args] { RunVerify(*args); });
}

}  // namespace slidecoop::levelkit

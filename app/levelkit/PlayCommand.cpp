// levelkit play FILE --moves KEYS: the record played through the real game
// components on the headless backend, move by move as a player would.
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/levelkit/Commands.h"
#include "board/LevelFile.h"
#include "platform/JsonText.h"
#include "scene/HeadlessGame.h"

namespace slidecoop::levelkit {

namespace {

// The play command's arguments, filled by CLI11 and only read by Run.
struct PlayOptions {
    std::string file;
    std::string moves;
    std::string dataDir = SLIDECOOP_DATA_DIR;
    bool json = false;
    bool tutorial = false;
};

// Joins with ", " and gives "-" for an empty list, so a line of the report never ends blank: {"a",
// "b"} becomes "a, b".
std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
    return out.empty() ? "-" : out;
}

// Parses the moves, reads the record, plays it and prints the report. Only unreadable moves or an
// unreadable record fail here; a lost or unfinished game is still a report and returns normally,
// so a script has to read the outcome and not the exit status.
void Run(const PlayOptions& options) {
    std::vector<Direction> moves;
    std::string problem;
    if (!scene::ParseMoves(options.moves, moves, problem)) Fail(kBadInput, problem);
    Level level;
    try {
        level = ReadLevelFile(options.file);
    } catch (const LevelFileError& e) {
        Fail(kBadInput, e.what());
    }

    // The options are filled in before the game is built from them, and the level is loaded before
    // Play.
    scene::HeadlessGameOptions gameOptions;
    gameOptions.dataDir = options.dataDir;
    gameOptions.tutorial = options.tutorial;
    scene::HeadlessGame game(gameOptions);
    game.Load(level);
    scene::PlayReport report = game.Play(moves);
    // Goes to stderr so that stdout stays a single JSON object under --json. The report of the
    // moves played so far is still printed.
    if (report.timedOut)
        std::cerr << "levelkit: move " << report.movesPlayed << " did not come to rest; the run stopped there\n";

    if (options.json) {
        std::cout << platform::JsonText(scene::ReportJson(report), 2) << "\n";
        return;
    }
    std::cout << "outcome: " << report.outcome << "\n"
              << "PlayerCell: " << report.PlayerCell << "\n"
              << "moves: " << report.movesPlayed << " played, " << report.movesUnplayed << " unplayed\n"
              << "sounds: " << Joined(report.sounds) << "\n"
              << "events: " << Joined(report.events) << "\n"
              << "vibrations: " << report.vibrations << "\n";
}

}  // namespace

// The callback's copy of the shared_ptr keeps the options alive after this function returns, as
// CLI11 writes into them only while parsing.
void AddPlayCommand(CLI::App& app) {
    auto options = std::make_shared<PlayOptions>();
    auto* play = app.add_subcommand(
        "play", "Play a level record through the game's own rules on the headless backend and report what happened");
    play->add_option("FILE", options->file, "the level record (.json); \"Level N\" and \"Challenge N\" give its number")
        ->required();
    play->add_option("--moves", options->moves, "the moves, as the letters U, R, D and L")->required();
    play->add_flag("--json", options->json, "print the report as one JSON object");
    play->add_flag("--tutorial", options->tutorial, "level 1 starts its tutorial, as on a first run");
    play->add_option("--data", options->dataDir, "the game's data folder (sprites, sounds, translations)");
    play->footer("A record not named \"Level N\" or \"Challenge N\" is played as level 1.");
    play->callback([options] { Run(*options); });
}

}  // namespace slidecoop::levelkit

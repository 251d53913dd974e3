// levelkit hint FILE [--moves KEYS] [--json]: from the board after KEYS, the
// first move of a shortest solution and the moves left, by the search the
// game runs for its help from the board at hand.
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/levelkit/Commands.h"
#include "assist/FromHere.h"
#include "board/LevelFile.h"
#include "levelkit/Solver.h"

namespace slidecoop::levelkit {

namespace {

struct HintArgs {
    std::string file;
    std::string moves;
    bool json = false;
    std::size_t maxStates = 20'000'000;
};

void RunHint(const HintArgs& args) {
    Level level;
    try {
        level = ReadLevelFile(args.file);
    } catch (const LevelFileError& e) {
        Fail(kBadInput, e.what());
    }
    if (const std::string why = CheckPuzzle(level); !why.empty()) Fail(kBadInput, args.file + ": " + why);
    std::vector<Direction> moves;
    if (!LettersToMoves(args.moves, moves)) Fail(kBadInput, "--moves takes the letters U, R, D and L only");

    // Moves that already won leave no move to give (exit 1, as for no win).
    if (PlayKey(Layout(level), moves).outcome == Outcome::Completed) {
        if (args.json) std::cout << nlohmann::ordered_json{{"move", nullptr}, {"left", 0}}.dump() << "\n";
        Fail(kCheckFailed, "the moves already win the level");
    }
    // The game's help, with the tool's bound on the search a board too large
    // to know whole gets.
    const assist::BoardHelp help(level, assist::kGameSearchStates, args.maxStates);
    const assist::FromHere here = help.After(moves);
    if (here.verdict == assist::FromHere::Verdict::Unknown)
        Fail(kBadInput, args.file + ": no answer within " + std::to_string(args.maxStates) +
                            " boards (the search limit; raise it with --max-states)");
    const bool win = here.verdict == assist::FromHere::Verdict::Win;
    if (args.json) {
        nlohmann::ordered_json j;
        j["move"] = win ? nlohmann::ordered_json(std::string(1, LetterOf(here.next))) : nlohmann::ordered_json();
        j["left"] = win ? nlohmann::ordered_json(here.left) : nlohmann::ordered_json();
        std::cout << j.dump() << "\n";
    } else if (win) {
        std::cout << LetterOf(here.next) << " " << here.left << "\n";
    }
    if (!win) Fail(kCheckFailed, "no win from here");
}

}  // namespace

void AddHintCommand(CLI::App& app) {
    auto args = std::make_shared<HintArgs>();
    auto* cmd = app.add_subcommand("hint", "The first move of a shortest solution from the board after some moves");
    cmd->add_option("FILE", args->file, "the level record (.json)")->required();
    cmd->add_option("--moves", args->moves, "moves played first (letters U, R, D, L)");
    cmd->add_flag("--json", args->json, R"(print {"move": "R", "left": 7}, or nulls when no win is reachable)");
    cmd->add_option("--max-states", args->maxStates, "give up after this many distinct boards")->capture_default_str();
    cmd->callback([args] { RunHint(*args); });
}

}  // namespace slidecoop::levelkit

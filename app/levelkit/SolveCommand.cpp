// levelkit solve FILE [--json]: the shortest solution of a record.
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/levelkit/Commands.h"
#include "board/LevelFile.h"
#include "levelkit/FromLevel.h"
#include "levelkit/Generator.h"
#include "levelkit/Solver.h"

namespace slidecoop::levelkit {

namespace {

struct SolveArgs {
    std::string file;
    bool json = false;
    std::size_t maxStates = 5'000'000;
};

void RunSolve(const SolveArgs& args) {
    Level level;
    try {
        level = ReadLevelFile(args.file);
    } catch (const LevelFileError& e) {
        Fail(kBadInput, e.what());
    }
    const Puzzle puzzle = FromLevel(level);
    if (const std::string why = CheckPuzzle(puzzle); !why.empty()) Fail(kBadInput, args.file + ": " + why);

    SolveOptions options;
    options.maxStates = args.maxStates;
    const SolveResult r = Solve(Layout(puzzle), options);

    if (args.json) {
        nlohmann::ordered_json out;
        out["file"] = args.file;
        out["solved"] = r.solved;
        if (r.solved) {
            out["key"] = MakeKey(r.moves);
            out["moves"] = MovesToLetters(r.moves);
            out["length"] = r.moves.size();
        }
        out["gaveUp"] = r.gaveUp;
        out["statesExplored"] = r.explored;
        out["statesSeen"] = r.distinct;
        out["seconds"] = r.seconds;
        std::cout << out.dump() << "\n";
    } else if (r.solved) {
        std::cout << MakeKey(r.moves) << "\n";
    }
    if (r.solved) return;
    if (r.gaveUp)
        Fail(kCheckFailed, args.file + ": no win found in " + std::to_string(r.distinct) +
                               " boards (the search limit; raise it with --max-states)");
    Fail(kCheckFailed, args.file + " cannot be won (" + std::to_string(r.distinct) + " boards searched)");
}

}  // namespace

void AddSolveCommand(CLI::App& app) {
    auto args = std::make_shared<SolveArgs>();
    auto* cmd = app.add_subcommand("solve", "Find the shortest solution (fewest swipes) of a level record");
    cmd->add_option("FILE", args->file, "the level record (.json)")->required();
    cmd->add_flag("--json", args->json, "print the solution, the states explored and the time as JSON");
    cmd->add_option("--max-states", args->maxStates, "give up after this many distinct boards")->capture_default_str();
    cmd->callback([args] { RunSolve(*args); });
}

}  // namespace slidecoop::levelkit

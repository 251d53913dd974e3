// levelkit solve FILE... [--json]: the shortest solution of each record, the
// records side by side on every core.
#include <algorithm>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/levelkit/Commands.h"
#include "board/LevelFile.h"
#include "levelkit/AllCores.h"
#include "levelkit/Generator.h"
#include "levelkit/Solver.h"
#include "platform/JsonText.h"

namespace slidecoop::levelkit {

namespace {

struct SolveArgs {
    std::vector<std::string> files;
    bool json = false;
    std::size_t maxStates = 5'000'000;
};

// What one record's solve prints, and why it failed (exit status 0: it did not).
struct Solved {
    std::string line;
    int status = 0;
    std::string reason;
};

Solved SolveFile(const std::string& file, const SolveArgs& args) {
    Level level;
    try {
        level = ReadLevelFile(file);
    } catch (const LevelFileError& e) {
        return {"", kBadInput, e.what()};
    }
    if (const std::string why = CheckPuzzle(level); !why.empty()) return {"", kBadInput, file + ": " + why};

    SolveOptions options;
    options.maxStates = args.maxStates;
    const SolveResult r = Solve(Layout(level), options);

    Solved out;
    if (args.json) {
        nlohmann::ordered_json j;
        j["file"] = file;
        j["solved"] = r.solved;
        if (r.solved) {
            j["key"] = MakeKey(r.moves);
            j["moves"] = MovesToLetters(r.moves);
            j["length"] = r.moves.size();
        }
        j["gaveUp"] = r.gaveUp;
        j["statesExplored"] = r.explored;
        j["statesSeen"] = r.distinct;
        j["seconds"] = r.seconds;
        out.line = platform::JsonText(j);
    } else if (r.solved) {
        // Several records: each key says whose it is.
        out.line = (args.files.size() > 1 ? file + ": " : "") + MakeKey(r.moves);
    }
    if (r.solved) return out;
    out.status = kCheckFailed;
    out.reason = r.gaveUp ? file + ": no win found in " + std::to_string(r.distinct) +
                                " boards (the search limit; raise it with --max-states)"
                          : file + " cannot be won (" + std::to_string(r.distinct) + " boards searched)";
    return out;
}

void RunSolve(const SolveArgs& args) {
    std::vector<Solved> solved(args.files.size());
    OnAllCores(args.files.size(), [&](std::size_t i) { solved[i] = SolveFile(args.files[i], args); });
    // In the order given; the last failure is the one main reports, the
    // others go to stderr here, and the status is the worst of them.
    const Solved* last = nullptr;
    int status = 0;
    for (const Solved& s : solved) {
        if (!s.line.empty()) std::cout << s.line << "\n";
        if (s.status == 0) continue;
        if (last) std::cerr << "levelkit: " << last->reason << "\n";
        last = &s;
        status = std::max(status, s.status);
    }
    if (last) Fail(status, last->reason);
}

}  // namespace

void AddSolveCommand(CLI::App& app) {
    auto args = std::make_shared<SolveArgs>();
    auto* cmd = app.add_subcommand("solve", "Find the shortest solution (fewest swipes) of level records");
    cmd->add_option("FILE", args->files, "the level records (.json), solved side by side")->required();
    cmd->add_flag("--json", args->json, "print the solution, the states explored and the time as JSON");
    cmd->add_option("--max-states", args->maxStates, "give up after this many distinct boards")->capture_default_str();
    cmd->callback([args] { RunSolve(*args); });
}

}  // namespace slidecoop::levelkit

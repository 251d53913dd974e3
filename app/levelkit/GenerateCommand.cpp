// levelkit generate: a new level record from a seed, a size, the pieces
// allowed and a target difficulty.
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/levelkit/Commands.h"
#include "board/LevelFile.h"
#include "levelkit/Generator.h"
#include "levelkit/RealRules.h"
#include "levelkit/Solver.h"

namespace slidecoop::levelkit {

namespace {

// Holds one generate run's settings as CLI11 parses them. Numeric bounds land straight in options,
// while piece lists, colours and the key stay text until RunGenerate converts them, so that a word
// it cannot read fails with the option's name. RunGenerate then adds the check callback and the
// converted values to the same options and hands them to Generate.
struct GenerateArgs {
    GenerateOptions options;
    // These defaults go through ParseMechanics just like typed text, so "none" has to stay a word
    // it accepts.
    std::string allow = "none", require = "none", blockStop = "none";
    std::string key;  // the one shortest solution wanted, if any
    std::string out;
    std::string ground = "Green", finish = "Finish", hint;
    bool noReal = false;
    // Read only by the replay in the check callback, so --data has no effect together with
    // --no-real.
    std::string dataDir = SLIDECOOP_DATA_DIR;
};

// Builds the figures part of the printed line. Stream formatting is sticky: std::fixed and three
// decimals hold for the three win rates, then the precision drops to 0 for the difficulty. A rate
// of 0.1234 prints as 0.123 and a difficulty of 41.7 as 42.
std::string Figures(const Generated& g) {
    std::ostringstream s;
    const Judgement& j = g.judgement;
    s << j.solve.moves.size() << " moves, " << j.solve.distinct << " boards searched, " << j.solve.shortestSolutions
      << " shortest solution(s), " << j.stops << " stops, " << j.keyStops.pieceStops() << " of "
      << j.keyStops.characterStops() << " against pieces, players win random " << std::fixed << std::setprecision(3)
      << j.play.random << ", greedy " << j.play.greedy << ", planner " << j.play.planner << ", difficulty "
      << std::setprecision(0) << j.play.difficulty;
    // A negative share means there is no figure to show, while 0 is a real result and prints as
    // 0.00. The precision is set again because the 0 left by the difficulty would print 0.25
    // without decimals.
    if (j.deadEnds >= 0) s << ", dead ends " << std::setprecision(2) << j.deadEnds;
    s << ", " << j.pieces << " pieces (" << g.pruned << " taken away), " << g.triedBoards << " boards tried";
    return s.str();
}

// Checks and converts every option first, then searches, then writes. Fail throws, so each
// optional below is dereferenced only after its own check, and bad usage is reported before any
// search time is spent.
void RunGenerate(GenerateArgs& args) {
    GenerateOptions& o = args.options;
    const auto allowed = ParseMechanics(args.allow);
    const auto required = ParseMechanics(args.require);
    if (!allowed) Fail(kBadInput, "--allow: unknown piece in '" + args.allow + "'");
    if (!required) Fail(kBadInput, "--require: unknown piece in '" + args.require + "'");
    const auto blockStop = ParseMechanics(args.blockStop);
    // An unreadable list fails on the left side, which also keeps the empty optional from being
    // dereferenced. On the right, any bit left after masking out the four kinds is refused:
    // "fences,holes" leaves the holes bit and fails.
    if (!blockStop || (*blockStop & ~(kFences | kLogs | kPumpkins | kSpikes)))
        Fail(kBadInput, "--block-stop takes fences, logs, pumpkins and spikes");
    o.blockStoppedBy = *blockStop;
    // A required piece is allowed without being named twice: --allow none with --require holes
    // still lets holes onto the board.
    o.allowed = *allowed | *required;
    o.required = *required;
    if (o.rows < 1 || o.rows > 10 || o.cols < 1 || o.cols > 10) Fail(kBadInput, "--rows and --cols must be 1..10");
    // One cell each for the character, the goal and a zombie: 1x2 has only 2 cells and is refused,
    // 1x3 just passes. Each side was already limited to 1..10, so the product stays small.
    if (o.rows * o.cols < 3) Fail(kBadInput, "the board needs room for the character, the goal and a zombie");
    // The two tests together give 1 <= min <= max, so the generator gets a range that is not
    // empty.
    if (o.minZombies < 1 || o.maxZombies < o.minZombies) Fail(kBadInput, "need 1 <= --min-zombies <= --max-zombies");
    // Tested even when --key is given, although the key's length replaces both bounds further
    // down.
    if (o.minMoves < 1 || o.maxMoves < o.minMoves) Fail(kBadInput, "need 1 <= --min-moves <= --max-moves");
    const auto ground = GroundColorNamed(args.ground);
    const auto finish = GroundColorNamed(args.finish);
    if (!ground) Fail(kBadInput, "--ground: unknown colour '" + args.ground + "'");
    if (!finish) Fail(kBadInput, "--finish: unknown colour '" + args.finish + "'");
    // Tested before the search, so that a long run does not end with a path that cannot be
    // written.
    if (!args.out.empty()) CheckOutput("--out", args.out);
    // Stays empty when no --key was given; the tests of wanted below use that to mean "any
    // solution will do".
    std::vector<Direction> wanted;
    if (!args.key.empty() && !LettersToMoves(args.key, wanted)) Fail(kBadInput, "--key takes the letters U, R, D, L");

    // The record is named after the file: "levels/Level 12.json" gives "Level 12". The name is
    // settled before the check callback, which replays each candidate under it.
    const std::string name =
        args.out.empty() ? std::string("Generated") : std::filesystem::path(args.out).stem().string();
    // Judges one candidate for the generator: an empty string accepts it, any other text is the
    // reason it was refused. The lambda captures this function's locals by reference but is stored
    // in options that outlive the call, so it may run only while RunGenerate is active.
    o.check = [&](const Level& candidate) -> std::string {
        // Compares the candidate's own recorded key with the wanted moves. This comes before the
        // replay, so a board with the wrong key costs no run through the real components.
        if (!wanted.empty()) {
            if (ParseLevelKey(candidate.LevelKey).moves != wanted) return "shortest solution is not " + args.key;
        }
        if (args.noReal) return {};
        // The candidate is const, so a copy takes the name; the replay then sees the name the
        // record will be written with.
        Level named = candidate;
        named.name = name;
        return CheckWithRealRules(named, args.dataDir);
    };
    // A wanted key fixes the length exactly: "RRDLU" sets both bounds to 5 and overrides
    // --min-moves and --max-moves.
    if (!wanted.empty()) {
        // The wanted key must be the only shortest solution.
        o.minMoves = o.maxMoves = static_cast<int>(wanted.size());
    }

    std::string why;
    std::optional<Generated> g = Generate(o, &why);
    // The callback sees only the one key stored in the candidate, so a board with a second
    // solution of the same length can get past it. The solver's count settles that here, and
    // dropping the result sends it to the failure below.
    if (g && !wanted.empty() && g->judgement.solve.shortestSolutions != 1) g.reset();
    // The last reason can be empty, in which case the message falls back to the target length.
    // Past this point g holds a level.
    if (!g)
        Fail(kCheckFailed, name + ": no board met the target (last reason: " +
                               (why.empty() ? "no shortest solution came within the target length" : why) + ")");

    // The generator's level has not been given its name yet, since the callback named only a copy.
    // Name, colours and hint key must be set before WriteLevel turns the level into text.
    Level& level = g->level;
    level.name = name;
    level.Ground = *ground;
    level.Finish = *finish;
    level.HintKey = args.hint;
    const std::string text = WriteLevel(level);
    // Without --out, stdout carries the record alone and can be redirected into a file.
    if (args.out.empty()) {
        std::cout << text;
    } else {
        // WriteOutput throws on failure, so the summary line is printed only once the file is in
        // place.
        WriteOutput(args.out, text);
        std::cout << name << ": " << o.rows << "x" << o.cols << " " << level.LevelKey << " (" << Figures(*g) << ")\n";
    }
}

}  // namespace

// CLI11 keeps references to the option fields and fills them when the command line is parsed,
// after this function has returned. The arguments therefore live in a shared_ptr, and the
// callback's copy of it keeps them alive until then.
void AddGenerateCommand(CLI::App& app) {
    auto args = std::make_shared<GenerateArgs>();
    GenerateOptions& o = args->options;
    auto* cmd = app.add_subcommand("generate", "Make a level record from a seed, a board size, pieces and a target");
    // capture_default_str records the field's value at this moment for the help text, so the
    // defaults shown are the initial values of GenerateOptions and GenerateArgs. Setting a field
    // after its option is added would leave the help out of date.
    cmd->add_option("--seed", o.seed, "random seed; the same settings and seed make the same level")
        ->capture_default_str();
    cmd->add_option("--rows", o.rows, "rows (LevelWidth), 1..10")->capture_default_str();
    cmd->add_option("--cols", o.cols, "cells per row (LevelHeight), 1..10")->capture_default_str();
    cmd->add_option("--allow", args->allow, "pieces besides zombies: fences,logs,pumpkins,spikes,blocks,holes,snakes")
        ->capture_default_str();
    cmd->add_option("--require", args->require, "pieces that must appear and matter to the solution")
        ->capture_default_str();
    cmd->add_option("--min-zombies", o.minZombies)->capture_default_str();
    cmd->add_option("--max-zombies", o.maxZombies)->capture_default_str();
    cmd->add_option("--max-blocks", o.maxBlocks)->capture_default_str();
    cmd->add_option("--max-pieces", o.maxPieces,
                    "logs, pumpkins, spikes, blocks, holes, snakes and fences together; 0: any")
        ->capture_default_str();
    cmd->add_option("--min-moves", o.minMoves, "shortest solution at least")->capture_default_str();
    cmd->add_option("--max-moves", o.maxMoves, "shortest solution at most")->capture_default_str();
    cmd->add_option("--min-states", o.minStates, "boards the search sees before its first win, at least")
        ->capture_default_str();
    cmd->add_option("--min-stops", o.minStops, "distinct cells the solution stops on, at least")->capture_default_str();
    cmd->add_option("--max-random-wins", o.maxRandomWins,
                    "the random player's win rate at most, 0..1 (levelkit analyze's players, budget 3 x the "
                    "shortest length)")
        ->capture_default_str();
    cmd->add_option("--max-greedy-wins", o.maxGreedyWins, "the greedy player's win rate at most, 0..1")
        ->capture_default_str();
    cmd->add_option("--min-planner-wins", o.minPlannerWins, "the two-move planner's win rate at least, 0..1")
        ->capture_default_str();
    cmd->add_option("--max-planner-wins", o.maxPlannerWins, "the two-move planner's win rate at most, 0..1")
        ->capture_default_str();
    // The leading "!" makes CLI11 store false when the flag is given, so --no-greedy sets
    // allowGreedyWin to false.
    cmd->add_flag("!--no-greedy", o.allowGreedyWin,
                  "refuse boards the greedy player wins breaking ties in a fixed order");
    cmd->add_option("--min-difficulty", o.minDifficulty,
                    "difficulty score (a random player's moves to a win) at least; 0: no bound")
        ->capture_default_str();
    cmd->add_option("--max-difficulty", o.maxDifficulty, "difficulty score at most; 0: no bound")
        ->capture_default_str();
    cmd->add_option("--max-dead-ends", o.maxDeadEnds, "share of dead-end boards at most, 0..1")->capture_default_str();
    cmd->add_option("--max-losing-moves", o.maxLosingMoves,
                    "share of the moves from winnable boards that lose, at most, 0..1")
        ->capture_default_str();
    cmd->add_option("--min-piece-stops", o.minPieceStops,
                    "share of the solution's stops against a fence, log, pumpkin or the block, at least, 0..1")
        ->capture_default_str();
    cmd->add_option("--max-circling", o.maxCircling,
                    "share of the solution's runs of four moves that circle (three turns one way), at most, 0..1")
        ->capture_default_str();
    cmd->add_option("--block-stop", args->blockStop,
                    "a push of the block along the solution must end against one of these: fences,logs,pumpkins,spikes")
        ->capture_default_str();
    cmd->add_flag("--show-before-last", o.requiredBeforeLast,
                  "every required piece is at work before the solution's last move");
    cmd->add_option("--max-solutions", o.maxSolutions, "distinct shortest solutions at most (a forced order); 0: any")
        ->capture_default_str();
    cmd->add_option("--min-dead-ends", o.minDeadEnds,
                    "share of reachable boards from which the level can no longer be won, at least, 0..1")
        ->capture_default_str();
    // Negated in the same way: giving --no-prune sets prune to false.
    cmd->add_flag("!--no-prune", o.prune,
                  "keep pieces that do not matter (by default every piece that can go without changing the "
                  "shortest solutions is taken away)");
    cmd->add_option("--attempts", o.attempts, "fresh boards to start from")->capture_default_str();
    cmd->add_option("--improve", o.improveSteps, "changes tried on each fresh board")->capture_default_str();
    cmd->add_option("--candidates", o.candidates, "boards to find before keeping the best")->capture_default_str();
    cmd->add_option("--key", args->key, "accept only boards whose one shortest solution is these moves");
    cmd->add_option("--ground", args->ground, "ground colour")->capture_default_str();
    cmd->add_option("--finish", args->finish, "goal tile colour")->capture_default_str();
    cmd->add_option("--hint", args->hint, "HintKey: translation key of the hint text");
    cmd->add_option("--out", args->out, "write the record here (its name is the file's stem); default: stdout");
    cmd->add_flag("--no-real", args->noReal, "skip replaying the key with the game's own components");
    cmd->add_option("--data", args->dataDir, "the game's data (sprites, sounds, translations) to replay in")
        ->capture_default_str();
    cmd->footer(
        "A board is kept when its shortest solution meets the target, every block on it is pushed along that "
        "solution and, where there are holes, every shortest solution fills one. Then every piece that does not "
        "matter (without it the shortest solution would be as long and as many) is taken away, and so is any "
        "kind of piece the board can do without; the board left is judged again, with how it plays (the simulated "
        "players and the difficulty score of levelkit analyze), and replayed through the game's own components. "
        "The line printed tells the figures: moves, boards searched, shortest solutions, stops (and how many are "
        "against pieces), the players' win rates, the difficulty, the dead-end share, pieces left and taken away, "
        "boards tried.");
    // Runs once the subcommand has been parsed, so every bound field holds its final value.
    cmd->callback([args] { RunGenerate(*args); });
}

}  // namespace slidecoop::levelkit

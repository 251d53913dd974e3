/*
 * Checks level records on disk and gathers one line of text per problem. Verify finds the record
 * folders, sorts their files by kind and number, reads and checks the files in parallel, then
 * looks for gaps in the numbering. CheckRecord takes a single record through stages that each rely
 * on the one before: its shape, a replay of its key through the game's components, and for shipped
 * sets the puzzle check and a search for a shorter key. A record without lines has passed.
 */
#include "levelkit/Verify.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "board/LevelFile.h"
#include "levelkit/AllCores.h"
#include "levelkit/RealRules.h"
#include "levelkit/Solver.h"

namespace slidecoop::levelkit {

namespace {

struct RecordName {
    bool challenge = false;
    int number = 0;
};

// "Level 12" or "Challenge 3", the number in decimal without leading zeros.
std::optional<RecordName> ParseName(const std::string& name) {
    // The prefix that matches settles the kind, and the rest must then be a valid number; a name
    // with neither prefix gives nullopt.
    for (auto [prefix, challenge] : {std::pair{"Level ", false}, std::pair{"Challenge ", true}}) {
        const std::string p = prefix;
        if (name.rfind(p, 0) != 0) continue;
        const std::string digits = name.substr(p.size());
        // Six digits at most keep std::stoi within int, the largest being 999999. The test for a
        // leading zero turns away "Level 0" as well as "Level 07".
        if (digits.empty() || digits.size() > 6 || digits[0] == '0') return std::nullopt;
        for (char c : digits)
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        return RecordName{challenge, std::stoi(digits)};
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> CheckRecord(const Level& level, const std::string& file, const std::string& folder,
                                     const VerifyOptions& options) {
    std::vector<std::string> lines;
    // The error is built only for its text and not thrown, so one record can report several
    // problems in the same form as a failed read. Entry -1 stands for a problem not tied to one
    // entry.
    auto problem = [&](int entry, const std::string& field, const std::string& what) {
        lines.push_back(LevelFileError(file, entry, field, what).what());
    };

    const std::optional<RecordName> name = ParseName(level.name);
    // With any other folder name, such as the empty one Verify passes for a plain folder, both
    // kinds of name are accepted.
    const char* wanted = folder == "_Levels"       ? "Level N"
                         : folder == "_Challenges" ? "Challenge N"
                                                   : "Level N or Challenge N";
    if (!name || (folder == "_Levels" && name->challenge) || (folder == "_Challenges" && !name->challenge))
        problem(-1, "",
                "the record's name \"" + level.name + "\" is not \"" + wanted + "\" (N from 1, no leading zeros)");

    const int cells = level.LevelWidth * level.LevelHeight;
    const int entries = static_cast<int>(level.InteractableObjects.size());
    if (entries != cells)
        problem(-1, "InteractableObjects",
                "holds " + std::to_string(entries) + " entries; the board has " + std::to_string(cells) +
                    " cells (LevelWidth " + std::to_string(level.LevelWidth) + " x LevelHeight " +
                    std::to_string(level.LevelHeight) + ")");

    int firstPlayer = -1, firstFinal = -1, zombies = 0;
    // Only entries that exist and have a cell are scanned: a 5 x 4 board with 18 entries is read
    // to 18, one with 22 entries to 20. The wrong count is already reported above.
    const int read = std::min(cells, entries);
    for (int i = 0; i < read; ++i) {
        const InteractableObject& o = level.InteractableObjects[static_cast<std::size_t>(i)];
        if (o.Type == InteractableObjectType::Player) {
            // Each further Player is reported against the first one, so three of them give two
            // lines.
            if (firstPlayer < 0)
                firstPlayer = i;
            else
                problem(i, "Type", "a second Player (the first is entry " + std::to_string(firstPlayer) + ")");
        }
        if (IsGoalSquare(o)) {
            if (firstFinal < 0)
                firstFinal = i;
            else
                problem(i, "Type", "a second goal (the first is entry " + std::to_string(firstFinal) + ")");
        }
        zombies += IsZombie(o.Type);
        if (IsSnake(o.Type)) {
            const int point = o.SnakeDeath;
            // The range is tested before the entry is looked up, as SnakeDeath comes straight from
            // the record and would otherwise index outside the list.
            if (point < 0 || point >= read ||
                !IsDeathPointSquare(level.InteractableObjects[static_cast<std::size_t>(point)]))
                problem(i, "SnakeDeath", std::to_string(point) + " is not a snake death point's cell");
        }
    }
    if (firstPlayer < 0) problem(-1, "InteractableObjects", "no Player entry");
    if (firstFinal < 0) problem(-1, "InteractableObjects", "no Final entry");
    if (zombies == 0) problem(-1, "InteractableObjects", "no zombie, so the goal never opens");

    const LevelKeys keys = ParseLevelKey(level.LevelKey);
    // The first test that fails is the only one reported, so a record gets at most one line about
    // its key here.
    if (level.LevelKey.empty())
        problem(-1, "LevelKey", "empty: the record has no solution");
    else if (const auto bad = ValidateLevelKey(level.LevelKey))
        problem(-1, "LevelKey", *bad);
    else if (keys.moves.empty())
        problem(-1, "LevelKey", "no moves: the record has no solution");
    // The replay and the search below need a sound board and key, so they run only when nothing
    // has been found so far.
    if (!lines.empty()) return lines;

    // Through the game's own components.
    const std::string key = "\"" + level.LevelKey + "\"";
    if (const std::string why = CheckWithRealRules(level, options.dataDir); !why.empty()) {
        // The wording hangs on the text of the replay's messages: those about the solution button
        // follow the key directly, the others come after "does not win". Rewording them in
        // RealRules.cpp can change which form is used.
        const bool button = why.find("solution button") != std::string::npos;
        problem(-1, "LevelKey", key + (button ? ": " : " does not win: ") + why);
    }

    if (options.shipped && lines.empty()) {
        if (const std::string why = CheckPuzzle(level); !why.empty()) {
            problem(-1, "", why);
        } else {
            // The default options stop at the first win, which is enough to compare lengths. A key
            // of 12 moves fails when 10 suffice; a different key of 10 moves passes.
            const SolveResult r = Solve(Layout(level));
            if (r.solved && r.moves.size() < keys.moves.size())
                problem(-1, "LevelKey",
                        key + " has " + std::to_string(keys.moves.size()) + " moves; a shortest solution has " +
                            std::to_string(r.moves.size()) + " (" + MovesToLetters(r.moves) + ")");
            else if (!r.solved)
                problem(-1, "LevelKey",
                        key + " wins, but the search found no solution in " + std::to_string(r.distinct) + " boards" +
                            (r.gaveUp ? " (its limit)" : ""));
        }
    }
    return lines;
}

VerifyResult Verify(const std::vector<std::filesystem::path>& dirs, const VerifyOptions& options) {
    namespace fs = std::filesystem;
    VerifyResult result;
    for (const fs::path& dir : dirs) {
        std::error_code ec;
        // The first path that is not a folder ends the run, keeping the lines and counts of the
        // folders done before it.
        if (!fs::is_directory(dir, ec)) {
            result.unreadable = dir.string();
            return result;
        }
        std::vector<std::pair<fs::path, std::string>> folders;
        // Either subfolder is enough to treat dir as a data folder. The one that is absent then
        // yields no files, which the count check for shipped sets reports.
        if (fs::is_directory(dir / "_Levels", ec) || fs::is_directory(dir / "_Challenges", ec)) {
            folders = {{dir / "_Levels", "_Levels"}, {dir / "_Challenges", "_Challenges"}};
        } else {
            folders = {{dir, ""}};
        }
        for (const auto& [folder, kind] : folders) {
            std::vector<fs::path> files;
            if (fs::is_directory(folder, ec)) {
                for (const auto& entry : fs::directory_iterator(folder, ec))
                    if (entry.path().extension() == ".json") files.push_back(entry.path());
            }
            // Level 2 before Level 10.
            auto order = [](const fs::path& p) {
                // Sorts levels first, then challenges, then files with other names; the stem
                // orders files that share kind and number, as all those with other names do.
                const auto n = ParseName(p.stem().string());
                return std::tuple{n ? (n->challenge ? 1 : 0) : 2, n ? n->number : 0, p.stem().string()};
            };
            std::sort(files.begin(), files.end(),
                      [&](const fs::path& a, const fs::path& b) { return order(a) < order(b); });

            // Each record is checked in a game of its own, side by side.
            std::vector<std::vector<std::string>> problems(files.size());
            // (A name of its own: clang 14, which the fuzz build uses, cannot
            // capture a structured binding.)
            const std::string& folderKind = kind;
            // Each call writes only its own element of problems, which was given its full size
            // beforehand, so the calls need no lock. Growing the vector in here would break that.
            OnAllCores(files.size(), [&](std::size_t i) {
                try {
                    const Level level = ReadLevelFile(files[i]);
                    problems[i] = CheckRecord(level, files[i].string(), folderKind, options);
                } catch (const LevelFileError& e) {
                    // A file that cannot be read as a record counts as one failed record, and the
                    // others are still checked.
                    problems[i].push_back(e.what());
                }
            });
            // Numbers come from the file names and are kept apart by kind, false for levels and
            // true for challenges. A record that failed its check still fills its place.
            std::map<bool, std::set<int>> numbers;
            for (std::size_t i = 0; i < files.size(); ++i) {
                if (const auto n = ParseName(files[i].stem().string())) numbers[n->challenge].insert(n->number);
                // Gathered in the sorted order of the files, so the report does not depend on
                // which check finished first.
                result.lines.insert(result.lines.end(), problems[i].begin(), problems[i].end());
                (problems[i].empty() ? result.passed : result.failed)++;
            }

            // The numbers run from 1 without gaps.
            const std::string where = folder.string();
            for (bool challenge : {false, true}) {
                // A folder of one kind is tested for that kind only; a plain folder has both
                // sequences tested.
                if (kind == "_Levels" && challenge) continue;
                if (kind == "_Challenges" && !challenge) continue;
                const std::set<int>& got = numbers[challenge];
                const int last = got.empty() ? 0 : *got.rbegin();
                // Files 1, 2 and 5 report 3 and 4 as missing. With no files last is 0 and nothing
                // is reported. Each gap adds to failed, which therefore counts more than records.
                for (int i = 1; i < last; ++i) {
                    if (got.count(i)) continue;
                    result.lines.push_back(where + ": " + (challenge ? "Challenge " : "Level ") + std::to_string(i) +
                                           " is missing");
                    ++result.failed;
                }
                if (options.shipped && !kind.empty()) {
                    const int want = challenge ? options.challengesCount : options.levelsCount;
                    // Both figures are needed: with 10 wanted, files 1 to 9 and 11 have the right
                    // count but end at 11, while 1 to 8 and 10 end rightly but are only 9.
                    if (static_cast<int>(got.size()) != want || last != want) {
                        result.lines.push_back(where + ": holds " + std::to_string(got.size()) +
                                               (challenge ? " challenges up to Challenge " : " levels up to Level ") +
                                               std::to_string(last) + "; the game's " +
                                               (challenge ? "ChallengesCount" : "LevelsCount") + " is " +
                                               std::to_string(want));
                        ++result.failed;
                    }
                }
            }
        }
    }
    return result;
}

}  // namespace slidecoop::levelkit

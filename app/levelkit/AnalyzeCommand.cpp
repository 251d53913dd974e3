// levelkit analyze FILE... [--json]: what each record's pieces do for its
// solution.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/levelkit/Commands.h"
#include "board/LevelDrawing.h"
#include "board/LevelFile.h"
#include "levelkit/Analyze.h"
#include "levelkit/Solver.h"
#include "platform/JsonText.h"

namespace slidecoop::levelkit {

namespace {

// Filled by the command-line library while parsing and read by RunAnalyze afterwards.
struct AnalyzeArgs {
    std::vector<std::string> files;
    bool json = false;
    bool brief = false;
    std::size_t maxStates = 5'000'000;
    int threads = 0;
};

// One input file on its way through the command. RunAnalyze fills file and level while loading;
// later one worker thread fills analysis and seconds, and the text and JSON functions only read
// it.
struct Record {
    std::string file;
    Level level;
    Analysis analysis;
    double seconds = 0;
};

// Sides count clockwise from the top, 0 to 3; the same number is the bit position in the fence
// marks that Text builds.
const char* SideName(int side) {
    static const char* names[] = {"Top", "Right", "Bottom", "Left"};
    return side >= 0 && side < 4 ? names[side] : "?";
}

// The largest 64-bit value stands for a count that went past what can be held, so it is printed as
// a lower bound and not as an exact number.
std::string Count(std::uint64_t n) {
    return n == std::numeric_limits<std::uint64_t>::max() ? "more than " + std::to_string(n) : std::to_string(n);
}

std::string Percent(double share) {
    char text[16];
    // Takes a share, not a percentage: 0.466 becomes "46.6 %".
    std::snprintf(text, sizeof text, "%.1f %%", share * 100);
    return text;
}

// "fence on the Right of 45 (row 4, column 5)", "log at 23 (row 2, column 3)".
std::string PieceText(const Piece& p, int cols) {
    // Cells are numbered row by row from 0, so the quotient is the row and the remainder the
    // column: with 10 columns, cell 45 is row 4, column 5. Both are shown counted from 0.
    const std::string where = std::to_string(p.cell) + " (row " + std::to_string(p.cell / cols) + ", column " +
                              std::to_string(p.cell % cols) + ")";
    if (p.kind == PieceKind::Fence) return std::string("fence on the ") + SideName(p.side) + " of " + where;
    return std::string(PieceKindName(p.kind)) + " at " + where;
}

std::string ShortestText(const Shortest& s) {
    if (!s.solved) return "cannot be won";
    return std::to_string(s.length) + " moves, " + Count(s.count) +
           (s.count == 1 ? " shortest solution" : " shortest solutions");
}

// "fence x5 matters (shorter), log x2 does not".
std::string KindsText(const Analysis& a) {
    // Three answers are kept apart: a kind that matters is given with the change its removal
    // makes, one the search could not judge is "not known", and the rest do not matter.
    std::string out;
    for (const KindResult& k : a.kinds) {
        if (!out.empty()) out += ", ";
        out += std::string(PieceKindName(k.kind)) + " x" + std::to_string(k.count);
        out += k.matters()                   ? std::string(" matters (") + ChangeName(k.change) + ")"
               : k.change == Change::Unknown ? " not known"
                                             : " does not";
    }
    return out;
}

// "Level 40: 8 moves, 1 shortest solution, 489 reachable states, dead ends
// 46.6 %"; what the search could not finish is said so.
std::string Header(const Record& r, const char* states) {
    const Analysis& a = r.analysis;
    std::string out = (r.level.name.empty() ? r.file : r.level.name) + ": ";
    // A win that was found is reported even if the search then gave up. Without one, giving up
    // proves nothing, so "cannot be won" is left for a search that ran to its end.
    out += a.shortest.solved ? ShortestText(a.shortest)
           : a.gaveUp        ? std::string("no win found before the search limit")
                             : ShortestText(a.shortest);
    // After giving up, the number of states is only what was reached so far, hence "more than",
    // and no share of dead ends can be given.
    out += std::string(", ") + (a.gaveUp ? "more than " : "") + std::to_string(a.reachable) + states;
    out += ", dead ends " + (a.gaveUp ? std::string("not known (search limit reached)") : Percent(a.deadEndShare));
    return out;
}

// "players win: random 12.0 %, greedy 0.0 %, planner 50.0 % (fixed-order
// greedy loses), difficulty 341 moves, losing moves 31.2 %; the key stops
// at edge 3, enemy 2, block 1; pushes the block to edge 1; 1 of 4 runs of
// four moves circles".
std::string PlayText(const Analysis& a) {
    // Shared by Brief and Text. The players' figures are printed only when they were measured, so
    // that unmeasured zeros do not read as results; stops and circling runs are printed in either
    // case.
    std::ostringstream out;
    const PlayFigures& p = a.play;
    if (p.measured) {
        char difficulty[32];
        std::snprintf(difficulty, sizeof difficulty, "%.0f", p.difficulty);
        out << "players win: random " << Percent(p.random) << ", greedy " << Percent(p.greedy) << ", planner "
            << Percent(p.planner) << " (fixed-order greedy " << (p.fixedGreedyWins ? "wins" : "loses")
            << "), difficulty " << difficulty << " moves, losing moves " << Percent(p.losingMoveShare) << "; ";
    } else {
        out << "players not measured (the board cannot be won or was not searched whole); ";
    }
    // Lists the stoppers in the order of the enum and leaves out those with a count of zero.
    // Counts of 3 for the edge and 2 for the enemy give "edge 3, enemy 2"; all zeros give
    // "nothing".
    auto list = [&](const std::array<int, kStopperCount>& counts) {
        std::string text;
        for (int k = 0; k < kStopperCount; ++k)
            if (counts[k] > 0)
                text += (text.empty() ? "" : ", ") + std::string(StopperName(static_cast<Stopper>(k))) + " " +
                        std::to_string(counts[k]);
        return text.empty() ? std::string("nothing") : text;
    };
    out << "the key stops at " << list(a.stops.character);
    if (a.stops.pushes() > 0) out << "; pushes the block to " << list(a.stops.block);
    out << "; " << a.circling.circling << " of " << a.circling.runs << " runs of four moves circle";
    return out.str();
}

// One line: "Level 40: 8 moves, 1 shortest solution, 489 states, dead ends
// 46.6 %, 2 of 6 pieces matter, every spikes can go".
std::string Brief(const Record& r) {
    const Analysis& a = r.analysis;
    std::string out = Header(r, " states") + ", " + std::to_string(a.piecesThatMatter()) + " of " +
                      std::to_string(a.pieces.size()) + " pieces matter";
    // Pieces without a verdict are counted apart, so that "2 of 6 pieces matter" is not read as
    // four pieces that can go.
    const auto unknown = std::count_if(a.pieces.begin(), a.pieces.end(),
                                       [](const PieceResult& p) { return p.change == Change::Unknown; });
    if (unknown > 0) out += " (" + std::to_string(unknown) + " not known)";
    // Names only the kinds proved idle when all their pieces are taken away together; a kind with
    // an unknown result is not mentioned.
    for (const KindResult& k : a.kinds)
        if (k.change == Change::None) out += std::string(", every ") + PieceKindName(k.kind) + " can go";
    return out + "; " + PlayText(a) + "\n";
}

// Builds the full report for one record: header, totals, the drawing with idle pieces marked, then
// the pieces grouped by verdict. The groups hold pointers into the analysis, so the record must
// stay unchanged while the text is made.
std::string Text(const Record& r) {
    const Analysis& a = r.analysis;
    // LevelHeight is the length of a row here: a cell is divided by it to get the row, and the
    // remainder is the column. Json does the same.
    const int cols = r.level.LevelHeight;
    std::ostringstream out;
    out << Header(r, " reachable states") << "\n";
    out << "  " << a.piecesThatMatter() << " of " << a.pieces.size() << " pieces matter";
    if (a.shortest.solved) out << "; a shortest solution: " << MovesToLetters(a.solution);
    out << "\n";
    if (!a.kinds.empty()) out << "  each kind taken away at once: " << KindsText(a) << "\n";
    out << "  " << PlayText(a) << "\n";

    GridMarks marks;
    // Both lists are indexed by cell. A square takes a single flag, while fences need a set of
    // sides, because one square can have several.
    marks.squares.assign(r.level.InteractableObjects.size(), false);
    marks.fences.assign(r.level.InteractableObjects.size(), 0);
    std::vector<const PieceResult*> idle, unknown, used;
    for (const PieceResult& pr : a.pieces) {
        if (pr.change == Change::Unknown) unknown.push_back(&pr);
        if (pr.matters()) used.push_back(&pr);
        if (pr.change != Change::None) continue;
        idle.push_back(&pr);
        // One bit per side: an idle fence on the right (side 1) sets 2 and one on the left (side
        // 3) sets 8, so both on one square give 10. The or keeps marks set by earlier pieces.
        if (pr.piece.kind == PieceKind::Fence)
            marks.fences[pr.piece.cell] |= static_cast<std::uint8_t>(1u << pr.piece.side);
        else
            marks.squares[pr.piece.cell] = true;
    }
    out << DrawGrid(r.level, marks);
    if (a.pieces.empty()) {
        out << "No pieces besides the zombies.\n";
    } else if (idle.empty()) {
        out << "Every piece matters.\n";
    } else {
        out << "Do not matter (x, !):\n";
        for (const PieceResult* pr : idle) out << "  " << PieceText(pr->piece, cols) << "\n";
    }
    if (!used.empty()) out << "Matter (without it):\n";
    for (const PieceResult* pr : used) {
        out << "  " << PieceText(pr->piece, cols) << ": " << ChangeName(pr->change);
        // The new shortest length is printed only when it is exact. If the search showed no more
        // than that the win takes longer, the text gives just that bound: for a record solved in 8
        // moves, "not won in 8 moves".
        if (pr->withoutExact && pr->without.solved)
            out << " (" << ShortestText(pr->without) << ")";
        else if (pr->change == Change::Longer)
            out << " (not won in " << a.shortest.length << " moves)";
        out << "\n";
    }
    for (const PieceResult* pr : unknown) out << "  not known (search limit): " << PieceText(pr->piece, cols) << "\n";
    return out.str();
}

// Writes the verdict fields shared by pieces and kinds into an object the caller has begun. The
// length is null when the board without the piece was not solved, so that it cannot be mistaken
// for a win in 0 moves.
void Judged(nlohmann::ordered_json& out, const Verdict& v) {
    out["matters"] = v.matters();
    out["change"] = ChangeName(v.change);
    nlohmann::ordered_json& w = out["without"];
    w["solved"] = v.without.solved;
    w["length"] = v.without.solved ? nlohmann::ordered_json(v.without.length) : nlohmann::ordered_json();
    w["shortestSolutions"] = v.without.count;
    w["exact"] = v.withoutExact;
}

// Builds the machine-readable form of one record. A figure that is not known becomes null and
// keeps its key, so each record has the same top-level keys.
nlohmann::ordered_json Json(const Record& r) {
    const Analysis& a = r.analysis;
    nlohmann::ordered_json out;
    out["file"] = r.file;
    out["name"] = r.level.name;
    out["solved"] = a.shortest.solved;
    out["length"] = a.shortest.solved ? nlohmann::ordered_json(a.shortest.length) : nlohmann::ordered_json();
    out["shortestSolutions"] = a.shortest.count;
    out["solution"] = a.shortest.solved ? MovesToLetters(a.solution) : "";
    out["reachableStates"] = a.reachable;
    out["deadEndShare"] = a.gaveUp ? nlohmann::ordered_json() : nlohmann::ordered_json(a.deadEndShare);
    out["gaveUp"] = a.gaveUp;
    out["pieceCount"] = a.pieces.size();
    out["piecesThatMatter"] = a.piecesThatMatter();
    // Ordered JSON keeps its members in a vector, so adding a key to out may move the earlier ones
    // and leave this reference dangling. The array is therefore filled before "kinds" is added,
    // and the same holds for that array.
    auto& pieces = out["pieces"] = nlohmann::ordered_json::array();
    for (const PieceResult& pr : a.pieces) {
        nlohmann::ordered_json p;
        p["kind"] = PieceKindName(pr.piece.kind);
        p["cell"] = pr.piece.cell;
        p["row"] = pr.piece.cell / r.level.LevelHeight;
        p["column"] = pr.piece.cell % r.level.LevelHeight;
        if (pr.piece.kind == PieceKind::Fence) p["side"] = SideName(pr.piece.side);
        if (pr.piece.kind == PieceKind::Snake) p["deathPoint"] = pr.piece.deathPoint;
        Judged(p, pr);
        pieces.push_back(p);
    }
    auto& kinds = out["kinds"] = nlohmann::ordered_json::array();
    for (const KindResult& k : a.kinds) {
        nlohmann::ordered_json j;
        j["kind"] = PieceKindName(k.kind);
        j["count"] = k.count;
        Judged(j, k);
        kinds.push_back(j);
    }
    const PlayFigures& play = a.play;
    // Null tells a reader that the players were not measured, where 0 would say that they never
    // win.
    auto rate = [&](double v) { return play.measured ? nlohmann::ordered_json(v) : nlohmann::ordered_json(); };
    out["players"] = {{"random", rate(play.random)}, {"greedy", rate(play.greedy)}, {"planner", rate(play.planner)}};
    out["fixedGreedyWins"] = play.measured ? nlohmann::ordered_json(play.fixedGreedyWins) : nlohmann::ordered_json();
    out["difficulty"] = rate(play.difficulty);
    out["losingMoveShare"] = rate(play.losingMoveShare);
    // Writes the first shown stoppers of the enum, zeros included, so the keys do not vary between
    // records. The character's cut after Spikes relies on the enum placing the hole and the goal
    // behind it.
    auto stops = [](const std::array<int, kStopperCount>& counts, int shown) {
        nlohmann::ordered_json j = nlohmann::ordered_json::object();
        for (int k = 0; k < shown; ++k) j[StopperName(static_cast<Stopper>(k))] = counts[k];
        return j;
    };
    // The character is never stopped by a hole or the goal: it falls in, or wins.
    out["stops"] = stops(a.stops.character, static_cast<int>(Stopper::Spikes) + 1);
    out["blockStops"] = stops(a.stops.block, kStopperCount);
    out["fourMoveRuns"] = a.circling.runs;
    out["circlingRuns"] = a.circling.circling;
    out["seconds"] = r.seconds;
    return out;
}

// The figures of a group of records: the levels ten by ten, the challenges.
struct Chapter {
    // The sums have different divisors: deadEnds belongs to searched, while the players' figures
    // and losing belong to measured. Each sum must grow only together with its own counter, or the
    // averages in Line go wrong.
    int records = 0, searched = 0, measured = 0, fixedGreedyWins = 0;
    double random = 0, greedy = 0, planner = 0, deadEnds = 0, losing = 0;
    std::vector<double> difficulty;
    std::array<int, kStopperCount> stops{}, blockStops{};
    int pushing = 0, blockHeld = 0;  // records that push a block; of them, held by a fence, log, pumpkin or spikes
    int runs = 0, circling = 0;

    void Add(const Analysis& a) {
        ++records;
        // A search that gave up has no final share of dead ends, so it must not weigh in the
        // average.
        if (!a.gaveUp) {
            ++searched;
            deadEnds += a.deadEndShare;
        }
        if (a.play.measured) {
            ++measured;
            random += a.play.random;
            greedy += a.play.greedy;
            planner += a.play.planner;
            losing += a.play.losingMoveShare;
            // Adds a bool as 0 or 1, so this counts records that the fixed-order player wins.
            fixedGreedyWins += a.play.fixedGreedyWins;
            difficulty.push_back(a.play.difficulty);
        }
        for (int k = 0; k < kStopperCount; ++k) {
            stops[k] += a.stops.character[k];
            blockStops[k] += a.stops.block[k];
        }
        if (a.stops.pushes() > 0) ++pushing;
        auto held = [&](Stopper s) { return a.stops.block[static_cast<int>(s)] > 0; };
        // Counts a record once, however many of these stoppers held its block.
        if (held(Stopper::Fence) || held(Stopper::Log) || held(Stopper::Pumpkin) || held(Stopper::Spikes)) ++blockHeld;
        runs += a.circling.runs;
        circling += a.circling.circling;
    }

    // Turns the sums into averages per record: random shares of 0.2 and 0.4 over two measured
    // records print as 30.0 %. Every record weighs the same, whatever the size of its board.
    std::string Line() const {
        // A group with nothing to divide by prints 0.0 % instead of dividing by zero.
        auto share = [](double part, double whole) { return Percent(whole > 0 ? part / whole : 0); };
        std::ostringstream out;
        const double m = measured;
        out << records << (records == 1 ? " record" : " records");
        if (measured == 0)
            out << "; players not measured";
        else
            out << "; players win random " << share(random, m) << ", greedy " << share(greedy, m) << ", planner "
                << share(planner, m) << "; fixed-order greedy wins " << fixedGreedyWins;
        if (!difficulty.empty()) {
            // Sorts a copy, as Line is const. With an odd number of values the middle one counts:
            // 10, 20, 40 give 20. With an even number the two middle ones are averaged: 10, 20,
            // 30, 40 have h = 2 and give 25.
            std::vector<double> sorted = difficulty;
            std::sort(sorted.begin(), sorted.end());
            const std::size_t h = sorted.size() / 2;
            const double median = sorted.size() % 2 ? sorted[h] : (sorted[h - 1] + sorted[h]) / 2;
            char text[32];
            std::snprintf(text, sizeof text, "%.0f", median);
            out << "; median difficulty " << text << " moves";
        }
        if (searched > 0) out << "; dead ends " << share(deadEnds, searched);
        if (measured > 0) out << ", losing moves " << share(losing, m);
        // The total takes in all stoppers, also spikes, which the line does not list, so the
        // printed shares may add up to less than 100 %.
        int all = 0;
        for (int c : stops) all += c;
        auto of = [&](Stopper s) { return stops[static_cast<int>(s)]; };
        out << "; stops: edge " << share(of(Stopper::Edge), all) << ", enemy " << share(of(Stopper::Enemy), all)
            << ", fence, log, pumpkin or block "
            << share(of(Stopper::Fence) + of(Stopper::Log) + of(Stopper::Pumpkin) + of(Stopper::Block), all);
        out << "; a block pushed in " << pushing << ", held by a fence, log, pumpkin or spikes in " << blockHeld
            << ", by a pumpkin " << blockStops[static_cast<int>(Stopper::Pumpkin)] << " times";
        out << "; circling " << share(circling, runs) << " of " << runs << " runs of four moves\n";
        return out.str();
    }
};

// "levels 11-20", "challenges", or "other records".
std::pair<int, std::string> ChapterOf(const Level& level) {
    const std::string& name = level.name;
    // Gives the number after the prefix, or 0 when the name does not fit: "Level 12" gives 12,
    // "Level " and "Level 12b" give 0. Six digits at most keep std::stoi from overflowing.
    auto number = [&](const std::string& prefix) {
        if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) return 0;
        const std::string digits = name.substr(prefix.size());
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 6) return 0;
        return std::stoi(digits);
    };
    if (const int n = number("Level "); n > 0) {
        // Integer division finds the first level of the ten: 20 gives 19 / 10 * 10 + 1 = 11, and
        // 21 gives 21.
        const int first = (n - 1) / 10 * 10 + 1;
        return {first, "levels " + std::to_string(first) + "-" + std::to_string(first + 9)};
    }
    // The number is the sort key of the group. Level numbers have at most six digits, so their
    // groups start at 999991 at the latest, and challenges and other records sort after them.
    if (number("Challenge ") > 0) return {1'000'000, "challenges"};
    return {1'000'001, "other records"};
}

// Works in three phases: read and check the files, search the records on several threads, then
// print on this thread. Printing waits for all results, so the output follows the order of the
// command line whichever search ends first.
void RunAnalyze(const AnalyzeArgs& args) {
    // Sized before the threads start and not resized afterwards, so each worker can write to its
    // own element without a lock.
    std::vector<Record> records(args.files.size());
    for (std::size_t i = 0; i < args.files.size(); ++i) {
        Record& r = records[i];
        r.file = args.files[i];
        try {
            r.level = ReadLevelFile(r.file);
        } catch (const LevelFileError& e) {
            Fail(kBadInput, e.what());
        }
        if (const std::string why = CheckPuzzle(r.level); !why.empty()) Fail(kBadInput, r.file + ": " + why);
    }

    // Records are independent: several are spread over the threads; a single
    // one spreads its pieces instead.
    const int cores = std::max(1u, std::thread::hardware_concurrency());
    // 0 asks for one thread per core, and the result is held between 1 and 64: --threads 200 gives
    // 64.
    const int threads = std::max(1, std::min(args.threads > 0 ? args.threads : cores, 64));
    // More threads than records would find nothing to do: 8 threads and 3 records give 3.
    const int recordThreads = std::min<int>(threads, static_cast<int>(records.size()));
    AnalyzeOptions options;
    options.maxStates = args.maxStates;
    // Only one level is spread at a time; otherwise each of 8 record threads could start 8 more
    // for its pieces.
    options.threads = records.size() == 1 ? threads : 1;
    // The largest boards first, so that none is left to run alone at the end.
    std::vector<std::size_t> order(records.size());
    // Sorting indexes instead of records leaves the records in their input order for printing.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto cost = [&](std::size_t i) {
        const Level& p = records[i].level;
        // A rough measure for sorting only: 100 cells and 9 pieces cost 1000. The added 1 keeps a
        // board without pieces from costing 0.
        return static_cast<std::size_t>(p.CellCount()) * (ListPieces(p).size() + 1);
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return cost(a) > cost(b); });
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // One analyzer per thread, used again for each record that thread takes, so nothing in it
        // is shared between threads.
        Analyzer analyzer;
        // The atomic increment returns the old value, so no two threads get the same position. A
        // thread stops when its position lies past the end.
        for (std::size_t k = next++; k < order.size(); k = next++) {
            Record& r = records[order[k]];
            const auto started = std::chrono::steady_clock::now();
            r.analysis = analyzer.Analyze(r.level, options);
            r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < recordThreads; ++t) pool.emplace_back(work);
    // This thread works too, which is why the pool starts counting at 1: four record threads are
    // three new ones and this one.
    work();
    // The results may be read only after this, when no worker is writing any more.
    for (std::thread& t : pool) t.join();

    if (args.json) {
        if (records.size() == 1) {
            std::cout << platform::JsonText(Json(records[0]), 2) << "\n";
        } else {
            auto all = nlohmann::ordered_json::array();
            for (const Record& r : records) all.push_back(Json(r));
            std::cout << platform::JsonText(all, 2) << "\n";
        }
        return;
    }
    if (args.brief) {
        std::size_t pieces = 0, matter = 0, idleKinds = 0;
        // Ordered by the number first, so "levels 11-20" comes before "levels 101-110", which
        // sorting by text would not give.
        std::map<std::pair<int, std::string>, Chapter> chapters;
        Chapter all;
        for (const Record& r : records) {
            std::cout << Brief(r);
            chapters[ChapterOf(r.level)].Add(r.analysis);
            all.Add(r.analysis);
            pieces += r.analysis.pieces.size();
            matter += static_cast<std::size_t>(r.analysis.piecesThatMatter());
            // Adds 0 or 1 per record, so this counts records with an idle kind and not the kinds
            // themselves.
            idleKinds += std::any_of(r.analysis.kinds.begin(), r.analysis.kinds.end(),
                                     [](const KindResult& k) { return k.change == Change::None; });
        }
        std::cout << records.size() << (records.size() == 1 ? " record: " : " records: ") << matter << " of " << pieces
                  << " pieces matter ("
                  << Percent(pieces ? static_cast<double>(matter) / static_cast<double>(pieces) : 1.0) << "), "
                  << idleKinds << " with a kind of piece that can go\n";
        for (const auto& [key, chapter] : chapters) std::cout << key.second << ": " << chapter.Line();
        // With a single group the total would repeat the line above it.
        if (chapters.size() > 1) std::cout << "all: " << all.Line();
        return;
    }
    for (std::size_t i = 0; i < records.size(); ++i) std::cout << (i ? "\n" : "") << Text(records[i]);
}

}  // namespace

void AddAnalyzeCommand(CLI::App& app) {
    // The options keep references to these fields and the callback runs at parsing, after this
    // function has returned. The callback's copy of the shared pointer keeps the fields alive
    // until then.
    auto args = std::make_shared<AnalyzeArgs>();
    auto* cmd = app.add_subcommand(
        "analyze", "For each record: its shortest solutions, its search space and which of its pieces matter");
    cmd->add_option("FILE", args->files, "level records (.json)")->required();
    cmd->add_flag("--json", args->json, "one JSON object per record (an array for several records)");
    cmd->add_flag("--brief", args->brief, "one line per record and a closing line with the totals")->excludes("--json");
    // The text itself is checked before it becomes a number: "0" and "000" lack a digit other than
    // 0, while "-1" and "1e6" contain other characters, so all four are refused.
    cmd->add_option("--max-states", args->maxStates, "each search gives up after this many distinct boards")
        ->check([](const std::string& value) {
            const bool digits = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
            return digits && value.find_first_not_of('0') != std::string::npos ? "" : "a whole number, at least 1";
        })
        ->capture_default_str();
    // Numbers up to 1024 are accepted here, but RunAnalyze uses 64 at most.
    cmd->add_option("--threads", args->threads, "threads to use (0, the default: one per core)")
        ->check(CLI::Range(0, 1024));
    cmd->callback([args] { RunAnalyze(*args); });
}

}  // namespace slidecoop::levelkit

// levelkit code FILE, levelkit decode CODE: a record as a share code and
// back; levelkit daily DATE: the date's board.
#include <iostream>
#include <memory>
#include <string>

#include "app/levelkit/Commands.h"
#include "board/LevelFile.h"
#include "levelkit/RealRules.h"
#include "share/DailyBoard.h"
#include "share/Playable.h"
#include "share/ShareCode.h"

namespace slidecoop::levelkit {

namespace {

// A record on stdout, or in the file named.
void Output(const std::string& out, const std::string& text) {
    // An empty name means stdout. The callers test any other name with CheckOutput before their
    // work starts.
    if (out.empty())
        std::cout << text;
    else
        WriteOutput(out, text);
}

}  // namespace

// Registers three independent subcommands. Each bound string has its own shared_ptr, captured by
// value in the callback, because CLI11 fills the strings only after this function has returned.
void AddCodeCommands(CLI::App& app) {
    auto file = std::make_shared<std::string>();
    auto* code = app.add_subcommand("code", "Print a level record's share code (URL-safe, one line)");
    code->add_option("FILE", *file, "the level record (.json)")->required();
    code->footer("A board that cannot be won, or whose key does not win it, gets no code (exit 1).");
    code->callback([file] {
        Level level;
        try {
            level = ReadLevelFile(*file);
        } catch (const LevelFileError& e) {
            Fail(kBadInput, e.what());
        }
        // An unwinnable board in a readable file is a failed check (exit 1), while a file that
        // cannot be read is bad input (exit 2).
        if (const std::string why = share::WhyNotPlayable(level); !why.empty())
            Fail(kCheckFailed, *file + ": " + why + "; no code");
        const share::Encoded encoded = share::EncodeShareCode(level);
        // A playable board can still fail to encode; an empty code signals that, and problem
        // carries the reason.
        if (encoded.code.empty()) Fail(kCheckFailed, *file + ": " + encoded.problem);
        std::cout << encoded.code << "\n";
    });

    auto text = std::make_shared<std::string>();
    auto out = std::make_shared<std::string>();
    auto* decode = app.add_subcommand("decode", "Print the level record of a share code");
    decode->add_option("CODE", *text, "the share code")->required();
    decode->add_option("--out", *out, "write the record here instead of stdout");
    decode->footer(
        "A damaged, cut short, foreign or oversized code, or one whose board cannot be won, is refused "
        "with one line (exit 2).");
    // The output path is tested first, then the code is decoded, then its board is judged, and
    // only a board that passes all of it is written.
    decode->callback([text, out] {
        if (!out->empty()) CheckOutput("--out", *out);
        const share::Decoded decoded = share::DecodeShareCode(*text);
        // Must come before the level is dereferenced below; problem says why the code could not be
        // read.
        if (!decoded.level) Fail(kBadInput, decoded.problem);
        // A code can decode properly and still carry a board that cannot be played. The test is
        // the one the code command uses, but here the code itself is the input, so the exit status
        // is 2 and not 1.
        if (const std::string why = share::WhyNotPlayable(*decoded.level); !why.empty())
            Fail(kBadInput, "the code's board is refused: " + why);
        Output(*out, WriteLevel(*decoded.level));
    });

    auto date = std::make_shared<std::string>();
    auto dailyOut = std::make_shared<std::string>();
    auto* daily = app.add_subcommand("daily", "Print the board of a date as a level record");
    daily->add_option("DATE", *date, "the date, YYYY-MM-DD")->required();
    daily->add_option("--out", *dailyOut, "write the record here instead of stdout");
    daily->footer(
        "The same date gives the same bytes on every machine and in every build, the game's included. "
        "The board is replayed through the game's own components before it is given.");
    // A bad path or date is bad usage (exit 2); a date without a board, or a board that fails the
    // replay, is a failed check (exit 1).
    daily->callback([date, dailyOut] {
        if (!dailyOut->empty()) CheckOutput("--out", *dailyOut);
        const auto day = share::ParseDate(*date);
        if (!day) Fail(kBadInput, "'" + *date + "' is not a date YYYY-MM-DD from 2000 on");
        std::string why;
        // An empty result means no board was made for that day, and why then supplies the reason
        // for the message.
        const auto board = share::MakeDailyBoard(*day, {}, &why);
        if (!board) Fail(kCheckFailed, *date + ": no board (" + why + ")");
        // The game checks the board on the compact rules alone; a board they
        // pass and the game's own components do not is a fault in one of them.
        if (const std::string problem = CheckWithRealRules(board->level); !problem.empty())
            Fail(kCheckFailed, *date + ": the game's own components do not win the board: " + problem);
        // Reached only after the replay has passed, so a refused board leaves nothing on stdout
        // and no file written.
        Output(*dailyOut, WriteLevel(board->level));
    });
}

}  // namespace slidecoop::levelkit

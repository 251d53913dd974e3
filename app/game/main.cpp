// slidecoop: the game in a desktop window, or one frame of it as a picture.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <iostream>
#include <optional>
#include <sstream>
#include <tuple>
#include <utility>
#include <vector>

#include "app/NumberOptions.h"
#include "board/Level.h"
#include "platform/Files.h"
#include "platform/JsonText.h"
#include "platform/sdl/Desktop.h"
#include "platform/sdl/FrameLayout.h"
#include "save/SaveMerge.h"
#include "scene/BoardScene.h"
#include "scene/GameHost.h"
#include "scene/GameScene.h"
#include "scene/StartPlan.h"
#include "share/Calendar.h"
#include "share/ShareCode.h"

namespace {

using namespace slidecoop;

// The exit status for a command line that cannot be used; a desktop that cannot be opened gives 1
// instead.
constexpr int kBadUsage = 2;

// A check that every character of the value passes `allowed` and that it is
// between `least` and `most` characters long; otherwise the message.
template <class Allowed>
CLI::Validator Made(Allowed allowed, std::size_t least, std::size_t most, std::string message, std::string name) {
    // The check runs later, while the command line is parsed, so the lambda keeps its own copies
    // of the limits, the message and the predicate instead of references to the parameters.
    return CLI::Validator(
        [=](std::string& s) {
            const bool good = s.size() >= least && s.size() <= most && std::all_of(s.begin(), s.end(), allowed);
            return good ? std::string() : message;
        },
        std::move(name));
}

// A picture or window size, "WxH" (two to four digits each), or nothing.
std::optional<std::pair<int, int>> ReadSize(const std::string& s) {
    // Splits at the first x. "540x960" gives 540 and 960; "10x20x30" leaves "20x30" as the second
    // part, whose x is not a digit, so it is refused. The limit of four digits also keeps
    // std::stoi within range.
    const auto x = s.find('x');
    auto digits = [](const std::string& part) {
        return part.size() >= 2 && part.size() <= 4 &&
               std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (x == std::string::npos || !digits(s.substr(0, x)) || !digits(s.substr(x + 1))) return std::nullopt;
    return std::pair{std::stoi(s.substr(0, x)), std::stoi(s.substr(x + 1))};
}

// Safe-area insets "T,R,B,L": four whole numbers of pixels, or nothing.
std::optional<platform::sdl::Insets> ReadInsets(const std::string& s) {
    float values[4];
    std::size_t at = 0;
    // The first three parts end at a comma and the last at the end of the text. "1,2,3" fails for
    // want of a third comma, and "1,2,3,4,5" fails because its last part would be "4,5".
    for (int i = 0; i < 4; ++i) {
        const auto end = i < 3 ? s.find(',', at) : s.size();
        if (end == std::string::npos) return std::nullopt;
        const std::string part = s.substr(at, end - at);
        if (part.empty() || part.size() > 4 ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        values[i] = static_cast<float>(std::stoi(part));
        // Steps over the comma. For "1,2,3," this reaches the text's length, which substr still
        // accepts, and the empty fourth part is then refused.
        at = end + 1;
    }
    return platform::sdl::Insets{values[0], values[1], values[2], values[3]};
}

// Taps "X,Y X,Y ...": frame pixels, whole numbers; nothing when malformed.
std::optional<std::vector<std::pair<int, int>>> ReadTaps(const std::string& s) {
    std::vector<std::pair<int, int>> taps;
    std::istringstream words(s);
    std::string word;
    auto number = [](const std::string& part) {
        return !part.empty() && part.size() <= 5 &&
               std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Extraction skips runs of whitespace, so an empty text gives an empty list and not nothing:
    // having no taps is a valid answer. "10,20 30,40" gives the pairs (10, 20) and (30, 40).
    while (words >> word) {
        const auto comma = word.find(',');
        if (comma == std::string::npos || !number(word.substr(0, comma)) || !number(word.substr(comma + 1)))
            return std::nullopt;
        taps.emplace_back(std::stoi(word.substr(0, comma)), std::stoi(word.substr(comma + 1)));
    }
    return taps;
}

// Hands the game's host to the desktop backend.
class HostAdapter : public platform::sdl::SceneHost {
public:
    explicit HostAdapter(scene::GameHost& host) : m_host(host) {}
    platform::Scene& scene() override { return m_host.scene(); }
    void Step(float dt) override { m_host.Step(dt); }

private:
    // Not owned: the host must outlive the adapter, which Play ensures by declaring the host
    // first.
    scene::GameHost& m_host;
};

// Declares and parses the options, then prints the version, writes a picture or runs the window,
// and returns the process's exit status. Sizes, insets and taps are checked at parsing and read
// again further down by the same functions; there an empty text stands for an option that was not
// given.
int Play(int argc, char** argv) {
    CLI::App cli{"Slide Coop: slide across the diamond board, push the block, clear the zombies, free the chickens"};
    cli.name("slidecoop");

    std::string screenshot, layout, moves, screen, language, size, safeArea, taps, daily, code;
    int level = 0, challenge = 0;
    float seconds = 1;
    std::string dataDir, saveDir;
    bool version = false;
    auto* screenshotOption =
        cli.add_option("--screenshot", screenshot, "Run without a display and write one frame as PNG to this file")
            ->check(CLI::Validator([](std::string& s) { return s.empty() ? "a file name is needed" : ""; }, "FILE"));
    cli.add_option("--layout", layout, "With --screenshot: also write what the frame shows, and where, as JSON")
        ->needs(screenshotOption)
        ->check(CLI::Validator([](std::string& s) { return s.empty() ? "a file name is needed" : ""; }, "FILE"));
    auto* levelOption = cli.add_option("--level", level, "Build this level")->check(CLI::PositiveNumber);
    auto* challengeOption = cli.add_option("--challenge", challenge, "Build this challenge")
                                ->check(CLI::PositiveNumber)
                                ->excludes(levelOption);
    auto* dailyOption =
        cli.add_option("--daily", daily, "Play the board of this date (YYYY-MM-DD) instead of a level")
            ->check(CLI::Validator(
                [](std::string& s) { return share::ParseDate(s) ? std::string() : std::string("use YYYY-MM-DD"); },
                "DATE"))
            ->excludes(levelOption)
            ->excludes(challengeOption);
    cli.add_option("--code", code, "Play the board of this share code instead of a level")
        ->check(Made([](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }, 1,
                     share::kMaxCodeLength, "a code is letters, digits, '-' and '_'", "CODE"))
        ->excludes(levelOption)
        ->excludes(challengeOption)
        ->excludes(dailyOption);
    // The lower limit of 0 lets an empty list of moves through, and npos leaves the length open.
    cli.add_option("--moves", moves, "Play these moves first (letters U, R, D, L)")
        ->check(Made([](char c) { return DirectionOfLetter(c).has_value(); }, 0, std::string::npos,
                     "moves are letters U, R, D and L", "KEYS"));
    cli.add_option("--screen", screen, "Then open this screen")
        ->check(CLI::IsMember({"levels", "characters", "hints", "settings", "failed", "final", "challenge", "unlock"}));
    // Only lowercase letters pass, so the value can be joined to a folder name further down
    // without bringing in a path separator.
    cli.add_option("--lang", language, "Play in this language (two-letter code of a translation)")
        ->check(Made([](char c) { return c >= 'a' && c <= 'z'; }, 2, 2, "a language is a two-letter code", "CODE"));
    cli.add_option("--size", size, "Window or picture size in pixels (default 540x960)")
        ->check(CLI::Validator(
            [](std::string& s) {
                const auto wh = ReadSize(s);
                if (!wh) return std::string("use WxH");
                const auto [w, h] = *wh;
                // ReadSize takes two to four digits a side, so 10x10 and 9999x9999 get this far
                // and are refused by range.
                return (w >= 90 && h >= 160 && w <= 8192 && h <= 8192) ? std::string()
                                                                       : std::string("from 90x160 to 8192x8192");
            },
            "WxH"));
    cli.add_option("--taps", taps,
                   "With --screenshot: then tap at these frame pixels, \"X,Y X,Y ...\", each once the game waits "
                   "for the player again (a tap on the board moves only with tap to move on)")
        ->needs(screenshotOption)
        ->check(CLI::Validator(
            [](std::string& s) { return ReadTaps(s) ? std::string() : std::string("use \"X,Y X,Y ...\""); },
            "\"X,Y ...\""));
    cli.add_option("--safe-area", safeArea,
                   "With --screenshot: the screen's safe-area insets in pixels, top, right, bottom and left (as a "
                   "phone's notch and home bar take them)")
        ->needs(screenshotOption)
        ->check(CLI::Validator(
            [](std::string& s) { return ReadInsets(s) ? std::string() : std::string("use T,R,B,L"); }, "T,R,B,L"));
    cli.add_option("--seconds", seconds, "Game time to let pass before the picture (default 1)")
        ->check(CLI::Range(0.f, 600.f));
    cli.add_option("--data", dataDir, "The game's data folder")->check(CLI::ExistingDirectory);
    cli.add_option("--save-dir", saveDir, "Where progress and settings are kept");
    cli.add_flag("--version", version, "Print the product name and version");

    // Has to come after the last option is added, since it walks the options that exist, and
    // before parsing, since it adds checks to them.
    app::CheckNumberOptions(cli);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // The help request is itself a kind of ParseError, so it must be caught first, or asking
        // for help would be reported as bad usage.
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "slidecoop: " << e.what() << " (see slidecoop --help)\n";
        return kBadUsage;
    }

    platform::sdl::DesktopOptions options;
    options.dataDir = dataDir.empty() ? platform::sdl::FindDataDir(SLIDECOOP_DATA_DIR) : std::filesystem::path(dataDir);
    options.saveDir = saveDir;
    options.offscreen = !screenshot.empty();
    // Without --size the text is empty, ReadSize gives nothing and the default width and height
    // stay.
    if (const auto wh = ReadSize(size)) std::tie(options.width, options.height) = *wh;

    // Answered before the desktop is opened, so asking for the version needs no display.
    if (version) {
        platform::sdl::StderrLog log;
        platform::FolderResources resources{options.dataDir};
        platform::sdl::DesktopApp app{resources, log};
        std::cout << app.ProductName() << " " << app.Version() << "\n";
        return 0;
    }

    // Checked here and not with the option, because the answer depends on the data folder, which
    // --data may change.
    if (!language.empty() && !platform::FolderResources(options.dataDir).Exists("_Translations/" + language)) {
        std::cerr << "slidecoop: --lang: there is no translation \"" << language << "\"\n";
        return kBadUsage;
    }

    platform::sdl::Desktop desktop{options};
    MergeSavesIn(*desktop.settings);
    // A missing display is tested ahead of the general problem because its message adds the hint
    // about taking pictures without one.
    if (desktop.noDisplay()) {
        std::cerr << "slidecoop: " << desktop.problem()
                  << "; to get pictures of the game without one: slidecoop --screenshot FILE.png (see --help)\n";
        return 1;
    }
    if (!desktop.problem().empty()) {
        std::cerr << "slidecoop: " << desktop.problem() << "\n";
        return 1;
    }

    if (const auto insets = ReadInsets(safeArea)) desktop.safeArea = *insets;

    scene::GameSceneOptions game;
    game.level = level;
    game.challenge = challenge;
    game.moves = moves;
    game.screen = screen;
    game.language = language;
    game.daily = daily;
    game.code = code;
    // Built on the desktop's services, so the desktop is declared earlier and destroyed later. The
    // adapter and the key handler refer to this host, which lives until Play returns.
    scene::GameHost host{desktop.services(), game};
    HostAdapter adapter{host};
    desktop.Attach(adapter);
    desktop.onKey = [&host](platform::Key key) { scene::HandleGameKey(host.scene(), key); };

    if (!screenshot.empty()) {
        // The seconds count from when the asked-for situation stands.
        auto planDone = [](platform::Scene& s) {
            auto holder = s.root().Find("StartPlan");
            auto plan = holder ? holder->GetComponent<scene::StartPlan>() : nullptr;
            // A scene without a StartPlan object or component has nothing to wait for and counts
            // as ready.
            return !plan || plan->done();
        };
        // After the plan, each tap once the game has waited for the player a
        // moment (so the last tap's move has begun and ended).
        const auto tapList = ReadTaps(taps).value_or(std::vector<std::pair<int, int>>{});
        std::size_t tapped = 0;
        int resting = 0;
        constexpr int kRestFrames = 6;
        // Says whether the picture's situation stands, and sends at most one tap per call. With
        // one tap in the list, six calls in a row at rest send it and return false; six more at
        // rest find the list used up and return true. Without taps the end of the plan is enough.
        auto situationReady = [&](platform::Scene& s) {
            if (!planDone(s)) return false;
            if (tapList.empty()) return true;
            // One call that finds the game busy starts the count again, so a pause shorter than
            // six calls does not pass for the end of a move.
            resting = scene::AtRest(s) ? resting + 1 : 0;
            if (resting < kRestFrames) return false;
            if (tapped == tapList.size()) return true;
            const auto [x, y] = tapList[tapped++];
            desktop.Tap(float(x), float(y));
            // Without this the count would stay at its limit, and the next call at rest would send
            // the next tap at once.
            resting = 0;
            return false;
        };
        // Starts true so that a run without --layout does not end as a failed one.
        bool layoutWritten = true;
        if (!layout.empty())
            desktop.onScreenshot = [&](platform::Scene& s, const platform::sdl::Renderer& drawer) {
                auto tiles = scene::FindBoardTiles(s);
                const auto frame = platform::sdl::DescribeFrame(drawer, options.width, options.height, tiles.get());
                const std::string problem = platform::WriteFileAtomically(layout, platform::JsonText(frame, 1) + "\n");
                layoutWritten = problem.empty();
                if (!layoutWritten) desktop.log.Error(problem);
            };
        const int status = desktop.Screenshot(situationReady, seconds, screenshot);
        // A failed picture keeps its own status; a failed layout turns an otherwise successful run
        // into 1.
        return status != 0 ? status : layoutWritten ? 0 : 1;
    }
    return desktop.Run();
}

}  // namespace

int main(int argc, char** argv) {
    const int status = Play(argc, argv);
    // What went to the standard output (--help, --version) must have arrived.
    if (!platform::StandardOutputWritten()) {
        // Replaces the status from Play: output that did not arrive is a failure even when Play
        // returned 0.
        std::cerr << "slidecoop: write error\n";
        return 1;
    }
    return status;
}

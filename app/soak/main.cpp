// The soak run: a long random session of the whole game on the headless
// backend, the way an impatient player would have it: swipes of every
// length and speed, presses on whatever control is visible (undo, replay,
// hints, skips, every screen and toggle), solved levels, pauses and
// restarts from the saved text. Whenever the board comes to rest the
// invariants of soak/Invariants.h are checked; undo must give back the board it
// recorded, an automatic play must end where it began, and a restart must
// find every bit of the progress that was saved.
//
//   soak ACTIONS [--seed N] [--data DIR] [--levels DIR] [--velocity S]
//                [--challenge-frequency N]
//
// Prints its figures; exits 1 on a broken invariant, naming the seed that
// repeats the run, and 2 on bad usage. With SOAK_TRACE set in the
// environment every action is written to stderr with the play state.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "board/LevelGenerator.h"
#include "flow/Manager.h"
#include "input/DirectionSwipe.h"
#include "input/Tutorial.h"
#include "platform/HitTest.h"
#include "platform/OverlayResources.h"
#include "platform/Widgets.h"
#include "platform/headless/Headless.h"
#include "rules/PlayerController.h"
#include "save/SaveData.h"
#include "scene/GameHost.h"
#include "share/SideBoard.h"
#include "soak/Invariants.h"

namespace slidecoop::soak {
namespace {

namespace fs = std::filesystem;
using platform::headless::kFrame;

struct Options {
    long long actions = 0;
    std::uint64_t seed = 0;
    fs::path data = SLIDECOOP_DATA_DIR;
    fs::path levels;  // empty: the data folder's own
    float velocity = 0.3f;
    int challengeFrequency = 10;
};

using platform::OverlayResources;

// How many records "<prefix>1", "<prefix>2", ... a folder holds without a gap.
int CountNumbered(platform::IResources& resources, const std::string& folder, const std::string& prefix,
                  std::string& problem) {
    std::set<int> numbers;
    for (const auto& name : resources.List(folder)) {
        if (name.rfind(prefix, 0) != 0) continue;
        numbers.insert(std::atoi(name.c_str() + prefix.size()));
    }
    int n = 0;
    while (numbers.count(n + 1)) ++n;
    if (n != static_cast<int>(numbers.size()))
        problem = folder + " holds " + std::to_string(numbers.size()) + " records but only 1.." + std::to_string(n) +
                  " without a gap";
    return n;
}

struct Figures {
    long long actions = 0, frames = 0, checks = 0;
    long long swipes = 0, movesStarted = 0, snapshotsChecked = 0;
    long long undosChecked = 0, presses = 0, solves = 0, completions = 0, deaths = 0;
    long long autoPlaysChecked = 0, pauses = 0, restarts = 0, reloads = 0;
    std::set<int> levels, challenges;
    std::map<std::string, long long> pressed;
};

class Broken : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Soak {
public:
    Soak(const Options& options, int levelsCount, int challengesCount)
        : m_options(options),
          m_platform(options.data),
          m_levelFolder(options.levels.empty() ? options.data : options.levels),
          m_resources(m_levelFolder, {kLevelsFolder, kChallengesFolder}, m_platform.resources),
          m_random(options.seed) {
        m_game.LevelsCount = levelsCount;
        m_game.ChallengesCount = challengesCount;
        m_game.ChallengeFrequency = options.challengeFrequency;
        m_game.velocity = options.velocity;
        Launch();
    }

    const Figures& figures() const { return m_figures; }
    const std::deque<std::string>& trail() const { return m_trail; }

    void Act() {
        ++m_figures.actions;
        const int roll = static_cast<int>(m_random() % 1000);
        if (roll < 450)
            SwipeAction();
        else if (roll < 700)
            PressAction();
        else if (roll < 780)
            UndoAction();
        else if (roll < 840)
            SolveAction();
        else if (roll < 960)
            WaitAction();
        else if (roll < 990)
            PauseAction();
        else
            RestartAction();
    }

private:
    // ---- the game ----

    void Launch() {
        auto services = m_platform.services();
        services.resources = &m_resources;
        m_platform.audio.clock = nullptr;
        m_host = std::make_unique<scene::GameHost>(services, m_game,
                                                   [this](platform::Scene& s) { m_platform.audio.clock = &s.clock(); });
        m_boardCell = {};
        m_autoPlayStart.reset();
        Frames(2);
    }

    platform::Scene& Scene() { return m_host->scene(); }
    static Manager* Game() { return Manager::Use; }

    void Frame() {
        const int reloads = m_host->reloads();
        m_host->Step(kFrame);
        ++m_figures.frames;
        if (m_host->reloads() != reloads) {
            ++m_figures.reloads;
            m_boardCell = {};
            m_autoPlayStart.reset();
        }
        Watch();
        // The logs of a long run would only grow.
        if (m_platform.log.lines.size() > 1000) m_platform.log.lines.clear();
        if (m_platform.audio.played.size() > 1000) m_platform.audio.played.clear();
        if (m_platform.analytics.events.size() > 1000) m_platform.analytics.events.clear();
        if (m_platform.app.openedUrls.size() > 100) m_platform.app.openedUrls.clear();
        if (Scene().records().size() > 10000) Scene().records().clear();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // What every frame looks at: a new board, and the end of an automatic play.
    void Watch() {
        Manager* game = Game();
        if (!game || game->PlayCells.empty() || !game->LevelGenerator) return;
        if (!(game->PlayCells.front() == m_boardCell)) {
            m_boardCell = game->PlayCells.front();
            m_autoPlayStart.reset();
            // Today's board and shared boards (number 0) are none of the set.
            const int n = game->LevelGenerator->CurrentLevelIndex();
            if (n > 0) (game->IsChallengeNow ? m_figures.challenges : m_figures.levels).insert(n);
        }
        // The hint and solution player returns the board to where its first
        // move began (its first snapshot) in the frame it lets go.
        // Taking the board back is refused while the rules refuse a restart
        // (a death playing out, or one cut short by a new board, leaves that
        // so until the next rule sets it); such plays are left alone.
        if (game->isForcePlay && !m_autoPlayStart) {
            m_autoPlayStart = game->SaveCells.empty() ? BoardNow(*game) : game->SaveCells.front();
            m_autoPlayWhileDead = game->IsPlayerDead;
        }
        if (!game->isForcePlay && m_autoPlayStart) {
            const auto expected = std::move(*m_autoPlayStart);
            m_autoPlayStart.reset();
            if (m_autoPlayWhileDead || game->IsPlayerDead || !game->PlayerController->IsCanRestartClick) return;
            ++m_figures.autoPlaysChecked;
            if (auto diff = BoardDifference(expected, BoardNow(*game)); !diff.empty())
                Fail("an automatic play did not return the board to where it began: " + diff);
        }
        if (game->IsPlayerDead && !m_deathCounted) ++m_figures.deaths;
        m_deathCounted = game->IsPlayerDead;
        if (game->PlayerController && game->PlayerController->IsInvoking("GoToNextLevel") && !m_completionCounted)
            ++m_figures.completions;
        m_completionCounted = game->PlayerController && game->PlayerController->IsInvoking("GoToNextLevel");
        // Today's board and shared boards end in their own result window.
        const int sideWins = game->SideBoard ? game->SideBoard->wins() : 0;
        if (sideWins > m_sideWins) ++m_figures.completions;
        m_sideWins = sideWins;
    }

    int m_sideWins = 0;

    bool AtRest() {
        Manager* game = Game();
        if (!game || game->PlayCells.empty() || game->isForcePlay) return false;
        auto& scene = Scene();
        if (scene.HasPendingWork(*game)) return false;
        if (game->PlayerController && scene.HasPendingWork(*game->PlayerController)) return false;
        if (game->LevelGenerator && scene.HasPendingWork(*game->LevelGenerator)) return false;
        // Today's board is made a few frames after its button is pressed.
        if (game->SideBoard && scene.HasPendingWork(*game->SideBoard)) return false;
        // The tutorial shows its first stage a moment after the board.
        if (Tutorial::Use && Tutorial::Use->IsTutorialNow && !Tutorial::Use->IsTutorial) return false;
        return true;
    }

    // Steps until the board rests and checks it; a board that never rests
    // within a minute of game time is a frozen game.
    void Settle() {
        for (int i = 0; i < 3600; ++i) {
            if (AtRest()) {
                Check();
                return;
            }
            Frame();
        }
        Fail("the game did not come to rest within 60 s of game time");
    }

    void Check() {
        ++m_figures.checks;
        Manager& game = *Game();
        const auto& record = game.LevelGenerator->LastLevel();
        if (!record) Fail("a board stands without the record it was built from");
        if (auto problem = BoardProblem(game, *record); !problem.empty()) Fail(problem);
        if (SaveData* save = SaveData::Use) {
            if (auto problem = StoreProblem(save->keys(), save->values(), save->StoredText()); !problem.empty())
                Fail("save store: " + problem);
        }
    }

    [[noreturn]] void Fail(const std::string& what) {
        std::string where;
        if (Manager* game = Game(); game && game->LevelGenerator)
            where = std::string(game->IsChallengeNow ? " on challenge " : " on level ") +
                    std::to_string(game->LevelGenerator->CurrentLevelIndex());
        throw Broken("action " + std::to_string(m_figures.actions) + where + ": " + what);
    }

    void Note(std::string what) {
        if (std::getenv("SOAK_TRACE") && Game())
            std::fprintf(stderr, "[%lld] %s | force %d swipe %d dead %d snaps %zu cell %d t %.2f\n", m_figures.actions,
                         what.c_str(), Game()->isForcePlay, Game()->IsCanSwipe, Game()->IsPlayerDead,
                         Game()->SaveCells.size(), Game()->PlayerCell, Scene().time());
        m_trail.push_back(std::move(what));
        if (m_trail.size() > 16) m_trail.pop_front();
    }

    int Roll(int n) { return static_cast<int>(m_random() % static_cast<std::uint64_t>(n)); }

    // ---- actions ----

    // A finger down, moved, and lifted: mostly a swipe a player makes, now
    // and then one too short or too slow to count, or a second finger.
    void SwipeAction() {
        ++m_figures.swipes;
        Manager* game = Game();
        const bool rested = AtRest();
        if (rested) Check();
        const auto before = game && rested ? BoardNow(*game) : std::vector<InteractableObject>{};
        const size_t snapshots = game ? game->SaveCells.size() : 0;
        const platform::Vec2 from{static_cast<float>(100 + Roll(880)), static_cast<float>(300 + Roll(1300))};
        const float length = Roll(10) == 0 ? static_cast<float>(Roll(20)) : static_cast<float>(20 + Roll(300));
        const float angle = static_cast<float>(Roll(3600)) * 3.14159265f / 1800.f;
        const platform::Vec2 to{from.x + length * std::cos(angle), from.y + length * std::sin(angle)};
        const int frames = Roll(12) == 0 ? 70 + Roll(20) : 2 + Roll(12);
        const bool twoFingers = Roll(30) == 0;
        Note("swipe " + std::to_string(static_cast<int>(to.x - from.x)) + "," +
             std::to_string(static_cast<int>(to.y - from.y)) + " over " + std::to_string(frames) + " frames" +
             (twoFingers ? " with two fingers" : ""));

        auto& touches = m_platform.input.touches;
        auto put = [&](platform::TouchPhase phase, platform::Vec2 at) {
            touches = {{0, phase, at}};
            if (twoFingers) touches.push_back({1, phase, {at.x + 200, at.y}});
        };
        put(platform::TouchPhase::Began, from);
        Frame();
        for (int i = 1; i < frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            put(platform::TouchPhase::Moved, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            Frame();
        }
        put(platform::TouchPhase::Ended, to);
        Frame();
        touches.clear();

        // The move the swipe started (the hand-off runs within that frame)
        // was recorded as the board it began on.
        game = Game();
        if (rested && game && game->SaveCells.size() == snapshots + 1) {
            ++m_figures.movesStarted;
            ++m_figures.snapshotsChecked;
            if (auto diff = BoardDifference(before, game->SaveCells.back()); !diff.empty())
                Fail("the undo snapshot of a move is not the board it began on: " + diff);
        }
        Frames(Roll(3) == 0 ? Roll(40) : 0);
    }

    // A press on a control a player could reach: visible, on top, and taking presses.
    void PressAction() {
        std::vector<std::pair<platform::GameObject*, platform::Vec2>> reachable;
        auto& scene = Scene();
        std::vector<platform::GameObject*> pending{&scene.root()};
        while (!pending.empty()) {
            platform::GameObject* o = pending.back();
            pending.pop_back();
            if (!o->activeSelf() || o->isDestroyed()) continue;
            for (int i = 0; i < o->childCount(); ++i)
                if (auto* child = o->GetChild(i).get()) pending.push_back(child);
            auto button = o->GetComponent<platform::Button>();
            auto toggle = o->GetComponent<platform::Toggle>();
            auto image = o->GetComponent<platform::Image>();
            if ((!button || !button->enabled()) && (!toggle || !toggle->enabled())) continue;
            if (!image) continue;
            const auto rect = platform::ImageRect(*o, image->size);
            const platform::Vec2 centre{(rect.left + rect.right) / 2, (rect.bottom + rect.top) / 2};
            if (platform::PressableAt(scene, centre) == o) reachable.push_back({o, centre});
        }
        if (reachable.empty()) {
            Note("press: nothing to press");
            Frame();
            return;
        }
        auto [target, centre] = reachable[static_cast<size_t>(Roll(static_cast<int>(reachable.size())))];
        const std::string name = target->name;
        Note("press " + name);
        ++m_figures.presses;
        ++m_figures.pressed[name];
        platform::PressAt(scene, centre, centre);
        Frames(1 + (Roll(2) == 0 ? Roll(30) : 0));
    }

    // Undo at rest gives back exactly the board its snapshot recorded.
    void UndoAction() {
        Settle();
        Manager& game = *Game();
        if (game.SaveCells.empty() || !game.IsCanSwipe || game.IsPlayerDead ||
            !game.PlayerController->IsCanRestartClick) {
            Note("undo: nothing to undo");
            game.LevelGenerator->OnUndoButtonClick();
            Frame();
            return;
        }
        Note("undo with " + std::to_string(game.SaveCells.size()) + " snapshots");
        const auto expected = game.SaveCells.back();
        const size_t snapshots = game.SaveCells.size();
        game.LevelGenerator->OnUndoButtonClick();
        Frame();
        ++m_figures.undosChecked;
        if (Game()->SaveCells.size() != snapshots - 1) Fail("undo did not take its snapshot");
        if (auto diff = BoardDifference(expected, BoardNow(*Game())); !diff.empty())
            Fail("undo did not restore its snapshot: " + diff);
        Settle();
    }

    // Back to the board's start and its own solution, move by move: it must
    // win the board.
    void SolveAction() {
        Settle();
        Manager* game = Game();
        if (!game->IsCanSwipe || game->IsPlayerDead || !game->PlayerController->IsCanRestartClick) {
            Note("solve: the board is covered");
            Frame();
            return;
        }
        // While the tutorial runs it takes only the moves it asks for, on
        // whichever board is shown; only level 1 from its start is solved
        // by them. A replay during the tutorial starts the whole game again.
        const int reloads = m_host->reloads();
        if (Tutorial* tutorial = Tutorial::Use; tutorial && tutorial->IsTutorial) {
            const bool fromStart = game->LevelGenerator->CurrentLevelIndex() == 1 && !game->IsChallengeNow &&
                                   tutorial->CurrentStage == TutorialStage::Stage1 && game->SaveCells.empty();
            if (!fromStart) {
                Note("solve: the tutorial asks for its next move");
                game->DirectionSwipe->SwipeDirection(tutorial->Stages[tutorial->CurrentStage]);
                Settle();
                return;
            }
        } else {
            game->LevelGenerator->OnReplayLastLevelButtonClick();
            Frames(2);
            Settle();
        }
        game = Game();
        const int board = game->LevelGenerator->CurrentLevelIndex();
        const bool challenge = game->IsChallengeNow;
        if (!game->IsCanSwipe || m_host->reloads() != reloads) {
            Note("solve: replay reloaded or covered the board");
            return;
        }
        const std::vector<Direction> moves = game->levelKeys;
        Note(std::string("solve ") + (challenge ? "challenge " : "level ") + std::to_string(board) + " in " +
             std::to_string(moves.size()) + " moves");
        ++m_figures.solves;
        const long long completions = m_figures.completions;
        for (Direction d : moves) {
            Settle();
            game = Game();
            if (!game->IsCanSwipe) break;  // a challenge window or another screen came up
            game->DirectionSwipe->SwipeDirection(d);
            Frame();
        }
        for (int i = 0; i < 600 && m_figures.completions == completions; ++i) Frame();
        if (m_figures.completions == completions)
            Fail(std::string("its own solution did not win ") + (challenge ? "challenge " : "level ") +
                 std::to_string(board));
        Settle();
    }

    void WaitAction() {
        const int frames = Roll(4) == 0 ? Roll(240) : Roll(20);
        Note("wait " + std::to_string(frames) + " frames");
        Frames(frames);
    }

    // The app goes to the background: what it stores reads back to the store.
    void PauseAction() {
        Note("pause");
        ++m_figures.pauses;
        Scene().BroadcastPause(true);
        const std::string stored = m_platform.settings.GetString(SaveData::kSettingName, "<none>");
        if (SaveData* save = SaveData::Use) {
            if (stored != save->StoredText()) Fail("pausing did not store the store's text");
            if (auto problem = StoreProblem(save->keys(), save->values(), stored); !problem.empty())
                Fail("stored text: " + problem);
        }
        Frames(1 + Roll(3));
        Scene().BroadcastPause(false);
        Frame();
    }

    // The app quits (at any moment, even mid-move) and starts again: every
    // entry it stored is there, unchanged, after the new start-up.
    void RestartAction() {
        Note("quit and start again");
        ++m_figures.restarts;
        Scene().BroadcastQuit();
        const std::string stored = m_platform.settings.GetString(SaveData::kSettingName, "");
        const StoreEntries before = ReadStoredText(stored);
        m_host.reset();
        Launch();
        SaveData* save = SaveData::Use;
        if (!save) Fail("no save store after a restart");
        for (size_t i = 0; i < before.keys.size(); ++i) {
            const auto& key = before.keys[i];
            if (!save->IsKeyExist(key)) Fail("after a restart the stored key " + key + " is gone");
            if (save->GetString(key) != before.values[i])
                Fail("after a restart " + key + " is " + save->GetString(key) + ", stored as " + before.values[i]);
        }
        Settle();
    }

    Options m_options;
    platform::headless::Platform m_platform;
    platform::FolderResources m_levelFolder;
    OverlayResources m_resources;
    scene::GameSceneOptions m_game;
    std::unique_ptr<scene::GameHost> m_host;
    std::mt19937_64 m_random;
    Figures m_figures;
    std::deque<std::string> m_trail;

    platform::Ref<Cell> m_boardCell;                                 // first cell of the board being watched
    std::optional<std::vector<InteractableObject>> m_autoPlayStart;  // while a hint or solution plays
    bool m_autoPlayWhileDead = false;
    bool m_deathCounted = false;
    bool m_completionCounted = false;
};

int Usage(const std::string& problem) {
    std::fprintf(stderr,
                 "soak: %s\nusage: soak ACTIONS [--seed N] [--data DIR] [--levels DIR] [--velocity S] "
                 "[--challenge-frequency N]\n",
                 problem.c_str());
    return 2;
}

int Run(int argc, char** argv) {
    Options options;
    options.seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) % 1000000007;
    if (argc < 2) return Usage("how many actions?");
    options.actions = std::atoll(argv[1]);
    if (options.actions <= 0) return Usage(std::string("not a number of actions: ") + argv[1]);
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage(arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--seed")
            options.seed = std::strtoull(value.c_str(), nullptr, 10);
        else if (arg == "--data")
            options.data = value;
        else if (arg == "--levels")
            options.levels = value;
        else if (arg == "--velocity")
            options.velocity = std::strtof(value.c_str(), nullptr);
        else if (arg == "--challenge-frequency")
            options.challengeFrequency = std::atoi(value.c_str());
        else
            return Usage("unknown option " + arg);
    }
    if (options.velocity <= 0) return Usage("the velocity must be above 0");

    platform::FolderResources levelFolder(options.levels.empty() ? options.data : options.levels);
    std::string problem;
    const int levels = CountNumbered(levelFolder, "_Levels", "Level ", problem);
    const int challenges = CountNumbered(levelFolder, "_Challenges", "Challenge ", problem);
    if (!problem.empty()) return Usage(problem);
    if (levels == 0) return Usage("no level records under " + (levelFolder.root() / "_Levels").string());

    std::printf("soak: %lld actions, seed %llu, %d levels and %d challenges\n", options.actions,
                static_cast<unsigned long long>(options.seed), levels, challenges);
    const auto start = std::chrono::steady_clock::now();
    Soak soak(options, levels, challenges);
    int status = 0;
    try {
        for (long long i = 0; i < options.actions; ++i) soak.Act();
    } catch (const Broken& broken) {
        std::printf("BROKEN: %s\nlast actions:\n", broken.what());
        for (const auto& step : soak.trail()) std::printf("  %s\n", step.c_str());
        std::printf("repeat with: scripts/soak %lld --seed %llu\n", options.actions,
                    static_cast<unsigned long long>(options.seed));
        status = 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const Figures& f = soak.figures();
    std::printf("actions %lld in %.1f s (%.0f actions/s), %lld frames (%.1f h of game time)\n", f.actions, seconds,
                static_cast<double>(f.actions) / seconds, f.frames, static_cast<double>(f.frames) * kFrame / 3600);
    std::printf("swipes %lld, moves %lld, presses %lld, solves %lld, completions %lld, deaths %lld\n", f.swipes,
                f.movesStarted, f.presses, f.solves, f.completions, f.deaths);
    std::printf(
        "checked: %lld rests, %lld move snapshots, %lld undos, %lld automatic plays, %lld pauses, "
        "%lld restarts (%lld reloads)\n",
        f.checks, f.snapshotsChecked, f.undosChecked, f.autoPlaysChecked, f.pauses, f.restarts, f.reloads);
    std::printf("boards played: %zu of %d levels, %zu of %d challenges\n", f.levels.size(), levels, f.challenges.size(),
                challenges);
    std::string controls;
    for (const auto& [name, count] : f.pressed) controls += " " + name + " " + std::to_string(count);
    std::printf("controls pressed (%zu kinds):%s\n", f.pressed.size(), controls.c_str());
    std::printf("%s\n", status == 0 ? "result: every invariant held" : "result: BROKEN");
    return status;
}

}  // namespace
}  // namespace slidecoop::soak

int main(int argc, char** argv) {
    try {
        return slidecoop::soak::Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soak: %s\n", e.what());
        return 1;
    }
}

#include "scene/HeadlessGame.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "board/LevelFile.h"
#include "board/LevelGenerator.h"
#include "flow/Manager.h"
#include "flow/SnapshotEntry.h"
#include "input/DirectionSwipe.h"
#include "input/Tutorial.h"
#include "rules/PlayerController.h"
#include "save/SaveData.h"
#include "screens/UIController.h"

namespace slidecoop::scene {

namespace {
constexpr const char* kSoundsPrefix = "_Audio/Sfx/";
}  // namespace

// Hands the moves on from inside a frame's update, where a real swipe is
// recognised, and marks the moment the next board would be built.
class HeadlessGame::Driver : public platform::ComponentOf<Driver> {
public:
    Driver() { RegisterMethod("NextBoardDue", &Driver::NextBoardDue); }

    std::vector<Direction> moves;
    size_t next = 0;
    bool waitForTutorial = false;
    const HeadlessGame* owner = nullptr;
    bool nextBoardDue = false;
    PlayReport atEnd;

    void Update() override {
        if (nextBoardDue || next >= moves.size() || !Manager::Use || !Manager::Use->DirectionSwipe) return;
        if (waitForTutorial) {
            if (!Tutorial::Use || !Tutorial::Use->IsTutorial) return;
            waitForTutorial = false;
        }
        if (!owner->AtRest()) return;
        Direction d = moves[next++];
        Manager::Use->DirectionSwipe->SwipeDirection(d);
    }

    // Due when the rules would call for the next board.
    void NextBoardDue() {
        nextBoardDue = true;
        atEnd = owner->Report();
    }
};

BoardNumber NumberOf(const std::string& recordName) {
    for (auto [prefix, challenge] : {std::pair{"Level ", false}, std::pair{"Challenge ", true}}) {
        std::string p = prefix;
        if (recordName.rfind(p, 0) != 0) continue;
        std::string digits = recordName.substr(p.size());
        if (digits.empty() || digits.size() > 6) break;
        bool allDigits = true;
        for (char c : digits) allDigits = allDigits && std::isdigit(static_cast<unsigned char>(c));
        if (!allDigits) break;
        return {std::stoi(digits), challenge};
    }
    return {};
}

bool ParseMoves(const std::string& keys, std::vector<Direction>& out, std::string& error) {
    out.clear();
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto direction = DirectionOfLetter(keys[i]);
        if (!direction) {
            error = "move " + std::to_string(i + 1) + " is '" + std::string(1, keys[i]) +
                    "'; moves are the letters U, R, D and L";
            return false;
        }
        out.push_back(*direction);
    }
    return true;
}

nlohmann::ordered_json ReportJson(const PlayReport& report) {
    nlohmann::ordered_json out;
    out["outcome"] = report.outcome;
    out["PlayerCell"] = report.PlayerCell;
    out["movesPlayed"] = report.movesPlayed;
    out["movesUnplayed"] = report.movesUnplayed;
    auto snapshot = nlohmann::ordered_json::array();
    for (const auto& entry : report.snapshot) snapshot.push_back(ToJson(entry));
    out["snapshot"] = snapshot;
    out["sounds"] = report.sounds;
    out["events"] = report.events;
    out["vibrations"] = report.vibrations;
    return out;
}

HeadlessGame::HeadlessGame(HeadlessGameOptions options) : m_options(std::move(options)) {
    m_platform = std::make_unique<platform::headless::Platform>(m_options.dataDir);
    platform::Services services = m_platform->services();
    if (m_options.resources) services.resources = m_options.resources;
    m_scene = std::make_unique<platform::Scene>(services);
    BuildGameScene(*m_scene, m_options.game);
    m_driver = m_scene->CreateObject("PlayDriver")->AddComponent<Driver>().get();
    m_driver->owner = this;
    m_scene->Activate();
    // Played as by someone who has done the tutorial (unless asked for) and
    // switched vibration on; the start-up then builds whatever it builds.
    if (SaveData::Use) {
        SaveData::Use->SetBool("tutorial", true);
        SaveData::Use->SetBool("vibration", true);
    }
    Step();
}

HeadlessGame::~HeadlessGame() {
    // The singletons let go of this scene's components before it goes.
    m_scene->Unload();
    m_scene.reset();
}

void HeadlessGame::Step() { m_scene->Step(platform::headless::kFrame); }

void HeadlessGame::Load(const Level& level) { Load(level, NumberOf(level.name)); }

void HeadlessGame::Load(const Level& level, BoardNumber board) {
    Manager& game = *Manager::Use;
    if (m_options.tutorial && SaveData::Use) SaveData::Use->SetBool("tutorial", false);
    // As the flow fetches a board: a level through GetLevel (which starts the
    // tutorial for level 1), a challenge by marking it as one.
    if (board.challenge) {
        game.IsChallengeNow = true;
    } else {
        game.GetLevel(board.number);
        // GetLevel only starts the tutorial when the shipped data has a level 1.
        if (m_options.tutorial && board.number == 1 && Tutorial::Use && !Tutorial::Use->IsTutorialNow)
            Tutorial::Use->StartTutorial();
    }
    game.StartCoroutine(game.LevelGenerator->GenerateLevel(level, board.number));
    Step();  // the new cells join the board
    m_driver->waitForTutorial = Tutorial::Use && Tutorial::Use->IsTutorialNow;
    m_platform->audio.played.clear();
    m_platform->analytics.events.clear();
    m_platform->haptics.pops = 0;
}

bool HeadlessGame::AtRest() const {
    const Manager* game = Manager::Use;
    if (!game || !game->PlayerController) return false;
    return game->IsCanSwipe && !game->IsPlayerDead && !game->isForcePlay &&
           !m_scene->HasPendingWork(*game->PlayerController);
}

PlayReport HeadlessGame::Report() const {
    PlayReport report;
    const Manager& game = *Manager::Use;
    report.outcome = game.IsPlayerDead ? "died" : (m_driver->nextBoardDue ? "completed" : "playing");
    report.PlayerCell = game.PlayerCell;
    report.movesPlayed = static_cast<int>(m_driver->next);
    report.movesUnplayed = static_cast<int>(m_driver->moves.size() - m_driver->next);
    // What the next move's snapshot would record: the facing is the latest move's direction.
    report.snapshot = SnapshotBoard(game.PlayCells, game.WasPlayerDirection);
    const std::string prefix = kSoundsPrefix;
    for (const auto& played : m_platform->audio.played) {
        if (played.clip.rfind(prefix, 0) != 0) continue;
        std::string name = played.clip.substr(prefix.size());
        if (name != "Swipe") report.sounds.push_back(name);
    }
    report.events = m_platform->analytics.events;
    report.vibrations = m_platform->haptics.pops;
    return report;
}

PlayReport HeadlessGame::Play(const std::vector<Direction>& moves) {
    Manager& game = *Manager::Use;
    PlayerController& rules = *game.PlayerController;
    m_driver->moves = moves;
    m_driver->next = 0;
    m_driver->nextBoardDue = false;

    const long long patience = static_cast<long long>(m_options.patience / platform::headless::kFrame);
    long long quiet = 0;
    size_t handed = 0;
    bool completing = false;
    for (;;) {
        Step();
        if (!completing && rules.IsInvoking("GoToNextLevel")) {
            // The level-complete sequence ran. The next board is not built:
            // its call is taken out and the moment it was due is marked, in
            // its place among the calls due then.
            completing = true;
            rules.CancelInvoke("GoToNextLevel");
            m_driver->Invoke("NextBoardDue", 1);
        }
        if (m_driver->nextBoardDue) {
            PlayReport report = m_driver->atEnd;
            report.outcome = "completed";
            return report;
        }
        const UIController* ui = UIController::Use;
        if (game.IsPlayerDead && ui && ui->m_failedScreen && ui->m_failedScreen->activeSelf()) return Report();
        if (!completing && !game.IsPlayerDead && m_driver->next >= moves.size() && AtRest()) return Report();

        if (m_driver->next != handed) {
            handed = m_driver->next;
            quiet = 0;
        } else if (++quiet > patience) {
            PlayReport report = Report();
            report.timedOut = true;
            return report;
        }
    }
}

}  // namespace slidecoop::scene

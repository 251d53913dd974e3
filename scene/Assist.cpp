/*
 * Brings move counts, par and solver help to the screen and records the best result of a win.
 * BoardTally supplies the numbers for both MoveHeader and WinTally. HelpFromHere follows the undo
 * list each frame, searches once the board rests and keeps the verdict that ShowNextMove, and
 * through it TakeNextMove, relies on. WinTally notices a win by the effect's play count and stores
 * the moves under the key from bestKey; WonInPar reads a level's best back.
 */
#include "scene/Assist.h"

#include "board/LevelGenerator.h"
#include "board/TileGeometry.h"
#include "flow/Manager.h"
#include "flow/SnapshotEntry.h"
#include "localization/Localization.h"
#include "localization/TextFormat.h"
#include "localization/Translate.h"
#include "platform/Scene.h"
#include "rules/PlayerController.h"
#include "save/SaveData.h"
#include "screens/UIController.h"
#include "services/AnalyticsController.h"

namespace slidecoop::scene {

// The move count is the number of undo snapshots, so taking a move back lowers it. Without a level
// the key passed on is empty.
assist::MoveTally BoardTally(const Manager& manager, const LevelGenerator& generator) {
    const auto& level = generator.LastLevel();
    return assist::TallyOf(manager.SaveCells.size(), level ? level->LevelKey : std::string());
}

void MoveHeader::LateUpdate() {
    const Manager* game = manager.get();
    const LevelGenerator* board = generator.get();
    if (!game || !board) return;
    const assist::MoveTally tally = BoardTally(*game, *board);
    // The labels are touched only when a number changes. m_shown starts at -1, so even a first
    // count of 0 moves differs and gets shown.
    if (tally.moves != m_shown.moves && moves) moves->SetAdditional(tally.moves);
    if (tally.par != m_shown.par) {
        if (par) par->SetAdditional(tally.par);
        if (parPill) parPill->SetActive(tally.HasPar());
    }
    m_shown = tally;
}

bool HelpFromHere::AtRest() const {
    const Manager* game = manager.get();
    const PlayerController* board = rules.get();
    // Swiping may be held back by a window over the board: the board rests all the same.
    return game && board && !game->IsPlayerDead && !game->isForcePlay && !game->PlayCells.empty() &&
           !scene().HasPendingWork(*board);
}

// Needs manager to be set; LateUpdate checks that before calling.
void HelpFromHere::Follow() {
    const Manager& game = *manager;
    const void* first = game.PlayCells.empty() ? nullptr : game.PlayCells.front().get();
    // A different first cell means a different board, so everything known about the old attempt is
    // dropped. Without a level m_help stays null and LateUpdate offers no help.
    if (first != m_board) {
        m_board = first;
        m_moves.clear();
        m_lost = false;
        m_help.reset();
        if (generator && generator->LastLevel()) m_help = std::make_shared<assist::BoardHelp>(*generator->LastLevel());
        m_dirty = true;
    }
    const std::size_t n = game.SaveCells.size();
    // An equal length is taken as no change. With three moves known, a list of four appends the
    // latest direction and a list of two drops the last move.
    if (n == m_moves.size()) return;
    m_dirty = true;
    if (n == 0) {
        m_moves.clear();
        m_lost = false;
    } else if (n == m_moves.size() + 1) {
        // The manager is asked only for its latest direction, which is why growth by exactly one
        // is the only growth that can be followed.
        m_moves.push_back(game.WasPlayerDirection);
    } else if (n < m_moves.size()) {
        m_moves.resize(n);
    } else {
        m_lost = true;  // several moves between two looks: known again after a fresh start
        // Matches the length so that later changes are still noticed. The filled-in directions are
        // not real moves, but m_lost keeps them from the search until the list is empty or the
        // board changes.
        m_moves.resize(n);
    }
}

void HelpFromHere::Hide() {
    if (notice && notice->activeSelf()) notice->SetActive(false);
    if (arrow && arrow->activeSelf()) arrow->SetActive(false);
}

void HelpFromHere::LateUpdate() {
    if (!manager || !rules) return;
    Follow();
    if (!m_dirty) return;
    // The old notice, arrow and verdict go first, so nothing outdated is on offer while the board
    // still moves.
    Hide();
    m_here = {};
    if (nextMoveChoice) nextMoveChoice->interactable = false;
    if (scene().HasPendingWork(*rules)) return;  // looked at again next frame
    // From here the board counts as looked at, even if the next test gives up; another look waits
    // until Follow sees a change.
    m_dirty = false;
    if (!AtRest() || m_lost || !m_help) return;
    const Manager& game = *manager;
    m_here = m_help->Shown(m_moves, SnapshotBoard(game.PlayCells, game.WasPlayerDirection), rules->IsStopMove);
    const bool tutorial = tutorialHeader && tutorialHeader->activeSelf();
    // A verdict that is neither NoWin nor Win shows no notice and leaves the button disabled.
    if (notice && m_here.verdict == assist::FromHere::Verdict::NoWin && !tutorial) notice->SetActive(true);
    if (nextMoveChoice) nextMoveChoice->interactable = m_here.verdict == assist::FromHere::Verdict::Win;
}

bool HelpFromHere::ShowNextMove() {
    // The verdict is that of the board at rest, dropped as soon as it changes
    // (a window over the board holds swipes back, but the board stays).
    if (m_dirty || m_here.verdict != assist::FromHere::Verdict::Win || !arrow || !rules || !rules->player) return false;
    // From the character's feet half a tile's step towards the move, drawn
    // pointing up the board and mirrored for the other three directions.
    auto stepTo = [](int row, int column) {
        // Subtracting the offset of tile (0, 0) leaves the pure step between neighbouring tiles,
        // free of any origin TileOffset includes.
        const platform::Vec2 to = TileOffset(row, column), from = TileOffset(0, 0);
        return platform::Vec2{to.x - from.x, to.y - from.y};
    };
    platform::Vec2 towards{};
    // The four directions use the four sign pairs: up (1, 1), right (1, -1), down (-1, -1), left
    // (-1, 1).
    float flipX = 1, flipY = 1;
    switch (m_here.next) {
        case Direction::Up:
            towards = stepTo(-1, 0);
            break;
        case Direction::Right:
            towards = stepTo(0, 1);
            flipY = -1;
            break;
        case Direction::Down:
            towards = stepTo(1, 0);
            flipX = flipY = -1;
            break;
        case Direction::Left:
            towards = stepTo(0, -1);
            flipX = -1;
            break;
    }
    // Both positions are local, so the arrow and the character need parents that share the same
    // space.
    const platform::Vec3 feet = rules->player->localPosition;
    arrow->localPosition = {feet.x + towards.x * 0.9f, feet.y + 30 + towards.y * 0.9f, 0};
    arrow->localScale = {flipX, flipY, 1};
    arrow->SetActive(true);
    return true;
}

void TakeNextMove(Manager& manager, const LevelGenerator& generator, UIController& ui, HelpFromHere& help,
                  AnalyticsController* analytics) {
    ui.OnShowHintsScreenButtonClick(false);
    // The window has closed by now in either case; when no arrow can be shown, no hint is recorded
    // and no event logged.
    if (!help.ShowNextMove()) return;
    const int board = generator.CurrentLevelIndex();
    manager.CurrentHintIndex = board;
    using LogType = AnalyticsController::LogType;
    if (analytics) analytics->LogEvent(manager.IsChallengeNow ? LogType::HintHereChallenge : LogType::HintHere, board);
}

std::string LevelOrChallengeBestKey(const Manager& manager, const LevelGenerator& generator) {
    const int board = generator.CurrentLevelIndex();
    // Today's board and shared boards (number 0) keep their own bests.
    if (board <= 0) return "";
    // A level and a challenge with the same number keep separate bests.
    return manager.IsChallengeNow ? assist::ChallengeBestKey(board) : assist::LevelBestKey(board);
}

bool WonInPar(Manager& manager, SaveData& save, int level) {
    assist::SaveDataInts ints(save);
    const std::optional<int> best = assist::BestOf(ints, assist::LevelBestKey(level));
    // A level without a kept best does not count as won in par.
    if (!best) return false;
    const Level* record = manager.FindLevel(level);
    // Only the move count is saved; par is worked out anew from the level's record, and a missing
    // record gives false.
    return record && assist::MoveTally{*best, assist::ParOf(record->LevelKey)}.InPar();
}

void WinTally::Update() {
    const Manager* game = manager.get();
    const LevelGenerator* board = generator.get();
    const platform::ParticleEffect* effect = winEffect.get();
    if (!game || !board || !effect) return;
    const int wins = effect->playCount();
    // The first look takes the current count as its start, so earlier plays are not taken for
    // wins: a first count of 2 does nothing, and a later 3 is a win.
    if (m_seen < 0) m_seen = wins;
    if (wins <= m_seen) return;
    // Remembered before the work below, so one play is handled once; several plays between two
    // looks count as one win.
    m_seen = wins;
    const assist::MoveTally tally = BoardTally(*game, *board);
    // The best is kept before the banner text is built, so a failing translation cannot cost the
    // player the record. An empty key keeps nothing.
    if (SaveData* store = save.get(); store && bestKey) {
        const std::string key = bestKey(*game, *board);
        assist::SaveDataInts ints(*store);
        if (!key.empty()) assist::KeepBest(ints, key, tally.moves);
    }
    if (auto* text = line.get(); text && words) {
        try {
            text->text =
                FormatText(words->Translate("Win-Tally"), {std::to_string(tally.moves), std::to_string(tally.par)});
            if (tally.InPar()) text->text += " · " + words->Translate("Win-In-Par");
        } catch (const std::invalid_argument& e) {
            // A damaged translation leaves the line out rather than the win.
            text->text.clear();
            scene().LogError(std::string("Win-Tally: ") + e.what());
        }
    }
    // Set either way, so a mark left from an earlier win in par disappears after a longer one.
    if (auto* mark = inParMark.get()) mark->SetActive(tally.InPar());
}

}  // namespace slidecoop::scene

/*
 * Plays a board from outside the numbered levels, today's or a shared one, and shows its result or
 * a refusal. PlayDaily and PlayCode each settle a playable level and its code, then meet in Play,
 * which hands the board to the generator. Won makes the result text, and a second later the window
 * opens with it. The kind, board and code kept in the members link these calls, and Leave ends the
 * side board by building the player's numbered level again.
 */
#include "share/SideBoard.h"

#include <chrono>

#include "assist/Tally.h"
#include "board/LevelGenerator.h"
#include "flow/Manager.h"
#include "input/Tutorial.h"
#include "localization/Localization.h"
#include "localization/TextFormat.h"
#include "localization/Translate.h"
#include "platform/Scene.h"
#include "rules/PlayerController.h"
#include "save/SaveData.h"
#include "share/BoardLink.h"
#include "share/DailyBoard.h"
#include "share/DailyScores.h"
#include "share/Playable.h"
#include "share/ShareCode.h"

namespace slidecoop::share {

namespace {

// A label that is not set is skipped, so these helpers can be called without a test first.
void SetText(const platform::Ref<platform::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

void Show(const platform::Ref<platform::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

void SetKey(const platform::Ref<Translate>& label, const std::string& key) {
    if (!label) return;
    label->Key = key;
    label->TranslateByKey();
}

}  // namespace

// Without a translator the key itself stands in for the text.
std::string SideBoard::Tr(const std::string& key) const { return words ? words->Translate(key) : key; }

// The kind alone does not settle it, since a numbered board may have been built without a call to
// Leave.
bool SideBoard::playing() const {
    // A board of the numbered set built since has number 1 or more.
    return m_kind != Kind::None && m_board && generator && generator->CurrentLevelIndex() == 0;
}

// Stopping the running routines first keeps two makings from overlapping and drops a result window
// still waiting to open.
void SideBoard::PlayDaily(const CalendarDate& date) {
    StopAllCoroutines();
    StartCoroutine(MakeDaily(date));
}

// The date is taken by value because the routine outlives the call that starts it; a reference
// could dangle after the first wait.
platform::Routine SideBoard::MakeDaily(CalendarDate date) {
    Show(progress, true);
    if (manager) manager->IsCanSwipe = false;
    // Two frames: the line is drawn before the making holds the frame up.
    co_await platform::Wait::NextFrame();
    co_await platform::Wait::NextFrame();
    std::string why;
    const auto started = std::chrono::steady_clock::now();
    std::optional<DailyBoard> made = MakeDailyBoard(date, {}, &why);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    scene().Log("Today's board " + DateText(date) + " made in " + std::to_string(ms.count()) + " ms");
    // Assigned afresh once a board is made, so that whatever text the making left in `why` cannot
    // refuse it.
    if (made) why = WhyNotPlayable(made->level);
    Show(progress, false);
    // Done before the paths part; a refusal turns swiping off again with its window.
    if (manager) manager->IsCanSwipe = true;
    if (!made || !why.empty()) {
        Refuse("Daily-Title", "Daily-Failed", "today's board of " + DateText(date) + ": " + why);
        co_return;
    }
    m_date = date;
    // Must come before the level is moved away. If the record does not fit a code, this stays
    // empty and Link gives nothing, but the board is still played.
    m_code = EncodeShareCode(made->level).code;
    Play(std::move(made->level), Kind::Daily);
}

// Nothing of the present board changes until `why` is known to be empty, so a bad code leaves the
// kind, board and code as they were.
void SideBoard::PlayCode(const std::string& code) {
    Decoded decoded = DecodeShareCode(code);
    std::string why = decoded.level ? WhyNotPlayable(*decoded.level) : decoded.problem;
    if (!why.empty()) {
        Refuse("Shared-Title", "Shared-Refused", "the shared code: " + why);
        return;
    }
    m_code = code;
    Play(std::move(*decoded.level), Kind::Shared);
}

void SideBoard::Play(Level level, Kind kind) {
    if (!manager || !generator) return;
    m_kind = kind;
    // A copy, because `level` is moved into the generator below while Won still needs the key.
    m_board = level;
    m_result.clear();
    Show(resultScreen, false);
    // The tutorial belongs to level 1 alone; the level the player is on stays
    // what the manager and the save say.
    if (tutorial) tutorial->LeaveTutorial();
    manager->CurrentHintIndex = -1;
    manager->CurrentSolutionIndex = -1;
    manager->IsChallengeNow = false;  // a challenge left for it is played again from the characters
    // Called before the move below, after which `level` would no longer hold the board.
    if (onPlay) onPlay(level, kind);
    // Started on the generator, not on this object, whose routines PlayDaily stops.
    generator->StartCoroutine(
        generator->GenerateSideBoard(std::move(level), kind == Kind::Daily ? "Daily-Title" : "Shared-Title"));
}

void SideBoard::Won() {
    // Wins of numbered boards end here, as playing() is false for them.
    if (!playing() || !manager) return;
    ++m_wins;
    const assist::MoveTally tally = assist::TallyOf(manager->SaveCells.size(), m_board->LevelKey);
    auto* app = scene().services().app;
    const std::string product = app && !app->ProductName().empty() ? app->ProductName() : "Slide Coop";
    if (m_kind == Kind::Daily) {
        m_result = FormatText(Tr("Daily-Result"),
                              {product, DateText(m_date), std::to_string(tally.moves), std::to_string(tally.par)});
        if (save) {
            const DailyRecord record = RecordDailyWin(*save, m_date, tally.moves);
            SetText(recordLine,
                    FormatText(Tr("Daily-Record"), {std::to_string(record.best), std::to_string(record.streak)}));
        }
        // Follows RecordDailyWin, so the day's best and streak are already set when the progress
        // is saved.
        manager->SaveProgress();
    } else {
        m_result = FormatText(Tr("Shared-Result"), {product, std::to_string(tally.moves), std::to_string(tally.par)});
        SetText(recordLine, "");
    }
    StartCoroutine(ShowResult());
}

platform::Routine SideBoard::ShowResult() {
    // The win's effect and banner first, as a level's win shows them before its next board.
    co_await platform::Wait::Seconds(1);
    SetText(resultLine, m_result);
    SetText(linkLine, LinkForDisplay(Link()));
    SetKey(resultTitle, m_kind == Kind::Daily ? "Daily-Title" : "Shared-Title");
    OpenWindow(true);
}

// Empty without a code. The fallback page serves when there is no share service or it names no
// page.
std::string SideBoard::Link() const {
    if (m_code.empty()) return "";
    auto* share = scene().services().share;
    const std::string page = share ? share->PageAddress() : "";
    return LinkToCode(page.empty() ? std::string("https://slidecoop.org/") : page, m_code);
}

// A missing share service counts as a failure, so the status line has an answer in that case too.
void SideBoard::ShareResult() {
    auto* share = scene().services().share;
    const auto outcome = share ? share->Share(m_result, Link()) : platform::IShare::Outcome::Failed;
    SetKey(shareStatus, outcome == platform::IShare::Outcome::Copied       ? "Share-Copied"
                        : outcome == platform::IShare::Outcome::ShareSheet ? "Share-Sheet"
                                                                           : "Share-Failed");
    Show(shareStatus ? shareStatus->gameObjectRef() : nullptr, true);
}

// The exact reason goes to the log alone; the player reads the translated general text. The kind
// and board are left alone, which lets Leave return to the board in front.
void SideBoard::Refuse(const std::string& titleKey, const std::string& bodyKey, const std::string& why) {
    scene().LogError("cannot open " + why);
    SetKey(resultTitle, titleKey);
    SetText(resultLine, Tr(bodyKey));
    SetText(recordLine, "");
    SetText(linkLine, "");
    OpenWindow(false);
}

void SideBoard::OpenWindow(bool withResult) {
    Show(shareButton ? shareButton->gameObjectRef() : nullptr, withResult);
    Show(trophy, withResult);
    Show(refusal, !withResult);
    // Alone, the continue button stands in the middle.
    if (continueButton && shareButton) {
        auto& button = continueButton->gameObject();
        // Mirrors the share button about the centre: with that at x = -120, this one goes to 120.
        button.localPosition.x = withResult ? -shareButton->gameObject().localPosition.x : 0;
    }
    Show(shareStatus ? shareStatus->gameObjectRef() : nullptr, false);
    Show(resultScreen, true);
    if (manager) manager->IsCanSwipe = false;
}

void SideBoard::Leave() {
    Show(resultScreen, false);
    // Asked before the kind is reset, because playing() is false for Kind::None.
    const bool wasPlaying = playing();
    m_kind = Kind::None;
    if (!manager) return;
    manager->IsCanSwipe = true;
    if (!wasPlaying) return;  // a refused code: the board in front stays
    if (manager->PlayerController) manager->PlayerController->IsCanRestartClick = true;
    // Numbered levels start at 1, so a lower index from the manager is raised to the first.
    const int level = std::max(1, manager->CurrentLevelindex());
    if (const Level* record = manager->GetLevel(level)) manager->BuildBoard(*record, level);
}

}  // namespace slidecoop::share

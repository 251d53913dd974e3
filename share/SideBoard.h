#pragma once
// Today's board and shared boards on the game's board, beside the numbered
// set: the screens reach them through this component alone. It builds the
// board (making today's from the date, reading a shared one from its code,
// each checked to be winnable before it is shown), takes the win instead of
// the level flow (no level progress, star, character or last level changes;
// today's best and streak are kept), shows the result with its line to
// share and the board's code as a link, and goes back to the player's level.
//
// Everything it reads is handed to it by the scene: the game manager, the
// board generator, the save, the tutorial and its window's parts; the
// sharing goes through the platform's share service.
#include <functional>
#include <optional>
#include <string>

#include "board/Level.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Widgets.h"
#include "share/Calendar.h"

namespace slidecoop {
class Manager;
class LevelGenerator;
class SaveData;
class Tutorial;
class Translate;
class Localization;
}  // namespace slidecoop

namespace slidecoop::share {

class SideBoard : public platform::ComponentOf<SideBoard> {
public:
    enum class Kind { None, Daily, Shared };

    // ---- set by the scene ----
    platform::Ref<Manager> manager;
    platform::Ref<LevelGenerator> generator;
    platform::Ref<SaveData> save;
    platform::Ref<Tutorial> tutorial;
    const Localization* words = nullptr;  // the result lines' texts in the player's language
    // The line shown while today's board is being made.
    platform::Ref<platform::GameObject> progress;
    // The result window: its title, the trophy of a win (the sad chick of a
    // board that cannot be opened), the result line, today's best and
    // streak, the link, what sharing did; the share and continue buttons.
    platform::Ref<platform::GameObject> resultScreen, trophy, refusal;
    platform::Ref<Translate> resultTitle, shareStatus;
    platform::Ref<platform::Text> resultLine, recordLine, linkLine;
    platform::Ref<platform::Button> shareButton, continueButton;
    // Told of every board it starts (the page shows it to its tests).
    std::function<void(const Level&, Kind)> onPlay;

    // Makes the date's board and plays it (a moment later: the progress line
    // is drawn first).
    void PlayDaily(const CalendarDate& date);
    // Plays the board of a share code; a refused code leaves the board as
    // it is and says so in the result window.
    void PlayCode(const std::string& code);

    // A side board is on the board (and not yet left for a level).
    bool playing() const;
    Kind kind() const { return m_kind; }
    const std::optional<Level>& board() const { return m_board; }
    const std::string& code() const { return m_code; }
    const CalendarDate& date() const { return m_date; }

    // The board was won: the result window opens a moment later.
    void Won();
    int wins() const { return m_wins; }  // side boards won in this scene
    // The result line ("Slide Coop 2027-01-04 · 14 moves (par 12)") and the
    // link to the board.
    const std::string& result() const { return m_result; }
    std::string Link() const;
    // Hands the result line and the link to the share service.
    void ShareResult();
    // Closes the result window and builds the level the player is on.
    void Leave();

private:
    std::string Tr(const std::string& key) const;
    platform::Routine MakeDaily(CalendarDate date);
    platform::Routine ShowResult();
    void Play(Level level, Kind kind);
    // The result window with only a reason in it (a board that cannot be opened).
    void Refuse(const std::string& titleKey, const std::string& bodyKey, const std::string& why);
    void OpenWindow(bool withResult);

    Kind m_kind = Kind::None;
    std::optional<Level> m_board;
    std::string m_code;
    CalendarDate m_date;
    std::string m_result;
    int m_wins = 0;
};

}  // namespace slidecoop::share

#pragma once
// Brings a freshly started game to one situation: a chosen level or
// challenge, some moves played the way the hint player hands them on (two
// move durations apart), then one screen opened. Screenshots and tools use
// it; a normal run has none.
#include <string>

#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Widgets.h"

namespace slidecoop::share {
class SideBoard;
}

namespace slidecoop::scene {

// The game waits for the player: the board takes a move, or a screen in
// front of it takes presses.
bool AtRest(platform::Scene& scene);

class StartPlan : public platform::ComponentOf<StartPlan> {
public:
    int level = 0;      // 0: keep the board the game started with
    int challenge = 0;  // takes precedence over level
    std::string moves;  // letters U, R, D, L
    std::string screen;
    std::string language;  // "" keeps the stored one
    // Today's board of this date, or the board of this share code, instead of a level.
    std::string daily, code;
    platform::Ref<share::SideBoard> sideBoard;

    // The board buttons that open the screens the player opens by pressing.
    platform::Ref<platform::Button> levelsButton, charactersButton, hintsButton, settingsButton;

    // A chosen level becomes the last played one before the game starts up,
    // so the game starts on it as it would for a player who left it there;
    // a chosen language is stored the same way, so every label starts in it.
    void Awake() override;
    void Start() override;
    bool done() const { return m_done; }

private:
    platform::Routine Run();
    void OpenScreen();
    bool m_done = false;
};

}  // namespace slidecoop::scene

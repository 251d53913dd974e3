#pragma once
// Everything the player reads and presses around the board (the title and
// the hint header, the board buttons, the tutorial's hand and header) and
// every overlay screen with its buttons wired to the game's handlers, on a
// canvas with its origin at the centre and y up. GameLayout (scene/Layout.h)
// places what stands around the board and fits the windows to the canvas.
#include <string>
#include <vector>

#include "platform/Keys.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "scene/Behaviours.h"

namespace slidecoop {
class AccessOptions;
class UIController;
class LevelsGenerator;
class SkinsGenerator;
class ShirtOption;
class Translate;
class LevelGenerator;
class Tutorial;
namespace share {
class SideBoard;
}
}  // namespace slidecoop

namespace slidecoop::scene {

struct ScreensOptions {
    // A keyboard is at hand: the settings list its keys.
    bool keyboardHelp = true;
    // There is a store to rate the game in: the settings offer it.
    bool rateButton = true;
    // The language button steps through these codes.
    std::vector<std::string> languages{"en", "ru", "de", "es", "fr"};
    // The player's choices of how the game is seen and played, which the
    // settings' second page shows and changes.
    platform::Ref<AccessOptions> access;
};

// The pills of the move counter and the par beside the title.
constexpr platform::Vec2 kTallyPill{250, 96};
// The pill that says progress cannot be kept, under the title.
constexpr platform::Vec2 kNotSavedPill{640, 100};

struct ScreenObjects {
    template <class T>
    using Ref = platform::Ref<T>;
    using ObjectRef = Ref<platform::GameObject>;

    ObjectRef root;  // carries the UIController
    Ref<UIController> controller;

    // Around the board.
    ObjectRef hud;
    Ref<Translate> title;  // the board generator's title label
    ObjectRef hintHeader;
    Ref<platform::Text> hintText;
    // The moves of this attempt and the board's par, beside the title.
    ObjectRef movesPill, parPill;
    Ref<Translate> moves, par;
    // Shown while progress cannot be kept (SaveWarning).
    ObjectRef notSavedPill;
    Ref<platform::Button> undo, replay, hints, levels, characters, settings;

    // The tutorial's pieces (its component takes them in WireScreens).
    ObjectRef tutorialHand, tutorialHeader;
    ObjectRef noWinNotice;  // "No win from here", in the tutorial's layer
    Ref<platform::Text> tutorialText;
    Ref<platform::Animator> tutorialAnimator;

    // Screens, from the bottom of the drawing order to the top.
    ObjectRef hintsScreen, levelsScreen, charactersScreen, settingsScreen, failedScreen, challengeScreen, unlockScreen,
        finalScreen;

    Ref<platform::Button> hint, solution, skip, nextMove, hintsClose;
    Ref<LevelsGenerator> levelsGenerator;
    ObjectRef levelButtonTemplate;
    Ref<platform::Button> levelsPrevious, levelsNext, levelsClose;
    Ref<SkinsGenerator> skinsGenerator;
    ObjectRef skinButtonTemplate;
    Ref<platform::Button> charactersPrevious, charactersNext, charactersClose;
    Ref<platform::Toggle> music, sound, vibration;
    Ref<platform::Button> language, rate, feedback, settingsClose;
    // The settings' second page: how the game is seen and played.
    Ref<platform::Toggle> tapToMove, reducedMotion;
    Ref<platform::Button> textSize, settingsPrevious, settingsNext;
    Ref<platform::Text> textSizeValue;
    Ref<platform::Text> languageName, languageCode, version;
    ObjectRef keyboardHelp;
    Ref<platform::Button> failedUndo, failedRetry;
    Ref<platform::Button> challengePlay, challengeLater;
    Ref<platform::Button> claim;
    Ref<platform::Button> finalContinue;
    ObjectRef skinAnimation;  // the picture that flies to the characters button

    // The won board's banner: its tally line and the mark of a win in par.
    Ref<platform::Text> winTally;
    ObjectRef winInPar;
    // Today's board and shared boards: the component that plays them (on the
    // root; the scene hands it the game), the button in level selection, the
    // line shown while today's board is made, the result window.
    Ref<share::SideBoard> sideBoard;
    Ref<platform::Button> dailyButton, sideShare, sideContinue;
    ObjectRef dailyProgress, sideScreen;
};

// Builds the screens under parent (draw them after the board) with a
// UIController on their root object, fully wired. The character controller
// is not made here; the game scene has one.
ScreenObjects BuildScreens(platform::Scene& scene, const platform::Ref<platform::GameObject>& parent,
                           const ScreensOptions& options = {});

// The screens of a built scene (for keys, tools and tests), or nothing.
const ScreenObjects* FindScreens(platform::Scene& scene);

// Hands the title label to the board generator and the hand and header to the tutorial.
void WireScreens(const ScreenObjects& screens, LevelGenerator* generator, Tutorial* tutorial);

// The topmost open screen, or nothing.
platform::Ref<platform::GameObject> TopScreen(const ScreenObjects& screens);

// Undo, replay and back from the keyboard: they press the button the player
// would press on the screen in front (so a screen that refuses presses
// refuses keys too). Back closes the top screen. True when a button took it.
bool HandleScreenKey(const ScreenObjects& screens, platform::Key key);

}  // namespace slidecoop::scene

/*
 * Assembles the playable scene from its parts and routes keyboard keys into it. BuildGameScene
 * first creates the components that hold the game's state and rules, then the pictures, board and
 * screens, and last the helpers that need references from both sides. Nothing runs while it does
 * this: it only creates objects, sets fields and adds click handlers, and the scene's activation
 * starts them. HandleGameKey comes in later from the backend and finds what it needs through the
 * GameKeys component left on the screens' root object.
 */
#include "scene/GameScene.h"

#include "access/AccessOptions.h"
#include "audio/SoundManager.h"
#include "board/LevelGenerator.h"
#include "flow/Manager.h"
#include "input/DirectionSwipe.h"
#include "input/Tutorial.h"
#include "localization/Localization.h"
#include "platform/Widgets.h"
#include "rules/PlayerController.h"
#include "save/SaveData.h"
#include "scene/Assist.h"
#include "scene/BoardScene.h"
#include "scene/Layout.h"
#include "scene/Screens.h"
#include "scene/StartPlan.h"
#include "screens/LevelButton.h"
#include "screens/SkinController.h"
#include "services/AnalyticsController.h"
#include "share/SideBoard.h"

namespace slidecoop::scene {

using platform::GameObject;
using platform::Ref;

namespace {

// Keeps the screens' objects for the keyboard.
class GameKeys : public platform::ComponentOf<GameKeys> {
public:
    ScreenObjects screens;
};

}  // namespace

// Looks the screens up by path on each call, so it keeps no state between scenes and still works
// after a rebuild. The path must lead to the object that BuildGameScene gives its GameKeys; if
// either is absent, the key is ignored.
void HandleGameKey(platform::Scene& scene, platform::Key key) {
    auto holder = scene.root().Find("Canvas/Screens");
    GameKeys* keys = holder ? holder->GetComponent<GameKeys>().get() : nullptr;
    if (!keys) return;
    switch (key) {
        // The arrow's number is cast straight to a Direction, so these four keys must keep the
        // same values as the directions they stand for.
        case platform::Key::Up:
        case platform::Key::Right:
        case platform::Key::Down:
        case platform::Key::Left:
            // Not through a screen in front: it holds swipes back anyway.
            if (Manager::Use && Manager::Use->DirectionSwipe && !TopScreen(keys->screens))
                Manager::Use->DirectionSwipe->KeyDirection(static_cast<Direction>(static_cast<int>(key)));
            break;
        case platform::Key::Undo:
        case platform::Key::Replay:
        case platform::Key::Back:
            HandleScreenKey(keys->screens, key);
            break;
    }
}

// Expects an empty scene and must finish before the scene is activated. Later steps read what
// earlier ones filled in, so blocks can't be moved freely: the board needs the generator and
// rules, and the win tally needs the effect the board step creates.
void BuildGameScene(platform::Scene& scene, const GameSceneOptions& options) {
    // The order of creation is the order of waking: the sound manager exists
    // before the store sets its mute flags, and every singleton is registered
    // before the first start-up step runs.
    scene.CreateObject("SoundManager")->AddComponent<SoundManager>();
    auto save = scene.CreateObject("SaveData")->AddComponent<SaveData>();
    auto analytics = scene.CreateObject("Analytics")->AddComponent<AnalyticsController>();

    auto game = scene.CreateObject("Game");
    auto manager = game->AddComponent<Manager>();
    auto rules = scene.CreateObject("Rules", game)->AddComponent<PlayerController>();
    auto generator = scene.CreateObject("LevelGenerator", game)->AddComponent<LevelGenerator>();
    auto swipe = scene.CreateObject("DirectionSwipe", game)->AddComponent<DirectionSwipe>();
    auto tutorial = scene.CreateObject("Tutorial", game)->AddComponent<Tutorial>();
    scene.CreateObject("SkinController", game)->AddComponent<SkinController>();
    auto access = scene.CreateObject("Access", game)->AddComponent<AccessOptions>();
    // The store was created further up, so it already exists for the access options, the generator
    // and the win tally to share one and the same SaveData.
    access->store = save;

    manager->LevelsCount = options.LevelsCount;
    manager->ChallengesCount = options.ChallengesCount;
    manager->ChallengeFrequency = options.ChallengeFrequency;
    manager->PlayerController = rules;
    manager->LevelGenerator = generator;
    generator->m_progress = save;
    manager->DirectionSwipe = swipe;
    swipe->access = access;
    // Undoes the offset at which pieces stand: a piece is 30 units below its cell's position, so
    // adding 30 to its y leads back to the cell.
    swipe->cellOffset = {-kPieceOffset.x, -kPieceOffset.y};
    rules->velocity = options.velocity;

    // Drawn in this order: the background, the board, then everything around it.
    auto canvas = scene.CreateObject("Canvas");
    auto background = BuildBackground(scene, canvas);
    // Also fills in the generator's templates and the rules' clips and level-complete effect, so
    // it has to run before anything below reads those fields.
    BoardObjects board = BuildBoardScene(scene, canvas, *generator, *rules);
    ScreensOptions screenOptions;
    // The settings list the keys where there is a keyboard.
    screenOptions.keyboardHelp = !scene.services().app || scene.services().app->HasKeyboard();
    screenOptions.access = access;
    // Where there is no store a rating button could only fail.
    screenOptions.rateButton = scene.services().review && scene.services().review->HasStore();
    ScreenObjects screens = BuildScreens(scene, canvas, screenOptions);
    WireScreens(screens, generator.get(), tutorial.get());
    // Holds a copy of the screens' references, so HandleGameKey can work without access to this
    // function's locals.
    screens.root->AddComponent<GameKeys>()->screens = screens;
    auto header = screens.hud->AddComponent<MoveHeader>();
    header->manager = manager;
    header->generator = generator;
    header->moves = screens.moves;
    header->par = screens.par;
    header->parPill = screens.parPill;
    auto wins = screens.root->AddComponent<WinTally>();
    wins->manager = manager;
    wins->generator = generator;
    wins->save = save;
    // Set by BuildBoardScene above; taken any earlier, this reference would still be unset.
    wins->winEffect = rules->m_endLevelEffect;
    wins->line = screens.winTally;
    wins->inParMark = screens.winInPar;
    // The tally and the side board keep the address of this object, not a copy of its texts, so it
    // must outlive the scene.
    const Localization& words = Localization::Use();
    wins->words = &words;
    // The next move's arrow stands over the board's pieces, in their units.
    auto arrow = scene.CreateObject("NextMove", board.scaleTarget);
    auto arrowImage = arrow->AddComponent<platform::Image>();
    arrowImage->sprite = "_Sprites/MoveArrow";
    // In board units, so it shrinks with the board: at a total scale of 0.5 the arrow is drawn 100
    // x 65. A tile is 256 x 216 in the same units.
    arrowImage->size = {200, 130};
    // Hidden from the start; HelpFromHere gets the reference below.
    arrow->SetActive(false);
    auto help = screens.root->AddComponent<HelpFromHere>();
    help->manager = manager;
    help->generator = generator;
    help->rules = rules;
    help->notice = screens.noWinNotice;
    help->tutorialHeader = screens.tutorialHeader;
    help->arrow = arrow;
    help->nextMoveChoice = screens.nextMove;
    // Put at the front of the list, ahead of the handlers the button already has. The references
    // are captured by value because the click comes long after this function has returned.
    screens.nextMove->onClick.insert(screens.nextMove->onClick.begin(),
                                     [manager, generator, help, analytics, ui = screens.controller] {
                                         if (manager && generator && help && ui)
                                             TakeNextMove(*manager, *generator, *ui, *help, analytics.get());
                                     });
    if (auto button = screens.levelButtonTemplate->GetComponent<LevelButton>()) {
        // Inside this block the name game means the Manager and hides the Game object created
        // above.
        Ref<Manager> game = manager;
        Ref<SaveData> store = save;
        // A function instead of a stored result: whether a level was won within par is looked up
        // when asked, so it follows progress made after the scene was built. Without a manager or
        // store the answer is no.
        button->m_wonInPar = [game, store](int level) { return game && store && WonInPar(*game, *store, level); };
    }
    auto side = screens.sideBoard;
    side->manager = manager;
    side->generator = generator;
    side->save = save;
    side->tutorial = tutorial;
    side->words = &words;
    // The side board comes out of BuildScreens, after the rules and the manager, so their
    // references to it can only be set here.
    rules->sideBoard = side;
    manager->SideBoard = side;
    auto layout = canvas->AddComponent<GameLayout>();
    layout->background = background;
    layout->board = board;
    layout->screens = screens;
    // The tutorial's hand keeps clear of the board.
    if (auto gesture = screens.tutorialHand ? screens.tutorialHand->GetComponent<SwipeGesture>() : nullptr) {
        gesture->tiles = board.tiles;
        gesture->layout = layout;
        // The hand gets two possible parents: the one it was built under, and the layer between
        // tiles and pieces for when there is no room beside the board.
        gesture->overAll = screens.tutorialHand->parentRef();
        gesture->underPieces = board.underPieces;
    }

    // A plan exists only if some option asks for a situation. Level 5 alone is enough, while a
    // changed velocity or level count is not, and a plain start goes on without one.
    if (options.level > 0 || options.challenge > 0 || !options.moves.empty() || !options.screen.empty() ||
        !options.language.empty() || !options.daily.empty() || !options.code.empty()) {
        // Created last and therefore woken last, when the components it acts on have already been
        // woken.
        auto plan = scene.CreateObject("StartPlan")->AddComponent<StartPlan>();
        plan->level = options.level;
        plan->challenge = options.challenge;
        plan->moves = options.moves;
        plan->screen = options.screen;
        plan->language = options.language;
        plan->daily = options.daily;
        plan->code = options.code;
        plan->sideBoard = side;
        plan->levelsButton = screens.levels;
        plan->charactersButton = screens.characters;
        plan->hintsButton = screens.hints;
        plan->settingsButton = screens.settings;
    }
}

}  // namespace slidecoop::scene

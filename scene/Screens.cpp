#include "scene/Screens.h"

#include <functional>
#include <utility>

#include "access/AccessControl.h"
#include "audio/SoundManager.h"
#include "board/LevelGenerator.h"
#include "flow/Manager.h"
#include "input/Tutorial.h"
#include "localization/Translate.h"
#include "screens/LevelButton.h"
#include "screens/LevelsGenerator.h"
#include "screens/ShirtOption.h"
#include "screens/SkinButton.h"
#include "screens/SkinsGenerator.h"
#include "screens/UIController.h"
#include "share/SideBoard.h"

namespace slidecoop::scene {

using platform::Button;
using platform::CanvasGroup;
using platform::Color;
using platform::GameObject;
using platform::Image;
using platform::Ref;
using platform::Text;
using platform::Vec2;
using platform::Vec3;
using ObjectRef = Ref<GameObject>;

// ---- building blocks ----

namespace {

constexpr Color kInk{0.36f, 0.22f, 0.12f, 1};      // brown text on cream
constexpr Color kSoftInk{0.44f, 0.33f, 0.24f, 1};  // still 6:1 on cream
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kDarkInk{0.227f, 0.141f, 0.22f, 1};  // labels on light button faces
constexpr Color kDim{0.08f, 0.05f, 0.12f, 0.62f};

std::string Sprite(const std::string& name) { return "_Sprites/" + name; }

ObjectRef Obj(platform::Scene& scene, const std::string& name, const ObjectRef& parent, Vec3 position = {}) {
    auto o = scene.CreateObject(name, parent);
    o->localPosition = position;
    return o;
}

Ref<Image> AddImage(const ObjectRef& o, const std::string& sprite, Vec2 size, Color color = {}) {
    auto image = o->AddComponent<Image>();
    image->sprite = sprite.empty() ? "" : Sprite(sprite);
    image->size = size;
    image->color = color;
    return image;
}

ObjectRef Picture(platform::Scene& scene, const std::string& name, const ObjectRef& parent, Vec3 position,
                  const std::string& sprite, Vec2 size) {
    auto o = Obj(scene, name, parent, position);
    AddImage(o, sprite, size);
    return o;
}

struct TextStyle {
    float fontSize = 40;
    Vec2 box{600, 80};
    Color color = kInk;
    bool bold = false;
    Text::Align align = Text::Align::Center;
};

Ref<Text> AddText(const ObjectRef& o, const TextStyle& style, const std::string& text = "") {
    auto t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = style.fontSize;
    t->size = style.box;
    t->color = style.color;
    t->bold = style.bold;
    t->align = style.align;
    return t;
}

// A label that shows the translation of key in the chosen language.
Ref<Translate> Label(platform::Scene& scene, const std::string& name, const ObjectRef& parent, Vec3 position,
                     const std::string& key, const TextStyle& style) {
    auto o = Obj(scene, name, parent, position);
    AddText(o, style);
    auto label = o->AddComponent<Translate>();
    label->Key = key;
    return label;
}

// A pressable picture. Every button clicks when pressed, except those whose
// handler plays its own click.
Ref<Button> MakeButton(platform::Scene& scene, const std::string& name, const ObjectRef& parent, Vec3 position,
                       const std::string& sprite, Vec2 size, std::function<void()> onClick, bool click = true) {
    auto o = Obj(scene, name, parent, position);
    AddImage(o, sprite, size);
    auto button = o->AddComponent<Button>();
    if (onClick) button->onClick.push_back(std::move(onClick));
    if (click) o->AddComponent<SoundManagerComponentUI>()->m_soundName = "Click";
    o->AddComponent<ButtonLook>();
    // A press squeezes the button for a moment (only a press it takes).
    auto pop = o->AddComponent<Pop>();
    pop->from = 0.9f;
    pop->duration = 0.15f;
    button->onClick.push_back([pop] {
        if (pop) pop->Play();
    });
    return button;
}

// A picture on a button's face greys out with it.
ObjectRef FacePicture(platform::Scene& scene, const Ref<Button>& button, Vec3 position, const std::string& sprite,
                      Vec2 size) {
    auto o = Picture(scene, "Icon", button->gameObjectRef(), position, sprite, size);
    if (auto look = button->gameObject().GetComponent<ButtonLook>()) look->icons.push_back(o->GetComponent<Image>());
    return o;
}

// Round buttons (168 x 176, the face is the upper 160) carry a white icon on their face.
Ref<Button> RoundButton(platform::Scene& scene, const std::string& name, const ObjectRef& parent, Vec3 position,
                        const std::string& colour, const std::string& icon, std::function<void()> onClick,
                        bool click = true) {
    auto button =
        MakeButton(scene, name, parent, position, "ButtonRound" + colour, {168, 176}, std::move(onClick), click);
    // Refused, it turns grey: its colour is what says it can be pressed.
    button->gameObject().GetComponent<ButtonLook>()->disabledFace = Sprite("ButtonRoundGrey");
    FacePicture(scene, button, {0, 7, 0}, icon, {112, 112});
    return button;
}

// Wide labelled buttons: a dark icon on the left and the translated label
// beside it, dark on the light face so it reads on every colour.
Ref<Button> WideButton(platform::Scene& scene, const std::string& name, const ObjectRef& parent, Vec3 position,
                       Vec2 size, const std::string& colour, const std::string& icon, const std::string& key,
                       std::function<void()> onClick, bool click = true) {
    auto button = MakeButton(scene, name, parent, position, "ButtonWide" + colour, size, std::move(onClick), click);
    const float iconX = -size.x / 2 + 74;
    FacePicture(scene, button, {iconX, 7, 0}, icon + "Dark", {96, 96});
    // The label fills the face to the right of the icon.
    const float left = iconX + 52, right = size.x / 2 - 22;
    Label(scene, "Label", button->gameObjectRef(), {(left + right) / 2, 7, 0}, key,
          {34, {right - left, size.y - 50}, kDarkInk, true});
    return button;
}

// The small white round button (112 x 120) drawn larger so it is easy to hit.
Ref<Button> SmallButton(platform::Scene& scene, const std::string& name, const ObjectRef& parent, Vec3 position,
                        const std::string& icon, std::function<void()> onClick) {
    auto button = MakeButton(scene, name, parent, position, "ButtonSmallWhite", {146, 156}, std::move(onClick));
    FacePicture(scene, button, {0, 5, 0}, icon, {96, 96});
    return button;
}

// A screen: a dark veil that keeps presses away from the board, and its window.
ObjectRef Screen(platform::Scene& scene, const std::string& name, const ObjectRef& parent) {
    auto screen = Obj(scene, name, parent);
    auto veil = Obj(scene, "Dim", screen);
    AddImage(veil, "Dim", {1080, 1920}, kDim)->raycastTarget = true;
    screen->SetActive(false);
    return screen;
}

// The ribbon across a window's top edge with the window's title on it.
void Ribbon(platform::Scene& scene, const ObjectRef& window, float y, const std::string& key) {
    auto ribbon = Picture(scene, "Ribbon", window, {0, y, 0}, "Ribbon", {820, 200});
    // The ribbon's face is x 120..700, y 40..140 of its picture.
    Label(scene, "Title", ribbon, {0, 10, 0}, key, {42, {560, 96}, kWhite, true});
}

// Big windows (levels, characters, settings) share one frame: the ribbon on
// top and a row of round white buttons at the bottom.
constexpr Vec3 kBigPanel{0, -45, 0};
constexpr Vec2 kBigPanelSize{1000, 1720};
constexpr float kBigRibbonY = 835;
// The bottom row keeps clear of the frame (its cream inside ends at y -860).
constexpr float kBigBottomRowY = -752;
constexpr float kPagingX = 300;

ObjectRef BigWindow(platform::Scene& scene, const ObjectRef& screen, const std::string& titleKey) {
    auto window = Obj(scene, "Window", screen);
    window->AddComponent<Pop>()->onEnable = true;
    Picture(scene, "Panel", window, kBigPanel, "Panel", kBigPanelSize);
    Ribbon(scene, window, kBigRibbonY, titleKey);
    return window;
}

// Small windows (hints, failed, challenge, unlock, final), 960 wide so their
// buttons keep clear of the frame; the ribbon sits on the top edge.
constexpr Vec2 kSmallPanelSize{960, 860};

ObjectRef SmallWindow(platform::Scene& scene, const ObjectRef& screen, const std::string& titleKey, bool pop = true,
                      float height = kSmallPanelSize.y) {
    auto window = Obj(scene, "Window", screen);
    if (pop) window->AddComponent<Pop>()->onEnable = true;
    Picture(scene, "Panel", window, {}, "PanelSmall", {kSmallPanelSize.x, height});
    Ribbon(scene, window, height / 2 + 10, titleKey);
    return window;
}

// A character picture centred on a point: the figure sits in the upper part
// of its 256 x 480 canvas, 128 units above the canvas centre.
Ref<Image> CharacterPicture(platform::Scene& scene, const std::string& name, const ObjectRef& parent, Vec3 centre,
                            float scale, const std::string& sprite = "") {
    auto o = Obj(scene, name, parent, {centre.x, centre.y - 128 * scale, 0});
    auto image = o->AddComponent<Image>();
    image->sprite = sprite;
    image->size = {256 * scale, 480 * scale};
    return image;
}

template <class T>
Ref<T> Self(T& component) {
    return Ref<T>(std::static_pointer_cast<T>(component.shared_from_this()));
}

// Around the board (GameLayout places these on the canvas).
constexpr Vec2 kHeaderSize{1000, 124};

// A header bar across the board with a line of text on it, hidden until needed.
ObjectRef HeaderBar(platform::Scene& scene, const std::string& name, const std::string& textName,
                    const ObjectRef& parent, float y, float fontSize, Ref<Text>& text) {
    auto header = Picture(scene, name, parent, {0, y, 0}, "HeaderBar", kHeaderSize);
    // Two lines of text stay clear of the bar's rounded ends.
    text = AddText(Obj(scene, textName, header), {fontSize, {kHeaderSize.x - 140, 112}, kInk, true});
    header->SetActive(false);
    return header;
}

// The grid a paged window lays its buttons out on.
ObjectRef PageGrid(platform::Scene& scene, const ObjectRef& window, float y, int columns, int rows, Vec2 cell,
                   Vec2 spacing) {
    auto grid = Obj(scene, "Grid", window, {0, y, 0});
    auto layout = grid->AddComponent<GridLayout>();
    layout->columns = columns;
    layout->rows = rows;
    layout->cell = cell;
    layout->spacing = spacing;
    return grid;
}

// The template of a page's button: its picture, pressable and clicking.
struct PageButton {
    ObjectRef object;
    Ref<Image> picture;
    Ref<Button> press;
};

PageButton PageButtonTemplate(platform::Scene& scene, const std::string& name, const std::string& sprite, Vec2 size) {
    PageButton out;
    out.object = scene.CreateTemplate(name);
    out.picture = AddImage(out.object, sprite, size);
    out.press = out.object->AddComponent<Button>();
    out.object->AddComponent<SoundManagerComponentUI>()->m_soundName = "Click";
    out.object->AddComponent<ButtonLook>();
    return out;
}

// The bottom row of a paged window (previous page, close, next page), and
// the generator told where its pages go and which arrows turn them.
template <class Generator>
void PagingRow(platform::Scene& scene, const ObjectRef& window, const ObjectRef& grid, const Ref<Generator>& generator,
               std::function<void()> onClose, Ref<Button>& previous, Ref<Button>& close, Ref<Button>& next) {
    previous = SmallButton(scene, "Previous", window, {-kPagingX, kBigBottomRowY, 0}, "IconArrowLeftDark",
                           [generator] { generator->Move(-1); });
    close = SmallButton(scene, "Close", window, {0, kBigBottomRowY, 0}, "IconCloseDark", std::move(onClose));
    next = SmallButton(scene, "Next", window, {kPagingX, kBigBottomRowY, 0}, "IconArrowRightDark",
                       [generator] { generator->Move(1); });
    generator->m_generationParent = grid;
    generator->m_nextSectionButton = next;
    generator->m_previousSectionButton = previous;
}

}  // namespace

// ---- the screens ----

namespace {

void BuildHud(platform::Scene& scene, ScreenObjects& out, UIController& ui) {
    auto uiRef = Self(ui);
    out.hud = Obj(scene, "Hud", out.root);
    // Hidden under the big windows (the screens are handed to it once built).
    out.hud->AddComponent<HideUnder>()->group = out.hud->AddComponent<CanvasGroup>();

    auto plate = Picture(scene, "TitlePlate", out.hud, {}, "TitlePlate", {520, 130});
    out.title = Label(scene, "Title", plate, {0, 4, 0}, "Level", {56, {496, 100}, kWhite, true});
    out.title->IsLeftAdditional = false;  // "Level 12"

    out.hintHeader = HeaderBar(scene, "HintHeader", "HintText", out.hud, 0, 34, out.hintText);

    // "Moves 3" and "Par 7" in white on dark pills; MoveHeader keeps the numbers.
    auto pill = [&](const std::string& name, const std::string& key, ObjectRef& object) {
        object = Picture(scene, name + "Pill", out.hud, {}, "CardLabel", kTallyPill);
        auto label =
            Label(scene, name, object, {0, 2, 0}, key, {32, {kTallyPill.x - 24, kTallyPill.y - 16}, kWhite, true});
        label->IsLeftAdditional = false;
        return label;
    };
    out.moves = pill("Moves", "Moves", out.movesPill);
    out.par = pill("Par", "Par", out.parPill);

    out.notSavedPill = Picture(scene, "NotSavedPill", out.hud, {}, "CardLabel", kNotSavedPill);
    Label(scene, "NotSaved", out.notSavedPill, {0, 2, 0}, "Not-Saved",
          {28, {kNotSavedPill.x - 40, kNotSavedPill.y - 12}, kWhite, true});
    out.hud->AddComponent<SaveWarning>()->note = out.notSavedPill;

    auto controls = Obj(scene, "Controls", out.hud);
    out.undo = RoundButton(scene, "Undo", controls, {}, "Blue", "IconUndo", [] {
        if (Manager::Use && Manager::Use->LevelGenerator) Manager::Use->LevelGenerator->OnUndoButtonClick();
    });
    out.hints = RoundButton(scene, "Hints", controls, {}, "Yellow", "IconHint",
                            [uiRef] { uiRef->OnShowHintsScreenButtonClick(true); });
    // Replay clicks by itself when it restarts the board.
    out.replay = RoundButton(
        scene, "Replay", controls, {}, "Orange", "IconReplay",
        [] {
            if (Manager::Use && Manager::Use->LevelGenerator)
                Manager::Use->LevelGenerator->OnReplayLastLevelButtonClick();
        },
        false);
    out.levels = RoundButton(scene, "Levels", controls, {}, "Green", "IconLevels",
                             [uiRef] { uiRef->OnShowLevelsButtonClick(true); });
    out.characters = RoundButton(scene, "Characters", controls, {}, "Purple", "IconCharacters",
                                 [uiRef] { uiRef->OnShowCharactersButtonClick(true); });
    out.settings = RoundButton(scene, "Settings", controls, {}, "Blue", "IconSettings",
                               [uiRef] { uiRef->OnShowSettingsButtonClick(true); });

    ui.HintHeader = out.hintHeader;
    ui.HintText = out.hintText;
    // A solution playing by itself takes every control away; the tutorial only the hints.
    ui.m_controlButtons = {out.undo, out.replay, out.levels, out.characters, out.settings};
    ui.m_firstLevelButtons = {out.hints};
}

void BuildTutorial(platform::Scene& scene, ScreenObjects& out) {
    auto layer = Obj(scene, "Tutorial", out.root);
    // Hidden under every window (the screens are handed to it once built).
    layer->AddComponent<HideUnder>()->group = layer->AddComponent<CanvasGroup>();
    out.tutorialHeader = HeaderBar(scene, "TutorialHeader", "TutorialText", layer, 0, 38, out.tutorialText);
    // Shown while no win is reachable from the board (HelpFromHere).
    Ref<Text> noWinText;
    out.noWinNotice = HeaderBar(scene, "NoWinNotice", "NoWin", layer, 0, 32, noWinText);
    auto words = noWinText->gameObjectRef()->AddComponent<Translate>();
    words->Key = "No-Win";

    out.tutorialHand = Obj(scene, "TutorialHand", layer, {0, 150, 0});
    Picture(scene, "TouchRing", out.tutorialHand, {-8, 108, 0}, "TouchRing", {120, 120});
    Picture(scene, "Hand", out.tutorialHand, {}, "TutorialHand", {200, 240});
    auto gesture = out.tutorialHand->AddComponent<SwipeGesture>();
    gesture->group = out.tutorialHand->AddComponent<CanvasGroup>();
    out.tutorialAnimator = out.tutorialHand->AddComponent<platform::Animator>();
    out.tutorialAnimator->onTrigger = [gesture](platform::Animator&, const std::string& trigger) {
        if (gesture) gesture->OnTrigger(trigger);
    };
    out.tutorialHand->SetActive(false);
}

// The hints window: one row per choice (its button, its name and what it
// does), and under them what taking one costs. The next move from the board
// at hand is wired by the game scene, which has the search.
constexpr float kHintsHeight = 1460;

void BuildHints(platform::Scene& scene, ScreenObjects& out, UIController& ui) {
    auto uiRef = Self(ui);
    out.hintsScreen = Screen(scene, "HintsScreen", out.root);
    auto window = SmallWindow(scene, out.hintsScreen, "Hints-Title", true, kHintsHeight);
    Label(scene, "Body", window, {0, 560, 0}, "Hints-Body", {40, {840, 110}, kInk});

    struct Choice {
        const char* name;
        int reward;  // -1: not a reward of the manager's
        const char* colour;
        const char* icon;
        const char* key;
        const char* note;
        Ref<Button>* button;
    };
    const Choice choices[] = {
        {"Hint", static_cast<int>(Reward::Hint), "Yellow", "IconHint", "Button-Hint", "Hints-Hint-Note", &out.hint},
        {"Solution", static_cast<int>(Reward::Solution), "Purple", "IconSolution", "Button-Solution",
         "Hints-Solution-Note", &out.solution},
        {"Skip", static_cast<int>(Reward::Skip), "Green", "IconSkip", "Button-Skip", "Hints-Skip-Note", &out.skip},
        {"NextMove", -1, "Orange", "IconArrowRight", "Button-Next-Move", "Hints-Next-Move-Note", &out.nextMove},
    };
    float y = 370;
    for (const Choice& choice : choices) {
        const int reward = choice.reward;
        *choice.button = RoundButton(scene, choice.name, window, {-310, y, 0}, choice.colour, choice.icon, [reward] {
            // The next move is no reward: the scene gives its button its work.
            if (reward < 0) return;
            // A request is granted at once.
            if (!Manager::Use) return;
            Manager::Use->SetCurrentReward(reward);
            Manager::Use->GetReward();
        });
        Label(scene, std::string(choice.name) + "Label", window, {90, y + 48, 0}, choice.key,
              {40, {560, 64}, kInk, true, Text::Align::Left});
        Label(scene, std::string(choice.name) + "Note", window, {90, y - 40, 0}, choice.note,
              {38, {560, 104}, kSoftInk, false, Text::Align::Left});
        y -= 200;
    }
    auto cost = Label(scene, "Cost", window, {0, -400, 0}, "Hints-Cost", {38, {860, 100}, kInk});
    out.hintsScreen->AddComponent<HintCostNote>()->note = cost->gameObjectRef();
    out.hintsClose = SmallButton(scene, "Close", window, {0, -570, 0}, "IconCloseDark",
                                 [uiRef] { uiRef->OnShowHintsScreenButtonClick(false); });
    ui.m_hintsScreen = out.hintsScreen;
}

constexpr float kDailyButtonY = 655;
constexpr Vec2 kDailyButton{560, 140};

void BuildLevels(platform::Scene& scene, ScreenObjects& out, UIController& ui) {
    auto uiRef = Self(ui);
    out.levelsScreen = Screen(scene, "LevelsScreen", out.root);
    auto window = BigWindow(scene, out.levelsScreen, "Levels-Title");

    // Seven rows clear of the bottom row of buttons, today's board above them.
    auto grid = PageGrid(scene, window, -45, 3, 7, {168, 176}, {96, 2});
    auto sideBoard = out.sideBoard;
    out.dailyButton = WideButton(scene, "Daily", window, {0, kDailyButtonY, 0}, kDailyButton, "Yellow", "IconCalendar",
                                 "Daily-Title", [uiRef, sideBoard] {
                                     uiRef->OnShowLevelsButtonClick(false);
                                     if (sideBoard) sideBoard->PlayDaily(share::Today());
                                 });

    // One level button: its number on the open, current or locked picture,
    // and a star in the corner once the level has been completed. Three
    // digits leave room on both sides.
    auto [levelButton, icon, press] = PageButtonTemplate(scene, "LevelButton", "LevelButtonOpen", {168, 176});
    out.levelButtonTemplate = levelButton;
    auto number = AddText(Obj(scene, "Number", out.levelButtonTemplate, {0, 8, 0}), {52, {140, 80}, kDarkInk, true});
    auto completed = Picture(scene, "Completed", out.levelButtonTemplate, {62, 64, 0}, "CompletedMark", {76, 76});
    auto inPar = Picture(scene, "InPar", out.levelButtonTemplate, {-62, 64, 0}, "ParMark", {76, 76});
    auto button = out.levelButtonTemplate->AddComponent<LevelButton>();
    button->m_icon = icon;
    button->m_numberText = number;
    button->m_completedIcon = completed;
    button->m_parIcon = inPar;
    button->m_button = press;
    button->m_icons = {Sprite("LevelButtonLocked"), Sprite("LevelButtonOpen")};
    button->m_currentIcon = Sprite("LevelButtonCurrent");

    // The pages build themselves when the screen opens, so the generator sits on the screen.
    out.levelsGenerator = out.levelsScreen->AddComponent<LevelsGenerator>();
    PagingRow(
        scene, window, grid, out.levelsGenerator, [uiRef] { uiRef->OnShowLevelsButtonClick(false); },
        out.levelsPrevious, out.levelsClose, out.levelsNext);
    out.levelsGenerator->m_levelButton = out.levelButtonTemplate;

    ui.m_levelsScreen = out.levelsScreen;
    ui.LevelsGenerator = out.levelsGenerator;
}

void BuildCharacters(platform::Scene& scene, ScreenObjects& out, UIController& ui) {
    auto uiRef = Self(ui);
    out.charactersScreen = Screen(scene, "CharactersScreen", out.root);
    auto window = BigWindow(scene, out.charactersScreen, "Characters-Title");

    auto grid = PageGrid(scene, window, -20, 2, 4, {248, 288}, {60, 20});

    // One character card: the picture, the status line at the bottom and a
    // tick badge on the chosen one.
    auto [skinButton, background, press] = PageButtonTemplate(scene, "SkinButton", "SkinBg_1", {248, 288});
    out.skinButtonTemplate = skinButton;
    auto icon = CharacterPicture(scene, "Icon", out.skinButtonTemplate, {0, 34, 0}, 0.78f);
    // The status line is white on a dark pill, readable on every card colour.
    auto pill = Picture(scene, "StatusPill", out.skinButtonTemplate, {0, -92, 0}, "CardLabel", {228, 84});
    auto status = AddText(Obj(scene, "Status", pill), {24, {228, 80}, kWhite, true});
    auto selected = Picture(scene, "Selected", out.skinButtonTemplate, {90, 110, 0}, "SelectedMark", {96, 96});
    auto button = out.skinButtonTemplate->AddComponent<SkinButton>();
    button->m_image = background;
    button->m_icon = icon;
    button->m_status = status;
    button->m_selectedIcon = selected;
    button->m_button = press;
    for (int i = 0; i < 8; ++i)
        button->m_images[static_cast<std::size_t>(i)] = Sprite("SkinBg_" + std::to_string(i + 1));

    out.skinsGenerator = out.charactersScreen->AddComponent<SkinsGenerator>();
    PagingRow(
        scene, window, grid, out.skinsGenerator, [uiRef] { uiRef->OnShowCharactersButtonClick(false); },
        out.charactersPrevious, out.charactersClose, out.charactersNext);
    out.skinsGenerator->m_skinButton = out.skinButtonTemplate;

    ui.m_charactersScreen = out.charactersScreen;
    ui.SkinsGenerator = out.skinsGenerator;
}

// A settings row: the whole row takes the press, not only what is on it.
constexpr Vec2 kSettingRow{880, 140};
constexpr Color kSettingRowColour{0.96f, 0.88f, 0.72f, 1};

ObjectRef SettingRow(platform::Scene& scene, const std::string& name, const ObjectRef& window, float y,
                     const std::string& key, const std::string& icon, float height, Ref<Image>* iconImage = nullptr) {
    auto row = Obj(scene, name, window, {0, y, 0});
    AddImage(row, "White", {kSettingRow.x, height}, kSettingRowColour);
    auto picture = Picture(scene, "Icon", row, {-370, 0, 0}, icon + "Dark", {104, 104})->GetComponent<Image>();
    if (iconImage) *iconImage = picture;
    Label(scene, "Label", row, {-55, 0, 0}, key, {40, {480, height - 40}, kInk, true, Text::Align::Left});
    return row;
}

// A settings row with a switch on its right; the row's press flips it.
Ref<platform::Toggle> SwitchRow(platform::Scene& scene, const std::string& name, const ObjectRef& window, float y,
                                const std::string& key, const std::string& icon, const std::string& iconOff,
                                float height = kSettingRow.y) {
    Ref<Image> iconImage;
    auto row = SettingRow(scene, name, window, y, key, icon, height, &iconImage);
    auto toggle = row->AddComponent<platform::Toggle>();
    auto knob = Picture(scene, "Switch", row, {326, 0, 0}, "ToggleOn", {184, 104})->GetComponent<Image>();
    auto look = row->AddComponent<ToggleLook>();
    look->toggle = toggle;
    look->knob = knob;
    look->knobOn = Sprite("ToggleOn");
    look->knobOff = Sprite("ToggleOff");
    look->icon = iconImage;
    look->iconOn = Sprite(icon + "Dark");
    look->iconOff = Sprite(iconOff);
    return toggle;
}

Ref<platform::Toggle> SettingToggle(platform::Scene& scene, const std::string& name, const ObjectRef& window, float y,
                                    const std::string& key, ShirtOption::Mode mode, bool inverting,
                                    const std::string& icon, const std::string& iconOff) {
    auto toggle = SwitchRow(scene, name, window, y, key, icon, iconOff);
    auto option = toggle->gameObject().AddComponent<ShirtOption>();
    option->m_mode = mode;
    option->m_inverting = inverting;
    option->m_toggle = toggle;
    toggle->onValueChanged.push_back([option](bool) {
        if (option) option->UpdateValue();
    });
    // Clicks like every button; after the setting, so switching sound
    // effects on is heard and switching them off is not.
    toggle->onValueChanged.push_back([](bool) { SoundManager::PlaySound("Click", 0.3f); });
    return toggle;
}

// The rows of the settings' second page have room for two lines of text.
constexpr float kAccessRowHeight = 170;

Ref<AccessControl> AddAccessControl(const ObjectRef& row, AccessControl::Choice choice,
                                    const Ref<AccessOptions>& options) {
    auto control = row->AddComponent<AccessControl>();
    control->choice = choice;
    control->options = options;
    return control;
}

Ref<platform::Toggle> AccessToggle(platform::Scene& scene, const std::string& name, const ObjectRef& window, float y,
                                   const std::string& key, AccessControl::Choice choice,
                                   const Ref<AccessOptions>& options, const std::string& icon,
                                   const std::string& iconOff) {
    auto toggle = SwitchRow(scene, name, window, y, key, icon, iconOff, kAccessRowHeight);
    auto control = AddAccessControl(toggle->gameObjectRef(), choice, options);
    control->toggle = toggle;
    toggle->onValueChanged.push_back([control](bool) {
        if (control) control->Changed();
        SoundManager::PlaySound("Click", 0.3f);
    });
    return toggle;
}

// The settings' second page: how the game is seen and played.
constexpr float kAccessRows[] = {590, 400, 210};

void BuildAccessPage(platform::Scene& scene, ScreenObjects& out, const ObjectRef& window,
                     const ScreensOptions& options) {
    using Choice = AccessControl::Choice;
    out.tapToMove = AccessToggle(scene, "TapToMove", window, kAccessRows[0], "Settings-TapToMove", Choice::TapToMove,
                                 options.access, "IconTap", "IconTapOff");
    out.reducedMotion = AccessToggle(scene, "ReducedMotion", window, kAccessRows[1], "Settings-ReducedMotion",
                                     Choice::ReducedMotion, options.access, "IconMotion", "IconMotionDark");
    // The text size steps on with every press; the size chosen stands where a switch would.
    auto row =
        SettingRow(scene, "TextSize", window, kAccessRows[2], "Settings-TextSize", "IconTextSize", kAccessRowHeight);
    out.textSize = row->AddComponent<Button>();
    row->AddComponent<SoundManagerComponentUI>()->m_soundName = "Click";
    out.textSizeValue = AddText(Obj(scene, "Value", row, {326, 0, 0}), {40, {200, kAccessRowHeight - 40}, kInk, true});
    auto control = AddAccessControl(row, Choice::TextScale, options.access);
    control->value = out.textSizeValue;
    out.textSize->onClick.push_back([control] {
        if (control) control->Changed();
    });
}

void BuildSettings(platform::Scene& scene, ScreenObjects& out, UIController& ui, const ScreensOptions& options) {
    auto uiRef = Self(ui);
    out.settingsScreen = Screen(scene, "SettingsScreen", out.root);
    auto window = BigWindow(scene, out.settingsScreen, "Settings-Title");

    // The two sound settings are stored as "muted"; their toggles show "plays".
    out.music = SettingToggle(scene, "Music", window, 600, "Settings-Music", ShirtOption::Mode::EnableMusic, true,
                              "IconMusic", "IconMusicOff");
    out.sound = SettingToggle(scene, "Sound", window, 440, "Settings-Sound", ShirtOption::Mode::EnableSFX, true,
                              "IconSound", "IconSoundOff");
    out.vibration = SettingToggle(scene, "Vibration", window, 280, "Settings-Vibration", ShirtOption::Mode::Vibration,
                                  false, "IconVibration", "IconVibrationOff");

    out.language = WideButton(scene, "Language", window, {-130, 110, 0}, {528, 150}, "Blue", "IconLanguage",
                              "Button-Language", [uiRef] { uiRef->OnUpdateLanguageButtonClick(); });
    // The chosen language by its own name, its code small under it.
    out.languageName = Label(scene, "LanguageName", window, {302, 130, 0}, "Language-Name", {44, {290, 64}, kInk, true})
                           ->gameObject()
                           .GetComponent<Text>();
    out.languageCode = AddText(Obj(scene, "LanguageCode", window, {302, 72, 0}), {28, {290, 44}, kSoftInk});
    // Without a store there is nothing to rate in: the button goes and the feedback closes up.
    if (options.rateButton)
        out.rate = WideButton(scene, "Rate", window, {0, -60, 0}, {528, 150}, "Yellow", "IconRate", "Button-Rate",
                              [uiRef] { uiRef->OnRateUsButtonClick(); });
    out.feedback = WideButton(scene, "Feedback", window, {0, options.rateButton ? -230.f : -60.f, 0}, {528, 150},
                              "Green", "IconFeedback", "Button-Feedback", [uiRef] { uiRef->OnFeedbackButtonClick(); });

    if (options.keyboardHelp) {
        // Closer under the buttons where there is no rating button.
        out.keyboardHelp = Obj(scene, "KeyboardHelp", window, {0, options.rateButton ? -460.f : -390.f, 0});
        Label(scene, "Title", out.keyboardHelp, {0, 92, 0}, "Keyboard-Title", {34, {860, 56}, kInk, true});
        const char* lines[] = {"Keyboard-Move", "Keyboard-Undo", "Keyboard-Replay", "Keyboard-Close"};
        float y = 36;
        for (const char* key : lines) {
            Label(scene, key, out.keyboardHelp, {0, y, 0}, key, {30, {860, 52}, kSoftInk});
            y -= 52;
        }
    }

    // Without the keys the version moves up under the buttons.
    auto versionLabel = Obj(scene, "Version", window, {0, options.keyboardHelp ? -628.f : -380.f, 0});
    out.version = AddText(versionLabel, {28, {860, 44}, kSoftInk}, CurrentVersion::kSceneText);
    versionLabel->AddComponent<CurrentVersion>()->m_text = out.version;

    std::vector<ObjectRef> firstPage;
    for (int i = 0; i < window->childCount(); ++i)
        if (auto child = window->GetChild(i); child && child->name != "Panel" && child->name != "Ribbon")
            firstPage.push_back(child);
    BuildAccessPage(scene, out, window, options);
    auto pages = out.settingsScreen->AddComponent<SettingsPages>();
    pages->first = firstPage;
    pages->second = {out.tapToMove->gameObjectRef(), out.reducedMotion->gameObjectRef(), out.textSize->gameObjectRef()};

    out.settingsPrevious = SmallButton(scene, "Previous", window, {-kPagingX, kBigBottomRowY, 0}, "IconArrowLeftDark",
                                       [pages] { pages->Show(0); });
    out.settingsClose = SmallButton(scene, "Close", window, {0, kBigBottomRowY, 0}, "IconCloseDark",
                                    [uiRef] { uiRef->OnShowSettingsButtonClick(false); });
    out.settingsNext = SmallButton(scene, "Next", window, {kPagingX, kBigBottomRowY, 0}, "IconArrowRightDark",
                                   [pages] { pages->Show(1); });
    pages->previous = out.settingsPrevious;
    pages->next = out.settingsNext;

    ui.m_settingsScreen = out.settingsScreen;
    ui.m_currentLanguageText = out.languageCode;
    ui.m_languages = options.languages;
}

// The body text and the two buttons of the small windows.
constexpr float kSmallBodyY = -40;
constexpr float kSmallButtonsY = -250;
// Two buttons side by side keep 20 units of the cream inside the frame
// (the picture's frame takes 36 of the window's 480 each side).
constexpr Vec2 kHalfButton{416, 150};
constexpr float kHalfButtonX = 216;

void BuildFailed(platform::Scene& scene, ScreenObjects& out, UIController& ui) {
    auto uiRef = Self(ui);
    out.failedScreen = Screen(scene, "FailedScreen", out.root);
    // The screen fades in as a whole and takes presses only once it is there.
    auto group = out.failedScreen->AddComponent<CanvasGroup>();
    group->alphaValue = 0;
    auto window = SmallWindow(scene, out.failedScreen, "Failed-Title", false);  // it fades in instead
    // The board stays in sight through the backdrop for a moment, then the
    // window rises into place by the time its buttons take presses.
    auto arrive = window->AddComponent<ArriveLate>();
    arrive->delay = 0.45f;
    arrive->duration = UIController::kFailedFadeTime - 0.1f - arrive->delay;
    Picture(scene, "Chick", window, {0, 200, 0}, "ChickSad", {256, 256});
    Label(scene, "Body", window, {0, kSmallBodyY, 0}, "Failed-Body", {40, {860, 130}, kInk});
    out.failedUndo = WideButton(scene, "Undo", window, {-kHalfButtonX, kSmallButtonsY, 0}, kHalfButton, "Blue",
                                "IconUndo", "Button-Undo", [uiRef] { uiRef->OnFailedUndoButtonClick(); });
    // Retry is the replay button, which clicks by itself.
    out.failedRetry = WideButton(
        scene, "Retry", window, {kHalfButtonX, kSmallButtonsY, 0}, kHalfButton, "Green", "IconReplay", "Button-Retry",
        [uiRef] { uiRef->OnFailedRetryButtonClick(); }, false);
    ui.m_failedScreen = out.failedScreen;
    ui.m_failedScreenGroup = group;
}

// The prize character of the challenge and unlock windows, drawn large.
constexpr float kShowcaseScale = 1.15f;
constexpr float kShowcaseY = 190;

ObjectRef CharacterShowcase(platform::Scene& scene, const ObjectRef& window, Ref<Image>& icon) {
    auto showcase = Obj(scene, "Showcase", window, {0, kShowcaseY, 0});
    Picture(scene, "Sunburst", showcase, {}, "Sunburst", {420, 420});
    icon = CharacterPicture(scene, "Character", showcase, {0, 0, 0}, kShowcaseScale);
    return showcase;
}

void BuildChallenge(platform::Scene& scene, ScreenObjects& out, UIController& ui) {
    auto uiRef = Self(ui);
    out.challengeScreen = Screen(scene, "ChallengeScreen", out.root);
    auto window = SmallWindow(scene, out.challengeScreen, "Challenge-Window-Title");
    CharacterShowcase(scene, window, ui.m_challangeCharacterIcon);
    Label(scene, "Body", window, {0, kSmallBodyY, 0}, "Challenge-Window-Body", {40, {860, 130}, kInk});
    out.challengePlay = WideButton(scene, "Play", window, {-kHalfButtonX, kSmallButtonsY, 0}, kHalfButton, "Green",
                                   "IconPlay", "Button-Play", [uiRef] { uiRef->OnPlayChallengeButtonClick(); });
    // "Later" lets the prize fly to the characters button, where the challenge waits.
    out.challengeLater = WideButton(scene, "Later", window, {kHalfButtonX, kSmallButtonsY, 0}, kHalfButton, "Grey",
                                    "IconLater", "Button-Later", [uiRef] { uiRef->PlaySkinAnimation(); });
    ui.m_challengeScreen = out.challengeScreen;
}

void BuildUnlock(platform::Scene& scene, ScreenObjects& out, UIController& ui) {
    auto uiRef = Self(ui);
    out.unlockScreen = Screen(scene, "UnlockScreen", out.root);
    auto window = SmallWindow(scene, out.unlockScreen, "Unlock-Title");
    CharacterShowcase(scene, window, ui.m_currentUnlockedCharacterIcon);
    Label(scene, "Body", window, {0, kSmallBodyY, 0}, "Unlock-Body", {40, {860, 130}, kInk});
    out.claim = WideButton(scene, "Claim", window, {0, kSmallButtonsY, 0}, {528, 150}, "Yellow", "IconClaim",
                           "Button-Claim", [uiRef] { uiRef->OnClaimCharacterButtonClick(); });
    ui.m_unlockCharacterScreen = out.unlockScreen;
}

void BuildFinal(platform::Scene& scene, ScreenObjects& out, UIController& ui) {
    auto uiRef = Self(ui);
    out.finalScreen = Screen(scene, "FinalScreen", out.root);
    auto window = SmallWindow(scene, out.finalScreen, "Final-Title");
    auto showcase = Obj(scene, "Showcase", window, {0, 200, 0});
    Picture(scene, "Sunburst", showcase, {}, "Sunburst", {400, 400});
    Picture(scene, "Trophy", showcase, {}, "Trophy", {216, 228});
    Label(scene, "Body", window, {0, kSmallBodyY, 0}, "Final-Body", {40, {860, 130}, kInk});
    out.finalContinue = WideButton(scene, "Continue", window, {0, kSmallButtonsY, 0}, {528, 150}, "Green", "IconCheck",
                                   "Button-Continue", [uiRef] { uiRef->ShowFinalScreen(false); });
    ui.m_finalScreen = out.finalScreen;
}

// Today's board and shared boards: the line shown while today's board is
// made, and the window of the result (or of a board that cannot be opened).
void BuildSideBoard(platform::Scene& scene, ScreenObjects& out) {
    share::SideBoard& side = *out.sideBoard;
    auto sideRef = out.sideBoard;
    Ref<Text> progressText;
    out.dailyProgress = HeaderBar(scene, "DailyProgress", "Text", out.root, 0, 38, progressText);
    progressText->gameObject().AddComponent<Translate>()->Key = "Daily-Making";
    side.progress = out.dailyProgress;

    out.sideScreen = Screen(scene, "SideBoardScreen", out.root);
    auto window = SmallWindow(scene, out.sideScreen, "Daily-Title");
    if (auto title = window->Find("Ribbon/Title")) side.resultTitle = title->GetComponent<Translate>();
    side.trophy = Obj(scene, "Showcase", window, {0, 285, 0});
    Picture(scene, "Sunburst", side.trophy, {}, "Sunburst", {250, 250});
    Picture(scene, "Trophy", side.trophy, {}, "Trophy", {130, 137});
    side.refusal = Picture(scene, "Chick", window, {0, 280, 0}, "ChickSad", {190, 190});
    side.resultLine = AddText(Obj(scene, "Result", window, {0, 120, 0}), {40, {860, 110}, kInk, true});
    side.recordLine = AddText(Obj(scene, "Record", window, {0, 36, 0}), {34, {860, 56}, kSoftInk});
    side.linkLine = AddText(Obj(scene, "Link", window, {0, -59, 0}), {24, {860, 132}, kSoftInk});
    side.shareStatus = Label(scene, "Status", window, {0, -150, 0}, "Share-Copied", {32, {860, 48}, kInk});
    side.shareStatus->gameObject().SetActive(false);
    out.sideShare = WideButton(scene, "Share", window, {-kHalfButtonX, kSmallButtonsY, 0}, kHalfButton, "Blue",
                               "IconShare", "Button-Share", [sideRef] {
                                   if (sideRef) sideRef->ShareResult();
                               });
    side.shareButton = out.sideShare;
    out.sideContinue = WideButton(scene, "Continue", window, {kHalfButtonX, kSmallButtonsY, 0}, kHalfButton, "Green",
                                  "IconCheck", "Button-Onward", [sideRef] {
                                      if (sideRef) sideRef->Leave();
                                  });
    side.continueButton = out.sideContinue;
    side.resultScreen = out.sideScreen;
}

// The banner over a won board, up until the next board comes.
void BuildCompletionBanner(platform::Scene& scene, ScreenObjects& out) {
    auto holder = Obj(scene, "Completion", out.root);
    auto banner = Obj(scene, "Banner", holder, {0, 150, 0});
    banner->AddComponent<Pop>()->onEnable = true;
    auto star = Picture(scene, "Star", banner, {0, 112, 0}, "CompletedMark", {104, 104});
    auto ribbon = Picture(scene, "Ribbon", banner, {}, "Ribbon", {820, 200});
    auto title = Label(scene, "Title", ribbon, {0, 10, 0}, "Complete-Title", {44, {640, 96}, kWhite, true});
    // "Moves 12 · par 12" under the ribbon, the par mark beside it for a win in par.
    auto tally = Picture(scene, "TallyPill", banner, {0, -125, 0}, "CardLabel", {820, 84});
    out.winTally = AddText(Obj(scene, "Tally", tally), {32, {650, 72}, kWhite, true});
    out.winInPar = Picture(scene, "InPar", tally, {-364, 0, 0}, "ParMark", {76, 76});
    auto look = holder->AddComponent<CompletionBanner>();
    look->title = title;
    look->banner = banner;
    look->star = star;
    banner->SetActive(false);
}

// The challenge's prize flies from the window to the characters button.
void BuildSkinAnimation(platform::Scene& scene, ScreenObjects& out, UIController& ui) {
    constexpr float kScale = kShowcaseScale;
    out.skinAnimation = Obj(scene, "SkinAnimation", out.root);
    auto image = out.skinAnimation->AddComponent<Image>();
    image->size = {256 * kScale, 480 * kScale};
    auto animator = out.skinAnimation->AddComponent<platform::Animator>();
    ObjectRef flyer = out.skinAnimation;
    // From where the challenge window shows the prize to the characters
    // button, wherever the layout has put them.
    ObjectRef prize = ui.m_challangeCharacterIcon ? ui.m_challangeCharacterIcon->gameObjectRef() : ObjectRef{};
    ObjectRef target = out.characters ? out.characters->gameObjectRef() : ObjectRef{};
    animator->onTrigger = [flyer, prize, target](platform::Animator& a, const std::string& trigger) {
        if (trigger != "Character" || !flyer || !prize || !target) return;
        const float start = prize->worldScale().y;
        flyer->SetActive(true);
        flyer->SetWorldPosition(prize->worldPosition());
        flyer->localScale = {start, start, 1};
        const Vec3 button = target->worldPosition();
        auto& tweens = a.scene().tweens();
        tweens.Scale(flyer, {0.3f / kScale, 0.3f / kScale, 1}, 0.7f);
        tweens.Move(flyer, {button.x, button.y - 128 * 0.3f, 0}, 0.7f, [flyer] {
            if (flyer) flyer->SetActive(false);
        });
    };
    out.skinAnimation->SetActive(false);
    ui.m_animator = animator;
    ui.m_challangeAnimationIcon = image;
}

// Keeps what BuildScreens made, so it can be found again from the scene.
class ScreenIndex : public platform::ComponentOf<ScreenIndex> {
public:
    ScreenObjects screens;
};

}  // namespace

const ScreenObjects* FindScreens(platform::Scene& scene) {
    auto index = scene.root().GetComponentInChildren<ScreenIndex>(true);
    return index ? &index->screens : nullptr;
}

ScreenObjects BuildScreens(platform::Scene& scene, const ObjectRef& parent, const ScreensOptions& options) {
    ScreenObjects out;
    out.root = Obj(scene, "Screens", parent);
    out.controller = out.root->AddComponent<UIController>();
    UIController& ui = *out.controller;

    out.sideBoard = out.root->AddComponent<share::SideBoard>();
    BuildHud(scene, out, ui);
    BuildTutorial(scene, out);
    BuildCompletionBanner(scene, out);
    // Later screens are drawn over earlier ones when several are open.
    BuildHints(scene, out, ui);
    BuildLevels(scene, out, ui);
    BuildCharacters(scene, out, ui);
    BuildSettings(scene, out, ui, options);
    BuildFailed(scene, out, ui);
    BuildChallenge(scene, out, ui);
    BuildUnlock(scene, out, ui);
    BuildFinal(scene, out, ui);
    BuildSideBoard(scene, out);
    BuildSkinAnimation(scene, out, ui);
    out.hud->GetComponent<HideUnder>()->screens = {out.hintsScreen,    out.levelsScreen, out.charactersScreen,
                                                   out.settingsScreen, out.failedScreen, out.challengeScreen,
                                                   out.unlockScreen,   out.finalScreen,  out.sideScreen};
    out.tutorialHeader->parent()->GetComponent<HideUnder>()->screens = out.hud->GetComponent<HideUnder>()->screens;
    out.root->AddComponent<ScreenIndex>()->screens = out;
    return out;
}

void WireScreens(const ScreenObjects& screens, LevelGenerator* generator, Tutorial* tutorial) {
    if (generator) generator->m_currentLevelText = screens.title;
    if (tutorial) {
        tutorial->TutorialHand = screens.tutorialHand;
        tutorial->TutorialHeader = screens.tutorialHeader;
        tutorial->TutorialText = screens.tutorialText;
        tutorial->m_animator = screens.tutorialAnimator;
    }
}

ObjectRef TopScreen(const ScreenObjects& screens) {
    const ObjectRef order[] = {screens.sideScreen,       screens.finalScreen,  screens.unlockScreen,
                               screens.challengeScreen,  screens.failedScreen, screens.settingsScreen,
                               screens.charactersScreen, screens.levelsScreen, screens.hintsScreen};
    for (const auto& screen : order)
        if (screen && screen->activeSelf()) return screen;
    return {};
}

bool HandleScreenKey(const ScreenObjects& screens, platform::Key key) {
    auto press = [](const Ref<Button>& button) { return button && button->Press(); };
    const ObjectRef top = TopScreen(screens);
    GameObject* open = top.get();
    switch (key) {
        case platform::Key::Undo:
            if (!open) return press(screens.undo);
            return open == screens.failedScreen.get() && press(screens.failedUndo);
        case platform::Key::Replay:
            if (!open) return press(screens.replay);
            return open == screens.failedScreen.get() && press(screens.failedRetry);
        case platform::Key::Back:
            if (!open) return false;
            if (open == screens.hintsScreen.get()) return press(screens.hintsClose);
            if (open == screens.levelsScreen.get()) return press(screens.levelsClose);
            if (open == screens.charactersScreen.get()) return press(screens.charactersClose);
            if (open == screens.settingsScreen.get()) return press(screens.settingsClose);
            if (open == screens.challengeScreen.get()) return press(screens.challengeLater);
            if (open == screens.unlockScreen.get()) return press(screens.claim);
            if (open == screens.finalScreen.get()) return press(screens.finalContinue);
            if (open == screens.sideScreen.get()) return press(screens.sideContinue);
            return false;  // the failed screen asks for a choice
        default:
            return false;
    }
}

}  // namespace slidecoop::scene

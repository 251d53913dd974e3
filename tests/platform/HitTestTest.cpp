// Which control a press reaches: the topmost drawn object that takes
// presses, then up to its nearest button or toggle.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/HitTest.h"
#include "platform/Widgets.h"
#include "platform/headless/Headless.h"

using namespace slidecoop::platform;

namespace {

struct PressCase {
    const char* name;
    // Runs after the common scene is built and before it is activated. It receives the log so that
    // controls it adds can report their presses too.
    std::function<void(Scene&, std::vector<std::string>&)> arrange;
    Vec2 down, up;
    std::string pressed;  // "" when nothing may take the press
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class HitTestCase : public ::testing::TestWithParam<PressCase> {};

// Makes a button that writes its name to the log when pressed. The handler keeps a reference to
// the log, which must therefore outlive any press, but its own copy of the name, since the
// parameter may be a temporary. Without a parent the object goes directly below the root.
Ref<GameObject> Control(Scene& s, const std::string& name, Vec3 pos, Vec2 size, std::vector<std::string>& log,
                        Ref<GameObject> parent = nullptr) {
    auto o = s.CreateObject(name, parent);
    o->localPosition = pos;
    o->AddComponent<Image>()->size = size;
    o->AddComponent<Button>()->onClick.push_back([&log, name] { log.push_back(name); });
    return o;
}

TEST_P(HitTestCase, PressReachesTheTopmostControl) {
    headless::Platform platform{SLIDECOOP_TEST_FIXTURES};
    Scene scene{platform.services()};
    std::vector<std::string> pressed;
    // The board's button, and a screen over it: a full-size backdrop that
    // takes presses and a close button on it.
    Control(scene, "Board", {0, 0, 0}, {400, 400}, pressed);
    // Created after the board, so it is a later sibling and is drawn over it.
    auto screen = scene.CreateObject("Screen");
    auto backdrop = screen->AddComponent<Image>();
    backdrop->size = {1080, 1920};
    backdrop->raycastTarget = true;
    Control(scene, "Close", {0, 500, 0}, {200, 100}, pressed, screen);
    auto toggle = scene.CreateObject("Music", screen);
    toggle->localPosition = {0, -500, 0};
    // The toggle's object has no Image of its own, so a press can only land on the knob and has to
    // climb to the toggle from there.
    toggle->AddComponent<Toggle>()->onValueChanged.push_back([&](bool) { pressed.push_back("Music"); });
    auto knob = scene.CreateObject("Knob", toggle);  // the toggle's picture is its child
    knob->AddComponent<Image>()->raycastTarget = true;
    auto& c = GetParam();
    c.arrange(scene, pressed);
    scene.Activate();
    bool took = PressAt(scene, c.down, c.up);
    // The return value and the log must agree: a press that reports being taken has run a handler,
    // and a refused one has run none.
    EXPECT_EQ(took, !c.pressed.empty());
    EXPECT_EQ(pressed.empty() ? "" : pressed.back(), c.pressed);
    // One press must not also reach a control lying underneath.
    EXPECT_LE(pressed.size(), 1u);
}

// Switching off the parent takes the backdrop, the close button and the toggle out together, which
// leaves the board uncovered.
void hideScreen(Scene& s, std::vector<std::string>&) { s.root().Find("Screen")->SetActive(false); }
void none(Scene&, std::vector<std::string>&) {}

// BoardWithoutScreen lets go at {12, 8} after pressing at {10, 10}: a small move within one
// control is still a press. DownAndUpOnDifferentControls goes down on Close and up on Music, and
// neither fires. GroupThatLetsRaycastsThrough presses the very point where the backdrop blocked
// the board, and now reaches it, because blocksRaycasts on the parent's group covers the objects
// of the whole screen.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitTestCase,
    ::testing::Values(
        PressCase{"BoardWithoutScreen", hideScreen, {10, 10}, {12, 8}, "Board"},
        PressCase{"BackdropBlocksTheBoard", none, {10, 10}, {10, 10}, ""},
        PressCase{"ButtonOnTheScreen", none, {50, 500}, {50, 500}, "Close"},
        PressCase{"ChildPictureReachesItsToggle", none, {0, -500}, {0, -500}, "Music"},
        PressCase{"DownAndUpOnDifferentControls", none, {0, 500}, {0, -500}, ""},
        PressCase{"GroupThatLetsRaycastsThrough",
                  [](Scene& s, auto&) { s.root().Find("Screen")->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
                  {10, 10},
                  {10, 10},
                  "Board"},
        PressCase{"NonInteractableGroupRefuses",
                  [](Scene& s, auto&) { s.root().Find("Screen")->AddComponent<CanvasGroup>()->interactable = false; },
                  {0, 500},
                  {0, 500},
                  ""},
        PressCase{"NonInteractableButtonStillBlocks",
                  [](Scene& s, auto&) { s.root().Find("Screen/Close")->GetComponent<Button>()->interactable = false; },
                  {0, 500},
                  {0, 500},
                  ""},
        PressCase{"LaterSiblingIsOnTop",
                  [](Scene& s, std::vector<std::string>& log) {
                      // With the screen hidden, Board and Front both cover the origin, so sibling
                      // order alone decides.
                      hideScreen(s, log);
                      Control(s, "Front", {0, 0, 0}, {100, 100}, log);
                  },
                  {0, 0},
                  {0, 0},
                  "Front"},
        PressCase{"OutsideEverything", hideScreen, {500, 900}, {500, 900}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

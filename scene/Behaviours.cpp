#include "scene/Behaviours.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/LevelGenerator.h"
#include "board/TileGeometry.h"
#include "flow/Manager.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "rules/PlayerController.h"
#include "save/SaveData.h"
#include "scene/Layout.h"

namespace slidecoop::scene {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

// Centres the grid on the origin, with row 0 at the top. With 3 columns and 2 rows, index 4 is
// column 1, row 1: x is 0 and y is half a pitch below the middle. A part-filled last row keeps to
// the left columns. columns must not be 0, as it divides index.
platform::Vec3 GridLayout::Position(int index) const {
    const int column = index % columns, row = index / columns;
    const float pitchX = cell.x + spacing.x, pitchY = cell.y + spacing.y;
    return {(static_cast<float>(column) - (columns - 1) / 2.f) * pitchX,
            ((rows - 1) / 2.f - static_cast<float>(row)) * pitchY, 0};
}

void GridLayout::Arrange() {
    // Buttons of the page before stay until the frame ends; they take no place.
    int index = 0;
    for (int i = 0; i < gameObject().childCount(); ++i) {
        auto child = gameObject().GetChild(i);
        if (!child || child->isDestroyed() || !child->activeSelf()) continue;
        // index moves on only for children that are placed, so skipped ones leave no gap.
        child->localPosition = Position(index++);
    }
}

void SettingsPages::Show(int page) {
    m_page = page == 0 ? 0 : 1;
    for (auto& o : first)
        if (o) o->SetActive(m_page == 0);
    for (auto& o : second)
        if (o) o->SetActive(m_page == 1);
    if (previous) previous->interactable = m_page != 0;
    if (next) next->interactable = m_page != 1;
}

void ToggleLook::LateUpdate() {
    if (!toggle) return;
    const bool on = toggle->isOn();
    if (knob) knob->sprite = on ? knobOn : knobOff;
    if (icon) icon->sprite = on ? iconOn : iconOff;
}

// An object without a Button is never refused.
bool ButtonLook::refused() const {
    auto button = gameObject().GetComponent<platform::Button>();
    return button && !button->interactable;
}

// A refused button does not look held, even while the scene has it as the held object.
bool ButtonLook::held() const { return !refused() && scene().held.get() == &gameObject(); }

void ButtonLook::LateUpdate() {
    const bool isRefused = refused(), isHeld = held();
    if (auto face = gameObject().GetComponent<platform::Image>()) {
        // Opaque either way: a refused button hides what lies behind it like any other.
        if (!disabledFace.empty()) {
            if (isRefused && face->sprite != disabledFace) {
                // The usual face is remembered only at the moment of the swap; doing it on later
                // frames would save disabledFace over it and the button could not get its own face
                // back.
                m_face = face->sprite;
                face->sprite = disabledFace;
            } else if (!isRefused && face->sprite == disabledFace && !m_face.empty()) {
                face->sprite = m_face;
            }
        }
        // Held wins over the other tints. Grey is used only when there is no disabledFace, since
        // that sprite already shows the refused state.
        face->color = isHeld ? kHeld : isRefused && disabledFace.empty() ? kGreyFace : kEnabled;
    }
    for (auto& icon : icons)
        if (icon) icon->color = isHeld ? kHeld : isRefused ? kDisabledIcon : kEnabled;
    // Held, the button sinks a little; let go, it comes back (or pops, when the press took).
    if (isHeld != m_held) {
        m_held = isHeld;
        auto& scale = gameObject().localScale;
        if (isHeld) {
            // A pop still running would go on writing the scale and undo the sinking.
            scene().tweens().Kill(gameObject());
            scale = {kHeldScale, kHeldScale, 1};
        } else if (scale.x == kHeldScale) {
            // Reached only if the scale is still exactly the one set on press. Any other value
            // means something such as Pop::Play has taken it over, and a reset would cut that
            // short.
            scale = {1, 1, 1};
        }
    }
}

void Pop::OnEnable() {
    if (onEnable) Play();
}

void Pop::Play() {
    auto self = gameObjectRef();
    auto& tweens = scene().tweens();
    tweens.Kill(gameObject());
    if (scene().reducedMotion) {
        // Nothing springs: a press is felt by its look alone, and what
        // appears (a window, the banner) fades in where it stands.
        gameObject().localScale = {1, 1, 1};
        if (!onEnable) return;
        auto group = gameObject().GetComponent<platform::CanvasGroup>();
        if (!group) group = gameObject().AddComponent<platform::CanvasGroup>();
        group->alphaValue = 0;
        tweens.Fade(group.weak(), 1, duration);
        return;
    }
    gameObject().localScale = {from, from, 1};
    tweens.Scale(self, {1, 1, 1}, duration);
}

// Turns the step from tile (0, 0) to a neighbour into a direction of length 1; an offset of (3, 4)
// has length 5 and gives (0.6, 0.8). Left is the Right step with its sign turned. Other triggers
// change neither the direction nor the clock.
void SwipeGesture::OnTrigger(const std::string& trigger) {
    // The board's directions as they run on screen: a column step is Right,
    // a row step Down.
    auto unit = [](Vec2 to, float sign) {
        const Vec2 from = TileOffset(0, 0);
        const float x = to.x - from.x, y = to.y - from.y, length = std::sqrt(x * x + y * y);
        return Vec2{sign * x / length, sign * y / length};
    };
    if (trigger == "Stage1")
        direction = unit(TileOffset(0, 1), 1);  // Right
    else if (trigger == "Stage2")
        direction = unit(TileOffset(1, 0), 1);  // Down
    else if (trigger == "Stage3")
        direction = unit(TileOffset(0, 1), -1);  // Left
    else
        return;
    m_time = 0;
}

void SwipeGesture::Update() {
    m_time += scene().deltaTime();
    Vec3 start = fallback;
    bool flipped = false, placed = false;
    if (Manager::Use && Manager::Use->PlayerController)
        if (GameObject* player = Manager::Use->PlayerController->player.get()) {
            // Without room around the board the fingertip starts on the middle of the character.
            const Vec3 p = player->worldPosition();
            start = {p.x, p.y + 110, 0};
        }
    // The board's extent on the canvas, the pieces standing on its far row included.
    CanvasBox board{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (int i = 0; tiles && i < tiles->childCount(); ++i) {
        auto tile = tiles->GetChild(i);
        if (!tile || tile->isDestroyed() || !tile->activeSelf()) continue;
        const Vec3 p = tile->worldPosition(), s = tile->worldScale();
        const float hw = kTileSize.x * std::fabs(s.x) / 2, hh = kTileSize.y * std::fabs(s.y) / 2;
        board.left = std::min(board.left, p.x - hw);
        board.right = std::max(board.right, p.x + hw);
        board.bottom = std::min(board.bottom, p.y - hh);
        board.top = std::max(board.top, p.y + std::max(hh, (kPieceSize.y / 2 + kPieceOffset.y) * std::fabs(s.y)));
    }
    if (layout && board.left <= board.right) {
        const CanvasBox area = layout->BoardArea(scene().canvas());
        const Vec2 travel{direction.x * distance, direction.y * distance};
        // Where the hand and its ring are with the fingertip at f: the hand
        // hangs under it (over it, flipped).
        auto reach = [&](Vec2 f, bool flip) {
            return CanvasBox{f.x - 92, flip ? f.y - 60 : f.y - 228, f.x + 108, flip ? f.y + 228 : f.y + 60};
        };
        auto fits = [&](Vec2 f, bool flip) {
            const CanvasBox a = reach(f, flip), b = reach({f.x + travel.x, f.y + travel.y}, flip);
            const CanvasBox all{std::min(a.left, b.left), std::min(a.bottom, b.bottom), std::max(a.right, b.right),
                                std::max(a.top, b.top)};
            const bool inside =
                all.left >= area.left && all.right <= area.right && all.bottom >= area.bottom && all.top <= area.top;
            const bool clear =
                all.right < board.left || all.left > board.right || all.top < board.bottom || all.bottom > board.top;
            return inside && clear;
        };
        const float cx = (board.left + board.right) / 2, cy = (board.bottom + board.top) / 2;
        const struct {
            Vec2 fingertip;
            bool flip;
        } places[] = {{{cx, board.bottom - kClearance - 60 - std::max(0.f, travel.y)}, false},
                      {{cx, board.top + kClearance + 60 - std::min(0.f, travel.y)}, true},
                      {{board.left - kClearance - 108 - std::max(0.f, travel.x), cy}, false},
                      {{board.right + kClearance + 92 - std::min(0.f, travel.x), cy}, false}};
        for (const auto& place : places)
            if (fits(place.fingertip, place.flip)) {
                start = {place.fingertip.x, place.fingertip.y, 0};
                flipped = place.flip;
                placed = true;
                break;
            }
    }
    // Beside the board over everything; from the character under the pieces.
    const platform::Ref<GameObject>& home = placed || !underPieces ? overAll : underPieces;
    if (home && gameObject().parent() != home.get()) gameObject().SetParent(home, false);
    const GameObject* parent = gameObject().parent();
    const Vec3 origin = parent ? parent->worldPosition() : Vec3{};
    const Vec3 scale = parent ? parent->worldScale() : Vec3{1, 1, 1};
    const float kx = std::fabs(scale.x) > 1e-4f ? 1 / scale.x : 1, ky = std::fabs(scale.y) > 1e-4f ? 1 / scale.y : 1;
    start = {(start.x - origin.x) * kx, (start.y - origin.y) * ky, 0};
    gameObject().localScale = {kx, flipped ? -ky : ky, 1};
    // Rest, slide out, rest again: the hand lifts and comes back each period.
    const float t = std::fmod(m_time, period) / period;
    float along = t < 0.15f ? 0.f : t > 0.75f ? 1.f : (t - 0.15f) / 0.6f;
    along = along * (2 - along);
    const float alpha = t < 0.1f ? t / 0.1f : t > 0.85f ? std::max(0.f, (1 - t) / 0.15f) : 1.f;
    // The picture's fingertip is 108 units above (flipped: below) and 8 to
    // the left of its centre (in canvas units: the parent's scale undone).
    gameObject().localPosition = {start.x + (direction.x * distance * along + 8) * kx,
                                  start.y + (direction.y * distance * along + (flipped ? 108.f : -108.f)) * ky, 0};
    if (group) group->alphaValue = alpha;
}

// Fades the group by the most opaque active screen, taking the largest alpha and not the sum:
// screens at 0.3 and 0.6 leave it at 0.4. An active screen without a CanvasGroup counts as fully
// opaque.
void HideUnder::LateUpdate() {
    float covered = 0;
    for (const auto& screen : screens) {
        if (!screen || !screen->activeSelf()) continue;
        auto fade = screen->GetComponent<platform::CanvasGroup>();
        covered = std::max(covered, fade ? fade->alphaValue : 1.f);
    }
    if (group) group->alphaValue = 1 - covered;
}

bool HintCostNote::Applies() {
    const Manager* manager = Manager::Use;
    if (!manager || manager->IsChallengeNow || !manager->LevelGenerator || !SaveData::Use) return false;
    const int level = manager->LevelGenerator->CurrentLevelIndex();
    // Boards beside the numbered set (number 0) have no completed mark.
    if (level <= 0) return false;
    return !SaveData::Use->GetBool("level-completed-" + std::to_string(level));
}

void HintCostNote::OnEnable() {
    // Decided once per enabling; a later change of level or mode shows only after the next one.
    if (note) note->SetActive(Applies());
}

void SaveWarning::LateUpdate() {
    auto* settings = scene().services().settings;
    const bool show = settings && !settings->Durable();
    if (note && show != note->activeSelf()) note->SetActive(show);
}

void ArriveLate::OnEnable() {
    m_time = 0;
    // Places the object at once, so it does not stand at its old position until the first Update.
    Place();
}

void ArriveLate::Update() {
    m_time += scene().deltaTime();
    Place();
}

void ArriveLate::Place() {
    // With reduced motion the window stands in its place from the start (its
    // screen fades in as a whole).
    float t = scene().reducedMotion ? 1.f : std::clamp((m_time - delay) / duration, 0.f, 1.f);
    t = 1 - (1 - t) * (1 - t) * (1 - t);
    gameObject().localPosition.y = below * (1 - t);
}

void CompletionBanner::Update() {
    const Manager* manager = Manager::Use;
    const PlayerController* rules = manager ? manager->PlayerController.get() : nullptr;
    if (!rules || !rules->m_endLevelEffect) return;
    const int wins = rules->m_endLevelEffect->playCount();
    if (m_seen < 0) m_seen = wins;
    if (wins > m_seen) {
        m_seen = wins;
        m_left = duration;
        // A board beside the numbered set (number 0) has no star, nor a completed mark to read.
        const bool numbered = manager->LevelGenerator && manager->LevelGenerator->CurrentLevelIndex() > 0;
        if (star && !numbered) star->SetActive(false);
        if (star && numbered) {
            const int level = manager->LevelGenerator ? manager->LevelGenerator->CurrentLevelIndex() : 0;
            star->SetActive(!manager->IsChallengeNow && SaveData::Use &&
                            SaveData::Use->GetBool("level-completed-" + std::to_string(level)));
        }
        if (title) {
            title->Key = manager->IsChallengeNow ? "Challenge-Complete-Title" : "Complete-Title";
            title->TranslateByKey();
        }
        if (banner) {
            // Over the top of the board, clear of the freed chickens on the goal.
            if (auto layout = scene().root().GetComponentInChildren<GameLayout>()) {
                const CanvasBox area = layout->BoardArea(scene().canvas());
                banner->localPosition = {area.centre().x, area.top - kBannerDrop, 0};
            }
            banner->SetActive(true);
        }
    } else if (m_left > 0) {
        m_left -= scene().deltaTime();
        if (m_left <= 0 && banner) banner->SetActive(false);
    }
}

void HintTrail::Update() {
    const Manager* manager = Manager::Use;
    GameObject* player = manager && manager->PlayerController ? manager->PlayerController->player.get() : nullptr;
    GameObject* ground = manager && manager->LevelGenerator ? manager->LevelGenerator->m_generateParent.get() : nullptr;
    if (!manager || !manager->isForcePlay || !player || !ground) {
        // Forgets the trail, so the next forced play starts with a fresh dot at the character
        // instead of a line from the old place.
        m_trailing = false;
        return;
    }
    // The character and the tiles share their place, so its position is a place on the ground.
    const Vec3 at = player->localPosition;
    if (!m_trailing) {
        m_trailing = true;
        m_last = at;
        Drop(*ground, at);
        return;
    }
    const float dx = at.x - m_last.x, dy = at.y - m_last.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length > 300) {  // the board went back to its start: a new trail
        m_last = at;
        return;
    }
    // Rounds down and leaves the rest for later frames: with spacing 20 and a move of 50, dots
    // fall at 20 and 40 and the last 10 count towards the next. Without movement steps is 0, so
    // the loop never divides by a zero length.
    const int steps = static_cast<int>(length / spacing);
    for (int i = 1; i <= steps; ++i) {
        m_last = {m_last.x + dx / length * spacing, m_last.y + dy / length * spacing, 0};
        Drop(*ground, m_last);
    }
}

void HintTrail::Drop(GameObject& ground, Vec3 at) {
    // Being a child of the ground, the dot takes localPosition in the same space as the positions
    // Update hands over.
    auto dot = scene().CreateObject("TrailDot", ground.self());
    dot->localPosition = {at.x + offset.x, at.y + offset.y, 0};
    auto image = dot->AddComponent<platform::Image>();
    image->sprite = sprite;
    image->size = size;
    image->color = {1, 1, 1, 0.95f};
    platform::Scene* owner = &scene();
    // The dot is destroyed when its fade ends, which keeps trails from piling up. It may be gone
    // by then, hence the test in the callback.
    scene().tweens().Fade(image.weak(), 0, fade, [owner, dot] {
        if (dot) owner->Destroy(dot);
    });
}

}  // namespace slidecoop::scene

#pragma once
// Polls the touch screen, hands a recognised swipe to the rules (checking the
// tutorial on the way), faces the character and loads the chosen character's
// pictures.
#include <string>

#include "board/Level.h"
#include "input/TapMove.h"
#include "platform/Object.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

namespace slidecoop {

class AccessOptions;

class DirectionSwipe : public platform::ComponentOf<DirectionSwipe> {
public:
    // The character's image; board generation sets it when it places the character.
    platform::Ref<platform::Image> PlayerImage;
    // The player's choices; with tap to move on, a tap on the board moves too.
    platform::Ref<AccessOptions> access;
    // From the character's object to the middle of its cell, which taps are
    // judged around (canvas units at the board's scale 1).
    platform::Vec2 cellOffset{0, 0};

    void Start() override;
    // Every frame: one finger, swiping allowed, alive and no automatic play.
    void Update() override;

    // Positions are screen pixels, pixelsPerPoint of them to a point.
    void Swipe(const platform::Touch& touch, float pixelsPerPoint);
    // A tap on the board, not on a button, moves towards the tapped side.
    void Tap(const platform::Touch& touch, float pixelsPerPoint);
    // The hand-off to the rules, also used by the hint and solution player.
    void SwipeDirection(Direction direction);
    // A direction from the keyboard, taken under the same conditions as a
    // swipe and sounding like one (desktop play).
    void KeyDirection(Direction direction);
    // 0 Up, 1 Right, 2 Down, 3 Left; anything else changes nothing.
    void PlayerRotate(int direction);
    void SetNewSkin(int id);

    const std::string& playerFront() const { return m_playerFront; }
    const std::string& playerBack() const { return m_playerBack; }

private:
    // Whether input is taken this frame (apart from the number of fingers).
    static bool InputAccepted();
    // Character id's pictures, without storing it.
    void Wear(int id);

    TapMove m_tap;
    std::string m_playerFront;  // sprite names
    std::string m_playerBack;
};

// Sprite of character n: "_Skins/Char_{n}_1" front, "_2" back, "_3" locked icon.
std::string CharacterSprite(int id, int picture);

// The characters are numbered 1 to 24 (three pages of the character screen).
constexpr int kCharacterCount = 24;
// The stored "current-skin" (read with `whenMissing`, as the save store reads
// a missing key), or character 1 when the stored number names no character;
// the stored text is left as it is.
int StoredCharacter(int whenMissing = 1);

}  // namespace slidecoop

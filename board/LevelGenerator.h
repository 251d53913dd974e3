#pragma once
// Builds a board from a level record: one ground tile with a Cell per square,
// and every object standing on the squares in a separate container whose
// child order is the drawing order.
#include <optional>
#include <vector>

#include "board/Level.h"
#include "board/TileGeometry.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace slidecoop {

class SaveData;
class Translate;

class LevelGenerator : public platform::ComponentOf<LevelGenerator> {
public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    LevelGenerator();

    void Awake() override;

    // ---- set in the scene ----
    ObjectRef m_scaleTarget;                                 // takes the record's Scale
    std::vector<ObjectRef> m_grounds;                        // 0: ordinary tile, 1: the final square's tile
    platform::Ref<slidecoop::Translate> m_currentLevelText;  // "Level" / "Challenge" and the number
    ObjectRef m_generateParent;                              // the tiles
    platform::Ref<SaveData> m_progress;                      // where a numbered board marks its level open
    bool TestMode = false;                                   // build m_testLevel at start-up
    Level m_testLevel;
    ObjectRef SubElementsParent;             // everything standing on a square
    float m_generateOffsetX = kTileSpacing;  // extra spacing between tiles
    float m_generateOffsetY = kTileSpacing;
    ObjectRef FenseTop, FenseBottom, FenseLeft, FenseRight;
    ObjectRef ZombieDown, ZombieUp;  // first child: the death particles
    ObjectRef Player;
    ObjectRef ChickensBox, ChickensOut;
    ObjectRef LogHorizontal, LogVertical;
    ObjectRef Hole;
    ObjectRef Pumkin;
    std::string ClosePumkin;  // sprite
    ObjectRef Spikes;
    std::string CloseSpikes;       // sprite
    ObjectRef SnakeUp, SnakeDown;  // first child: the death particles
    ObjectRef SnakeDeathUp, SnakeDeathDown;
    ObjectRef Block;        // also the cover of a filled hole
    std::string CloseHole;  // sprite

    // The number of the board last built (a challenge number during a challenge).
    int CurrentLevelIndex() const { return m_currentLevelIndex; }
    const std::optional<Level>& LastLevel() const { return m_lastLevel; }

    // Clears the old board and builds the new one within the step that starts
    // it; then waits for the end of the frame. `ignore` is not read.
    platform::Routine GenerateLevel(Level level, int index, bool ignore = false);
    // Builds a board from outside the numbered set (today's board, a shared
    // one) under this title: no level is unlocked and no number is shown;
    // the board's number reads 0.
    platform::Routine GenerateSideBoard(Level level, std::string titleKey);

    // Where the tile of row r, column c stands inside m_generateParent.
    platform::Vec3 TilePosition(const platform::Vec2& origin, int row, int column) const;

    // ---- level screen buttons, defined with undo and the hint player ----
    void OnUndoButtonClick();
    void OnReplayLastLevelButtonClick();
    void OnGetHintButtonClick();
    void OnGetSolutionButtonClick();
    void OnPlayNextLevelButtonClick();

private:
    void BuildBoard(const Level& level, int index);

    int m_currentLevelIndex = 0;
    std::optional<Level> m_lastLevel;
};

}  // namespace slidecoop

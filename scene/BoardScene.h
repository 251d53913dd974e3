#pragma once
// The board's part of the game scene: its containers on the portrait canvas
// and every template and sprite the board generator and the rules use.
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Types.h"

namespace slidecoop {
class LevelGenerator;
class PlayerController;
}  // namespace slidecoop

namespace slidecoop::scene {

// A record places its board for a 1080 x 1920 canvas (origin at the centre,
// y up), hanging from this point: its GenerationPosition and Scale should
// keep its diamond inside kBoardArea around it. GameLayout starts from that
// placement and scales the board into the free space of the screen at hand.
constexpr platform::Vec2 kBoardOrigin{0, 150};
constexpr platform::Vec2 kBoardArea{1000, 1100};
// Picture sizes in canvas units at board scale 1.
constexpr platform::Vec2 kTileSize{256, 216};
constexpr platform::Vec2 kPieceSize{256, 480};
// A piece's object stands this far below its cell's position; the pictures
// are drawn so that this puts its feet on the cell centre.
constexpr platform::Vec3 kPieceOffset{0, -30, 0};

struct BoardObjects {
    platform::Ref<platform::GameObject> board;        // placed and scaled by GameLayout
    platform::Ref<platform::GameObject> scaleTarget;  // takes the level's Scale
    platform::Ref<platform::GameObject> tiles;        // the generator's m_generateParent
    // Drawn over the tiles and under the pieces (the tutorial's hand where
    // there is no room for it beside the board).
    platform::Ref<platform::GameObject> underPieces;
    platform::Ref<platform::GameObject> pieces;  // the generator's SubElementsParent
    platform::Ref<platform::GameObject> endLevelEffect;
};

// Creates the board's containers under parent and the templates of every
// board piece, and fills the generator's references, templates and sprites
// and the rules' clips and level-complete effect. The generator's title label
// and the rules' tuning are left to the caller.
BoardObjects BuildBoardScene(platform::Scene& scene, const platform::Ref<platform::GameObject>& parent,
                             LevelGenerator& generator, PlayerController& rules);

// The object whose children are the tiles of the board on screen, or nothing.
platform::Ref<platform::GameObject> FindBoardTiles(platform::Scene& scene);

}  // namespace slidecoop::scene

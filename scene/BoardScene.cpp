/*
 * Builds the board's part of the scene once: the object tree the level stands in, a template for
 * each kind of tile and piece, and the effects and clips that go with them. Small helpers make the
 * templates, so pieces share one size and offset and tiles another. BuildBoardScene hands
 * containers and templates to the generator, clips and the win effect to the rules, and returns
 * the containers to its caller. FindBoardTiles later reaches the tile container by its path of
 * object names, so those names are part of the contract.
 */
#include "scene/BoardScene.h"

#include <string>

#include "board/Cell.h"
#include "board/LevelGenerator.h"
#include "platform/Widgets.h"
#include "rules/PlayerController.h"
#include "scene/Behaviours.h"

namespace slidecoop::scene {

using platform::GameObject;
using platform::Image;
using platform::ParticleEffect;
using platform::Ref;

namespace {

// Only for pictures under _Sprites; the tile and character pictures below live in other folders
// and pass their whole path.
std::string Sprite(const std::string& name) { return "_Sprites/" + name; }

Ref<GameObject> PieceTemplate(platform::Scene& scene, const std::string& name, const std::string& sprite) {
    auto piece = scene.CreateTemplate(name);
    // SwipeGesture works out how far pieces rise above the top row from this same offset and size,
    // so a piece built with other values could be covered by the hand.
    piece->localPosition = kPieceOffset;
    auto image = piece->AddComponent<Image>();
    image->sprite = sprite;
    image->size = kPieceSize;
    return piece;
}

// Enemies and the character burst into particles when they go; the rules
// find the effect as the piece's first child.
void AddDeathParticles(platform::Scene& scene, const Ref<GameObject>& piece, const std::string& sprite,
                       platform::Color color) {
    // Must be added before any other child of the piece, or the rules would pick up the wrong
    // object as the effect.
    auto fx = scene.CreateObject("DeathParticles", piece);
    fx->localPosition = {0, 90, 0};  // about the middle of the figure
    auto effect = fx->AddComponent<ParticleEffect>();
    effect->sprite = sprite;
    effect->color = color;
    effect->count = 14;
}

Ref<GameObject> GroundTemplate(platform::Scene& scene, const std::string& name, const std::string& sprite) {
    auto tile = scene.CreateTemplate(name);
    auto image = tile->AddComponent<Image>();
    image->sprite = sprite;
    image->size = kTileSize;
    tile->AddComponent<Cell>();
    return tile;
}

platform::AnimationClip Clip(const std::string& name, const std::string& frame) {
    platform::AnimationClip clip;
    clip.name = name;
    // Frames count from 1, not 0: "PumkinClose" gives _Sprites/PumkinClose_1 to
    // _Sprites/PumkinClose_6. Six frames at a rate of 12 last half a second.
    for (int i = 1; i <= 6; ++i) clip.frames.push_back(Sprite(frame + "_" + std::to_string(i)));
    clip.frameRate = 12;
    return clip;
}

}  // namespace

BoardObjects BuildBoardScene(platform::Scene& scene, const Ref<GameObject>& parent, LevelGenerator& generator,
                             PlayerController& rules) {
    BoardObjects out;
    out.board = scene.CreateObject("Board", parent);
    out.board->localPosition = {kBoardOrigin.x, kBoardOrigin.y, 0};
    // Scaling happens on this child, so the board object keeps its origin whatever size the level
    // is drawn at.
    out.scaleTarget = scene.CreateObject("BoardScale", out.board);
    // Both containers sit at the same place so a tile's position is also the
    // position of what stands on it.
    out.tiles = scene.CreateObject("Grounds", out.scaleTarget);
    // Made between the tiles and the pieces, as the layer for what lies over the ground but must
    // not hide a piece, such as the tutorial hand.
    out.underPieces = scene.CreateObject("UnderPieces", out.scaleTarget);
    out.pieces = scene.CreateObject("SubElements", out.scaleTarget);
    // The moves of a hint or a solution leave a trail on the ground as they play.
    auto trail = out.board->AddComponent<HintTrail>();
    trail->sprite = Sprite("TrailDot");
    // Undoes the offset PieceTemplate gives: a character at tile + kPieceOffset drops its dot at
    // the tile's own position.
    trail->offset = {-kPieceOffset.x, -kPieceOffset.y, 0};
    // Hangs from the board rather than the scale target, so the level's scale does not shrink or
    // grow the confetti.
    out.endLevelEffect = scene.CreateObject("EndLevelEffect", out.board);
    out.endLevelEffect->localPosition = {0, 300, 0};
    auto confetti = out.endLevelEffect->AddComponent<ParticleEffect>();
    confetti->sprite = Sprite("ParticleStarGold");
    confetti->count = 40;
    confetti->lifetime = 1.2f;
    confetti->speed = 600;

    generator.m_scaleTarget = out.scaleTarget;
    generator.m_generateParent = out.tiles;
    generator.SubElementsParent = out.pieces;
    // Order matters, since the list is read by index: plain ground is 0, the finish 1.
    generator.m_grounds = {GroundTemplate(scene, "Ground", "_Grounds/Green"),
                           GroundTemplate(scene, "FinishGround", "_Grounds/Finish")};

    generator.FenseTop = PieceTemplate(scene, "FenseTop", Sprite("FenseTop"));
    generator.FenseBottom = PieceTemplate(scene, "FenseBottom", Sprite("FenseBottom"));
    generator.FenseLeft = PieceTemplate(scene, "FenseLeft", Sprite("FenseLeft"));
    generator.FenseRight = PieceTemplate(scene, "FenseRight", Sprite("FenseRight"));

    // Snakes tint the plain smoke picture with this; zombies have a green picture of their own and
    // pass white, which leaves it unchanged.
    const platform::Color snakePurple{0.6f, 0.4f, 0.85f, 1};
    generator.ZombieUp = PieceTemplate(scene, "ZombieUp", Sprite("ZombieUp"));
    AddDeathParticles(scene, generator.ZombieUp, Sprite("ParticleSmokeGreen"), {1, 1, 1, 1});
    generator.ZombieDown = PieceTemplate(scene, "ZombieDown", Sprite("ZombieDown"));
    AddDeathParticles(scene, generator.ZombieDown, Sprite("ParticleSmokeGreen"), {1, 1, 1, 1});
    generator.SnakeUp = PieceTemplate(scene, "SnakeUp", Sprite("SnakeUp"));
    AddDeathParticles(scene, generator.SnakeUp, Sprite("ParticleSmoke"), snakePurple);
    generator.SnakeDown = PieceTemplate(scene, "SnakeDown", Sprite("SnakeDown"));
    AddDeathParticles(scene, generator.SnakeDown, Sprite("ParticleSmoke"), snakePurple);

    // The character's picture is replaced by the chosen character's once it
    // is on the board; character 1 stands in until then.
    generator.Player = PieceTemplate(scene, "Player", "_Skins/Char_1_1");
    AddDeathParticles(scene, generator.Player, Sprite("ParticleStar"), {1, 0.85f, 0.3f, 1});

    generator.ChickensBox = PieceTemplate(scene, "ChickensBox", Sprite("ChickensBox"));
    generator.ChickensOut = PieceTemplate(scene, "ChickensOut", Sprite("ChickensOut"));
    generator.LogHorizontal = PieceTemplate(scene, "LogHorizontal", Sprite("LogHorizontal"));
    generator.LogVertical = PieceTemplate(scene, "LogVertical", Sprite("LogVertical"));
    generator.Hole = PieceTemplate(scene, "Hole", Sprite("Hole"));

    generator.Pumkin = PieceTemplate(scene, "Pumkin", Sprite("Pumkin"));
    generator.Pumkin->AddComponent<platform::FrameAnimation>();
    // A picture path rather than a template, as are CloseSpikes and CloseHole.
    generator.ClosePumkin = Sprite("ClosePumkin");
    generator.Spikes = PieceTemplate(scene, "Spikes", Sprite("Spikes"));
    generator.Spikes->AddComponent<platform::FrameAnimation>();
    generator.CloseSpikes = Sprite("CloseSpikes");

    generator.SnakeDeathUp = PieceTemplate(scene, "SnakeDeathUp", Sprite("SnakeDeathUp"));
    generator.SnakeDeathDown = PieceTemplate(scene, "SnakeDeathDown", Sprite("SnakeDeathDown"));
    generator.Block = PieceTemplate(scene, "Block", Sprite("Block"));
    // The block settles into a hole with its own clip, so it needs a player too.
    generator.Block->AddComponent<platform::FrameAnimation>();
    generator.CloseHole = Sprite("CloseHole");

    // The clips sit with the rules, while the FrameAnimation components that can play them sit on
    // the Pumkin, Spikes and Block templates; the cube clip is the Block's.
    rules.m_pumkinAnimation = Clip("PumkinClose", "PumkinClose");
    rules.m_spikesAnimation = Clip("SpikesClose", "SpikesClose");
    rules.m_cubeAnimation = Clip("BlockSettle", "BlockSettle");
    // CompletionBanner watches this effect's play count to notice a win, and does nothing while it
    // is unset.
    rules.m_endLevelEffect = confetti;
    return out;
}

// The path repeats the names given in BuildBoardScene and expects its parent to be "Canvas" under
// the root; renaming one of them breaks the lookup without a compile error.
Ref<GameObject> FindBoardTiles(platform::Scene& scene) { return scene.root().Find("Canvas/Board/BoardScale/Grounds"); }

}  // namespace slidecoop::scene

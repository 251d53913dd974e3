#pragma once
// A board with the real rules on the headless backend: the game manager (its
// start-up step held back), the generator and its templates, the rules, the
// swipe component, the save store, the sound manager and analytics.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "audio/SoundManager.h"
#include "board/Cell.h"
#include "board/LevelFile.h"
#include "board/LevelGenerator.h"
#include "flow/Manager.h"
#include "input/DirectionSwipe.h"
#include "platform/Scene.h"
#include "platform/headless/Headless.h"
#include "rules/PlayerController.h"
#include "save/SaveData.h"
#include "scene/BoardScene.h"
#include "services/AnalyticsController.h"

namespace slidecoop::rulestest {

using platform::Vec3;

constexpr float kVelocity = 0.25f;  // 15 frames of the headless clock

struct Sound {
    std::string name;
    float volume;
    friend bool operator==(const Sound&, const Sound&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Sound& s) { return os << s.name << "@" << s.volume; }

class RulesScene {
public:
    explicit RulesScene(float velocity = kVelocity) {
        auto root = scene.rootRef();
        auto managerObject = scene.CreateObject("Manager", root);
        auto manager = managerObject->AddComponent<Manager>();
        // The start-up step would load the shipped levels and build one of
        // them; these tests build their own board instead.
        manager->SetEnabled(false);
        auto saveRef = scene.CreateObject("SaveData", root)->AddComponent<SaveData>();
        scene.CreateObject("SoundManager", root)->AddComponent<SoundManager>();
        scene.CreateObject("Analytics", root)->AddComponent<AnalyticsController>();
        auto swipeRef = scene.CreateObject("DirectionSwipe", root)->AddComponent<DirectionSwipe>();
        auto generatorRef = scene.CreateObject("LevelGenerator", root)->AddComponent<LevelGenerator>();
        auto rulesRef = scene.CreateObject("PlayerController", root)->AddComponent<PlayerController>();
        generatorRef->m_progress = saveRef;
        board = scene::BuildBoardScene(scene, root, *generatorRef, *rulesRef);
        rulesRef->velocity = velocity;
        manager->DirectionSwipe = swipeRef;
        manager->PlayerController = rulesRef;
        manager->LevelGenerator = generatorRef;
        game = manager.get();
        generator = generatorRef.get();
        rules = rulesRef.get();
        swipe = swipeRef.get();
        scene.Activate();
        SaveData::Use->SetBool("vibration", true);
        platform::headless::RunFrames(scene, 1);
    }

    ~RulesScene() { scene.Unload(); }
    RulesScene(const RulesScene&) = delete;
    RulesScene& operator=(const RulesScene&) = delete;

    // Builds tests/fixtures/rules/<fixture>.json as board `number`.
    void Load(const std::string& fixture, int number = 1, bool challenge = false) {
        Level level = ReadLevelFile(std::string(SLIDECOOP_TEST_FIXTURES) + "/rules/" + fixture + ".json");
        game->IsChallengeNow = challenge;
        generator->StartCoroutine(generator->GenerateLevel(level, number));
        platform::headless::RunFrames(scene, 1);  // the cells join the board
        ClearRecords();
    }

    void ClearRecords() {
        scene.records().clear();
        platform.audio.played.clear();
        platform.analytics.events.clear();
        platform.haptics.pops = 0;
        moveStartFrame = scene.frameCount();
    }

    // A move as the swipe hand-off makes it.
    void Move(Direction d) {
        moveStartFrame = scene.frameCount();
        game->IsCanSwipe = false;
        rules->ActionMove(d);
    }

    void Frames(int n) { platform::headless::RunFrames(scene, n); }
    void Seconds(float s) { platform::headless::RunSeconds(scene, s); }

    // Frames run since the last move until it has come to rest.
    int RunToRest(int maxFrames = 1200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (game->IsCanSwipe && !scene.HasPendingWork(*rules)) break;
            Frames(1);
        }
        return static_cast<int>(scene.frameCount() - moveStartFrame);
    }
    void Play(Direction d) {
        Move(d);
        RunToRest();
    }

    Cell& At(int index) { return *game->PlayCells.at(static_cast<size_t>(index)); }
    // Where a piece standing on the cell is placed.
    Vec3 PieceAt(int index) { return At(index).cellPosition - Vec3{0, 30, 0}; }

    std::vector<platform::Record> Records(const std::string& what, const std::string& object) const {
        std::vector<platform::Record> out;
        for (auto& r : const_cast<platform::Scene&>(scene).records())
            if (r.what == what && r.object == object) out.push_back(r);
        return out;
    }
    std::vector<platform::Record> PlayerMoves() const { return Records("move", rules->player->name); }
    std::vector<platform::Record> BlockMoves() const { return Records("move", "Block"); }
    // The frame (counted from the move) in which a record was made.
    int FrameOf(const platform::Record& r) const {
        return static_cast<int>(std::lround(r.time / platform::headless::kFrame)) - static_cast<int>(moveStartFrame);
    }

    std::vector<Sound> Sounds() const {
        std::vector<Sound> out;
        const std::string prefix = "_Audio/Sfx/";
        for (auto& p : platform.audio.played)
            if (p.clip.rfind(prefix, 0) == 0) out.push_back({p.clip.substr(prefix.size()), p.volume});
        return out;
    }
    std::vector<std::string> SoundNames() const {
        std::vector<std::string> out;
        for (auto& s : Sounds()) out.push_back(s.name);
        return out;
    }
    int Pops() const { return platform.haptics.pops; }

    int PlayerCellsMarked() {
        int n = 0;
        for (auto& c : game->PlayCells) n += c->isPlayer ? 1 : 0;
        return n;
    }
    int SiblingOf(const platform::Ref<platform::GameObject>& o) const { return o->GetSiblingIndex(); }

    platform::headless::Platform platform{SLIDECOOP_DATA_DIR};
    platform::Scene scene{platform.services()};
    scene::BoardObjects board;
    Manager* game = nullptr;
    LevelGenerator* generator = nullptr;
    PlayerController* rules = nullptr;
    DirectionSwipe* swipe = nullptr;
    long long moveStartFrame = 0;
};

}  // namespace slidecoop::rulestest

#pragma once
// A headless scene with just what a board needs: the game manager, the rules,
// the generator with every board template, and the save store.
#include <map>
#include <string>
#include <vector>

#include "board/Cell.h"
#include "board/LevelGenerator.h"
#include "flow/Manager.h"
#include "platform/Scene.h"
#include "platform/headless/Headless.h"
#include "rules/PlayerController.h"
#include "save/SaveData.h"
#include "scene/BoardScene.h"

namespace slidecoop::boardtest {

inline Level MakeLevel(int rows, int columns, const std::map<int, InteractableObject>& objects = {}) {
    Level level;
    level.name = "Level 1";
    level.LevelWidth = rows;
    level.LevelHeight = columns;
    level.InteractableObjects.resize(static_cast<std::size_t>(rows * columns));
    for (auto& [k, entry] : objects) level.InteractableObjects.at(static_cast<std::size_t>(k)) = entry;
    return level;
}

inline InteractableObject Entry(InteractableObjectType type) {
    InteractableObject e;
    e.Type = type;
    return e;
}

struct BoardHarness {
    platform::headless::Platform host{SLIDECOOP_TEST_FIXTURES};
    platform::Scene scene{host.services()};
    platform::Ref<Manager> manager;
    platform::Ref<PlayerController> rules;
    platform::Ref<LevelGenerator> generator;
    platform::Ref<SaveData> save;
    scene::BoardObjects board;

    BoardHarness() {
        save = scene.CreateObject("Save")->AddComponent<SaveData>();
        manager = scene.CreateObject("Manager")->AddComponent<Manager>();
        rules = scene.CreateObject("Rules")->AddComponent<PlayerController>();
        generator = scene.CreateObject("Generator")->AddComponent<LevelGenerator>();
        manager->PlayerController = rules;
        manager->LevelGenerator = generator;
        generator->m_progress = save;
        board = scene::BuildBoardScene(scene, scene.rootRef(), *generator, *rules);
        scene.Activate();
    }
    // The singletons must not point into this scene once it is gone.
    ~BoardHarness() { scene.Unload(); }

    // Starts generation; the board exists at once, its cells join PlayCells
    // in the next frame.
    void Start(const Level& level, int index = 1) { generator->StartCoroutine(generator->GenerateLevel(level, index)); }
    void Build(const Level& level, int index = 1) {
        Start(level, index);
        platform::headless::RunFrames(scene, 1);
    }

    platform::Ref<Cell> CellAt(int k) const { return board.tiles->GetChild(k)->GetComponent<Cell>(); }

    std::vector<std::string> PieceNames() const {
        std::vector<std::string> out;
        for (int i = 0; i < board.pieces->childCount(); ++i) out.push_back(board.pieces->GetChild(i)->name);
        return out;
    }
};

}  // namespace slidecoop::boardtest

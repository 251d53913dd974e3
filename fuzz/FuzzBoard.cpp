// Any board at all: the bytes describe a record (its size, what stands on
// each square, fences and flags, snapshot-only fields now and then), which is
// written out and read back as a level file and then played through the
// whole game on the headless backend, one move at a time, with an undo after
// some of them. Most inputs of the record target are refused by the reader;
// every input here reaches the rules.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/LevelFile.h"
#include "board/LevelGenerator.h"
#include "flow/Manager.h"
#include "fuzz/FuzzGame.h"
#include "scene/HeadlessGame.h"
#include "soak/Invariants.h"

namespace {

using namespace slidecoop;

[[noreturn]] void Broken(const std::string& what, const Level& level) {
    std::fprintf(stderr, "BROKEN: %s\nrecord:\n%s", what.c_str(), WriteLevel(level).c_str());
    std::abort();
}

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t Next() { return m_at < m_size ? m_data[m_at++] : 0; }
    bool Empty() const { return m_at >= m_size; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size, m_at = 0;
};

Level BoardFrom(Bytes& bytes) {
    Level level;
    level.name = "Level 5";
    // Seven boards in eight are shaped like a level that could ship: one
    // character, one goal, at most one block; the eighth is left as drawn.
    const bool shaped = bytes.Next() % 8 != 0;
    level.LevelHeight = 1 + bytes.Next() % 10;
    level.LevelWidth = 1 + bytes.Next() % 10;
    const int cells = level.CellCount();
    const int player = bytes.Next() % cells, goal = bytes.Next() % cells;
    bool blockPlaced = false;
    for (int k = 0; k < cells; ++k) {
        InteractableObject entry;
        const std::uint8_t what = bytes.Next(), how = bytes.Next();
        entry.Type = static_cast<InteractableObjectType>(what % 16);
        if (shaped) {
            using T = InteractableObjectType;
            if (entry.Type == T::Player || entry.Type == T::Final || (entry.Type == T::Block && blockPlaced))
                entry.Type = T::None;
            blockPlaced = blockPlaced || entry.Type == T::Block;
            if (k == goal) entry.Type = T::Final;
            if (k == player) entry.Type = T::Player;  // on the goal's square the goal goes
        }
        entry.Fences = {(how & 1) != 0, (how & 2) != 0, (how & 4) != 0, (how & 8) != 0};
        entry.Flip = (how & 16) != 0;
        entry.IsOpened = (how & 32) != 0;
        entry.direction = static_cast<Direction>((what >> 4) % 4);
        if (IsSnake(entry.Type)) entry.SnakeDeath = bytes.Next() % cells;
        // The fields only an undo snapshot fills, on one square in four of a
        // board left as drawn.
        if (!shaped && (how & 0xC0) == 0xC0) {
            const std::uint8_t extra = bytes.Next();
            entry.wasOnSpikes = (extra & 1) != 0;
            entry.wasOnPumkin = (extra & 2) != 0;
            entry.wasOnHole = (extra & 4) != 0;
            entry.wasFinalCell = (extra & 8) != 0;
            entry.wasFinalWithBlock = (extra & 16) != 0;
            entry.SnakePoint = static_cast<SnakeEnum>((extra >> 5) % 5);
        }
        level.InteractableObjects.push_back(entry);
    }
    if (shaped) {
        // A snake points at a death point: the first one from its drawn
        // index on, or it is no snake.
        using T = InteractableObjectType;
        auto& entries = level.InteractableObjects;
        for (auto& entry : entries) {
            if (entry.Type != T::SnakeUp && entry.Type != T::SnakeDown) continue;
            int found = -1;
            for (int step = 0; step < cells && found < 0; ++step) {
                const int k = (entry.SnakeDeath + step) % cells;
                const T type = entries[static_cast<size_t>(k)].Type;
                if (type == T::SnakeDeathUp || type == T::SnakeDeathDown) found = k;
            }
            if (found < 0)
                entry = InteractableObject{};
            else
                entry.SnakeDeath = found;
        }
    }
    return level;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes bytes(data, size);
    const Level built = BoardFrom(bytes);
    Level level;
    try {
        level = ReadLevel(WriteLevel(built), "fuzz board", built.name);
    } catch (const LevelFileError& e) {
        Broken(std::string("a record the writer made does not read back: ") + e.what(), built);
    }
    if (!(level == built)) Broken("the record read back differs from the one written", built);

    const bool playable = soak::Shippable(level);

    scene::HeadlessGame game(fuzz::BoardGame());
    game.Load(level);
    Manager& manager = *Manager::Use;

    for (int move = 0; move < 16 && !bytes.Empty(); ++move) {
        const std::uint8_t step = bytes.Next();
        const scene::PlayReport report = game.Play({static_cast<Direction>(step % 4)});
        if (report.timedOut) Broken("a move never came to rest", level);
        if (playable)
            if (auto problem = soak::BoardProblem(manager, level); !problem.empty())
                Broken("after move " + std::to_string(move + 1) + " (" + report.outcome + "): " + problem, level);
        if (report.outcome != "playing") break;
        if ((step & 4) && !manager.SaveCells.empty()) {
            const auto expected = manager.SaveCells.back();
            manager.LevelGenerator->OnUndoButtonClick();
            game.scene().Step(platform::headless::kFrame);
            if (!playable) continue;
            if (auto diff = soak::BoardDifference(expected, soak::BoardNow(manager)); !diff.empty())
                Broken("undo after move " + std::to_string(move + 1) + ": " + diff, level);
            if (auto problem = soak::BoardProblem(manager, level); !problem.empty())
                Broken("after undo " + std::to_string(move + 1) + ": " + problem, level);
        }
    }
    return 0;
}

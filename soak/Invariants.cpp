/*
 * Checks a board at rest against the record it was built from, one board snapshot against another,
 * and a saved text against its keys and values. The functions share no state and take the game and
 * its record as const, handing problems back as text and stopping at the first one found. Size and
 * range checks come first, because the later checks index by what those have confirmed. Record
 * counts go through CountType, snapshot comparisons through AsRestored, and saved text through
 * ReadStoredText.
 */
#include "soak/Invariants.h"

#include <nlohmann/json.hpp>

#include "flow/SnapshotEntry.h"
#include "platform/JsonText.h"
#include "rules/PlayerController.h"

namespace slidecoop::soak {

std::vector<InteractableObject> BoardNow(const Manager& game) {
    return SnapshotBoard(game.PlayCells, game.WasPlayerDirection);
}

int CountType(const Level& record, InteractableObjectType type) {
    int n = 0;
    // Bounded by both sizes, so a record with fewer entries than cells is counted as far as it
    // goes.
    for (int k = 0; k < record.CellCount() && k < static_cast<int>(record.InteractableObjects.size()); ++k)
        n += record.InteractableObjects[static_cast<size_t>(k)].Type == type ? 1 : 0;
    return n;
}

// Expects an entry for each cell, since the loop indexes up to CellCount().
bool Shippable(const Level& record) {
    using T = InteractableObjectType;
    if (CountType(record, T::Player) != 1 || CountType(record, T::Final) != 1 || CountType(record, T::Block) > 1)
        return false;
    const auto& entries = record.InteractableObjects;
    for (int k = 0; k < record.CellCount(); ++k) {
        const auto& e = entries[static_cast<size_t>(k)];
        if (e.SnakePoint != SnakeEnum::None || e.wasOnSpikes || e.wasOnPumkin || e.wasOnHole || e.wasFinalCell ||
            e.wasFinalWithBlock)
            return false;
        if (e.Type != T::SnakeUp && e.Type != T::SnakeDown) continue;
        // SnakeDeath is a cell index; it has to be in range before the lookup below uses it.
        if (e.SnakeDeath < 0 || e.SnakeDeath >= record.CellCount()) return false;
        const T point = entries[static_cast<size_t>(e.SnakeDeath)].Type;
        if (point != T::SnakeDeathUp && point != T::SnakeDeathDown) return false;
    }
    return true;
}

std::string BoardProblem(const Manager& game, const Level& record) {
    const int cells = record.CellCount();
    if (static_cast<int>(game.PlayCells.size()) != cells)
        return "the board has " + std::to_string(game.PlayCells.size()) + " cells, its record " + std::to_string(cells);
    int players = 0, blocks = 0, filled = 0;
    for (int i = 0; i < cells; ++i) {
        const auto& cell = game.PlayCells[static_cast<size_t>(i)];
        if (!cell) return "cell " + std::to_string(i) + " is gone";
        // A cell's ID equals its position in PlayCells, so a swapped or repeated cell shows up
        // here.
        if (cell->ID != i) return "position " + std::to_string(i) + " holds cell " + std::to_string(cell->ID);
        players += cell->isPlayer ? 1 : 0;
        blocks += cell->isBlock ? 1 : 0;
        filled += cell->isCloseHole ? 1 : 0;
    }
    // Must precede the character check, which indexes PlayCells with PlayerCell.
    if (game.PlayerCell < 0 || game.PlayerCell >= cells)
        return "PlayerCell " + std::to_string(game.PlayerCell) + " is off a board of " + std::to_string(cells) +
               " cells";
    if (CountType(record, InteractableObjectType::Player) == 1 && !game.IsPlayerDead) {
        if (players != 1) return std::to_string(players) + " cells hold the character";
        if (!game.PlayCells[static_cast<size_t>(game.PlayerCell)]->isPlayer)
            return "PlayerCell " + std::to_string(game.PlayerCell) + " does not hold the character";
    }
    if (const int recordBlocks = CountType(record, InteractableObjectType::Block); recordBlocks <= 1) {
        // Holes start open, so every filled hole took the block. The goal
        // opening under the block destroys it, so once the last zombie is
        // gone the block may be missing.
        const bool goalOpened = game.PlayerController && game.PlayerController->zombies.empty() &&
                                (CountType(record, InteractableObjectType::ZombieUp) +
                                     CountType(record, InteractableObjectType::ZombieDown) >
                                 0);
        // With one block and its zombies gone, 0 + 0 passes as 1 - 1. With no block in the record
        // the exception would need a sum of -1, so the sum must be 0. A board that never had
        // zombies gets no exception, although its zombie list is empty too.
        if (blocks + filled != recordBlocks && !(goalOpened && blocks + filled == recordBlocks - 1))
            return std::to_string(blocks) + " cells hold the block and " + std::to_string(filled) +
                   " holes are filled, from " + std::to_string(recordBlocks) + " block";
    }
    return "";
}

// Works on its own copy, so the caller's snapshot keeps its SnakePoint.
InteractableObject AsRestored(InteractableObject entry) {
    using T = InteractableObjectType;
    if (entry.Type != T::SnakeDeathUp && entry.Type != T::SnakeDeathDown && entry.Type != T::Block)
        entry.SnakePoint = SnakeEnum::None;
    return entry;
}

std::string BoardDifference(const std::vector<InteractableObject>& expected,
                            const std::vector<InteractableObject>& actual) {
    if (expected.size() != actual.size())
        return std::to_string(actual.size()) + " cells where " + std::to_string(expected.size()) + " were expected";
    // Compares the reduced entries but prints the full ones, so the message may also show a
    // SnakePoint difference that did not count.
    for (size_t i = 0; i < expected.size(); ++i)
        if (!(AsRestored(expected[i]) == AsRestored(actual[i])))
            return "cell " + std::to_string(i) + " is " + platform::JsonText(ToJson(actual[i])) + ", expected " +
                   platform::JsonText(ToJson(expected[i]));
    return "";
}

// For example, "a^1@b@c^2^x" gives a=1 and c=2: "b" has no '^', and what follows a second '^' is
// dropped. Empty text gives no entries.
StoreEntries ReadStoredText(const std::string& text) {
    StoreEntries out;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('@', start);
        std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t hat = piece.find('^');
        if (hat != std::string::npos) {
            size_t second = piece.find('^', hat + 1);
            out.keys.push_back(piece.substr(0, hat));
            out.values.push_back(
                piece.substr(hat + 1, second == std::string::npos ? std::string::npos : second - hat - 1));
        }
        // Tested after the piece is stored, so a last entry without a closing '@' is still read.
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

std::string StoreProblem(const std::vector<std::string>& keys, const std::vector<std::string>& values,
                         const std::string& storedText) {
    if (keys.size() != values.size())
        return std::to_string(keys.size()) + " keys but " + std::to_string(values.size()) + " values";
    StoreEntries read = ReadStoredText(storedText);
    if (read.keys.size() != keys.size())
        return "the saved text holds " + std::to_string(read.keys.size()) + " entries, the store " +
               std::to_string(keys.size());
    // Catches separators inside an entry even when the counts agree: the value "1^2" reads back as
    // "1", and "1@2" also as "1" because the piece "2" is skipped. Order matters too, as entries
    // are compared by position.
    for (size_t i = 0; i < keys.size(); ++i)
        if (read.keys[i] != keys[i] || read.values[i] != values[i])
            return "entry " + std::to_string(i) + " reads back as " + read.keys[i] + "^" + read.values[i] +
                   ", stored as " + keys[i] + "^" + values[i];
    return "";
}

}  // namespace slidecoop::soak

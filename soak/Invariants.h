#pragma once
// What must hold whenever the board is at rest, whatever the player did to
// get there. Shared by the soak run, the fuzz targets and their tests; each
// check answers the first broken rule in words, or "" when all hold.
#include <string>
#include <vector>

#include "board/Level.h"
#include "flow/Manager.h"

namespace slidecoop::soak {

// The board as the next undo snapshot would record it.
std::vector<InteractableObject> BoardNow(const Manager& game);

int CountType(const Level& record, InteractableObjectType type);

// Whether a record is shaped like a level that could ship, the only kind the
// rules promise anything for: one character, one goal, at most one block,
// every snake's death point on a death-point square, and none of the fields
// only an undo snapshot fills.
bool Shippable(const Level& record);

// The board built from `record`, at rest: every cell there and in its place,
// the character on exactly one cell (the one PlayerCell names) unless it is
// dead, and the block on exactly one cell unless it went into a hole (or the
// goal opened under it). Records
// with more than one character or block are outside what the rules promise,
// so those two counts are only checked for records with one of each.
std::string BoardProblem(const Manager& game, const Level& record);

// An entry as far as refilling a cell reads it. The side of a removed
// snake's death point is still written for a plain cell (and for the
// character standing on one), but nothing reads it back there, so two boards
// that differ only in it play the same.
InteractableObject AsRestored(InteractableObject entry);

// Where two boards (as snapshots) first differ in what they restore, or "".
std::string BoardDifference(const std::vector<InteractableObject>& expected,
                            const std::vector<InteractableObject>& actual);

// The entries of a stored save text read the way the store writes them:
// pieces between '@', key and value split at '^', a piece without '^' skipped.
struct StoreEntries {
    std::vector<std::string> keys, values;
};
StoreEntries ReadStoredText(const std::string& text);

// Whether the text the store would save reads back to exactly its entries.
std::string StoreProblem(const std::vector<std::string>& keys, const std::vector<std::string>& values,
                         const std::string& storedText);

}  // namespace slidecoop::soak

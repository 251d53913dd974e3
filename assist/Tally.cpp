/*
 * Pairs the length of an undo list with the number of moves parsed from a level key.
 */
#include "assist/Tally.h"

#include "board/Level.h"

namespace slidecoop::assist {

int ParOf(const std::string& levelKey) { return static_cast<int>(ParseLevelKey(levelKey).moves.size()); }

MoveTally TallyOf(std::size_t undoSnapshots, const std::string& levelKey) {
    return {static_cast<int>(undoSnapshots), ParOf(levelKey)};
}

}  // namespace slidecoop::assist

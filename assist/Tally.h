#pragma once
// The moves of an attempt against the board's par. Every board the game
// plays keeps one (a level, a challenge, any other record built on the
// board): the count is the length of the board's undo list, so an undo takes
// a move back and a new attempt, a replay or the reset after a hint's play
// starts again from 0; the par is the length of the board's key, since every
// key the game ships is a shortest solution.
#include <cstddef>
#include <string>

namespace slidecoop::assist {

struct MoveTally {
    int moves = 0;
    int par = 0;  // 0: the board has no key to measure against

    bool HasPar() const { return par > 0; }
    // A win in this many moves is a win in par.
    bool InPar() const { return par > 0 && moves <= par; }
};

// The par of a record's key: its moves, without the hint count.
int ParOf(const std::string& levelKey);

// The tally of a board whose undo list holds `undoSnapshots` boards.
MoveTally TallyOf(std::size_t undoSnapshots, const std::string& levelKey);

}  // namespace slidecoop::assist

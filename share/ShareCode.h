#pragma once
// Share codes: a level record as a short run of URL-safe characters that a
// player can send and anyone can open, with nothing to fetch.
//
// The code is a compact binary form of the record, base64url without padding:
// a format version byte, a bit stream (board size, ground colours, placement,
// solution key, hint key, then every square: whether it holds anything and,
// if so, its piece, fences and flags) and a CRC-32 of the bytes before it.
// Placement and keys as the level tools write them take a few bits; anything
// else is kept whole, so every record the game reads comes back equal in
// every field it reads. The first character is always 'B' (the version), so
// no command line takes a code for an option.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/Level.h"

namespace slidecoop::share {

// The longest code DecodeShareCode looks at; longer input is refused unread.
inline constexpr std::size_t kMaxCodeLength = 1024;

struct Encoded {
    std::string code;     // empty when the record cannot be put in a code
    std::string problem;  // why not
};
// The code of a record's first LevelWidth x LevelHeight squares and its other
// fields (its name is not part of it).
Encoded EncodeShareCode(const Level& level);

// The code of a stream of bytes as the encoder makes it: the bytes, their
// CRC-32, in base64url. The fuzz target seals arbitrary bytes with it to
// reach past the check.
std::string SealShareCode(std::vector<std::uint8_t> bytes);

struct Decoded {
    std::optional<Level> level;  // named "Shared board"
    std::string problem;         // why the code was refused: one line
};
// The record again, or why the code is refused: not a code, damaged,
// truncated, of another format version, too long, or a board that is not a
// well-formed record. Never throws; looks at no more than kMaxCodeLength
// characters.
Decoded DecodeShareCode(std::string_view code);

}  // namespace slidecoop::share

#pragma once
// Whole files read with a bound: only regular files, and none larger than the
// bound, so that a link to /dev/zero, a FIFO, a folder or a huge file can
// neither stall the game nor fill its memory.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace slidecoop::platform {

// The largest file of each kind the game reads.
inline constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;     // a record, a translation, the settings
inline constexpr std::size_t kMaxPictureBytes = std::size_t{8} << 20;  // a sprite
inline constexpr std::size_t kMaxFontBytes = std::size_t{32} << 20;    // a font

// The bytes of a regular file of at most `maxBytes`. Otherwise nothing, and
// `problem` (when given) says why: "does not exist", "is a folder", "is not a
// regular file", "is larger than 1 MB" or "cannot be read: <reason>".
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string* problem = nullptr);

// The same check for a file a library opens by name itself: "" when it is a
// regular file of at most `maxBytes`, else why not, in the words above.
std::string RegularFileProblem(const std::filesystem::path& file, std::size_t maxBytes);

// A size as people read it: "512 bytes", "64 KB", "1 MB".
std::string SizeText(std::size_t bytes);

}  // namespace slidecoop::platform

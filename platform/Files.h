#pragma once
// Whole files read with a bound: only regular files, and none larger than the
// bound, so that a link to /dev/zero, a FIFO, a folder or a huge file can
// neither stall the game nor fill its memory.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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

// Replaces `file` with `bytes`, whole or not at all. The bytes go to a new
// temporary file beside it ("<name>.tmp-<process>-<n>", created exclusively
// and never through a link, so copies writing at once never share one); every
// write, the flush to the disk and the close are checked, and only then is it
// renamed over `file`. A link at the file's name is replaced, not written
// through. New files get `mode` less the umask. Returns "" or, in one line
// naming the file, why not; on a failure the old file is as it was and no
// temporary file is left.
std::string WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, unsigned mode = 0666);

// The start of the names WriteFileAtomically gives its temporary files for `file`.
std::string TemporaryPrefix(const std::filesystem::path& file);

// "" when `file` can take an output: a regular file, or a free name in a
// folder that exists or can be made. Otherwise why not: "<file> is a folder",
// "<file> is not a regular file", "<folder> is not a folder".
std::string OutputProblem(const std::filesystem::path& file);

// "" when `folder` is one or can be made: the nearest of it and its parents
// that exists is a folder. Otherwise why not: "<that one> is not a folder".
std::string FolderProblem(const std::filesystem::path& folder);

// Flushes the standard output; false when anything written to it was lost
// (a full disk, a closed pipe).
bool StandardOutputWritten();

// A size as people read it: "512 bytes", "64 KB", "1 MB".
std::string SizeText(std::size_t bytes);

}  // namespace slidecoop::platform

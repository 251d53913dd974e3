/*
 * Reads and replaces whole files through POSIX calls, and turns each failure into a short text
 * instead of an exception. Reading opens first, checks the open file's type and size, then fills a
 * buffer that never grows past the bound plus one byte. Replacing fills a temporary file and
 * renames it last, so an error at an earlier step leaves the target untouched. The output checks
 * only look at what exists and create nothing, so their answer can be out of date by the time of
 * the write.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace slidecoop::platform {

// Only exact multiples get the larger unit, so nothing is rounded: 1048576 gives "1 MB", 1049600
// gives "1025 KB" and 1536 stays "1536 bytes".
std::string SizeText(std::size_t bytes) {
    if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
        return std::to_string(bytes >> 20) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

namespace {

// Returns the empty optional so that a reader can set the reason and leave in one statement.
std::optional<std::string> Refuse(std::string* problem, std::string why) {
    if (problem) *problem = std::move(why);
    return std::nullopt;
}

std::optional<std::string> Refuse(std::string* problem, int error) {
    if (error == ENOENT) return Refuse(problem, "does not exist");
    if (error == EISDIR) return Refuse(problem, "is a folder");
    return Refuse(problem, std::string("cannot be read: ") + std::strerror(error));
}

// Closes the descriptor on every way out of the reader. It cannot be copied, since two owners
// would close the same number twice; a negative number is a failed open and is left alone.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    const int fd;
};

// Returns "" or the system's reason. One write may take only part of the bytes, so the loop goes
// on from `done`; empty input succeeds without a write.
std::string WriteAll(int fd, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::strerror(errno);
        // Zero bytes taken sets no errno and would loop forever, so it counts as a full disk.
        if (n == 0) return std::strerror(ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    return "";
}

}  // namespace

std::string TemporaryPrefix(const std::filesystem::path& file) { return file.filename().string() + ".tmp-"; }

std::string WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, unsigned mode) {
    // Atomic, so threads of one process get different numbers; the process id in the name keeps
    // processes apart.
    static std::atomic<unsigned> counter{0};
    const std::string cannot = "cannot write " + file.string() + ": ";
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = file;
        temporary.replace_filename(TemporaryPrefix(file) + std::to_string(::getpid()) + "-" +
                                   std::to_string(counter++));
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        // A name taken (a leftover of an earlier process with this number, or
        // something planted) is passed over; anything else ends the attempt.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return cannot + std::strerror(errno);
    std::string problem = WriteAll(fd, bytes);
    // On the disk before it takes the old file's place.
    if (problem.empty() && ::fsync(fd) != 0) problem = std::strerror(errno);
    // The close comes first in the condition so that it runs even after a failed write; the
    // earlier reason is kept.
    if (::close(fd) != 0 && problem.empty()) problem = std::strerror(errno);
    if (problem.empty() && ::rename(temporary.c_str(), file.c_str()) != 0) problem = std::strerror(errno);
    if (problem.empty()) return "";
    ::unlink(temporary.c_str());
    return cannot + problem;
}

std::string OutputProblem(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return file.string() + " is a folder";
        if (!S_ISREG(info.st_mode)) return file.string() + " is not a regular file";
        return "";
    }
    // ENOTDIR: a file stands where a folder of the path should be.
    if (errno != ENOENT && errno != ENOTDIR) return file.string() + " cannot be written: " + std::strerror(errno);
    // A bare name such as "out.png" has an empty parent, which FolderProblem accepts.
    return FolderProblem(file.parent_path());
}

std::string FolderProblem(const std::filesystem::path& path) {
    struct stat info {};
    // Climbs to the nearest existing ancestor: for "/a/b/c" with a plain file at "/a", the first
    // two steps give ENOTDIR and the third reports "/a".
    for (auto folder = path; !folder.empty(); folder = folder.parent_path()) {
        if (::stat(folder.c_str(), &info) == 0)
            return S_ISDIR(info.st_mode) ? "" : folder.string() + " is not a folder";
        if (errno != ENOENT && errno != ENOTDIR) return folder.string() + " cannot be used: " + std::strerror(errno);
        // The root is its own parent, so without this the loop would not end.
        if (folder == folder.parent_path()) break;
    }
    return "";
}

bool StandardOutputWritten() {
    // The stream goes first, as its flush may hand bytes on to stdout's buffer; ferror also
    // catches a write that failed earlier.
    std::cout.flush();
    return std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout);
}

std::string RegularFileProblem(const std::filesystem::path& file, std::size_t maxBytes) {
    struct stat info {};
    std::string problem;
    if (::stat(file.c_str(), &info) != 0)
        Refuse(&problem, errno);
    else if (S_ISDIR(info.st_mode))
        problem = "is a folder";
    else if (!S_ISREG(info.st_mode))
        problem = "is not a regular file";
    else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        problem = "is larger than " + SizeText(maxBytes);
    return problem;
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string* problem) {
    // Not blocking: opening a FIFO would otherwise wait for a writer.
    Descriptor in(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (in.fd < 0) return Refuse(problem, errno);
    struct stat info {};
    // Asks about the open descriptor, not the name, so the file checked is the one read even if
    // the name is changed meanwhile.
    if (::fstat(in.fd, &info) != 0) return Refuse(problem, errno);
    if (S_ISDIR(info.st_mode)) return Refuse(problem, "is a folder");
    if (!S_ISREG(info.st_mode)) return Refuse(problem, "is not a regular file");
    const std::string tooLarge = "is larger than " + SizeText(maxBytes);
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return Refuse(problem, tooLarge);
    // The file may grow while it is read: one byte more than the bound tells.
    std::string bytes(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            // With a 100-byte file the buffer starts at 101, and the end is found with a byte to
            // spare. If it fills, it doubles to 202, capped at the bound plus one; filling that
            // proves the file too large.
            if (bytes.size() > maxBytes) return Refuse(problem, tooLarge);
            bytes.resize(std::min(maxBytes + 1, bytes.size() * 2));
        }
        const ssize_t n = ::read(in.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Refuse(problem, errno);
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    if (problem) problem->clear();
    return bytes;
}

}  // namespace slidecoop::platform

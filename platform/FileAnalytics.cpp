#include "platform/FileAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/FileSettings.h"
#include "platform/JsonText.h"

namespace slidecoop::platform {

FileAnalytics::FileAnalytics(std::filesystem::path file, Clock now) : m_file(std::move(file)), m_now(std::move(now)) {}

std::shared_ptr<AsyncOperation> FileAnalytics::CheckDependencies() {
    auto op = std::make_shared<AsyncOperation>();
    // There is nothing to wait for, so the operation is handed back already finished.
    op->done = true;
    return op;
}

std::string FileAnalytics::TimeText(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
    // Rounds down before 1970 too, keeping millis within 0 to 999: ms = -1 gives secs = -1 and
    // millis = 999.
    auto secs = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    int millis = static_cast<int>(ms - static_cast<long long>(secs) * 1000);
    std::tm utc{};
#if defined(_WIN32)
    gmtime_s(&utc, &secs);
#else
    gmtime_r(&secs, &utc);
#endif
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return buf;
}

FileAnalytics::~FileAnalytics() {
    if (m_fd >= 0) ::close(m_fd);
}

void FileAnalytics::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

void FileAnalytics::LogEvent(const std::string& name) {
    if (!m_enabled || m_file.empty()) return;
    if (m_fd < 0) {
        if (m_file.has_parent_path()) MakePrivateFolder(m_file.parent_path());
        // The file is the player's alone, a link in its place is not
        // followed, and opening never waits (a FIFO would wait for a reader).
        m_fd = ::open(m_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        struct stat info {};
        if (m_fd < 0) {
            m_problem = "could not open " + m_file.string() + ": " + std::strerror(errno);
        } else if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            m_problem = "could not open " + m_file.string() + ": it is not a regular file";
            Close();
        }
        if (m_fd < 0) return;
    }
    nlohmann::json line = {{"event", name}, {"time", TimeText(m_now())}};
    // Names come from the game, but a stray byte must not make the line unreadable.
    const std::string text = JsonText(line) + '\n';
    // One write appends the whole line at once.
    ssize_t n = -1;
    do n = ::write(m_fd, text.data(), text.size());
    while (n < 0 && errno == EINTR);
    m_problem = n == static_cast<ssize_t>(text.size()) ? "" : "could not write " + m_file.string();
    if (!m_problem.empty()) Close();
}

}  // namespace slidecoop::platform

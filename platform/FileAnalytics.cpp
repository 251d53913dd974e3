/*
 * Appends each named event to a file as one line of JSON with a UTC time. The file is opened by
 * the first event logged while enabled, and the stream then stays open for later ones. A failure
 * is recorded in m_problem and the stream is replaced, so the next event tries to open the file
 * again.
 */
#include "platform/FileAnalytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/FileSettings.h"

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

void FileAnalytics::LogEvent(const std::string& name) {
    if (!m_enabled) return;
    if (!m_out.is_open()) {
        if (m_file.has_parent_path()) MakePrivateFolder(m_file.parent_path());
        // The file is the player's alone, and a link in its place is not followed.
        const int fd = ::open(m_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
        // The descriptor serves to create the file with its mode; the lines themselves go through
        // the stream.
        if (fd >= 0) {
            ::close(fd);
            m_out.open(m_file, std::ios::binary | std::ios::app);
        }
        if (fd < 0 || !m_out) {
            m_problem = "could not open " + m_file.string();
            m_out = std::ofstream();
            return;
        }
    }
    nlohmann::json line = {{"event", name}, {"time", TimeText(m_now())}};
    // Names come from the game, but a stray byte must not make the line unreadable.
    m_out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushing before the stream is tested lets a failed write show up for this event.
    m_out.flush();
    m_problem = m_out ? "" : "could not write " + m_file.string();
    if (!m_out) m_out = std::ofstream();
}

}  // namespace slidecoop::platform

#pragma once
#include <chrono>
#include <filesystem>
#include <functional>

#include "platform/Services.h"

namespace slidecoop::platform {

// Analytics for the desktop: each event becomes one JSON line in a file,
//   {"event":"LevelStarted1","time":"2024-05-01T12:00:00.250Z"}
// with the event's name and the UTC time only, nothing about the player or
// the machine. Lines are appended, so the file grows across runs.
class FileAnalytics : public IAnalytics {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // An empty path writes nothing (there is no folder to keep the file in).
    explicit FileAnalytics(std::filesystem::path file, Clock now = std::chrono::system_clock::now);
    ~FileAnalytics() override;
    FileAnalytics(const FileAnalytics&) = delete;
    FileAnalytics& operator=(const FileAnalytics&) = delete;

    // Nothing to check on the desktop; the folder is created on the first event.
    std::shared_ptr<AsyncOperation> CheckDependencies() override;
    // Collection is on until switched off; events while it is off are dropped.
    void SetEnabled(bool on) override { m_enabled = on; }
    void LogEvent(const std::string& name) override;

    const std::filesystem::path& file() const { return m_file; }
    bool enabled() const { return m_enabled; }
    // Why the last event could not be written, or "".
    const std::string& problem() const { return m_problem; }

    // "2024-05-01T12:00:00.250Z"
    static std::string TimeText(std::chrono::system_clock::time_point t);

private:
    std::filesystem::path m_file;
    Clock m_now;
    bool m_enabled = true;
    void Close();
    int m_fd = -1;
    std::string m_problem;
};

}  // namespace slidecoop::platform

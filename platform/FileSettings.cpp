#include "platform/FileSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/Files.h"

namespace slidecoop::platform {

std::string MemorySettings::GetString(const std::string& key, const std::string& fallback) {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}
void MemorySettings::SetString(const std::string& key, const std::string& value) { values[key] = value; }
bool MemorySettings::HasKey(const std::string& key) { return values.count(key) != 0; }
void MemorySettings::DeleteKey(const std::string& key) { values.erase(key); }

FileSettings::FileSettings(std::filesystem::path file) : m_file(std::move(file)) {
    std::string problem;
    auto text = ReadRegularFile(m_file, kMaxTextBytes, &problem);
    if (!text) {
        if (problem != "does not exist")  // else the first run
            m_problem = "settings file " + m_file.string() + " " + problem + "; starting from empty settings";
        return;
    }
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        m_problem = "settings file " + m_file.string() + " is not a JSON object; starting from empty settings";
        return;
    }
    for (auto& [k, v] : j.items())
        if (v.is_string()) values[k] = v.get<std::string>();
}

std::string MakePrivateFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (folder.empty() || std::filesystem::is_directory(folder, ec)) return "";
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        auto problem = MakePrivateFolder(folder.parent_path());
        if (!problem.empty()) return problem;
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return "folder " + folder.string() + " cannot be made: " + std::strerror(errno);
    if (!std::filesystem::is_directory(folder, ec)) return folder.string() + " is not a folder";
    return "";
}

namespace {

// Writes the whole text to a file made for it, or says why not.
std::string WriteNewFile(const std::filesystem::path& file, const std::string& text) {
    // Only a file of our own: a link or a file planted in its place is
    // never written through.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return "could not create " + file.string() + ": " + std::strerror(errno);
    std::string problem;
    for (std::size_t done = 0; done < text.size() && problem.empty();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            problem = "could not write " + file.string() + ": " + std::strerror(n < 0 ? errno : ENOSPC);
        else
            done += static_cast<std::size_t>(n);
    }
    // Durable before it replaces the old text.
    if (problem.empty() && ::fsync(fd) != 0) problem = "could not write " + file.string() + ": " + std::strerror(errno);
    if (::close(fd) != 0 && problem.empty()) problem = "could not write " + file.string() + ": " + std::strerror(errno);
    return problem;
}

}  // namespace

void FileSettings::Save() {
    ++saves;
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values) j[k] = v;
    std::string text = j.dump(1);
    if (m_file.has_parent_path()) {
        m_problem = MakePrivateFolder(m_file.parent_path());
        if (!m_problem.empty()) return;
    }
    auto tmp = m_file;
    tmp += ".tmp";
    // What a save cut short left behind (or anything else by that name) goes
    // first; unlinking a link removes the link, not what it points at.
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    m_problem = WriteNewFile(tmp, text);
    if (!m_problem.empty()) {
        std::filesystem::remove(tmp, ec);
        return;
    }
    std::filesystem::rename(tmp, m_file, ec);
    m_problem = ec ? "could not replace " + m_file.string() + ": " + ec.message() : "";
    if (m_problem.empty() && saved) saved();
}

}  // namespace slidecoop::platform

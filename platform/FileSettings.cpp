#include "platform/FileSettings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>
#include <vector>

#include "platform/Files.h"
#include "platform/JsonText.h"

namespace slidecoop::platform {

std::string MemorySettings::GetString(const std::string& key, const std::string& fallback) {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}
void MemorySettings::SetString(const std::string& key, const std::string& value) { values[key] = value; }
bool MemorySettings::HasKey(const std::string& key) { return values.count(key) != 0; }
void MemorySettings::DeleteKey(const std::string& key) { values.erase(key); }

namespace {

// The text with every number outside the strings turned into null: settings
// are strings, and a number too large for JSON (400 digits) must not cost the
// strings beside it.
std::string NumbersAsNull(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < text.size())
                out += text[++i];
            else if (c == '"')
                inString = false;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            while (i + 1 < text.size() && std::strchr("0123456789+-.eE", text[i + 1])) ++i;
            out += "null";
        } else {
            inString = c == '"';
            out += c;
        }
    }
    return out;
}

// An exclusive lock on the save folder while a save reads and writes the file,
// so that two copies saving at once both land. A copy that holds it too long
// (stopped in a debugger) is not waited for past two seconds.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder)
        : m_fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (m_fd >= 0 && !held) {
            held = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
            if (held || (errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > giveUp) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    ~FolderLock() {
        if (m_fd >= 0) ::close(m_fd);  // closing lets go of the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held = false;

private:
    const int m_fd;
};

}  // namespace

FileSettings::FileSettings(std::filesystem::path file) : m_file(std::move(file)) {
    if (m_file.empty()) return;
    // A folder that cannot hold the file fails every save: known from the start.
    m_saving = FolderProblem(m_file.parent_path()).empty();
    std::string problem;
    if (auto read = ReadFile(&problem, &m_notice))
        values = std::move(*read);
    else if (problem != "does not exist")  // else the first run
        m_problem = "settings file " + m_file.string() + " " + problem + "; starting from empty settings";
    m_base = values;
}

std::optional<std::map<std::string, std::string>> FileSettings::ReadFile(std::string* problem,
                                                                         std::string* notice) const {
    auto text = ReadRegularFile(m_file, kMaxTextBytes, problem);
    if (!text) return std::nullopt;
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        j = nlohmann::json::parse(NumbersAsNull(*text), nullptr, false);
        if (j.is_object() && notice)
            *notice = "settings file " + m_file.string() + ": a number too large to read was left out";
    }
    if (!j.is_object()) {
        *problem = "is not a JSON object";
        return std::nullopt;
    }
    // The progress is text; anything else in its place is not ours to read
    // (nor to write over).
    if (auto it = j.find("application"); it != j.end() && !it->is_string()) {
        *problem = "holds \"application\" that is not text";
        return std::nullopt;
    }
    std::map<std::string, std::string> out;
    for (auto& [k, v] : j.items())
        if (v.is_string()) out[k] = v.get<std::string>();
    return out;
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

std::map<std::string, std::string> FileSettings::Merged() {
    std::string ignored;
    // A file gone or unreadable holds nobody's changes: this copy's values stand.
    const auto stored = ReadFile(&ignored, nullptr).value_or(m_base);
    std::set<std::string> keys;
    for (auto& [k, v] : m_base) keys.insert(k);
    for (auto& [k, v] : stored) keys.insert(k);
    for (auto& [k, v] : values) keys.insert(k);
    auto find = [](const std::map<std::string, std::string>& side, const std::string& key) {
        auto it = side.find(key);
        return it == side.end() ? std::optional<std::string>() : it->second;
    };
    std::map<std::string, std::string> out;
    for (const std::string& key : keys) {
        const auto base = find(m_base, key), theirs = find(stored, key), mine = find(values, key);
        std::optional<std::string> kept;
        if (mine == base)
            kept = theirs;  // left alone here: what the file holds stands
        else if (!mine || !theirs || theirs == base || theirs == mine || !merge)
            kept = mine;
        else
            kept = merge(key, base.value_or(""), *theirs, *mine);
        if (kept) out[key] = *kept;
    }
    return out;
}

void FileSettings::Save() {
    ++saves;
    if (m_file.empty()) return;
    const auto folder = m_file.parent_path();
    m_problem = MakePrivateFolder(folder);
    m_saving = m_problem.empty();
    if (!m_saving) return;
    FolderLock lock(folder);
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : Merged()) j[k] = v;
    if (lock.held) {
        // Temporary files left by saves cut short (only the lock's holder
        // writes one); unlinking a link removes the link, not what it points at.
        std::error_code ec;
        const std::string prefix = TemporaryPrefix(m_file), old = m_file.filename().string() + ".tmp";
        std::vector<std::filesystem::path> left;
        for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.rfind(prefix, 0) == 0 || name == old) left.push_back(it->path());
        }
        for (auto& file : left) std::filesystem::remove(file, ec);
    }
    m_problem = WriteFileAtomically(m_file, JsonText(j, 1), 0600);
    m_saving = m_problem.empty();
    if (!m_saving) return;
    m_base = values;
    if (saved) saved();
}

}  // namespace slidecoop::platform

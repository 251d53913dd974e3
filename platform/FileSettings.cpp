#include "platform/FileSettings.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace slidecoop::platform {

std::string MemorySettings::GetString(const std::string& key, const std::string& fallback) {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}
void MemorySettings::SetString(const std::string& key, const std::string& value) { values[key] = value; }
bool MemorySettings::HasKey(const std::string& key) { return values.count(key) != 0; }
void MemorySettings::DeleteKey(const std::string& key) { values.erase(key); }

FileSettings::FileSettings(std::filesystem::path file) : m_file(std::move(file)) {
    std::ifstream in(m_file, std::ios::binary);
    if (!in) return;  // first run
    std::ostringstream ss;
    ss << in.rdbuf();
    auto j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (!j.is_object()) {
        m_problem = "settings file " + m_file.string() + " is not a JSON object; starting from empty settings";
        return;
    }
    for (auto& [k, v] : j.items())
        if (v.is_string()) values[k] = v.get<std::string>();
}

void FileSettings::Save() {
    ++saves;
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values) j[k] = v;
    std::string text = j.dump(1);
    std::error_code ec;
    if (m_file.has_parent_path()) std::filesystem::create_directories(m_file.parent_path(), ec);
    auto tmp = m_file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            m_problem = "could not write " + tmp.string();
            return;
        }
    }
#if defined(__unix__) || defined(__APPLE__)
    // Make the new text durable before it replaces the old one.
    if (int fd = ::open(tmp.c_str(), O_RDONLY); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
    std::filesystem::rename(tmp, m_file, ec);
    m_problem = ec ? "could not replace " + m_file.string() + ": " + ec.message() : "";
}

}  // namespace slidecoop::platform

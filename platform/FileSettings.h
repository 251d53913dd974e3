#pragma once
#include <filesystem>
#include <functional>
#include <map>

#include "platform/Services.h"

namespace slidecoop::platform {

// Settings kept in memory; the base of the file-backed store and the store tests use.
class MemorySettings : public ISettings {
public:
    std::string GetString(const std::string& key, const std::string& fallback) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void Save() override { ++saves; }
    int saves = 0;
    std::map<std::string, std::string> values;
};

// Settings in one JSON file. Save() writes a temporary file beside it and
// renames it over the old one, so a crash mid-write leaves the old or the new
// text, never a torn file. The temporary file is always a new one of the
// player's alone (0600), and missing folders are made private (0700). A file
// that is not a regular one, or larger than kMaxTextBytes, is not read.
class FileSettings : public MemorySettings {
public:
    explicit FileSettings(std::filesystem::path file);
    void Save() override;
    const std::filesystem::path& file() const { return m_file; }
    // Why the last load or save failed, or "".
    const std::string& problem() const { return m_problem; }
    // Called after every save that reached the file (the browser copies the
    // save folder into its own storage then).
    std::function<void()> saved;

private:
    std::filesystem::path m_file;
    std::string m_problem;
};

// Makes the folder and any missing parents, each readable by the player
// alone (0700); folders that exist are left as they are. Returns why not, or "".
std::string MakePrivateFolder(const std::filesystem::path& folder);

}  // namespace slidecoop::platform

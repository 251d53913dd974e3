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

// Settings in one JSON file (none, with an empty path: they are kept in
// memory only, for a game that has no folder to save in). Save() writes the whole file anew through
// WriteFileAtomically (a temporary file of this process alone, 0600, renamed
// over the old one), so a crash mid-write leaves the old or the new text,
// never a torn file; missing folders are made private (0700). A file that is
// not a regular one, or larger than kMaxTextBytes, is not read.
//
// Several copies of the game may share the file (two windows, two tabs of
// the page). A save never throws away what another copy stored: under a lock
// on the folder it reads the file again and keeps, for every key this copy
// did not change since it last loaded or saved, the file's value; where both
// changed a key, `merge` decides (without one, this copy's value wins).
class FileSettings : public MemorySettings {
public:
    explicit FileSettings(std::filesystem::path file);
    void Save() override;
    const std::filesystem::path& file() const { return m_file; }
    // Why the last load or save failed, or "". A load problem means the file
    // held nothing readable and the settings start empty.
    const std::string& problem() const { return m_problem; }
    // What the load left out of a file it otherwise read (a value too large
    // for JSON numbers), or "".
    const std::string& notice() const { return m_notice; }
    // Called after every save that reached the file (the browser copies the
    // save folder into its own storage then).
    std::function<void()> saved;
    // Why what copies the file onward (the browser's storage) could not keep
    // it, or "".
    std::string storeProblem;
    // There is a file, its folder can hold it, the last save reached it and
    // nothing onward refused it.
    bool Durable() override { return !m_file.empty() && m_saving && storeProblem.empty(); }
    // The value to store for `key` when this copy and another changed it
    // since `base`, this copy's value as it last loaded or saved it.
    std::function<std::string(const std::string& key, const std::string& base, const std::string& stored,
                              const std::string& mine)>
        merge;

private:
    // The file's values now, or nothing when it cannot be read as settings.
    std::optional<std::map<std::string, std::string>> ReadFile(std::string* problem, std::string* notice) const;
    std::map<std::string, std::string> Merged();

    std::filesystem::path m_file;
    std::string m_problem;
    std::string m_notice;
    std::map<std::string, std::string> m_base;  // the values as this copy last loaded or saved them
    bool m_saving = true;                       // the last save reached the file (or none failed yet)
};

// Makes the folder and any missing parents, each readable by the player
// alone (0700); folders that exist are left as they are. Returns why not, or "".
std::string MakePrivateFolder(const std::filesystem::path& folder);

}  // namespace slidecoop::platform

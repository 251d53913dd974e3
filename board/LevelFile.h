#pragma once
// Level records on disk: one JSON object per file, fields named as in Level,
// every field optional with its default, enumerations written by name. The
// record's name is the file's name without ".json". Undo snapshots use the
// same entry schema, so a snapshot can be written out and read back as a
// board.
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/Level.h"
#include "platform/Services.h"

namespace slidecoop {

// What is wrong with a level file, and where: the file, the entry index (-1
// when the problem is not inside one entry) and the field.
class LevelFileError : public std::runtime_error {
public:
    LevelFileError(std::string file, int entry, std::string field, std::string problem);
    std::string file;
    int entry;
    std::string field;
    std::string problem;
};

// Reads one record. `file` names the source in error messages; `name` is the
// record's name ("Level 12"). Throws LevelFileError for anything that is not
// a well-formed record: not JSON, an unknown field or enumeration name, a
// value of the wrong type, a board outside 1..10 x 1..10, fewer entries than
// squares, a snake whose death point is off the board, a Scale outside
// Level::kMinScale..kMaxScale, or a solution key whose hint count is not a
// number.
Level ReadLevel(const std::string& text, const std::string& file, const std::string& name);
// The same from a file on disk; the name is the file's stem. Only a regular
// file of at most platform::kMaxTextBytes is read.
Level ReadLevelFile(const std::filesystem::path& path);

// One entry from its JSON form (used for snapshots as well as records).
InteractableObject ReadInteractableObject(const nlohmann::json& json, const std::string& file, int entry);

// JSON forms with every default left out, in the order of Level's fields.
nlohmann::ordered_json ToJson(const InteractableObject& entry);
nlohmann::ordered_json ToJson(const Level& level);
// The text of a record file: one field per line, one entry per line.
std::string WriteLevel(const Level& level);

// The resource folders the game's records are in.
inline constexpr char kLevelsFolder[] = "_Levels";
inline constexpr char kChallengesFolder[] = "_Challenges";

// The records of a resource folder (kLevelsFolder, kChallengesFolder), each read the
// first time it is asked for: the game needs one board at a time, and reading
// every record at start-up would hold up the first frame. A record that does
// not read is reported once, to `report`, and is then not found.
class LevelShelf {
public:
    using Report = std::function<void(const LevelFileError&)>;
    LevelShelf() = default;
    LevelShelf(platform::IResources& resources, std::string folder, Report report = {});

    // The record of this name ("Level 12"), or null when there is none or it does not read.
    const Level* Find(const std::string& name);
    // The names the folder holds, read or not.
    const std::vector<std::string>& names() const { return m_names; }

private:
    platform::IResources* m_resources = nullptr;
    std::string m_folder;
    Report m_report;
    std::vector<std::string> m_names;
    // Read records by name; an empty entry for one that did not read.
    std::map<std::string, std::optional<Level>> m_read;
};

}  // namespace slidecoop

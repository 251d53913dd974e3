/*
 * Reads level records from JSON into Level, writes them back, and serves a resource folder's
 * levels by name. ReadLevel parses the text, refuses unknown fields, fills a default Level through
 * Reader and ends with CheckBoard, so a returned level has an entry for every square. Each problem
 * with a record is thrown as a LevelFileError that says where it lies; LevelShelf catches it,
 * reports it and finds nothing under that name. The ToJson functions leave out fields equal to
 * their defaults, which reading restores, so changing a default changes what existing records
 * mean.
 */
#include "board/LevelFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/Files.h"
#include "platform/JsonText.h"

namespace slidecoop {

using nlohmann::json;

namespace {

// An entry of -1 stands for the record as a whole and is left out, as is an empty field name. A
// full message reads: Level 3: entry 5: field "Fences.Top": expected true or false, got a number.
std::string Describe(const std::string& file, int entry, const std::string& field, const std::string& problem) {
    std::string out = file;
    if (entry >= 0) out += ": entry " + std::to_string(entry);
    if (!field.empty()) out += ": field \"" + field + "\"";
    return out + ": " + problem;
}

std::string TypeName(const json& value) {
    if (value.is_boolean()) return "a boolean";
    if (value.is_number()) return "a number";
    if (value.is_string()) return "a string";
    if (value.is_array()) return "a list";
    if (value.is_object()) return "an object";
    return "null";
}

// Reads the fields of one JSON object, knowing where it is for the messages.
class Reader {
public:
    // Keeps references to the object and the file name, so both must outlive the reader. The
    // prefix goes in front of field names in messages only, never into the lookup.
    Reader(const json& object, const std::string& file, int entry, std::string prefix = "")
        : m_object(object), m_file(file), m_entry(entry), m_prefix(std::move(prefix)) {}

    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        throw LevelFileError(m_file, m_entry, m_prefix + field, problem);
    }

    // Refuses any field not in the list, so a misspelt field cannot quietly
    // fall back to its default.
    void OnlyFields(std::initializer_list<const char*> known) const {
        for (auto it = m_object.begin(); it != m_object.end(); ++it) {
            bool found = false;
            for (const char* k : known) found = found || it.key() == k;
            if (!found) Fail(it.key(), "unknown field");
        }
    }

    // A field written as null is still found, so it is refused as the wrong type and does not
    // count as absent.
    const json* Find(const char* field) const {
        auto it = m_object.find(field);
        return it == m_object.end() ? nullptr : &*it;
    }

    // A field of one plain JSON type, taken as it is when present.
    template <class T>
    void Plain(const char* field, T& out, bool (json::*is)() const noexcept, const char* expected) const {
        // An absent field leaves out untouched. That is how defaults work: the caller passes a
        // member that already holds its initial value.
        if (auto v = Find(field)) {
            if (!(v->*is)()) Fail(field, std::string("expected ") + expected + ", got " + TypeName(*v));
            out = v->get<T>();
        }
    }

    void Bool(const char* field, bool& out) const { Plain(field, out, &json::is_boolean, "true or false"); }
    void Int(const char* field, std::int32_t& out) const {
        if (auto v = Find(field)) {
            if (!v->is_number_integer()) Fail(field, "expected a whole number, got " + TypeName(*v));
            auto wide = v->get<long long>();
            // An unsigned value above the long long range turns negative in wide:
            // 18446744073709551615 becomes -1 and would pass the range test below. It has to be
            // caught in its unsigned form.
            if (v->is_number_unsigned() && v->get<unsigned long long>() > std::numeric_limits<std::int32_t>::max())
                Fail(field, "number out of range");
            if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max())
                Fail(field, "number out of range");
            out = static_cast<std::int32_t>(wide);
        }
    }
    // is_number accepts whole numbers too, so a Scale of 1 needs no decimal point.
    void Float(const char* field, float& out) const { Plain(field, out, &json::is_number, "a number"); }
    void String(const char* field, std::string& out) const { Plain(field, out, &json::is_string, "a string"); }
    // The name lookup is a template argument, so it is called directly: the
    // browser build's compiler (clang 14 lowering exceptions for emscripten)
    // gets a call through a pointer to another file's function wrong when it
    // inlines this ("function signature mismatch" at link time).
    template <auto byName, class E>
    void Enum(const char* field, E& out, const char* typeName) const {
        if (auto v = Find(field)) {
            if (!v->is_string()) Fail(field, std::string("expected a ") + typeName + " name, got " + TypeName(*v));
            auto name = v->get<std::string>();
            auto value = byName(name);
            // Names must match exactly, so "green" is refused where "Green" is known.
            if (!value) Fail(field, std::string("unknown ") + typeName + " \"" + name + "\"");
            out = *value;
        }
    }
    // Returns null when the field is absent, and a caller then skips the whole group and keeps its
    // defaults.
    const json* Object(const char* field) const {
        auto v = Find(field);
        if (v && !v->is_object()) Fail(field, "expected an object, got " + TypeName(*v));
        return v;
    }

private:
    const json& m_object;
    const std::string& m_file;
    int m_entry;
    std::string m_prefix;
};

json Parse(const std::string& text, const std::string& file) {
    try {
        // Library exceptions are turned into LevelFileError, the one type LevelShelf::Find
        // catches, so bad JSON is reported like any other bad record.
        return json::parse(text);
    } catch (const json::exception& e) {
        // Not only syntax: a number too large for any type is refused too.
        throw LevelFileError(file, -1, "", std::string("not JSON: ") + e.what());
    }
}

// The shape checks that keep the game from reading past the board.
void CheckBoard(const Level& level, const std::string& file) {
    // Both sides are bounded before CellCount multiplies them, so the product is at most 100 and
    // cannot overflow.
    if (level.LevelHeight < 1 || level.LevelHeight > 10)
        throw LevelFileError(file, -1, "LevelHeight", "must be from 1 to 10, is " + std::to_string(level.LevelHeight));
    if (level.LevelWidth < 1 || level.LevelWidth > 10)
        throw LevelFileError(file, -1, "LevelWidth", "must be from 1 to 10, is " + std::to_string(level.LevelWidth));
    const int cells = level.CellCount();
    // The size is also the index of the first missing entry: 15 entries on a 4 by 4 board are
    // reported at entry 15. Surplus entries are allowed and stay in the level.
    if (static_cast<int>(level.InteractableObjects.size()) < cells)
        throw LevelFileError(file, static_cast<int>(level.InteractableObjects.size()), "InteractableObjects",
                             "the board has " + std::to_string(cells) + " squares but only " +
                                 std::to_string(level.InteractableObjects.size()) + " entries");
    for (int k = 0; k < cells; ++k) {
        const auto& entry = level.InteractableObjects[static_cast<std::size_t>(k)];
        // The range matters only for a snake, whose SnakeDeath is a board index; on other types
        // the number is not checked. Entries past the board are not looked at.
        if (IsSnake(entry.Type) && (entry.SnakeDeath < 0 || entry.SnakeDeath >= cells))
            throw LevelFileError(file, k, "SnakeDeath",
                                 "death point " + std::to_string(entry.SnakeDeath) + " is not on the board");
    }
    // The hint count must be readable; the rest of a key's form is for the
    // level tools to judge, since the game reads every letter it meets.
    const auto& key = level.LevelKey;
    if (!key.empty()) {
        auto hyphen = key.find('-');
        if (hyphen == std::string::npos) {
            if (key.back() < '0' || key.back() > '9')
                throw LevelFileError(file, -1, "LevelKey", "a key without '-' must end in the hint count digit");
        } else {
            // Takes the piece between the first and second hyphen, the same one ParseLevelKey
            // reads. In "URR-10-x" the hyphens are at 3 and 6, so the length is 6 - 3 - 1 = 2 and
            // the count is "10".
            auto end = key.find('-', hyphen + 1);
            auto count = key.substr(hyphen + 1, end == std::string::npos ? std::string::npos : end - hyphen - 1);
            // The loop accepts an empty string, so "URR-" has to be ruled out here.
            bool digits = !count.empty();
            for (char c : count) digits = digits && c >= '0' && c <= '9';
            if (!digits) throw LevelFileError(file, -1, "LevelKey", "the hint count \"" + count + "\" is not a number");
        }
    }
}

// The shortest decimal that reads back as the same float, so 0.7 is written
// as 0.7 and not as the double nearest to the float.
double Short(float value) {
    char text[32];
    // Nine significant digits are enough to bring any finite float back exactly, so the loop ends
    // with a faithful text. For 0.7f the first try, "0.7", already matches.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    // Read as a double this time, since the JSON value is a double and a float widened to one
    // would print its extra digits.
    return std::strtod(text, nullptr);
}

}  // namespace

// The base class is initialised first, so Describe sees the strings before they are moved into the
// members.
LevelFileError::LevelFileError(std::string file_, int entry_, std::string field_, std::string problem_)
    : std::runtime_error(Describe(file_, entry_, field_, problem_)),
      file(std::move(file_)),
      entry(entry_),
      field(std::move(field_)),
      problem(std::move(problem_)) {}

// Reads one square. The entry number serves only the messages, and a field that is not given keeps
// the default of InteractableObject, so {} is an empty square without fences.
InteractableObject ReadInteractableObject(const json& value, const std::string& file, int entry) {
    InteractableObject out;
    // Must precede OnlyFields, which asks each item for its key; the JSON library allows that only
    // on objects.
    if (!value.is_object()) throw LevelFileError(file, entry, "", "expected an object, got " + TypeName(value));
    Reader r(value, file, entry);
    r.OnlyFields({"Type", "SnakePoint", "Flip", "SnakeDeath", "IsOpened", "direction", "wasOnSpikes", "wasOnPumkin",
                  "wasOnHole", "wasFinalCell", "wasFinalWithBlock", "Fences"});
    r.Enum<ObjectTypeNamed>("Type", out.Type, "InteractableObjectType");
    r.Enum<SnakeNamed>("SnakePoint", out.SnakePoint, "SnakeEnum");
    r.Bool("Flip", out.Flip);
    r.Int("SnakeDeath", out.SnakeDeath);
    r.Bool("IsOpened", out.IsOpened);
    r.Enum<DirectionNamed>("direction", out.direction, "Direction");
    r.Bool("wasOnSpikes", out.wasOnSpikes);
    r.Bool("wasOnPumkin", out.wasOnPumkin);
    r.Bool("wasOnHole", out.wasOnHole);
    r.Bool("wasFinalCell", out.wasFinalCell);
    r.Bool("wasFinalWithBlock", out.wasFinalWithBlock);
    if (auto fences = r.Object("Fences")) {
        // The prefix makes a bad side show up as "Fences.Top" and not as a bare "Top".
        Reader f(*fences, file, entry, "Fences.");
        f.OnlyFields({"Top", "Bottom", "Left", "Right"});
        f.Bool("Top", out.Fences.Top);
        f.Bool("Bottom", out.Fences.Bottom);
        f.Bool("Left", out.Fences.Left);
        f.Bool("Right", out.Fences.Right);
    }
    return out;
}

// The record holds no name of its own, so the caller supplies one; file is used only in error
// messages.
Level ReadLevel(const std::string& text, const std::string& file, const std::string& name) {
    json root = Parse(text, file);
    if (!root.is_object()) throw LevelFileError(file, -1, "", "a level record is a JSON object, got " + TypeName(root));
    Level level;
    level.name = name;
    Reader r(root, file, -1);
    r.OnlyFields({"GenerationPosition", "Scale", "Ground", "Finish", "LevelKey", "HintKey", "LevelHeight", "LevelWidth",
                  "InteractableObjects"});
    if (auto position = r.Object("GenerationPosition")) {
        Reader p(*position, file, -1, "GenerationPosition.");
        p.OnlyFields({"x", "y"});
        p.Float("x", level.GenerationPosition.x);
        p.Float("y", level.GenerationPosition.y);
    }
    r.Float("Scale", level.Scale);
    // Written as a negated range so that a value which compares false with everything is refused
    // too. The default of 1 lies inside the range, so getting here means the record has a Scale
    // and at() finds it.
    if (!(level.Scale >= Level::kMinScale && level.Scale <= Level::kMaxScale))
        throw LevelFileError(file, -1, "Scale", "must be from 0.1 to 1, is " + platform::JsonText(root.at("Scale")));
    r.Enum<GroundColorNamed>("Ground", level.Ground, "GroundColor");
    r.Enum<GroundColorNamed>("Finish", level.Finish, "GroundColor");
    r.String("LevelKey", level.LevelKey);
    r.String("HintKey", level.HintKey);
    r.Int("LevelHeight", level.LevelHeight);
    r.Int("LevelWidth", level.LevelWidth);
    if (auto entries = r.Find("InteractableObjects")) {
        if (!entries->is_array())
            throw LevelFileError(file, -1, "InteractableObjects", "expected a list, got " + TypeName(*entries));
        int k = 0;
        // Entries are numbered from 0 in list order, which is also the board index that CheckBoard
        // and the messages use.
        for (auto& e : *entries) level.InteractableObjects.push_back(ReadInteractableObject(e, file, k++));
    }
    // Comes last because it compares the list with both dimensions, and the fields may stand in
    // any order in the record.
    CheckBoard(level, file);
    return level;
}

Level ReadLevelFile(const std::filesystem::path& path) {
    std::string problem;
    auto text = platform::ReadRegularFile(path, platform::kMaxTextBytes, &problem);
    if (!text) throw LevelFileError(path.string(), -1, "", problem);
    // The level's name is the file name without its extension: "Level 12.json" becomes "Level 12",
    // the form LevelName builds.
    return ReadLevel(*text, path.string(), path.stem().string());
}

nlohmann::ordered_json ToJson(const InteractableObject& e) {
    // A default entry to compare with, so the defaults stay in one place, the structure itself.
    // Only differences are written, and an untouched square becomes {}.
    const InteractableObject d;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    if (e.Type != d.Type) out["Type"] = std::string(NameOf(e.Type));
    if (e.SnakePoint != d.SnakePoint) out["SnakePoint"] = std::string(NameOf(e.SnakePoint));
    if (e.Flip != d.Flip) out["Flip"] = e.Flip;
    if (e.SnakeDeath != d.SnakeDeath) out["SnakeDeath"] = e.SnakeDeath;
    if (e.IsOpened != d.IsOpened) out["IsOpened"] = e.IsOpened;
    if (e.direction != d.direction) out["direction"] = std::string(NameOf(e.direction));
    if (e.wasOnSpikes) out["wasOnSpikes"] = true;
    if (e.wasOnPumkin) out["wasOnPumkin"] = true;
    if (e.wasOnHole) out["wasOnHole"] = true;
    if (e.wasFinalCell) out["wasFinalCell"] = true;
    if (e.wasFinalWithBlock) out["wasFinalWithBlock"] = true;
    // Fences differ from the default only when at least one side is set, so the object written
    // here is never empty.
    if (e.Fences != d.Fences) {
        nlohmann::ordered_json f = nlohmann::ordered_json::object();
        if (e.Fences.Top) f["Top"] = true;
        if (e.Fences.Bottom) f["Bottom"] = true;
        if (e.Fences.Left) f["Left"] = true;
        if (e.Fences.Right) f["Right"] = true;
        out["Fences"] = f;
    }
    return out;
}

// The name is not written, since reading takes it from the file or resource name. The ordered JSON
// type keeps fields in the order they are added here, which gives WriteLevel a stable layout.
nlohmann::ordered_json ToJson(const Level& level) {
    const Level d;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    if (!(level.GenerationPosition == d.GenerationPosition))
        out["GenerationPosition"] = {{"x", Short(level.GenerationPosition.x)},
                                     {"y", Short(level.GenerationPosition.y)}};
    if (level.Scale != d.Scale) out["Scale"] = Short(level.Scale);
    if (level.Ground != d.Ground) out["Ground"] = std::string(NameOf(level.Ground));
    if (level.Finish != d.Finish) out["Finish"] = std::string(NameOf(level.Finish));
    if (level.LevelKey != d.LevelKey) out["LevelKey"] = level.LevelKey;
    if (level.HintKey != d.HintKey) out["HintKey"] = level.HintKey;
    if (level.LevelHeight != d.LevelHeight) out["LevelHeight"] = level.LevelHeight;
    if (level.LevelWidth != d.LevelWidth) out["LevelWidth"] = level.LevelWidth;
    auto entries = nlohmann::ordered_json::array();
    for (auto& e : level.InteractableObjects) entries.push_back(ToJson(e));
    // Written even when empty or all default, because an entry's place in the list is its square.
    out["InteractableObjects"] = entries;
    return out;
}

// Lays the record out by hand: one line per field and one line per square, so a change to a square
// touches a single line of the file.
std::string WriteLevel(const Level& level) {
    auto record = ToJson(level);
    std::string out = "{\n";
    bool first = true;
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += "  " + platform::JsonText(nlohmann::ordered_json(it.key())) + ": ";
        if (it.key() == "InteractableObjects") {
            out += "[";
            // The comma goes before every item but the first, as JSON allows none after the last.
            // An empty list closes on the same line as "[]".
            for (std::size_t i = 0; i < it->size(); ++i)
                out += (i ? ",\n    " : "\n    ") + platform::JsonText((*it)[i]);
            out += it->empty() ? "]" : "\n  ]";
        } else {
            out += platform::JsonText(*it);
        }
    }
    return out + "\n}\n";
}

// Keeps a pointer to the resources, which must outlive the shelf. The folder is listed once, here,
// so names added later are not found; no level is read until Find asks for it.
LevelShelf::LevelShelf(platform::IResources& resources, std::string folder, Report report)
    : m_resources(&resources), m_folder(std::move(folder)), m_report(std::move(report)) {
    m_names = resources.List(m_folder);
}

const Level* LevelShelf::Find(const std::string& name) {
    // A name that was not listed returns before anything is loaded or remembered, and without a
    // report.
    if (!m_resources || std::find(m_names.begin(), m_names.end(), name) == m_names.end()) return nullptr;
    // The empty slot is made before the read, so a level that fails keeps it: later calls find it,
    // do not read again and do not repeat the report.
    auto [it, fresh] = m_read.try_emplace(name);
    if (fresh) {
        const std::string path = m_folder + "/" + name;
        try {
            auto text = m_resources->LoadText(path);
            if (!text) throw LevelFileError(path, -1, "", "cannot be read");
            // Assigned only after ReadLevel returns, so an exception leaves the slot empty and no
            // half-read level is handed out.
            it->second = ReadLevel(*text, path, name);
        } catch (const LevelFileError& e) {
            if (m_report) m_report(e);
        }
    }
    // The level belongs to the shelf and the caller only borrows it. Null means either an unlisted
    // name or a record that could not be read.
    return it->second ? &*it->second : nullptr;
}

}  // namespace slidecoop

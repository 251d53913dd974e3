/*
 * Holds settings and progress as text entries and converts them to and from bools, numbers and
 * vectors. OnEnable publishes the store through Use, fills the two parallel lists from the stored
 * text and then loads the localization. Typed getters read through GetString, typed setters end in
 * SetValue, which also passes mute and language changes on. Changes stay in memory until
 * SetSaveData joins the lists into one text for the settings service.
 */
#include "save/SaveData.h"

#include <cctype>
#include <limits>
#include <locale>
#include <sstream>

#include "audio/SoundManager.h"
#include "localization/Localization.h"
#include "platform/Scene.h"

namespace slidecoop {

// One pointer per thread, null until a store is enabled on that thread.
thread_local SaveData* SaveData::Use = nullptr;

namespace {

// The range '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return,
// whatever the locale.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// For text that is all whitespace b runs up to e, the second loop does not start, and the result
// is empty.
std::string TrimAscii(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b])) ++b;
    while (e > b && IsSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Empty pieces are kept: "a//b" gives "a", "", "b", and empty text gives one empty piece. The
// result therefore has at least one element, and callers only check for a second.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The defaults of a fresh installation, as "key/value".
const char* const kDefaultPairs[] = {"mute-sfx/false", "mute-music/false", "vibration/true", "skin-available-1/true"};

}  // namespace

SaveData::~SaveData() {
    // A scene torn down whole skips OnDestroy; never leave Use pointing at freed memory.
    if (Use == this) Use = nullptr;
}

void SaveData::OnEnable() {
    Use = this;
    // The lists are filled before the localization loads, so a load that looks at this store finds
    // the saved entries.
    m_localKeysData.clear();
    m_localValuesData.clear();
    GetSaveData();
    Localization::Use().Load();
}

void SaveData::OnDestroy() {
    // A store enabled later may already have taken Use; the check keeps this one from clearing the
    // other's pointer.
    if (Use == this) Use = nullptr;
}

// ---- lookups and writes ----

std::string SaveData::GetString(const std::string& key, const std::string& defaultValue) {
    // The last entry wins; only a hand-edited or damaged text holds a key twice.
    for (size_t i = m_localKeysData.size(); i-- > 0;)
        if (m_localKeysData[i] == key) return m_localValuesData[i];
    // An empty default stores nothing, so the key stays missing for IsKeyExist.
    if (defaultValue.empty()) return "";
    // Appended directly instead of through SetValue, so storing a default sets off no mute or
    // language change. A read can thus lengthen the lists, and the next SetSaveData writes the new
    // entry too.
    m_localKeysData.push_back(key);
    m_localValuesData.push_back(defaultValue);
    return defaultValue;
}

void SaveData::SetValue(const std::string& key, const std::string& value) {
    bool found = false;
    for (size_t i = 0; i < m_localKeysData.size(); ++i)
        if (m_localKeysData[i] == key) {
            m_localValuesData[i] = value;
            found = true;
            break;
        }
    if (!found) {
        m_localKeysData.push_back(key);
        m_localValuesData.push_back(value);
    }
    // Runs after the lists have changed, so whatever it sets off works against the updated store.
    // It also runs when the value is the same as before.
    ApplySideEffects(key, value);
}

void SaveData::ApplySideEffects(const std::string& key, const std::string& value) {
    if (key == "mute-sfx") {
        // ParseBool leaves its output alone when it fails, so this start value makes unreadable
        // text mean "not muted".
        bool mute = false;
        ParseBool(value, mute);
        SoundManager::SetMuteSounds(mute);
    } else if (key == "mute-music") {
        bool mute = false;
        ParseBool(value, mute);
        SoundManager::SetMuteMusic(mute);
    } else if (key == "language") {
        Localization::Use().Load();
    }
}

// Leaves the lists as they are, whereas GetBool or GetInt would store its default for a missing
// key.
bool SaveData::IsKeyExist(const std::string& key) const {
    for (auto& k : m_localKeysData)
        if (k == key) return true;
    return false;
}

// The default travels as text, and since "False" is not empty either, a missing key is stored in
// both cases. Text that is present but unreadable gives false, even with a default of true.
bool SaveData::GetBool(const std::string& key, bool defaultValue) {
    bool out = false;
    return ParseBool(GetString(key, defaultValue ? "True" : "False"), out) ? out : false;
}

void SaveData::SetBool(const std::string& key, bool value) { SetString(key, value ? "True" : "False"); }

int SaveData::GetInt(const std::string& key, int defaultValue) {
    long long out = 0;
    bool ok = ParseInt(GetString(key, std::to_string(defaultValue)), std::numeric_limits<int>::min(),
                       std::numeric_limits<int>::max(), out);
    // ParseInt has already held the number within int's range, so the cast keeps its value. A
    // stored "3000000000" is refused there and gives 0.
    return ok ? static_cast<int>(out) : 0;
}

void SaveData::SetInt(const std::string& key, int value) { SetString(key, std::to_string(value)); }

float SaveData::GetFloat(const std::string& key, float defaultValue) {
    float out = 0;
    return ParseFloat(GetString(key, FloatText(defaultValue)), out) ? out : 0.f;
}

void SaveData::SetFloat(const std::string& key, float value) { SetString(key, FloatText(value)); }

// Asks GetString without a default, so a missing key is not stored: the empty text splits into one
// piece and defaultValue comes back. "3/4.5" gives x 3 and y 4.5; if either part does not parse,
// the whole default is used.
platform::Vec2 SaveData::GetVector2(const std::string& key, platform::Vec2 defaultValue) {
    auto parts = Split(GetString(key), '/');
    platform::Vec2 out;
    if (parts.size() < 2 || !ParseFloat(parts[0], out.x) || !ParseFloat(parts[1], out.y)) return defaultValue;
    return out;
}

void SaveData::SetVector2(const std::string& key, platform::Vec2 value) {
    SetString(key, FloatText(value.x) + "/" + FloatText(value.y));
}

// std::to_string writes the byte as digits, not as a character. Stored numbers outside 0 to 255,
// such as "256", give 0.
std::uint8_t SaveData::GetByte(const std::string& key, std::uint8_t defaultValue) {
    long long out = 0;
    return ParseInt(GetString(key, std::to_string(defaultValue)), 0, 255, out) ? static_cast<std::uint8_t>(out) : 0;
}

// ---- the stored text ----

std::string SaveData::JoinText(const std::vector<std::string>& keys, const std::vector<std::string>& values) {
    // Keys "a", "b" with values "1", "2" become "a^1@b^2". Nothing is escaped, so entries must be
    // free of '^' and '@' to read back unchanged, and values must be at least as long as keys.
    std::string text;
    for (size_t i = 0; i < keys.size(); ++i) {
        text += keys[i];
        text += '^';
        text += values[i];
        if (i + 1 < keys.size()) text += '@';
    }
    return text;
}

// Appends to the lists without clearing them, so a caller that wants a fresh load clears first. A
// key that occurs twice yields two entries.
void SaveData::ReadText(const std::string& text, std::vector<std::string>& keys, std::vector<std::string>& values) {
    for (auto& piece : Split(text, '@')) {
        auto parts = Split(piece, '^');
        // Skips the single empty piece that empty text splits into; parts after a second '^' are
        // ignored.
        if (parts.size() < 2) continue;
        keys.push_back(parts[0]);
        values.push_back(parts[1]);
    }
}

std::string SaveData::GetDefaultSaveData() const {
    std::vector<std::string> keys, values;
    for (const char* pair : kDefaultPairs) {
        // Each default pair needs its '/', because the second part is read without a check.
        auto parts = Split(pair, '/');
        keys.push_back(parts[0]);
        values.push_back(parts[1]);
    }
    return JoinText(keys, values);
}

std::string SaveData::StoredText() const { return JoinText(m_localKeysData, m_localValuesData); }

void SaveData::GetSaveData() {
    m_localKeysData.clear();
    m_localValuesData.clear();
    // Without a live scene or a settings service the store still starts, from the defaults.
    auto* settings = IsAlive() ? scene().services().settings : nullptr;
    std::string text = settings ? settings->GetString(kSettingName, GetDefaultSaveData()) : GetDefaultSaveData();
    ReadText(text, m_localKeysData, m_localValuesData);
    // ReadText fills the lists without going through SetValue, so the loaded mute flags have to be
    // passed on here.
    SoundManager::SetMuteSounds(GetBool("mute-sfx"));
    SoundManager::SetMuteMusic(GetBool("mute-music"));
}

void SaveData::SetSaveData() {
    // Without this, a write requested after the deletion would put the lists, which are still in
    // memory, back into the settings.
    if (m_isDeleting) return;
    auto* settings = IsAlive() ? scene().services().settings : nullptr;
    if (!settings) return;
    settings->SetString(kSettingName, StoredText());
}

void SaveData::DeleteSaveData() {
    // Set before the settings are looked up, so later writes are blocked even when there is no
    // service to delete from.
    m_isDeleting = true;
    auto* settings = IsAlive() ? scene().services().settings : nullptr;
    if (!settings) return;
    settings->DeleteKey(kSettingName);
    settings->Save();
}

void SaveData::SetDefaultLanguage() {
    std::string system;
    if (IsAlive())
        if (auto* app = scene().services().app) system = app->SystemLanguage();
    // Only the primary part of the code matters ("uk-UA" is Ukrainian).
    std::string primary;
    // "uk-UA" becomes "uk" and selects "ru"; "pt_BR" becomes "pt" and selects "en", as does an
    // empty code when no app service answers.
    for (char c : system) {
        if (c == '-' || c == '_') break;
        primary += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Goes through SetValue so that the localization reloads at once.
    SetValue("language", primary == "ru" || primary == "uk" ? "ru" : "en");
}

// ---- text forms ----

bool SaveData::ParseBool(const std::string& text, bool& out) {
    // Ignoring case matters: the defaults spell "true" while SetBool writes "True".
    std::string t = TrimAscii(text);
    for (auto& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "true") {
        out = true;
        return true;
    }
    if (t == "false") {
        out = false;
        return true;
    }
    return false;
}

bool SaveData::ParseInt(const std::string& text, long long min, long long max, long long& out) {
    std::string t = TrimAscii(text);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    // Refuses empty text and a lone sign.
    if (i == t.size()) return false;
    long long value = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        value = value * 10 + (t[i] - '0');
        // Past every range we parse into; stop before the arithmetic overflows.
        if (value > (1LL << 40)) return false;
    }
    if (negative) value = -value;
    // Both ends are inclusive, and out is written only on success.
    if (value < min || value > max) return false;
    out = value;
    return true;
}

bool SaveData::ParseFloat(const std::string& text, float& out) {
    std::string t = TrimAscii(text);
    if (t.empty()) return false;
    std::istringstream in(t);
    // The classic locale fixes the decimal point as '.', so a save reads the same under any global
    // locale.
    in.imbue(std::locale::classic());
    float value = 0;
    in >> value;
    // The whole text must be used up: "1.5x" reads 1.5 but is refused for the rest.
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return false;
    out = value;
    return true;
}

std::string SaveData::FloatText(float value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // Nine significant digits are enough for any finite float to read back exactly; 0.1f is
    // written as "0.100000001".
    out.precision(9);
    out << value;
    return out.str();
}

}  // namespace slidecoop

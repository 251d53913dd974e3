#pragma once
// Every setting and every bit of progress lives here, as text keys and text
// values, in two parallel lists. On disk the whole store is one text in the
// persistent setting "application"; it is read when the component is enabled
// and written back only when the manager asks (pause and quit).
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Object.h"
#include "platform/Types.h"

namespace slidecoop {

class SaveData : public platform::ComponentOf<SaveData> {
public:
    // The store of the running scene; set when enabled.
    static thread_local SaveData* Use;

    SaveData() = default;
    SaveData(const SaveData&) = default;
    ~SaveData() override;

    void OnEnable() override;
    void OnDestroy() override;

    // The value of the key (the last entry wins when the stored text held the
    // key twice). A missing key with a non-empty default is stored with it.
    std::string GetString(const std::string& key, const std::string& defaultValue = "");
    // Replaces the first entry with this key or appends one, then applies the
    // side effects of "mute-sfx", "mute-music" and "language".
    void SetValue(const std::string& key, const std::string& value);
    void SetValue(const std::string& key, const char* value) { SetValue(key, std::string(value)); }
    void SetValue(const std::string& key, bool value) { SetBool(key, value); }
    template <class T>
    requires std::is_arithmetic_v<T>
    void SetValue(const std::string& key, T value) {
        if constexpr (std::is_floating_point_v<T>)
            SetFloat(key, static_cast<float>(value));
        else
            SetString(key, std::to_string(value));
    }
    void SetString(const std::string& key, const std::string& value) { SetValue(key, value); }
    bool IsKeyExist(const std::string& key) const;

    bool GetBool(const std::string& key, bool defaultValue = false);
    void SetBool(const std::string& key, bool value = false);
    int GetInt(const std::string& key, int defaultValue = 0);
    void SetInt(const std::string& key, int value = 0);
    float GetFloat(const std::string& key, float defaultValue = 0);
    void SetFloat(const std::string& key, float value);
    platform::Vec2 GetVector2(const std::string& key, platform::Vec2 defaultValue);
    platform::Vec2 GetVector2(const std::string& key) { return GetVector2(key, {0, 0}); }
    void SetVector2(const std::string& key, platform::Vec2 value);
    std::uint8_t GetByte(const std::string& key, std::uint8_t defaultValue = 0);

    // (Re)loads the lists from the stored text and applies the mute settings.
    void GetSaveData();
    std::string GetDefaultSaveData() const;
    // Writes the lists to the stored text, unless DeleteSaveData ran.
    void SetSaveData();
    // Removes the stored text for good: nothing is written for the rest of the run.
    void DeleteSaveData();
    // "ru" for Russian and Ukrainian devices, "en" for every other.
    void SetDefaultLanguage();

    // The text the store would write now (what SetSaveData stores).
    std::string StoredText() const;
    const std::vector<std::string>& keys() const { return m_localKeysData; }
    const std::vector<std::string>& values() const { return m_localValuesData; }

    static constexpr const char* kSettingName = "application";

    // The text forms the store reads; false or nothing when the text does not parse.
    static bool ParseBool(const std::string& text, bool& out);
    static bool ParseInt(const std::string& text, long long min, long long max, long long& out);
    static bool ParseFloat(const std::string& text, float& out);
    static std::string FloatText(float value);

    // The stored text's entries in order, and the text of entries: pairs
    // "key^value" joined by '@'; a piece without '^' carries no entry.
    static void ReadText(const std::string& text, std::vector<std::string>& keys, std::vector<std::string>& values);
    static std::string JoinText(const std::vector<std::string>& keys, const std::vector<std::string>& values);

private:
    void ApplySideEffects(const std::string& key, const std::string& value);

    std::vector<std::string> m_localKeysData;
    std::vector<std::string> m_localValuesData;
    bool m_isDeleting = false;
};

}  // namespace slidecoop

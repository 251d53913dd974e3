#pragma once
// The translation table of the chosen interface language. One instance for the
// whole run; labels subscribe to hear when the table has been (re)loaded.
//
// Resource "_Translations/<code>": entries "Key^Value" separated by '@';
// "<br>" in a value is a line break; keys and values are trimmed; the first
// occurrence of a key wins.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace slidecoop {

using UpdateLocalizationHandler = std::function<void()>;

// A list of handlers run in the order they were added. Each handler belongs to
// an owner (a label); a handler whose owner is gone is dropped instead of run,
// so a scene torn down without disabling its labels leaves nothing dangling.
class UpdateLocalizationEvent {
public:
    void Subscribe(std::weak_ptr<const void> owner, UpdateLocalizationHandler handler);
    // Removes the latest handler of this owner; nothing when it has none.
    void Unsubscribe(const std::weak_ptr<const void>& owner);
    void Raise();
    int Count() const;

private:
    struct Entry {
        std::weak_ptr<const void> owner;
        UpdateLocalizationHandler handler;
    };
    std::vector<Entry> m_entries;
};

class Localization {
public:
    using Table = std::map<std::string, std::string>;

    static Localization& Use();

    // Reads the language stored in the save store, loads its table and tells
    // every subscriber. With no (usable) language stored it stores the device
    // default instead, which loads through the store's side effect.
    void Load();
    // The translation of the key, or the key itself when there is none.
    std::string Translate(const std::string& key) const;

    UpdateLocalizationEvent onUpdateLocalization;

    // The table a resource text describes.
    static Table Parse(const std::string& text);
    // Language codes are short letter codes ("en", "pt-BR"); a stored value of
    // any other shape never reaches a resource path.
    static bool IsLanguageCode(const std::string& code);
    // The resource a code loads from.
    static std::string ResourcePath(const std::string& code) { return "_Translations/" + code; }

    bool loaded() const { return m_data.has_value(); }
    const std::optional<Table>& table() const { return m_data; }

private:
    Localization() = default;
    std::optional<Table> m_data;
    bool m_settingDefault = false;  // storing the device default, which loads again
    static thread_local std::unique_ptr<Localization> m_instance;
};

}  // namespace slidecoop

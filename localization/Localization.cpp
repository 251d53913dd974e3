#include "localization/Localization.h"

#include <algorithm>

#include "localization/TextFormat.h"
#include "platform/Scene.h"
#include "save/SaveData.h"

namespace slidecoop {

thread_local std::unique_ptr<Localization> Localization::m_instance;

// ---- notification ----

namespace {
bool SameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}
}  // namespace

void UpdateLocalizationEvent::Subscribe(std::weak_ptr<const void> owner, UpdateLocalizationHandler handler) {
    m_entries.push_back({std::move(owner), std::move(handler)});
}

void UpdateLocalizationEvent::Unsubscribe(const std::weak_ptr<const void>& owner) {
    for (size_t i = m_entries.size(); i-- > 0;)
        if (SameOwner(m_entries[i].owner, owner)) {
            m_entries.erase(m_entries.begin() + static_cast<long>(i));
            return;
        }
}

void UpdateLocalizationEvent::Raise() {
    // Handlers may subscribe or unsubscribe labels while we run; this round
    // reaches exactly the handlers subscribed when it began.
    auto round = m_entries;
    for (auto& e : round)
        if (auto alive = e.owner.lock()) e.handler();
    m_entries.erase(
        std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.owner.expired(); }),
        m_entries.end());
}

int UpdateLocalizationEvent::Count() const {
    int n = 0;
    for (auto& e : m_entries)
        if (!e.owner.expired()) ++n;
    return n;
}

// ---- table ----

Localization& Localization::Use() {
    if (!m_instance) m_instance.reset(new Localization());
    return *m_instance;
}

bool Localization::IsLanguageCode(const std::string& code) {
    auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    auto alnum = [&](char c) { return lower(c) || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
    size_t i = 0;
    while (i < code.size() && lower(code[i])) ++i;
    if (i < 2 || i > 3) return false;
    if (i == code.size()) return true;
    if (code[i] != '-' && code[i] != '_') return false;
    size_t start = ++i;
    while (i < code.size() && alnum(code[i])) ++i;
    return i == code.size() && i - start >= 2 && i - start <= 8;
}

Localization::Table Localization::Parse(const std::string& text) {
    Table table;
    size_t start = 0;
    // Editors like to put a byte-order mark in front of UTF-8 files.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    while (start <= text.size()) {
        size_t end = text.find('@', start);
        if (end == std::string::npos) end = text.size();
        std::string entry = text.substr(start, end - start);
        start = end + 1;
        size_t hat = entry.find('^');
        if (hat == std::string::npos) continue;
        size_t second = entry.find('^', hat + 1);
        std::string key = TrimText(entry.substr(0, hat));
        const std::string raw =
            entry.substr(hat + 1, second == std::string::npos ? std::string::npos : second - hat - 1);
        // "<br>" is a line break. (Copied piece by piece: GCC 12 warns falsely
        // of overlapping copies in std::string::replace here.)
        std::string value;
        for (size_t from = 0;;) {
            const size_t at = raw.find("<br>", from);
            value.append(raw, from, at == std::string::npos ? std::string::npos : at - from);
            if (at == std::string::npos) break;
            value += '\n';
            from = at + 4;
        }
        value = TrimText(value);
        table.emplace(std::move(key), std::move(value));  // keeps the first occurrence
    }
    return table;
}

void Localization::Load() {
    SaveData* save = SaveData::Use;
    std::string code;
    if (save) {
        // A stored code of the wrong shape (a damaged or edited save) counts as none,
        // so it never becomes part of a resource path.
        bool usable = save->IsKeyExist("language") && IsLanguageCode(save->GetString("language"));
        if (!usable && !m_settingDefault) {
            m_settingDefault = true;
            save->SetDefaultLanguage();  // writes "language", which loads through here again
            m_settingDefault = false;
            return;
        }
        if (usable) code = save->GetString("language");
    }
    m_data = Table{};
    if (!code.empty() && save->IsAlive())
        if (auto* resources = save->scene().services().resources)
            if (auto text = resources->LoadText(ResourcePath(code))) m_data = Parse(*text);
    onUpdateLocalization.Raise();
}

std::string Localization::Translate(const std::string& key) const {
    if (key.empty() || !m_data) return key;
    auto it = m_data->find(key);
    return it == m_data->end() ? key : it->second;
}

}  // namespace slidecoop

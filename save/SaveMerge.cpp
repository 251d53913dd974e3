/*
 * Combines three forms of the save text: the common base, the other copy's and this copy's.
 * MergeSavesIn hangs the merge on the settings file; MergeSaveText then parses the texts into
 * Entries, settles this copy's keys one by one through MergeValue and appends the keys only the
 * other copy has. A key present in either copy therefore stays in the result.
 */
#include "save/SaveMerge.h"

#include <limits>
#include <map>
#include <vector>

#include "platform/FileSettings.h"
#include "save/SaveData.h"

namespace slidecoop {

// The first matching rule wins, so order counts if two entries overlap. "level-best-" covers
// "level-best-12", while "tutorial", without a closing '-', matches only itself.
MergeRule RuleOf(std::string_view key, std::span<const KeyRule> rules) {
    for (const KeyRule& r : rules) {
        const bool family = !r.key.empty() && r.key.back() == '-';
        if (family ? key.substr(0, r.key.size()) == r.key : key == r.key) return r.rule;
    }
    return MergeRule::Latest;
}

namespace {

// The entries of a text; the last of a key twice wins, as reading does.
struct Entries {
    explicit Entries(const std::string& text) {
        SaveData::ReadText(text, keys, values);
        // Later entries overwrite earlier ones here, but keys still lists a repeated key twice.
        for (std::size_t i = 0; i < keys.size(); ++i) last[keys[i]] = values[i];
    }
    // The pointer leads into the map and is valid only as long as this Entries is.
    const std::string* Find(const std::string& key) const {
        auto it = last.find(key);
        return it == last.end() ? nullptr : &it->second;
    }
    std::vector<std::string> keys, values;
    std::map<std::string, std::string> last;
};

// A missing or unreadable flag counts as false.
bool IsTrue(const std::string* text) {
    bool value = false;
    return text && SaveData::ParseBool(*text, value) && value;
}

// Returns 0 for "no best": a missing key, unreadable text or a number below 1.
long long Best(const std::string* text) {
    long long value = 0;
    if (!text || !SaveData::ParseInt(*text, 1, std::numeric_limits<int>::max(), value)) return 0;
    return value;
}

std::string MergeValue(const std::string& key, const std::string* base, const std::string* theirs,
                       const std::string& mine) {
    if (!theirs) return mine;
    switch (RuleOf(key)) {
        case MergeRule::Grows:
            if (IsTrue(&mine) || !IsTrue(theirs)) break;
            return *theirs;
        case MergeRule::Lowest: {
            const long long a = Best(&mine), b = Best(theirs);
            // With 12 here and 10 there, theirs is taken; with none here and 15 there, theirs
            // again. If neither side has a best, the change check below decides.
            if (b > 0 && (a == 0 || b < a)) return *theirs;
            if (a > 0) return mine;
            break;
        }
        case MergeRule::Latest:
            break;
    }
    // Changed here since the last load or save: the later change is this one.
    const bool changedHere = !base || *base != mine;
    // For a setting with base "en", mine "en" and theirs "ru", the result is "ru"; had this copy
    // changed it, mine would stay. A key missing from the base counts as changed here.
    return changedHere ? mine : *theirs;
}

}  // namespace

std::string MergeSaveText(const std::string& base, const std::string& theirs, const std::string& mine) {
    const Entries b(base), t(theirs), m(mine);
    std::vector<std::string> keys, values;
    std::map<std::string, bool> done;
    for (const std::string& key : m.keys) {
        // Looking up a new key in done creates it as false, so a repeated key is merged once, at
        // its first position.
        if (done[key]) continue;
        done[key] = true;
        keys.push_back(key);
        values.push_back(MergeValue(key, b.Find(key), t.Find(key), *m.Find(key)));
    }
    for (const std::string& key : t.keys) {
        if (done[key]) continue;
        done[key] = true;
        keys.push_back(key);
        values.push_back(*t.Find(key));
    }
    return SaveData::JoinText(keys, values);
}

void MergeSavesIn(platform::FileSettings& settings) {
    // The function captures nothing, so it depends on no object that could go away before the
    // settings do.
    settings.merge = [](const std::string& key, const std::string& base, const std::string& theirs,
                        const std::string& mine) {
        return key == SaveData::kSettingName ? MergeSaveText(base, theirs, mine) : mine;
    };
}

}  // namespace slidecoop

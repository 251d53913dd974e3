#pragma once
// How the progress of two copies of the game sharing one save comes
// together: each key of the stored text follows a rule, found by its name.
// Progress only ever grows (a level once completed stays completed, a best
// only gets lower), and settings follow the last change. A key no entry
// names is a setting.
#include <span>
#include <string>
#include <string_view>

namespace slidecoop {

namespace platform {
class FileSettings;
}

enum class MergeRule {
    Latest,  // the copy that changed it last wins
    Grows,   // a flag: once true, true
    Lowest,  // a fewest-moves best: the lower of two wins (0 or less is none)
};

struct KeyRule {
    // The key itself, or, ending in '-', the start of a family of keys ("level-completed-{0}").
    std::string_view key;
    MergeRule rule;
};

// The rules of every key the game stores that is not a setting.
inline constexpr KeyRule kKeyRules[] = {
    {"level-unlocked-", MergeRule::Grows},
    {"level-completed-", MergeRule::Grows},
    {"challenge-on-level-", MergeRule::Grows},
    {"skin-available-", MergeRule::Grows},
    {"tutorial", MergeRule::Grows},
    {"is-tutorial-event", MergeRule::Grows},
    {"review-", MergeRule::Grows},
    {"level-best-", MergeRule::Lowest},
    {"challenge-best-", MergeRule::Lowest},
    {"daily-best-", MergeRule::Lowest},
};

MergeRule RuleOf(std::string_view key, std::span<const KeyRule> rules = kKeyRules);

// The stored text to write when this copy changed `base` into `mine` and
// another copy stored `theirs` meanwhile: every key by its rule; a setting
// this copy did not change keeps the other copy's value. Entries keep this
// copy's order, the other copy's new keys follow.
std::string MergeSaveText(const std::string& base, const std::string& theirs, const std::string& mine);

// Makes the settings file merge the stored text this way whenever another
// copy changed it too (its other settings: this copy's change wins).
void MergeSavesIn(platform::FileSettings& settings);

}  // namespace slidecoop

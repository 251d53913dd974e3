/*
 * Keeps the lowest positive move count under a string key, working through IntStore so that only
 * SaveDataInts touches SaveData, and reading through BestOf so that a missing, malformed or
 * non-positive value counts as no best.
 */
#include "assist/Best.h"

#include <limits>

#include "save/SaveData.h"

namespace slidecoop::assist {

std::optional<int> SaveDataInts::ReadInt(const std::string& key) {
    if (!m_save.IsKeyExist(key)) return std::nullopt;
    long long value = 0;
    // The bounds are those of int, so a value that passes fits the cast below.
    if (!SaveData::ParseInt(m_save.GetString(key), std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                            value))
        return std::nullopt;
    return static_cast<int>(value);
}

void SaveDataInts::WriteInt(const std::string& key, int value) { m_save.SetInt(key, value); }

std::string LevelBestKey(int level) { return "level-best-" + std::to_string(level); }
std::string ChallengeBestKey(int challenge) { return "challenge-best-" + std::to_string(challenge); }

std::optional<int> BestOf(IntStore& store, const std::string& key) {
    const std::optional<int> kept = store.ReadInt(key);
    if (!kept || *kept <= 0) return std::nullopt;
    return kept;
}

bool KeepBest(IntStore& store, const std::string& key, int moves) {
    if (moves <= 0) return false;
    const std::optional<int> best = BestOf(store, key);
    // With 12 kept, 12 and 13 return false and 11 is written.
    if (best && *best <= moves) return false;
    store.WriteInt(key, moves);
    return true;
}

}  // namespace slidecoop::assist

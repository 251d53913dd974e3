#pragma once
// The fewest moves of a win, kept per board under a key of its own in the
// save store. A kept best only ever improves: a longer win leaves it alone.
// Levels and challenges keep theirs under `level-best-{n}` and
// `challenge-best-{n}`; any other kind of board picks its own key and keeps
// its best through the same calls.
#include <optional>
#include <string>

namespace slidecoop {
class SaveData;
}

namespace slidecoop::assist {

// Whole numbers by key: the part of the save store a best needs.
class IntStore {
public:
    virtual ~IntStore() = default;
    // Nothing when the key is not stored or does not hold a whole number.
    virtual std::optional<int> ReadInt(const std::string& key) = 0;
    virtual void WriteInt(const std::string& key, int value) = 0;
};

// The game's save store as an IntStore.
class SaveDataInts : public IntStore {
public:
    explicit SaveDataInts(SaveData& save) : m_save(save) {}
    std::optional<int> ReadInt(const std::string& key) override;
    void WriteInt(const std::string& key, int value) override;

private:
    SaveData& m_save;
};

std::string LevelBestKey(int level);
std::string ChallengeBestKey(int challenge);

// The kept best, or nothing (never won, or a stored value that is not a
// positive number: such a value is replaced by the next win).
std::optional<int> BestOf(IntStore& store, const std::string& key);

// A win in `moves`: kept when there is no best yet or it is lower than the
// best. True when it was kept.
bool KeepBest(IntStore& store, const std::string& key, int moves);

}  // namespace slidecoop::assist

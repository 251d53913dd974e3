#pragma once
// The searches' table of boards seen: open addressing over indices into the
// search's node list, each slot keeping part of the board's hash beside its
// index so that most mismatches are told without reading the board. Boards
// are only ever added, so no deletion is needed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "levelkit/CompactBoard.h"

namespace slidecoop::levelkit {

class StateTable {
public:
    explicit StateTable(const std::vector<State>& nodes) : m_nodes(nodes) { m_slots.assign(1 << 12, kEmpty); }

    // Forgets every board, keeping the memory.
    void Clear() {
        std::fill(m_slots.begin(), m_slots.end(), kEmpty);
        m_count = 0;
    }

    // The index of the board, or -1 when it is not in the table.
    std::int64_t Find(const State& s) const {
        const std::size_t hash = StateHash{}(s);
        const std::uint64_t tag = Tag(hash);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask; m_slots[i] != kEmpty; i = (i + 1) & mask)
            if ((m_slots[i] & kTagMask) == tag && m_nodes[Index(m_slots[i])] == s) return Index(m_slots[i]);
        return -1;
    }

    // The index of the board, or -1 after adding `candidate` as the new one.
    std::int64_t FindOrAdd(const State& s, std::uint32_t candidate) {
        if ((m_count + 1) * 2 > m_slots.size()) Grow();
        const std::size_t hash = StateHash{}(s);
        const std::uint64_t tag = Tag(hash);
        const std::size_t mask = m_slots.size() - 1;
        std::size_t i = hash & mask;
        for (; m_slots[i] != kEmpty; i = (i + 1) & mask)
            if ((m_slots[i] & kTagMask) == tag && m_nodes[Index(m_slots[i])] == s) return Index(m_slots[i]);
        m_slots[i] = tag | candidate;
        ++m_count;
        return -1;
    }

private:
    static constexpr std::uint64_t kEmpty = std::numeric_limits<std::uint64_t>::max();
    static constexpr std::uint64_t kTagMask = 0xffffffff00000000ull;
    static std::uint64_t Tag(std::size_t hash) { return static_cast<std::uint64_t>(hash) & kTagMask; }
    static std::uint32_t Index(std::uint64_t slot) { return static_cast<std::uint32_t>(slot); }
    void Grow() {
        std::vector<std::uint64_t> old;
        old.swap(m_slots);
        m_slots.assign(old.size() * 2, kEmpty);
        const std::size_t mask = m_slots.size() - 1;
        for (std::uint64_t slot : old) {
            if (slot == kEmpty) continue;
            std::size_t i = StateHash{}(m_nodes[Index(slot)]) & mask;
            while (m_slots[i] != kEmpty) i = (i + 1) & mask;
            m_slots[i] = slot;
        }
    }
    const std::vector<State>& m_nodes;
    std::vector<std::uint64_t> m_slots;
    std::size_t m_count = 0;
};

inline std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

}  // namespace slidecoop::levelkit

#pragma once
// The searches' table of boards seen: open addressing over indices into the
// search's node list. Boards are only ever added, so no deletion is needed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "levelkit/Model.h"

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
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = StateHash{}(s)&mask; m_slots[i] != kEmpty; i = (i + 1) & mask)
            if (m_nodes[m_slots[i]] == s) return m_slots[i];
        return -1;
    }

    // The index of the board, or -1 after adding `candidate` as the new one.
    std::int64_t FindOrAdd(const State& s, std::uint32_t candidate) {
        if ((m_count + 1) * 2 > m_slots.size()) Grow();
        const std::size_t mask = m_slots.size() - 1;
        std::size_t i = StateHash{}(s)&mask;
        while (m_slots[i] != kEmpty) {
            if (m_nodes[m_slots[i]] == s) return m_slots[i];
            i = (i + 1) & mask;
        }
        m_slots[i] = candidate;
        ++m_count;
        return -1;
    }

private:
    static constexpr std::uint32_t kEmpty = std::numeric_limits<std::uint32_t>::max();
    void Grow() {
        std::vector<std::uint32_t> old;
        old.swap(m_slots);
        m_slots.assign(old.size() * 2, kEmpty);
        const std::size_t mask = m_slots.size() - 1;
        for (std::uint32_t idx : old) {
            if (idx == kEmpty) continue;
            std::size_t i = StateHash{}(m_nodes[idx]) & mask;
            while (m_slots[i] != kEmpty) i = (i + 1) & mask;
            m_slots[i] = idx;
        }
    }
    const std::vector<State>& m_nodes;
    std::vector<std::uint32_t> m_slots;
    std::size_t m_count = 0;
};

inline std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

}  // namespace slidecoop::levelkit

/*
 * Adds up totals per folder in a hash table with linear probing. The entries lie in a plain vector
 * in the order added, and slots_ holds their positions plus one, so growing rebuilds the index
 * without moving entries between slots.
 */
#include "SorvikCore/AncestorSums.hpp"

#include <algorithm>

namespace sorvik {

namespace {

// A power of two, as the mask needs; doubling keeps it so.
constexpr std::size_t initialSlots = 256;

std::size_t slotOf(NodeID folder, std::size_t mask) {
    // Fibonacci hashing spreads the neighbouring ids of siblings over the table.
    return (static_cast<std::size_t>(folder.rawValue) * 0x9E3779B97F4A7C15ULL >> 32) & mask;
}

} // namespace

void AncestorSums::add(NodeID folder, const AncestorTotals& totals) {
    // Keeps at least half the slots free, so a probe is sure to end at a 0. With 256 slots, 128
    // entries fit and the next call grows. It must come before the mask, which an empty table
    // would make useless.
    if ((entries_.size() + 1) * 2 > slots_.size())
        grow();
    const auto mask = slots_.size() - 1;
    for (auto slot = slotOf(folder, mask);; slot = (slot + 1) & mask) {
        const auto index = slots_[slot];
        if (index == 0) {
            entries_.emplace_back(folder, totals);
            // The size after the append is the new entry's index plus one.
            slots_[slot] = static_cast<std::uint32_t>(entries_.size());
            return;
        }
        auto& entry = entries_[index - 1];
        if (entry.first == folder) {
            entry.second.add(totals);
            return;
        }
    }
}

// Both vectors keep their memory, and the table its size, for the next round.
void AncestorSums::clear() {
    entries_.clear();
    std::fill(slots_.begin(), slots_.end(), 0);
}

void AncestorSums::grow() {
    slots_.assign(std::max(initialSlots, slots_.size() * 2), 0);
    const auto mask = slots_.size() - 1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        auto slot = slotOf(entries_[i].first, mask);
        // The entries are distinct folders, so finding a free slot needs no comparison.
        while (slots_[slot] != 0)
            slot = (slot + 1) & mask;
        slots_[slot] = static_cast<std::uint32_t>(i + 1);
    }
}

} // namespace sorvik

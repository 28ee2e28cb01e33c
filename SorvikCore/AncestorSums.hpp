// The totals to add to each folder of a set, gathered from many listings whose ancestors overlap,
// so that each folder is written once. Kept from use to use, so that gathering allocates nothing
// once it has grown.
#pragma once

#include "SorvikCore/AncestorTotals.hpp"
#include "SorvikCore/NodeID.hpp"

#include <cstdint>
#include <utility>
#include <vector>

namespace sorvik {

class AncestorSums {
public:
    void add(NodeID folder, const AncestorTotals& totals);
    // Each folder once, in the order first added.
    const std::vector<std::pair<NodeID, AncestorTotals>>& entries() const { return entries_; }
    void clear();

private:
    void grow();

    std::vector<std::pair<NodeID, AncestorTotals>> entries_;
    // An open-addressed index into the entries: an entry's index + 1, or 0 for a free slot. Its
    // size is a power of two, at least twice the entries.
    std::vector<std::uint32_t> slots_;
};

} // namespace sorvik

// The folders of a scan tree whose total leaves something out: each folder that holds, somewhere
// below it, a folder the scan could not read or did not list whole, with one such folder as the
// reason (an unreadable one before one cut short). Worked out in one pass over the tree's states
// when asked, never by the scan itself, which stays as fast as before. A value; main thread.
#pragma once

#include "SorvikCore/NodeID.hpp"
#include "SorvikCore/ScanState.hpp"
#include "SorvikCore/ScanTree.hpp"

#include <optional>
#include <unordered_map>

namespace sorvik {

class UnreadParts {
public:
    // A folder below the asked one that was not read whole, and its state.
    struct Below {
        NodeID node;
        ScanState state;
        friend bool operator==(const Below&, const Below&) = default;
    };

    UnreadParts() = default;
    explicit UnreadParts(const ScanTree& tree);

    // None for a node with nothing unread below it, or one the tree lacks.
    std::optional<Below> below(NodeID id) const;
    bool empty() const { return below_.empty(); }

private:
    std::unordered_map<NodeID, Below> below_;
};

} // namespace sorvik

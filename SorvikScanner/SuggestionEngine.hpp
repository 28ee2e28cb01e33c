// Proposes cleanup candidates from a scan tree: a walk under the tree's lock picks what is worth
// proposing from the six stored bytes of each node, largest first, then each pick gets its full
// verdict after the lock is released and lands in a suggestion group or is dropped. An immutable
// value; each call is independent.
#pragma once

#include "SorvikClassification/ApplicationInventory.hpp"
#include "SorvikCore/CleanupCandidate.hpp"
#include "SorvikCore/ScanTree.hpp"
#include "SorvikScanner/NodeContextBuilder.hpp"
#include "SorvikScanner/SuggestionOptions.hpp"

#include <memory>
#include <vector>

namespace sorvik {

class SuggestionEngine {
public:
    // Why the walk proposed a node.
    enum class Hint { cleanup, largeImportant, unknown };

    // What the walk copies out of the tree for one proposed node.
    struct Snapshot {
        NodeID id;
        Hint hint = Hint::cleanup;
        ClassificationContext context;
        CompactClassification compact;
        std::string url;
        std::string name;
        NodeKind kind = NodeKind::file;
        std::int64_t allocated = 0;
        std::int64_t logical = 0;
        std::optional<Date> modified; // the newest in the subtree, else the node's own
        std::optional<Date> accessed;
    };

    SuggestionEngine(NodeContextBuilder builder, std::shared_ptr<const ApplicationInventory> inventory)
        : builder_(std::move(builder)), inventory_(std::move(inventory)) {}
    SuggestionEngine(ClassificationEngine classifier, std::shared_ptr<const ApplicationInventory> inventory,
                     std::shared_ptr<const ClassificationRefiner> refiner)
        : SuggestionEngine(NodeContextBuilder(std::move(classifier), std::move(refiner)),
                           std::move(inventory)) {}

    // Candidates in snapshot order, largest allocated size first; `now` dates age-dependent rules.
    std::vector<CleanupCandidate> candidates(const ScanTree& tree, const SuggestionOptions& options,
                                             Date now) const;

    // The walk, for a caller inside the tree's read block.
    std::vector<Snapshot> snapshots(const ScanTreeReader& reader, const SuggestionOptions& options) const;

    // The allocated bytes of the candidates, each path counted once and nothing inside a counted
    // folder again; paths compared byte for byte.
    static std::int64_t reclaimableBytes(const std::vector<const CleanupCandidate*>& candidates);

private:
    std::optional<CleanupCandidate> judge(const Snapshot& snapshot, const SuggestionOptions& options,
                                          Date now) const;

    NodeContextBuilder builder_;
    std::shared_ptr<const ApplicationInventory> inventory_;
};

} // namespace sorvik

// Gives every node of a restored scan tree the compact classification the current rule catalogue
// would give it, from what the tree holds alone (names, flags, sizes, dates, project markers),
// without touching the disk. Folders are judged before their contents, so what a folder hands down
// is always the new verdict.
#pragma once

#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikCore/CompactClassification.hpp"
#include "SorvikCore/Date.hpp"
#include "SorvikCore/NodeID.hpp"
#include "SorvikCore/ScanTree.hpp"
#include "SorvikCore/ScanTreeReader.hpp"

#include <vector>

namespace sorvik::TreeReclassifier {

// One change to apply.
struct Pending {
    NodeID id;
    CompactClassification classification;

    friend bool operator==(const Pending&, const Pending&) = default;
};

// Computes the changes in one read block, then applies each through the tree, which moves the
// category totals and marks the node for the next save. `now` is the reference for age rules.
void reclassify(ScanTree& tree, const ClassificationEngine& engine, Date now);

// The nodes whose classification differs from the current catalogue's, in id order.
std::vector<Pending> pendingChanges(const ScanTreeReader& reader, const ClassificationEngine& engine,
                                    Date now);

} // namespace sorvik::TreeReclassifier

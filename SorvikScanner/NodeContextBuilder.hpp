// Rebuilds, for one node of a scan tree, what the classification engine needs: the node's context
// with the classification it inherits from its ancestors, and from that the full verdict refined by
// the knowledge base and merged by the safety guard. An immutable value; every operation reads the
// tree in one read block and classifies after the lock is released, so it may run beside scanner
// threads that keep inserting.
#pragma once

#include "SorvikClassification/ApplicationInventory.hpp"
#include "SorvikClassification/ClassificationContext.hpp"
#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikClassification/ClassificationRefiner.hpp"
#include "SorvikCore/ClassificationResult.hpp"
#include "SorvikCore/CompactClassification.hpp"
#include "SorvikCore/Date.hpp"
#include "SorvikCore/DeepMetadata.hpp"
#include "SorvikCore/NodeID.hpp"
#include "SorvikCore/NodeKind.hpp"
#include "SorvikCore/ProjectMarkers.hpp"
#include "SorvikCore/ScanTree.hpp"
#include "SorvikCore/ScanTreeReader.hpp"

#include <memory>
#include <optional>
#include <string>

namespace sorvik {

class NodeContextBuilder {
public:
    // The starting state of a folder rescan.
    struct WorkContext {
        std::string path; // as the tree spells it
        NodeKind kind = NodeKind::directory;
        CompactClassification classification; // as stored
        std::optional<CompactClassification> inherited;
        std::optional<std::string> inheritedFromPath; // the ancestor whose rule covers its contents
        ProjectMarkers parentMarkers;                 // none for the root

        friend bool operator==(const WorkContext&, const WorkContext&) = default;
    };

    // `refiner` is the knowledge base's when one is loaded.
    explicit NodeContextBuilder(ClassificationEngine classifier,
                                std::shared_ptr<const ClassificationRefiner> refiner = nullptr);

    const ClassificationEngine& classifier() const { return classifier_; }
    const std::shared_ptr<const ClassificationRefiner>& refiner() const { return refiner_; }

    // None unless the tree holds the node, it is not removed and it is a folder.
    std::optional<WorkContext> workContext(NodeID id, const ScanTree& tree) const;

    // None only when the tree does not hold the node; a removed node still has one.
    std::optional<ClassificationContext> context(NodeID id, const ScanTree& tree) const;
    // For a caller inside a read block that already holds the tree's lock.
    std::optional<ClassificationContext> context(NodeID id, const ScanTreeReader& reader) const;

    // The node's full verdict from its context and stored compact classification. The item's
    // deep metadata, when given, supplies the bundle identifier, quarantine agent and download
    // sources. None only when the tree does not hold the node.
    std::optional<ClassificationResult> classify(NodeID id, const ScanTree& tree,
                                                 const ApplicationInventory* inventory,
                                                 const DeepMetadata* metadata, Date now) const;

    // The engine's verdict, refined and merged through the safety guard when a refiner is loaded;
    // the refined category may replace one that no real rule gave.
    ClassificationResult classifyContext(const ClassificationContext& context,
                                         std::optional<CompactClassification> compact,
                                         const ApplicationInventory* inventory, Date now) const;

private:
    struct Inheritance {
        std::optional<CompactClassification> classification;
        std::optional<std::string> fromPath;
    };

    // Walks the ancestors from the root down to the parent; the nearest one that qualifies wins,
    // separately for the classification and for the path.
    static Inheritance inheritanceFromAncestors(NodeID id, const ScanTreeReader& reader);

    ClassificationEngine classifier_;
    std::shared_ptr<const ClassificationRefiner> refiner_;
};

} // namespace sorvik

// Everything the inspector shows about one node of the current scan: the node, its full verdict
// with deep metadata and the knowledge refiner, its deep metadata, the ancestor whose rule it
// inherits and up to six siblings under the same rule. Also turns a node into a cleanup candidate.
// Lives on the main thread; the metadata, the verdict and the sibling walk of a load run elsewhere.
#pragma once

#include "Sorvik/Controllers/TaskHandle.hpp"
#include "SorvikClassification/ApplicationInventory.hpp"
#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikClassification/ClassificationRefiner.hpp"
#include "SorvikCore/ClassificationResult.hpp"
#include "SorvikCore/CleanupCandidate.hpp"
#include "SorvikCore/DeepMetadata.hpp"
#include "SorvikCore/FileNode.hpp"
#include "SorvikCore/NodeID.hpp"
#include "SorvikCore/ScanTree.hpp"
#include "SorvikCore/ScanTreeReader.hpp"
#include "SorvikScanner/MetadataCollector.hpp"
#include "SorvikScanner/NodeContextBuilder.hpp"

#include <QObject>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sorvik {

class InspectorController final : public QObject {
    Q_OBJECT

public:
    static constexpr std::size_t relatedLimit = 6;

    InspectorController(ClassificationEngine classifier,
                        std::shared_ptr<const ApplicationInventory> inventory, QObject* parent = nullptr);

    // As last read from the tree.
    const std::optional<FileNode>& node() const { return node_; }
    // Computed with the deep metadata, the inventory, the refiner and the date of the load.
    const std::optional<ClassificationResult>& classification() const { return classification_; }
    // None for a small-items group.
    const std::optional<DeepMetadata>& metadata() const { return metadata_; }
    // The ancestor whose compact classification the node inherited.
    const std::optional<FileNode>& claimRoot() const { return claimRoot_; }
    // Siblings under the same catalogue rule, largest on disk first.
    const std::vector<FileNode>& related() const { return related_; }
    // A load has started and its result has not been applied.
    bool isLoading() const { return isLoading_; }
    // The last load started, also once it ended or was cancelled.
    const std::shared_ptr<TaskHandle>& loadTask() const { return loadTask_; }
    // "<tree identity>-<node id>-<revision>" of the last load started.
    const std::optional<std::string>& loadedKey() const { return loadedKey_; }
    const ClassificationEngine& classifier() const { return classifier_; }
    const std::shared_ptr<const ApplicationInventory>& inventory() const { return inventory_; }
    const std::shared_ptr<const ClassificationRefiner>& refiner() const { return refiner_; }

    // Read at the start of each load and each candidate; every call notifies.
    void setRefiner(std::shared_ptr<const ClassificationRefiner> refiner);

    // Cancels the load and forgets the node.
    void clear();
    // Inspects the node unless the same tree, node and revision were loaded last. Without a node,
    // a tree or a node the tree holds, the inspector is cleared. The values arrive later on the
    // main thread; for the same node the previous ones stay until then.
    void load(std::optional<NodeID> id, const std::shared_ptr<ScanTree>& tree, std::int64_t revision);
    // The node as a review item, judged now without deep metadata; none for an unknown node, a
    // small-items group, the scan root, or a node without a verdict. Protected nodes get one too.
    std::optional<CleanupCandidate> makeCandidate(NodeID id, const ScanTree& tree) const;

    // Up to six siblings of `id` that are not removed and share the rule of `node`'s compact
    // classification, largest on disk first; none for the root or a node without a rule.
    static std::vector<FileNode> relatedNodes(const ScanTreeReader& reader, NodeID id, const FileNode& node);
    // Two live trees never share an identity.
    static std::string loadKey(const ScanTree& tree, NodeID id, std::int64_t revision);

signals:
    void nodeChanged();
    void classificationChanged();
    void metadataChanged();
    void claimRootChanged();
    void relatedChanged();
    void isLoadingChanged();
    void loadTaskChanged();
    void loadedKeyChanged();
    void refinerChanged();

private:
    // What the background part of a load finds.
    struct Loaded {
        std::optional<ClassificationResult> classification;
        std::optional<DeepMetadata> metadata;
        std::optional<FileNode> claimRoot;
        std::vector<FileNode> related;
    };

    // Off the main thread, on values captured when the load started.
    static Loaded inspect(const NodeContextBuilder& builder, const ApplicationInventory* inventory,
                          const MetadataCollector& collector, const FileNode& node, const ScanTree& tree);

    void setNode(std::optional<FileNode> node);
    void setClassification(std::optional<ClassificationResult> classification);
    void setMetadata(std::optional<DeepMetadata> metadata);
    void setClaimRoot(std::optional<FileNode> root);
    void setRelated(std::vector<FileNode> related);
    void setIsLoading(bool loading);
    void setLoadTask(std::shared_ptr<TaskHandle> task);
    void setLoadedKey(std::optional<std::string> key);

    std::optional<FileNode> node_;
    std::optional<ClassificationResult> classification_;
    std::optional<DeepMetadata> metadata_;
    std::optional<FileNode> claimRoot_;
    std::vector<FileNode> related_;
    bool isLoading_ = false;
    std::shared_ptr<TaskHandle> loadTask_;
    std::optional<std::string> loadedKey_;
    const ClassificationEngine classifier_;
    const std::shared_ptr<const ApplicationInventory> inventory_;
    const MetadataCollector metadataCollector_{};
    std::shared_ptr<const ClassificationRefiner> refiner_;
};

} // namespace sorvik

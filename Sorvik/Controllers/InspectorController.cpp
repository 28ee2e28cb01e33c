/*
 * Loads what the inspector shows about one node and can turn a node into a cleanup candidate. load
 * puts the node itself in place at once and leaves metadata, verdict, claim root and related
 * siblings to inspect on a worker, whose result is written back in one go. A key of tree, node and
 * revision makes repeated calls free, and each new load cancels the one before, so only the newest
 * may write. makeCandidate stands apart: it classifies on the spot and neither reads nor changes
 * the inspected state.
 */
#include "Sorvik/Controllers/InspectorController.hpp"

#include "Sorvik/Services/Background.hpp"
#include "SorvikCore/Date.hpp"
#include "SorvikCore/FileCategory.hpp"
#include "SorvikCore/SuggestionGroup.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace sorvik {

namespace {

// Build outputs and package caches that are not risky go with the developer's items; everything
// else by its safety alone.
SuggestionGroup suggestionGroup(const ClassificationResult& verdict) {
    const auto safety = verdict.safetyLevel();
    const bool removable = safety == SafetyLevel::safe || safety == SafetyLevel::lowRisk ||
                           safety == SafetyLevel::reviewRequired;
    // Tested before the switch so that the category wins over the safety level. A lowRisk build
    // output lands in developerArtifacts, while a highRisk one skips this branch and ends in
    // largeButImportant.
    if (removable && rootCategory(verdict.category()) == FileCategory::developerArtifacts)
        return SuggestionGroup::developerArtifacts;
    switch (safety) {
    case SafetyLevel::safe:
    case SafetyLevel::lowRisk:
        return SuggestionGroup::safeCleanup;
    case SafetyLevel::reviewRequired:
        return SuggestionGroup::reviewRecommended;
    case SafetyLevel::unknown:
        return SuggestionGroup::unknownItems;
    case SafetyLevel::highRisk:
    case SafetyLevel::protected_:
        return SuggestionGroup::largeButImportant;
    }
    // Reached only for a value outside the enumerators, since every case above returns.
    return SuggestionGroup::unknownItems;
}

} // namespace

InspectorController::InspectorController(ClassificationEngine classifier,
                                         std::shared_ptr<const ApplicationInventory> inventory,
                                         QObject* parent)
    : QObject(parent), classifier_(std::move(classifier)), inventory_(std::move(inventory)) {}

// Cancelling comes first so that a load under way cannot write its result afterwards. That result
// would also have ended the loading state, which is why it is switched off here by hand. Dropping
// the key lets the next load of the same node run instead of being taken for a repeat.
void InspectorController::clear() {
    if (loadTask_)
        loadTask_->cancel();
    setLoadedKey(std::nullopt);
    setNode(std::nullopt);
    setClassification(std::nullopt);
    setMetadata(std::nullopt);
    setRelated({});
    setClaimRoot(std::nullopt);
    setIsLoading(false);
}

void InspectorController::load(std::optional<NodeID> id, const std::shared_ptr<ScanTree>& tree,
                               std::int64_t revision) {
    if (!id || !tree)
        return clear();
    auto fresh = tree->node(*id);
    if (!fresh)
        return clear();
    auto key = loadKey(*tree, *id, revision);
    // Refreshes with nothing new cost nothing, and a load running for this key goes on.
    if (key == loadedKey_)
        return;

    // Has to be worked out before setNode replaces the old node. The id alone is not enough,
    // because another tree can use the same id for another item, as with the root. For the same
    // node the old details stay on show until the new ones arrive, so a refresh does not blank the
    // inspector.
    const bool sameNode = node_ && node_->id == *id && node_->url == fresh->url;
    setLoadedKey(std::move(key));
    // A copy, because the worker's capture below moves the record out of fresh.
    setNode(*fresh);
    if (!sameNode) {
        setClassification(std::nullopt);
        setMetadata(std::nullopt);
        setRelated({});
        setClaimRoot(std::nullopt);
    }
    // Set before the old load is cancelled and left on by it: a cancelled load returns early and
    // never switches it off.
    setIsLoading(true);
    if (loadTask_)
        loadTask_->cancel();

    auto task = std::make_shared<TaskHandle>();
    auto finished = runInBackground(
        this,
        [builder = NodeContextBuilder(classifier_, refiner_), inventory = inventory_,
         collector = metadataCollector_, node = std::move(*fresh),
         tree] { return inspect(builder, inventory.get(), collector, node, *tree); },
        [this, task, id = *id](Loaded loaded) {
            // Only the newest load may write, and only while its node is the one inspected.
            if (task->isCancelled() || !node_ || node_->id != id)
                return;
            setClassification(std::move(loaded.classification));
            setMetadata(std::move(loaded.metadata));
            setClaimRoot(std::move(loaded.claimRoot));
            setRelated(std::move(loaded.related));
            setIsLoading(false);
        });
    task->setFinished(std::move(finished));
    setLoadTask(std::move(task));
}

InspectorController::Loaded InspectorController::inspect(const NodeContextBuilder& builder,
                                                         const ApplicationInventory* inventory,
                                                         const MetadataCollector& collector,
                                                         const FileNode& node, const ScanTree& tree) {
    // Runs on the worker and works only on its arguments, not on the controller's members.
    // Metadata is collected first because the classification takes it into account; a small items
    // group has none and is classified with a null pointer instead.
    Loaded loaded;
    if (!node.isSmallItemsGroup())
        loaded.metadata = collector.deepMetadata(node.url);
    loaded.classification = builder.classify(node.id, tree, inventory,
                                             loaded.metadata ? &*loaded.metadata : nullptr, Date::now());
    // Names the node an inherited verdict came from. If the context, its path or the node at that
    // path is missing, the claim root stays empty and the rest of the result still stands.
    if (node.compactClassification.traits.contains(ClassificationTraits::inherited))
        if (const auto context = builder.context(node.id, tree); context && context->inheritedFromPath)
            if (const auto root = tree.nodeIDForPath(*context->inheritedFromPath))
                loaded.claimRoot = tree.node(*root);
    // One read block covers the whole search, so the siblings, their rules and their sizes belong
    // to the same state of the tree.
    loaded.related =
        tree.read([&](const ScanTreeReader& reader) { return relatedNodes(reader, node.id, node); });
    return loaded;
}

std::vector<FileNode> InspectorController::relatedNodes(const ScanTreeReader& reader, NodeID id,
                                                        const FileNode& node) {
    const auto parent = reader.parent(id);
    const auto rule = node.compactClassification.ruleIndex;
    // The root has no siblings to offer. A rule index of 0 ends here too, or all siblings with
    // index 0 would count as related to each other.
    if (!parent || rule == 0)
        return {};
    std::vector<NodeID> kept;
    for (const auto child : reader.children(*parent))
        if (child != id && !reader.isRemoved(child) && reader.classification(child).ruleIndex == rule)
            kept.push_back(child);
    // Sorted as ids and cut before any record is made, so at most relatedLimit nodes are read in
    // full. The order goes by allocated size, largest first, with ties in child order.
    std::stable_sort(kept.begin(), kept.end(),
                     [&](NodeID a, NodeID b) { return reader.allocatedSize(a) > reader.allocatedSize(b); });
    kept.resize(std::min(kept.size(), relatedLimit));
    std::vector<FileNode> related;
    for (const auto sibling : kept)
        if (auto found = reader.node(sibling))
            related.push_back(std::move(*found));
    return related;
}

// Node 7 at revision 3 gives the tree's address followed by "-7-3"; revision 4 gives another key,
// so the node is loaded afresh. The dashes keep node 1 at revision 23 apart from node 12 at
// revision 3.
std::string InspectorController::loadKey(const ScanTree& tree, NodeID id, std::int64_t revision) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(&tree)) + "-" + std::to_string(id.rawValue) + "-" +
           std::to_string(revision);
}

// None for an unknown node, a small items group, the scan root (depth 0) or a node without a
// verdict. The verdict is computed anew on the calling thread and without metadata, so it can
// differ from the one the inspector shows.
std::optional<CleanupCandidate> InspectorController::makeCandidate(NodeID id, const ScanTree& tree) const {
    const auto node = tree.node(id);
    if (!node || node->isSmallItemsGroup() || node->depth < 1)
        return std::nullopt;
    const auto verdict =
        NodeContextBuilder(classifier_, refiner_).classify(id, tree, inventory_.get(), nullptr, Date::now());
    if (!verdict)
        return std::nullopt;
    // The logical size stands in only when no allocated size is known; a known 0 stays 0. The
    // newest modification date, where there is one, takes precedence over the node's own.
    return CleanupCandidate({.nodeID = id,
                             .url = node->url,
                             .name = node->name,
                             .kind = node->kind,
                             .allocatedBytes = node->allocatedByteSize.value_or(node->byteSize),
                             .logicalBytes = node->byteSize,
                             .classification = *verdict,
                             .group = suggestionGroup(*verdict),
                             .modifiedAt = node->newestModifiedAt ? node->newestModifiedAt : node->modifiedAt,
                             .accessedAt = node->accessedAt,
                             .appearsActivelyUsed = verdict->appearsActivelyUsed()});
}

// Signals on every call, even for the same refiner. It starts no load: the new refiner serves
// later loads and candidates.
void InspectorController::setRefiner(std::shared_ptr<const ClassificationRefiner> refiner) {
    refiner_ = std::move(refiner);
    emit refinerChanged();
}

void InspectorController::setNode(std::optional<FileNode> node) {
    if (node == node_)
        return;
    node_ = std::move(node);
    emit nodeChanged();
}

void InspectorController::setClassification(std::optional<ClassificationResult> classification) {
    if (classification == classification_)
        return;
    classification_ = std::move(classification);
    emit classificationChanged();
}

void InspectorController::setMetadata(std::optional<DeepMetadata> metadata) {
    if (metadata == metadata_)
        return;
    metadata_ = std::move(metadata);
    emit metadataChanged();
}

void InspectorController::setClaimRoot(std::optional<FileNode> root) {
    if (root == claimRoot_)
        return;
    claimRoot_ = std::move(root);
    emit claimRootChanged();
}

void InspectorController::setRelated(std::vector<FileNode> related) {
    if (related == related_)
        return;
    related_ = std::move(related);
    emit relatedChanged();
}

void InspectorController::setIsLoading(bool loading) {
    if (loading == isLoading_)
        return;
    isLoading_ = loading;
    emit isLoadingChanged();
}

void InspectorController::setLoadTask(std::shared_ptr<TaskHandle> task) {
    if (task == loadTask_)
        return;
    loadTask_ = std::move(task);
    emit loadTaskChanged();
}

// Set when a load starts, not when it ends, which is how a second call for the same key leaves the
// running load alone.
void InspectorController::setLoadedKey(std::optional<std::string> key) {
    if (key == loadedKey_)
        return;
    loadedKey_ = std::move(key);
    emit loadedKeyChanged();
}

} // namespace sorvik

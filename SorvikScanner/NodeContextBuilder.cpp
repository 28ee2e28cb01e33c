/*
 * Turns one node of a scan tree into classifier input and then into a verdict. A walk over the
 * ancestors yields what the node inherits; context adds the node's own sizes, dates, state and
 * markers, and classify passes the result to the engine and the optional refiner. workContext uses
 * the same walk but returns only what a folder rescan starts from.
 */
#include "SorvikScanner/NodeContextBuilder.hpp"

#include "SorvikClassification/SafetyGuard.hpp"
#include "SorvikCore/PathUtilities.hpp"

#include <utility>

namespace sorvik {

NodeContextBuilder::NodeContextBuilder(ClassificationEngine classifier,
                                       std::shared_ptr<const ClassificationRefiner> refiner)
    : classifier_(std::move(classifier)), refiner_(std::move(refiner)) {}

// The tree must hold the node, which both callers check first, because the ancestry ends with the
// node itself and that entry is removed. For the root nothing remains, so both results stay empty.
NodeContextBuilder::Inheritance NodeContextBuilder::inheritanceFromAncestors(NodeID id,
                                                                             const ScanTreeReader& reader) {
    Inheritance inheritance;
    auto ancestry = reader.ancestry(id);
    ancestry.pop_back(); // the node itself
    for (const auto ancestor : ancestry) {
        const auto compact = reader.classification(ancestor);
        // An ancestor that only inherited passes its classification on, but the path keeps naming
        // the folder whose rule covers what lies inside.
        if (compact.traits.contains(ClassificationTraits::coversContents))
            inheritance.fromPath = reader.path(ancestor);
        // Each step feeds the result so far into the next, so the order from the root down
        // matters: a nearer ancestor decides last. The path follows its own test: with folders
        // A/B/C above the node, of which A and C cover their contents, it ends as C's; if only A
        // does, it stays A's.
        inheritance.classification =
            ClassificationEngine::inheritableClassification(compact, inheritance.classification);
    }
    return inheritance;
}

std::optional<NodeContextBuilder::WorkContext> NodeContextBuilder::workContext(NodeID id,
                                                                               const ScanTree& tree) const {
    return tree.read([&](const ScanTreeReader& reader) -> std::optional<WorkContext> {
        // contains must come first, since the other lookups are made only for a node the tree
        // holds.
        if (!reader.contains(id) || reader.isRemoved(id) || !reader.flags(id).contains(NodeFlags::directory))
            return std::nullopt;
        auto inheritance = inheritanceFromAncestors(id, reader);
        const auto parent = reader.parent(id);
        return WorkContext{
            .path = reader.path(id),
            .kind = reader.flags(id).kind(),
            .classification = reader.classification(id),
            .inherited = inheritance.classification,
            .inheritedFromPath = std::move(inheritance.fromPath),
            .parentMarkers = parent ? reader.markers(*parent) : ProjectMarkers{},
        };
    });
}

std::optional<ClassificationContext> NodeContextBuilder::context(NodeID id, const ScanTree& tree) const {
    return tree.read([&](const ScanTreeReader& reader) { return context(id, reader); });
}

std::optional<ClassificationContext> NodeContextBuilder::context(NodeID id,
                                                                 const ScanTreeReader& reader) const {
    if (!reader.contains(id))
        return std::nullopt;
    const auto flags = reader.flags(id);
    // A group has the path of its folder but is a node of its own, so the flag decides below which
    // name and kind the engine sees.
    const bool isGroup = flags.contains(NodeFlags::smallItems);
    const bool isFolder = flags.contains(NodeFlags::directory);
    const auto path = reader.path(id);
    const auto parent = reader.parent(id);
    // For a group, the ancestors include the folder it stands for, so that folder's classification
    // can be inherited as well.
    auto inheritance = inheritanceFromAncestors(id, reader);

    // A group stands for files of its folder, whose path it carries: it is judged as that folder.
    ClassificationContext context(classifier_.location(path),
                                  isGroup ? std::string(PathUtilities::lastComponent(path))
                                          : std::string(reader.name(id)),
                                  isGroup ? NodeKind::directory : flags.kind(), flags);
    context.logicalSize = reader.logicalSize(id);
    context.allocatedSize = reader.allocatedSize(id);
    context.modified = reader.modified(id);
    // Set only for nodes that stand for several items; for a single file the field keeps its
    // default and modified alone tells its age.
    if (isGroup || isFolder)
        context.newestModified = reader.newestModified(id);
    // A node has one state, so at most one of these two is true, and for files and groups without
    // the directory flag both are false.
    context.contentsUnread = isFolder && reader.state(id) == ScanState::inaccessible;
    context.contentsPartlyUnread = isFolder && reader.state(id) == ScanState::partial;
    context.accessed = reader.accessed(id);
    context.created = reader.created(id);
    context.fileCount = reader.fileCount(id);
    if (parent)
        context.parentMarkers = reader.markers(*parent);
    // A folder not yet listed has found no markers yet, which is not the same as having none.
    if (isFolder && reader.state(id) != ScanState::pending)
        context.ownMarkers = reader.markers(id);
    context.inherited = inheritance.classification;
    context.inheritedFromPath = std::move(inheritance.fromPath);
    return context;
}

std::optional<ClassificationResult> NodeContextBuilder::classify(NodeID id, const ScanTree& tree,
                                                                 const ApplicationInventory* inventory,
                                                                 const DeepMetadata* metadata,
                                                                 Date now) const {
    // The context and the stored classification are taken in the same read block, so a scanner
    // thread cannot change the node between the two reads.
    auto read = tree.read([&](const ScanTreeReader& reader) {
        // This runs even for an unknown node, before context's empty result is seen, so it needs
        // its own contains check.
        const auto compact = reader.contains(id) ? std::optional(reader.classification(id)) : std::nullopt;
        return std::pair(context(id, reader), compact);
    });
    auto& [context, compact] = read;
    if (!context)
        return std::nullopt;
    // Without metadata these three fields stay as the context was built, since the tree does not
    // supply them.
    if (metadata) {
        context->bundleIdentifier = metadata->bundleIdentifier;
        context->quarantineAgent = metadata->quarantineAgent;
        context->downloadSources = metadata->downloadSources;
    }
    return classifyContext(*context, compact, inventory, now);
}

ClassificationResult NodeContextBuilder::classifyContext(const ClassificationContext& context,
                                                         std::optional<CompactClassification> compact,
                                                         const ApplicationInventory* inventory,
                                                         Date now) const {
    auto verdict = classifier_.classify(context, compact, inventory, now);
    // With no refiner the engine's verdict is returned as it is, without passing through the
    // merge.
    if (!refiner_)
        return verdict;
    const auto refined = refiner_->refine(verdict, context, inventory, now);
    // One of the three conditions is enough. A verdict with a known category from a specific rule
    // keeps its preference unless the stored classification carries the fallback trait; when
    // compact is absent, the verdict alone decides.
    const bool preferRefinedCategory =
        verdict.category() == FileCategory::unknown ||
        (compact && compact->traits.contains(ClassificationTraits::fallback)) ||
        verdict.ruleIdentifier() == ClassificationEngine::unknownRuleIdentifier;
    return SafetyGuard::merge(verdict, refined, preferRefinedCategory);
}

} // namespace sorvik

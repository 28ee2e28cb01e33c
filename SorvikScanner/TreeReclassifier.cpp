#include "SorvikScanner/TreeReclassifier.hpp"

#include "SorvikClassification/ClassificationContext.hpp"
#include "SorvikClassification/ClassificationLocation.hpp"
#include "SorvikCore/PathUtilities.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace sorvik::TreeReclassifier {

namespace {

constexpr std::uint32_t none = NodeID::absentRawValue;

// What one pass keeps per node. Parents always have smaller ids than their children, so a
// parent's entries are ready when its children are reached. Only folders keep a location, in a
// side list, so that a tree of millions of files costs a few bytes per file.
class Pass {
public:
    Pass(const ScanTreeReader& reader, const ClassificationEngine& engine, Date now)
        : reader_(reader), engine_(engine), now_(now), inherited_(reader.nodeCount()),
          coveringFolder_(reader.nodeCount(), none), locationSlot_(reader.nodeCount(), none) {}

    std::vector<Pending> run() {
        std::vector<Pending> changes;
        for (std::uint32_t raw = 0; raw < reader_.nodeCount(); ++raw) {
            const NodeID id(raw);
            if (const auto changed = visit(id))
                changes.push_back({id, *changed});
        }
        return changes;
    }

private:
    std::optional<CompactClassification> visit(NodeID id) {
        const auto flags = reader_.flags(id);
        const auto parent = reader_.parent(id);
        const auto stored = reader_.classification(id);
        const auto inherited = parent ? inherited_[parent->rawValue] : std::nullopt;
        const auto covering = parent ? coveringFolder_[parent->rawValue] : none;

        // A group has no context of its own: it follows what its folder hands down, and only when
        // that names another rule.
        if (flags.contains(NodeFlags::smallItems)) {
            if (!inherited || inherited->ruleIndex == stored.ruleIndex)
                return std::nullopt;
            auto adopted = *inherited;
            adopted.traits.insert(ClassificationTraits::inherited);
            return adopted;
        }

        const bool isFolder = flags.contains(NodeFlags::directory);
        auto location = locationOf(id, parent);
        const auto name = id == NodeID::root ? std::string(PathUtilities::lastComponent(location.path))
                                             : std::string(reader_.name(id));
        ClassificationContext context(std::move(location), name, flags.kind(), flags, reader_.logicalSize(id),
                                      reader_.allocatedSize(id));
        context.modified = reader_.modified(id);
        if (isFolder)
            context.newestModified = reader_.newestModified(id);
        if (parent)
            context.parentMarkers = reader_.markers(*parent);
        if (isFolder)
            context.ownMarkers = reader_.markers(id);
        context.inherited = inherited;
        if (covering != none)
            context.inheritedFromPath = locations_[locationSlot_[covering]].path;

        const auto fresh = engine_.compactClassification(context, nullptr, now_);
        if (isFolder) {
            inherited_[id.rawValue] = ClassificationEngine::inheritableClassification(fresh, inherited);
            coveringFolder_[id.rawValue] =
                fresh.traits.contains(ClassificationTraits::coversContents) ? id.rawValue : covering;
            locationSlot_[id.rawValue] = static_cast<std::uint32_t>(locations_.size());
            locations_.push_back(std::move(context.location));
        }
        return fresh == stored ? std::nullopt : std::optional(fresh);
    }

    // Derived from the parent's location when the parent kept one; a full path is split only for
    // the root or below a parent that is no folder.
    ClassificationLocation locationOf(NodeID id, std::optional<NodeID> parent) const {
        if (parent && locationSlot_[parent->rawValue] != none)
            return locations_[locationSlot_[parent->rawValue]].appending(reader_.name(id),
                                                                         engine_.homeComponents());
        return engine_.location(reader_.path(id));
    }

    const ScanTreeReader& reader_;
    const ClassificationEngine& engine_;
    const Date now_;
    std::vector<std::optional<CompactClassification>> inherited_; // what a folder hands down
    std::vector<std::uint32_t> coveringFolder_; // the folder whose rule covers what it hands down
    std::vector<std::uint32_t> locationSlot_;   // a folder's entry in locations_
    std::vector<ClassificationLocation> locations_;
};

} // namespace

std::vector<Pending> pendingChanges(const ScanTreeReader& reader, const ClassificationEngine& engine,
                                    Date now) {
    return Pass(reader, engine, now).run();
}

void reclassify(ScanTree& tree, const ClassificationEngine& engine, Date now) {
    const auto changes =
        tree.read([&](const ScanTreeReader& reader) { return pendingChanges(reader, engine, now); });
    // Each change takes the lock on its own, so readers are never held up for the whole list.
    for (const auto& change : changes)
        tree.setClassification(change.id, change.classification);
}

} // namespace sorvik::TreeReclassifier

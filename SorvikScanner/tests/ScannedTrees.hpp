// Rule catalogues with the home folder /Users/ann, and scan trees built the way a scan builds
// them: each folder's entries inserted in one listing, each entry classified by the engine with
// what its folder hands down, a folder's small files folded into one group.
#pragma once

#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/ScanTree.hpp"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sorvik::testing {

// The engines below are built with this folder, and the rules' paths write it as "~".
inline constexpr std::string_view home = "/Users/ann";
// A fixed time instead of the clock: with scannedAt 40 days earlier, every item has the same age
// on every run, so classifications cannot change with the day the tests run.
inline const Date now{800'000'000};
// Every scanned item carries this date, so a folder's newest date equals its own.
inline const Date scannedAt = now.adding(-40 * 86'400);

// Lets the rules below name the fields they set; a field left out keeps its default.
inline ClassificationRule rule(ClassificationRule::Fields fields) {
    return ClassificationRule(std::move(fields));
}

// Covers just the criteria these rules use and passes the others empty or zero. The path list may
// be empty too: logFiles goes by kind and extension alone.
inline RuleMatch matching(std::vector<std::string> paths, KindFilter kinds = KindFilter::anyItem,
                          RuleMatch::Extensions extensions = {}) {
    return RuleMatch(paths, kinds, std::move(extensions), {}, {}, 0, {});
}

// Scope subtree makes this rule reach beyond the matched folder to what lies in it, which is what
// the builder's handing down of classifications is there to show.
inline const ClassificationRule appCaches = rule({.id = "cache.app",
                                                  .priority = 500,
                                                  .match = matching({"~/Library/Caches/*"}),
                                                  .category = FileCategory::caches,
                                                  .safety = SafetyLevel::safe,
                                                  .confidence = 0.9,
                                                  .action = RecommendedAction::moveToTrash,
                                                  .scope = RuleScope::subtree,
                                                  .reproducible = true});
// Tied to appCaches by its id, so the two strings must stay equal. It has the higher priority, 600
// against 500, and applies to the Logs folder as an item, not as a subtree.
inline const ClassificationRule cacheLogs = rule({.id = "cache.app.logs",
                                                  .priority = 600,
                                                  .match = matching({"~/Library/Caches/*/Logs"}),
                                                  .category = FileCategory::logs,
                                                  .safety = SafetyLevel::lowRisk,
                                                  .confidence = 0.7,
                                                  .scope = RuleScope::item,
                                                  .refines = "cache.app"});
// Has the highest priority of the five rules and no path, so it also competes for log files inside
// folders that another rule covers.
inline const ClassificationRule logFiles = rule({.id = "logs.files",
                                                 .priority = 800,
                                                 .match = matching({}, KindFilter::file, {"log"}),
                                                 .category = FileCategory::logs,
                                                 .safety = SafetyLevel::lowRisk,
                                                 .confidence = 0.6,
                                                 .scope = RuleScope::item});
// The weakest rule by priority and confidence, and marked as a fallback.
inline const ClassificationRule stuffGuess = rule({.id = "guess.stuff",
                                                   .priority = 10,
                                                   .match = matching({"~/Stuff/*"}),
                                                   .category = FileCategory::documents,
                                                   .safety = SafetyLevel::reviewRequired,
                                                   .confidence = 0.3,
                                                   .scope = RuleScope::item,
                                                   .isFallback = true});
// Not in the first catalogue: a later catalogue that learned about build folders.
inline const ClassificationRule buildFolders = rule({.id = "build.output",
                                                     .priority = 700,
                                                     .match = matching({"~/Projects/*/build"}),
                                                     .category = FileCategory::buildOutputs,
                                                     .safety = SafetyLevel::safe,
                                                     .confidence = 0.85,
                                                     .action = RecommendedAction::moveToTrash,
                                                     .scope = RuleScope::subtree,
                                                     .reproducible = true});

inline ClassificationEngine engineWith(std::vector<ClassificationRule> rules) {
    return ClassificationEngine(home, RuleCatalog(std::move(rules)));
}

inline ClassificationEngine firstEngine() {
    return engineWith({appCaches, cacheLogs, logFiles, stuffGuess});
}

// Differs from firstEngine by buildFolders alone, so where the two disagree about an item, such as
// /Users/ann/Projects/x/build, that rule is the reason.
inline ClassificationEngine laterEngine() {
    return engineWith({buildFolders, appCaches, cacheLogs, logFiles, stuffGuess});
}

// The name is not copied: its bytes must outlive the insertion.
inline NodeInsertion fileEntry(std::string_view name, std::int64_t size = 0,
                               CompactClassification classification = CompactClassification::unclassified) {
    NodeInsertion entry;
    entry.name = name;
    // One number serves as both sizes, without rounding up to blocks, so expected totals on disk
    // can be added up from the same figures.
    entry.logicalSize = size;
    entry.allocatedSize = size;
    entry.modified = scannedAt.secondsSinceReference;
    entry.classification = classification;
    return entry;
}

// A folder still to be listed.
inline NodeInsertion folderEntry(std::string_view name,
                                 CompactClassification classification = CompactClassification::unclassified) {
    // The name is only viewed here too. No size is set, as a folder entry stands for a folder
    // whose contents are not known yet.
    NodeInsertion entry;
    entry.name = name;
    entry.flags = NodeFlags::directory;
    entry.state = ScanState::pending;
    entry.modified = scannedAt.secondsSinceReference;
    entry.classification = classification;
    return entry;
}

inline DirectoryListing listing(NodeID directory, std::vector<NodeInsertion> entries,
                                std::vector<SmallItemsSummary> groups = {}, ProjectMarkers markers = {}) {
    DirectoryListing result;
    result.directory = directory;
    // Moving the entries does not move their names: the strings behind them must live until the
    // listing is inserted.
    result.entries = std::move(entries);
    result.smallItems = std::move(groups);
    result.markers = markers;
    return result;
}

// The trailing slash decides which numbers are read: {"Stuff/", 0, 3} is a folder with a group of
// three small files, {"Stuff/a.txt", 10} a file of 10 bytes. A file's group and a folder's size
// are ignored.
struct ScannedItem {
    std::string path;       // below the root; a folder's ends in "/"
    std::int64_t size = 0;  // of a file, logical and allocated
    std::int64_t group = 0; // of a folder: small files folded into one group
};

// Builds the tree below `root` by listings, as a scan does, from items given in any order; the
// folders above each item are listed too.
class ScannedTreeBuilder {
public:
    // The engine is kept by reference and must outlive the builder.
    ScannedTreeBuilder(const ClassificationEngine& engine, std::string root, std::vector<ScannedItem> items)
        : engine_(engine), root_(std::move(root)) {
        // The root's own record, under the empty path. It must exist before the first add, because
        // the climb through parents in folder() ends at it, and it lets a root without items be
        // built.
        folders_[""];
        for (auto& item : items)
            add(std::move(item));
    }

    // Changes nothing in the builder, so each call gives a new tree. The root is classified first,
    // with nothing inherited, because its result is what the first level receives.
    std::unique_ptr<ScanTree> build() const {
        const auto location = engine_.location(root_);
        ClassificationContext context(location, std::nullopt, NodeKind::directory, NodeFlags::directory);
        context.modified = scannedAt;
        const auto classification = engine_.compactClassification(context, nullptr, now);
        auto tree = std::make_unique<ScanTree>(root_, classification, scannedAt.secondsSinceReference);
        // The root's path goes down as the source of the inherited classification only if that
        // classification covers contents.
        list(*tree, NodeID::root, "", location,
             ClassificationEngine::inheritableClassification(classification, std::nullopt),
             coversContents(classification) ? std::optional(root_) : std::nullopt);
        return tree;
    }

private:
    // Holds bare names; the path they belong to is the key in folders_.
    struct Folder {
        std::vector<std::pair<std::string, std::int64_t>> files;
        std::vector<std::string> folders;
        std::int64_t group = 0;
    };

    static bool coversContents(CompactClassification classification) {
        return classification.traits.contains(ClassificationTraits::coversContents);
    }

    // The folder's relative path, created with its parents.
    std::string folder(std::string relative) {
        // Keeps a folder from being entered twice in its parent when several items lie in it, and
        // ends the recursion at the root.
        if (folders_.contains(relative))
            return relative;
        // For "a/b/c" the parent is "a/b" and the name "c"; for "a" the parent is the root's empty
        // path and the name is the whole string.
        const auto slash = relative.rfind('/');
        const auto parent = slash == std::string::npos ? std::string() : relative.substr(0, slash);
        folder(parent);
        folders_[parent].folders.push_back(relative.substr(parent.empty() ? 0 : slash + 1));
        folders_[relative];
        return relative;
    }

    void add(ScannedItem item) {
        // A folder named twice is one folder, and its groups add up. Its parents are created as
        // for a file.
        if (item.path.ends_with('/')) {
            item.path.pop_back();
            folders_[folder(item.path)].group += item.group;
            return;
        }
        const auto slash = item.path.rfind('/');
        const auto parent = folder(slash == std::string::npos ? std::string() : item.path.substr(0, slash));
        folders_[parent].files.emplace_back(item.path.substr(slash == std::string::npos ? 0 : slash + 1),
                                            item.size);
    }

    CompactClassification classify(const ClassificationLocation& location, const std::string& name,
                                   bool isFolder, std::int64_t size,
                                   const std::optional<CompactClassification>& inherited,
                                   const std::optional<std::string>& inheritedFrom) const {
        // The kind is taken from the flags, so the two cannot disagree.
        const NodeFlags flags = isFolder ? NodeFlags::directory : NodeFlags{};
        ClassificationContext context(location.appending(name, engine_.homeComponents()), name, flags.kind(),
                                      flags, size, size);
        context.modified = scannedAt;
        context.inherited = inherited;
        context.inheritedFromPath = inheritedFrom;
        return engine_.compactClassification(context, nullptr, now);
    }

    // Works from the top down: a folder's node id exists only after its parent's listing is
    // inserted, and its contents need the classification it was given there.
    void list(ScanTree& tree, NodeID id, const std::string& relative, const ClassificationLocation& location,
              const std::optional<CompactClassification>& inherited,
              const std::optional<std::string>& inheritedFrom) const {
        const auto& folder = folders_.at(relative);
        DirectoryListing listing;
        listing.directory = id;
        // Names are bound by reference because the entries view them; the strings in folders_
        // outlive both the insertion and the loop that reads the names again.
        for (const auto& [name, size] : folder.files)
            listing.entries.push_back(
                fileEntry(name, size, classify(location, name, false, size, inherited, inheritedFrom)));
        // Folders must come after all files: the loop below takes every entry from files.size() on
        // as a folder.
        for (const auto& name : folder.folders)
            listing.entries.push_back(
                folderEntry(name, classify(location, name, true, 0, inherited, inheritedFrom)));
        // A group of 3 counts as 300 bytes, 12,288 on disk. It is classified once, as a 100-byte
        // file called small.dat, so a rule for that name or extension would apply to the whole
        // group.
        if (folder.group > 0)
            listing.smallItems.push_back(
                {.count = folder.group,
                 .logicalSize = folder.group * 100,
                 .allocatedSize = folder.group * 4096,
                 .newestModified = scannedAt.secondsSinceReference,
                 .classification = classify(location, "small.dat", false, 100, inherited, inheritedFrom)});
        // The loop needs one id per entry, in the order of the entries and with none for the
        // group, since the same index is used for both.
        const auto ids = tree.insertListing(listing);
        for (std::size_t i = folder.files.size(); i < ids.size(); ++i) {
            const auto& name = listing.entries[i].name;
            const auto own = listing.entries[i].classification;
            const auto childLocation = location.appending(name, engine_.homeComponents());
            // What the folder hands on combines its own classification with what it inherited. If
            // its own covers contents, items below name this folder as the source; otherwise the
            // source from further up stays.
            list(tree, ids[i], relative.empty() ? std::string(name) : relative + "/" + std::string(name),
                 childLocation, ClassificationEngine::inheritableClassification(own, inherited),
                 coversContents(own) ? std::optional(childLocation.path) : inheritedFrom);
        }
    }

    const ClassificationEngine& engine_;
    std::string root_;
    // Keyed by the path below the root, without a slash at either end; the empty key is the root.
    std::map<std::string, Folder> folders_;
};

inline std::unique_ptr<ScanTree> scannedTree(const ClassificationEngine& engine, std::string root,
                                             std::vector<ScannedItem> items) {
    return ScannedTreeBuilder(engine, std::move(root), std::move(items)).build();
}

// Throws instead of returning an empty result, so a mistyped path stops the test with that path in
// the message.
inline NodeID idOf(const ScanTree& tree, std::string_view path) {
    const auto id = tree.nodeIDForPath(path);
    if (!id)
        throw std::invalid_argument("no node at " + std::string(path));
    return *id;
}

// Returned by value, so it can be used after the read has ended.
inline CompactClassification storedClassification(const ScanTree& tree, NodeID id) {
    return tree.read([&](const ScanTreeReader& reader) { return reader.classification(id); });
}

} // namespace sorvik::testing

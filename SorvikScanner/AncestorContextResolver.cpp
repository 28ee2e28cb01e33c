/*
 * Works out what a scan root would have received from a listing of its parent, by walking down to
 * it from the home folder or "/". Each step classifies one folder with the values that the step
 * above left in three running variables, then updates them for the next. The last step returns
 * those values beside the root's own classification, and workItem turns that result into the first
 * item of a scan.
 */
#include "SorvikScanner/AncestorContextResolver.hpp"

#include "SorvikClassification/MarkerAccumulator.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikScanner/PackageDetector.hpp"

#include <vector>

namespace sorvik {

namespace {

// The folders from the base down to the root, both included.
std::vector<std::string> chain(const std::string& root, const std::string& base) {
    // Starting with the base keeps the result from being empty, which the index in rootContext
    // relies on. For base /home/me and root /home/me/a/b it gives /home/me, /home/me/a and
    // /home/me/a/b.
    std::vector<std::string> folders{base};
    for (const auto& component :
         PathUtilities::relativeComponents(root, base).value_or(std::vector<std::string>{}))
        folders.push_back(PathUtilities::appendingComponent(component, folders.back()));
    return folders;
}

} // namespace

AncestorContextResolver::AncestorContextResolver(ClassificationEngine classifier,
                                                 const FileEnumerator& enumerator)
    : classifier_(std::move(classifier)), enumerator_(enumerator) {}

ScanWorkItem AncestorContextResolver::RootContext::workItem(const ClassificationEngine& classifier,
                                                            std::string root) const {
    // Has to come before root is moved into the path below; afterwards its text could no longer be
    // relied on.
    auto location = classifier.location(root);
    return {.nodeID = NodeID::root,
            .path = std::move(root),
            .location = std::move(location),
            .kind = kind,
            .classification = classification,
            .inherited = inherited,
            .inheritedFromPath = inheritedFromPath,
            .parentMarkers = parentMarkers,
            .identity = identity};
}

AncestorContextResolver::RootContext AncestorContextResolver::rootContext(std::string_view root,
                                                                          Date now) const {
    const auto rootPath = PathUtilities::normalize(root);
    const auto& home = classifier_.homeDirectory();
    const auto folders = chain(rootPath, PathUtilities::isInside(rootPath, home) ? home : std::string("/"));

    std::optional<CompactClassification> inherited;
    std::optional<std::string> inheritedFromPath;
    ProjectMarkers parentMarkers;
    // The loop needs no end condition: the last folder is the root, and its step returns.
    for (std::size_t i = 0;; ++i) {
        const auto& folder = folders[i];
        const bool isRoot = i + 1 == folders.size();
        const std::string name(PathUtilities::lastComponent(folder));
        const bool package = PackageDetector::isPackage(name);
        const auto kind = package ? NodeKind::package : NodeKind::directory;
        const auto flags = package ? (NodeFlags::directory | NodeFlags::package) : NodeFlags::directory;
        const auto entry = RawEntry::atPath(folder);

        ClassificationContext context(classifier_.location(folder), name, kind, flags, 0, 0,
                                      entry ? dateFromStoredSeconds(entry->modified) : std::nullopt,
                                      std::nullopt, std::nullopt, std::nullopt, 0, parentMarkers,
                                      std::nullopt, inherited, inheritedFromPath);
        MarkerAccumulator markers;
        if (!isRoot) {
            // A failure keeps the markers gathered before it.
            (void)enumerator_.listDirectory(folder, std::nullopt, [&](const RawEntry& child) {
                markers.observe(child.name, child.type == RawEntryType::directory);
            });
            // Set after construction, as the markers are known only once the folder has been
            // listed. The root is not listed, so it is classified without markers of its own.
            context.ownMarkers = markers.markers;
        }
        const auto classification = classifier_.compactClassification(context, nullptr, now);
        if (isRoot)
            return {.classification = classification,
                    .inherited = inherited,
                    .inheritedFromPath = inheritedFromPath,
                    .parentMarkers = parentMarkers,
                    .kind = kind,
                    .identity = entry ? std::optional(entry->identity()) : std::nullopt,
                    .modified = entry ? entry->modified : 0};
        // Updated only after the classification, so that a folder is judged by what lies above it
        // and not by what it hands down itself.
        inherited = ClassificationEngine::inheritableClassification(classification, inherited);
        // A folder that does not cover its contents leaves the path alone, so it names the deepest
        // covering ancestor so far.
        if (classification.traits.contains(ClassificationTraits::coversContents))
            inheritedFromPath = folder;
        // Replaced and not merged: a folder sees the markers of its direct parent only.
        parentMarkers = markers.markers;
    }
}

} // namespace sorvik

/*
 * Builds the facts about one item and derives a few more from them. The constructor stores what
 * the caller passes, then settles the name and takes the extension from it. The two queries work
 * on the stored dates and path alone, so they can be called in any order.
 */
#include "SorvikClassification/ClassificationContext.hpp"

#include "SorvikCore/PathUtilities.hpp"

#include <string_view>
#include <utility>

namespace sorvik {

namespace {

// What remains of a normalised path without its last component: "/" for a child of the root.
std::string_view droppingLastComponent(std::string_view path) {
    const auto slash = path.rfind('/');
    // A path without a slash has no parent, and the result is an empty view.
    if (slash == std::string_view::npos)
        return {};
    // For "/a/b" the slash is at 2, so "/a" remains. For "/tmp" it is at 0, and cutting there
    // would leave nothing, hence the separate case that keeps the slash.
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

} // namespace

ClassificationContext::ClassificationContext(
    ClassificationLocation location, std::optional<std::string> name, NodeKind kind, NodeFlags flags,
    std::int64_t logicalSize, std::int64_t allocatedSize, std::optional<Date> modified,
    std::optional<Date> newestModified, std::optional<Date> accessed, std::optional<Date> created,
    std::int64_t fileCount, ProjectMarkers parentMarkers, std::optional<ProjectMarkers> ownMarkers,
    std::optional<CompactClassification> inherited, std::optional<std::string> inheritedFromPath,
    std::optional<std::string> bundleIdentifier, std::optional<std::string> quarantineAgent,
    std::vector<std::string> downloadSources)
    : location(std::move(location)), kind(kind), flags(flags), logicalSize(logicalSize),
      allocatedSize(allocatedSize), modified(modified), newestModified(newestModified), accessed(accessed),
      created(created), fileCount(fileCount), parentMarkers(parentMarkers), ownMarkers(ownMarkers),
      inherited(inherited), inheritedFromPath(std::move(inheritedFromPath)),
      bundleIdentifier(std::move(bundleIdentifier)), quarantineAgent(std::move(quarantineAgent)),
      downloadSources(std::move(downloadSources)) {
    // The parameters hide the members of the same name and location has already been moved from,
    // so the path must be read through this->.
    this->name = name ? std::move(*name) : std::string(PathUtilities::lastComponent(this->location.path));
    // Has to come after the name is set, and reads the member because the parameter may have been
    // moved from.
    fileExtension = PathUtilities::lowercasedExtension(this->name);
}

std::optional<Date> ClassificationContext::latestModification() const {
    // With one date missing the other is the answer; with both missing the result is nullopt.
    if (!modified || !newestModified)
        return modified ? modified : newestModified;
    return *newestModified >= *modified ? newestModified : modified;
}

std::string ClassificationContext::parentName() const {
    return std::string(PathUtilities::lastComponent(droppingLastComponent(location.path)));
}

} // namespace sorvik

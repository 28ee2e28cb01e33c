/*
 * Builds scan scopes, derives their identity and effective threshold, and converts them to and
 * from JSON. make() fills in a missing display name and normalizes the root, but the fields are
 * public and decoding fills them directly, so a scope need not have passed through it. The derived
 * values are therefore computed from the fields on each call. The root is held as a path and
 * turned into a file URL only when written to JSON.
 */
#include "SorvikCore/ScanScope.hpp"

#include "SorvikCore/Clamped.hpp"
#include "SorvikCore/FileURL.hpp"
#include "SorvikCore/PathUtilities.hpp"

#include <limits>

namespace sorvik {

ScanScope ScanScope::make(ScanScopeKind kind, std::string_view rootURL,
                          std::optional<std::string> displayName, bool crossesVolumes,
                          bool includesAppContainers, std::vector<std::string> exclusions,
                          std::int64_t retentionThreshold) {
    // Only an absent name is replaced; an empty one counts as given and stays empty.
    if (!displayName)
        displayName = kind == ScanScopeKind::volume || kind == ScanScopeKind::custom
                          ? FileURL::lastPathComponent(rootURL)
                          : title(kind);
    // The values are matched to the fields by position. The two flags are neighbours of the same
    // type, so swapping them would compile unnoticed.
    return ScanScope{kind,
                     PathUtilities::normalize(rootURL),
                     std::move(*displayName),
                     crossesVolumes,
                     includesAppContainers,
                     std::move(exclusions),
                     retentionThreshold};
}

std::string ScanScope::id() const {
    return FileURL::filePath(rootURL);
}

std::string ScanScope::normalizedRootPath() const {
    // Normalizes again because a scope made without make() may hold a root such as
    // "/data/./photos".
    return PathUtilities::normalize(rootURL);
}

std::int64_t ScanScope::effectiveRetentionThreshold() const {
    // The stored field keeps a negative value, so -1 still goes to JSON as -1 while this returns
    // 0.
    return clamped<std::int64_t>(retentionThreshold, 0, std::numeric_limits<std::int64_t>::max());
}

void to_json(Json& json, const ScanScope& scope) {
    json = Json{
        {"kind", scope.kind},
        {"rootURL", FileURL::encode(scope.rootURL)},
        {"displayName", scope.displayName},
        {"crossesVolumes", scope.crossesVolumes},
        {"includesAppContainers", scope.includesAppContainers},
        {"exclusions", scope.exclusions},
        {"retentionThreshold", scope.retentionThreshold},
    };
}

void from_json(const Json& json, ScanScope& scope) {
    json::requireObject(json, "ScanScope");
    // Decoding finishes before the assignment, so a missing key or wrong type leaves the old scope
    // untouched.
    scope = ScanScope{
        .kind = json::required<ScanScopeKind>(json, "kind"),
        .rootURL = FileURL::requiredPath(json, "rootURL"),
        .displayName = json::required<std::string>(json, "displayName"),
        .crossesVolumes = json::required<bool>(json, "crossesVolumes"),
        .includesAppContainers = json::required<bool>(json, "includesAppContainers"),
        .exclusions = json::required<std::vector<std::string>>(json, "exclusions"),
        .retentionThreshold = json::required<std::int64_t>(json, "retentionThreshold"),
    };
}

} // namespace sorvik

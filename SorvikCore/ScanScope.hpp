// What one scan covers and how: the kind of place, its root folder, the shown name, whether other
// volumes and other applications' containers are entered, the exclusions and the small-item threshold.
#pragma once

#include "SorvikCore/Json.hpp"
#include "SorvikCore/ScanScopeKind.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorvik {

struct ScanScope {
    ScanScopeKind kind = ScanScopeKind::custom;
    std::string rootURL; // the root folder's path; its file URL in JSON
    std::string displayName;
    bool crossesVolumes = false;
    bool includesAppContainers = false;
    std::vector<std::string> exclusions; // in the user's order
    // Files whose sizes are both below it are kept in their folder's small-items group. Copied
    // from settings the user can edit, so the scanner reads effectiveRetentionThreshold.
    std::int64_t retentionThreshold = 0;

    // A scope with the root in standardised form ("." and ".." resolved) and, without a display
    // name, the root's last component for `volume` and `custom` (taken before standardising) or
    // the kind's title for the others. The other arguments are kept as given.
    static ScanScope make(ScanScopeKind kind, std::string_view rootURL,
                          std::optional<std::string> displayName, bool crossesVolumes,
                          bool includesAppContainers, std::vector<std::string> exclusions,
                          std::int64_t retentionThreshold);

    // The identity of a scope: the path of its root.
    std::string id() const;
    std::string normalizedRootPath() const;
    // Not below 0: a negative threshold folds nothing, like 0.
    std::int64_t effectiveRetentionThreshold() const;

    friend bool operator==(const ScanScope&, const ScanScope&) = default;
};

void to_json(Json& json, const ScanScope& scope);
// Strict: all seven keys are required.
void from_json(const Json& json, ScanScope& scope);

} // namespace sorvik

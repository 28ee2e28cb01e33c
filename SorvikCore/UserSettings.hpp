// Everything the user chooses once and keeps. Stored as JSON in a file the user can edit and read
// leniently, so numbers that steer work are read through the bounded accessors (the duplicate
// options' own, ScanScope::effectiveRetentionThreshold for the copied small-item threshold, and
// effectiveMinimumSuggestionSize here).
#pragma once

#include "SorvikCore/DuplicateScanOptions.hpp"
#include "SorvikCore/IntelligenceSettings.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikCore/ScanScopeKind.hpp"
#include "SorvikCore/SizeMode.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik {

// A default-constructed value is the settings of a new user.
struct UserSettings {
    bool hasCompletedOnboarding = false;
    ScanScopeKind lastScopeKind = ScanScopeKind::home;
    std::optional<std::string> customScopePath;
    std::vector<std::string> exclusions; // in the order added; copied into every scope
    bool includeAppContainers = false;   // copied into the scope's includesAppContainers
    bool crossVolumes = false;           // copied into the scope's crossesVolumes
    std::int64_t retentionThreshold = 256 * 1024;
    std::int64_t minimumSuggestionSize = 1024 * 1024;
    SizeMode sizeMode = SizeMode::allocated;
    DuplicateScanOptions duplicateOptions{1024 * 1024, 64 * 1024, 4};
    bool diagnosticPathLogging = false;
    IntelligenceSettings intelligence;
    bool reduceVisualizationMotion = false;

    // The settings of a new user, built once and shared.
    static const UserSettings& defaults();

    // Not below 0: a negative size proposes nothing more than 0 does.
    std::int64_t effectiveMinimumSuggestionSize() const;

    // Why a path the user enters (the custom scope folder, an exclusion) cannot be kept, or none
    // when it can: settings are JSON, which holds only UTF-8, and a path is never stored altered.
    static std::optional<std::string> refusalOfEnteredPath(std::string_view path);

    friend bool operator==(const UserSettings&, const UserSettings&) = default;
};

void to_json(Json& json, const UserSettings& settings);
// Lenient: a missing or null key takes its default. A present value of the wrong type, an unknown
// case or a duplicate-options object lacking a key fails the whole reading.
void from_json(const Json& json, UserSettings& settings);

} // namespace sorvik

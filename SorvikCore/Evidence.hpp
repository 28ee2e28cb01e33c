// One supporting line of a verdict's explanation and how much it moved confidence and risk.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/Json.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

struct Evidence {
    enum class Kind {
        location,
        pathPattern,
        fileExtension,
        typeIdentifier,
        bundleIdentifier,
        owner,
        modificationAge,
        accessAge,
        activity,
        size,
        packageStructure,
        extendedAttribute,
        siblingMarker,
        reproducibility,
        protection,
        symbolicLink,
        hardLink,
        installedApplication,
        runningApplication,
        heuristic,
        provider,
        knowledgeBase,
        userFeedback,
    };

    Kind kind = Kind::heuristic;
    // Already localised by the producer.
    std::string summary{};
    // Signed and not clamped.
    double confidenceImpact = 0;
    double riskImpact = 0;

    // The kind's case name, "|" and the summary: the line's identity in lists.
    std::string id() const;

    friend bool operator==(const Evidence&, const Evidence&) = default;
};

inline constexpr EnumTable<Evidence::Kind, 23> evidenceKindTable{{
    "location",           "pathPattern",
    "fileExtension",      "typeIdentifier",
    "bundleIdentifier",   "owner",
    "modificationAge",    "accessAge",
    "activity",           "size",
    "packageStructure",   "extendedAttribute",
    "siblingMarker",      "reproducibility",
    "protection",         "symbolicLink",
    "hardLink",           "installedApplication",
    "runningApplication", "heuristic",
    "provider",           "knowledgeBase",
    "userFeedback",
}};

constexpr std::string_view rawValue(Evidence::Kind kind) {
    return evidenceKindTable.name(kind);
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<Evidence::Kind> evidenceKindFromRawValue(std::string_view text) {
    return evidenceKindTable.parse(text);
}

std::string_view symbolName(Evidence::Kind kind);

void to_json(Json& json, Evidence::Kind kind);
void from_json(const Json& json, Evidence::Kind& kind);
// Strict: all four keys are required.
void to_json(Json& json, const Evidence& evidence);
void from_json(const Json& json, Evidence& evidence);

} // namespace sorvik

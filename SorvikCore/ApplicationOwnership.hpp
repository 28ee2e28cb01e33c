// The application an item belongs to, and the kind of evidence that named it.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/Json.hpp"

#include <optional>
#include <string>

namespace sorvik {

struct ApplicationOwnership {
    enum class Source { rule, bundleIdentifier, applicationBundle, quarantine, downloadSource };
    // The stored text of each source is its case name.
    static constexpr EnumTable<Source, 5> sourceNames{
        {"rule", "bundleIdentifier", "applicationBundle", "quarantine", "downloadSource"}};

    std::string displayName;
    std::optional<std::string> bundleIdentifier;
    // Absent when not determined.
    std::optional<bool> isInstalled;
    std::optional<bool> isRunning;
    Source source = Source::rule;

    bool operator==(const ApplicationOwnership&) const = default;
};

// Keys are the field names, the source is its text; absent values are left out. The reader is
// strict: a missing name or source, a wrong type or a source outside the five fails.
void to_json(Json& json, const ApplicationOwnership& ownership);
void from_json(const Json& json, ApplicationOwnership& ownership);

} // namespace sorvik

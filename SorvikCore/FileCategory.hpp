// The fixed list of kinds of disk content into which every node is sorted. Written to JSON as its
// case name; the node table and the tree's per-category totals use its 8-bit storage code instead.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/Json.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

enum class FileCategory : std::uint8_t {
    applications,
    applicationSupport,
    caches,
    logs,
    temporaryFiles,
    crashReports,
    browserData,
    downloads,
    developerArtifacts,
    buildOutputs,
    packageManagerCaches,
    virtualMachines,
    largeMedia,
    archives,
    documents,
    duplicates,
    oldInstallers,
    systemData,
    userData,
    trash,
    unknown,
};

inline constexpr EnumTable<FileCategory, 21> fileCategoryTable{{
    "applications",
    "applicationSupport",
    "caches",
    "logs",
    "temporaryFiles",
    "crashReports",
    "browserData",
    "downloads",
    "developerArtifacts",
    "buildOutputs",
    "packageManagerCaches",
    "virtualMachines",
    "largeMedia",
    "archives",
    "documents",
    "duplicates",
    "oldInstallers",
    "systemData",
    "userData",
    "trash",
    "unknown",
}};

constexpr std::string_view rawValue(FileCategory category) {
    return fileCategoryTable.name(category);
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<FileCategory> fileCategoryFromRawValue(std::string_view text) {
    return fileCategoryTable.parse(text);
}

// Position + 1 for every category but `unknown`, which is 0; the tree's per-category slot.
constexpr std::uint8_t storageCode(FileCategory category) {
    return category == FileCategory::unknown ? 0 : static_cast<std::uint8_t>(static_cast<int>(category) + 1);
}

// The category stored under a code; a code without one (0 or 21 and above) gives `unknown`.
// Runs once per stored row when a scan is loaded, so it is a plain table lookup.
constexpr FileCategory fileCategoryFromStorageCode(std::uint8_t code) {
    constexpr auto byCode = [] {
        std::array<FileCategory, 256> table{};
        table.fill(FileCategory::unknown);
        for (const auto category : fileCategoryTable.allCases())
            table[storageCode(category)] = category;
        return table;
    }();
    return byCode[code];
}

std::optional<FileCategory> parent(FileCategory category);
// Follows `parent` until a category has none; a category without parent is its own root.
FileCategory rootCategory(FileCategory category);

// Caches, logs, temporary files, crash reports and developer artifacts with their two children.
bool isTypicallyDisposable(FileCategory category);

std::string_view symbolName(FileCategory category);
// "category." followed by the case name.
std::string_view displayNameKey(FileCategory category);
std::string displayName(FileCategory category);

void to_json(Json& json, FileCategory category);
void from_json(const Json& json, FileCategory& category);

} // namespace sorvik

// The kinds of place a user can scan, each with its title, symbol and default root folder.
// Written as its case name, which is also its identity in lists.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/Json.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

enum class ScanScopeKind {
    home,
    desktop,
    documents,
    downloads,
    library,
    developer,
    applications,
    startupDisk,
    volume,
    custom,
};

inline constexpr EnumTable<ScanScopeKind, 10> scanScopeKindTable{{"home", "desktop", "documents", "downloads",
                                                                  "library", "developer", "applications",
                                                                  "startupDisk", "volume", "custom"}};

constexpr std::string_view rawValue(ScanScopeKind kind) {
    return scanScopeKindTable.name(kind);
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<ScanScopeKind> scanScopeKindFromRawValue(std::string_view text) {
    return scanScopeKindTable.parse(text);
}

// The startup disk's title is the volume's own name (startupDiskName); every other kind's is looked up.
std::string title(ScanScopeKind kind);
std::string_view symbolName(ScanScopeKind kind);

// The folder a scan of the kind starts from, given the home folder: the home folder itself, a
// folder below it, "/Applications" or "/"; none for `volume` and `custom`, which the user picks.
std::optional<std::string> defaultRootURL(ScanScopeKind kind, std::string_view homeFolder);

// Whether a scan of the kind can start on this machine: its default folder exists (following
// links), or the user picks the folder (`volume`, `custom`). A Linux home has no Library folder, so
// those kinds are not offered there.
bool isOffered(ScanScopeKind kind, std::string_view homeFolder);

// The label of the file system mounted at "/", else the looked-up default ("Computer"); found once
// per process.
std::string startupDiskName();

void to_json(Json& json, ScanScopeKind kind);
void from_json(const Json& json, ScanScopeKind& kind);

} // namespace sorvik

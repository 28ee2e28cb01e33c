// One item that a scan failed to read or left out, with the kind of problem and the kind's texts
// for the diagnostics screen.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikCore/Uuid.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

struct ScanIssue {
    // The first four and the last are failures; the six between note places skipped on purpose.
    enum class Kind {
        permissionDenied,
        privacyProtected,
        notFound,
        ioError,
        mountPointSkipped,
        alreadyCounted,
        symbolicLinkNotFollowed,
        excluded,
        appContainersSkipped,
        onlineOnly,
        pathTooLong,
    };

    Uuid id;
    Kind kind = Kind::permissionDenied;
    std::string path;
    std::optional<std::string> detail;

    friend bool operator==(const ScanIssue&, const ScanIssue&) = default;
};

inline constexpr EnumTable<ScanIssue::Kind, 11> scanIssueKindTable{{
    "permissionDenied",
    "privacyProtected",
    "notFound",
    "ioError",
    "mountPointSkipped",
    "alreadyCounted",
    "symbolicLinkNotFollowed",
    "excluded",
    "appContainersSkipped",
    "onlineOnly",
    "pathTooLong",
}};

// The case name: the stored form and the key of a summary's issue counts.
constexpr std::string_view rawValue(ScanIssue::Kind kind) {
    return scanIssueKindTable.name(kind);
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<ScanIssue::Kind> scanIssueKindFromRawValue(std::string_view text) {
    return scanIssueKindTable.parse(text);
}

// Three kinds have keys shorter than their names ("issue.mountPoint", "issue.symlink",
// "issue.containers"); the explanation's key is the title's followed by ".explanation".
std::string_view titleKey(ScanIssue::Kind kind);
std::string title(ScanIssue::Kind kind);
std::string explanation(ScanIssue::Kind kind);
// True for the kinds that note a place skipped by the scan's rules or the user's settings.
bool isInformational(ScanIssue::Kind kind);

void to_json(Json& json, ScanIssue::Kind kind);
void from_json(const Json& json, ScanIssue::Kind& kind);
void to_json(Json& json, const ScanIssue& issue);
void from_json(const Json& json, ScanIssue& issue);

} // namespace sorvik

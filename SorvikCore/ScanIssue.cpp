/*
 * Supplies the user-facing texts of each scan issue kind and the JSON form of kinds and whole
 * issues. The texts and the informational flag come from one constant table that textsOf() indexes
 * by the kind's position in the enumeration. Stored data does not depend on that position: a kind
 * is written as its case name, through the separate name table in the header. An issue is written
 * as an object whose kind goes through the kind's own conversion.
 */
#include "SorvikCore/ScanIssue.hpp"

#include "SorvikCore/L10n.hpp"

#include <array>

namespace sorvik {

namespace {

// One row per issue kind, holding the keys together with the default texts that L10n::string
// receives.
struct KindTexts {
    std::string_view titleKey;
    std::string_view title;
    std::string_view explanationKey;
    std::string_view explanation;
    // Separates places skipped on purpose (true) from real failures (false).
    bool informational;
};

// The rows must follow the order of ScanIssue::Kind. A missing row would still compile, since the
// array would fill its end with empty texts and a false flag, and the kinds after the gap would
// show their neighbour's texts.
constexpr std::array<KindTexts, 11> kindTexts{{
    {"issue.permissionDenied", "Permission denied", "issue.permissionDenied.explanation",
     "The file system refused access. Sizes shown for the parent folders may be lower than the real usage.",
     false},
    {"issue.privacyProtected", "Protected by the system's security policy",
     "issue.privacyProtected.explanation",
     "The system's security policy keeps this location closed to Sorvik, even where its permissions would "
     "allow reading it. Nothing is changed.",
     false},
    {"issue.notFound", "Disappeared during scan", "issue.notFound.explanation",
     "The item was removed or renamed while the scan was running.", false},
    {"issue.ioError", "Read error", "issue.ioError.explanation",
     "The item could not be read. The disk may be busy, disconnected or damaged.", false},
    {"issue.mountPoint", "Other volume not scanned", "issue.mountPoint.explanation",
     "Another volume is mounted here: an external disk, a disk image or a volume the system keeps for "
     "itself. It is not included; scan it separately if you need its size.",
     true},
    {"issue.alreadyCounted", "Already counted", "issue.alreadyCounted.explanation",
     "This is where macOS keeps the startup disk's data. Its folders — Users, Applications, Library and "
     "the others — were measured where they appear at the top of the disk, so they are not counted twice.",
     true},
    {"issue.symlink", "Symbolic link not followed", "issue.symlink.explanation",
     "Symbolic links are never followed, so a scan cannot leave the location you selected.", true},
    {"issue.excluded", "Excluded by you", "issue.excluded.explanation",
     "You excluded this location from scans. Change this in Settings › Scanning.", true},
    {"issue.containers", "Other apps' data skipped", "issue.containers.explanation",
     "Other apps' sandbox containers are skipped by default because macOS asks for permission to read them. "
     "Enable them in Settings › Scanning.",
     true},
    {"issue.onlineOnly", "Online-only cloud folder", "issue.onlineOnly.explanation",
     "Only this folder's name is on this computer; its contents stay with the cloud service until you "
     "open it. Sorvik does not open it, because that would make the service download the list of what it "
     "holds. It takes almost no space here.",
     true},
    {"issue.pathTooLong", "Path too long", "issue.pathTooLong.explanation",
     "The path exceeds the system limit and could not be read.", false},
}};

const KindTexts& textsOf(ScanIssue::Kind kind) {
    // No bounds check: the kind must be one of the enumerators. For example,
    // symbolicLinkNotFollowed is the seventh enumerator, so index 6 selects the "issue.symlink"
    // row.
    return kindTexts[static_cast<std::size_t>(kind)];
}

} // namespace

std::string_view titleKey(ScanIssue::Kind kind) {
    return textsOf(kind).titleKey;
}

std::string title(ScanIssue::Kind kind) {
    const auto& texts = textsOf(kind);
    return L10n::string(texts.titleKey, texts.title);
}

std::string explanation(ScanIssue::Kind kind) {
    const auto& texts = textsOf(kind);
    // The explanation key is read from its own column, not built from the title key, so renaming
    // an issue's key means changing both columns.
    return L10n::string(texts.explanationKey, texts.explanation);
}

bool isInformational(ScanIssue::Kind kind) {
    return textsOf(kind).informational;
}

void to_json(Json& json, ScanIssue::Kind kind) {
    // The stored name can differ from the text key: mountPointSkipped is stored under that name
    // although its title key is "issue.mountPoint". Changing a text key therefore leaves stored
    // issues readable, while changing a case name does not.
    json = rawValue(kind);
}

void from_json(const Json& json, ScanIssue::Kind& kind) {
    kind = scanIssueKindTable.decode(json::decode<std::string>(json));
}

void to_json(Json& json, const ScanIssue& issue) {
    json = Json{{"id", issue.id}, {"kind", issue.kind}, {"path", issue.path}};
    // The detail is the one field that may be absent, so it is added apart from the three required
    // ones.
    json::putOptional(json, "detail", issue.detail);
}

void from_json(const Json& json, ScanIssue& issue) {
    json::requireObject(json, "ScanIssue");
    // The new issue is built completely before it is assigned, so a field that fails to decode
    // throws and leaves the target's old contents in place.
    issue = ScanIssue{
        .id = json::required<Uuid>(json, "id"),
        .kind = json::required<ScanIssue::Kind>(json, "kind"),
        .path = json::required<std::string>(json, "path"),
        .detail = json::optional<std::string>(json, "detail"),
    };
}

} // namespace sorvik

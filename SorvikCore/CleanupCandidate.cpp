/*
 * Builds cleanup candidates and converts them to and from JSON. A candidate made from fields
 * derives its identity from the path, whereas a decoded one takes the identity that was written.
 * Decoding therefore sets the private members directly instead of going through the constructor.
 */
#include "SorvikCore/CleanupCandidate.hpp"

#include "SorvikCore/FileURL.hpp"

namespace sorvik {

// id_ is declared before fields_ and so is initialised first, reading the path before the fields
// are moved away. Swapping the two members would derive the identity from a moved-from string.
CleanupCandidate::CleanupCandidate(Fields fields)
    : id_(FileURL::filePath(fields.url)), fields_(std::move(fields)) {}

void to_json(Json& json, const CleanupCandidate& candidate) {
    const auto& f = candidate.fields();
    json = Json{
        {"id", candidate.id()},
        {"url", FileURL::encode(f.url)},
        {"name", f.name},
        {"kind", f.kind},
        {"allocatedBytes", f.allocatedBytes},
        {"logicalBytes", f.logicalBytes},
        {"classification", f.classification},
        {"group", f.group},
        {"appearsActivelyUsed", f.appearsActivelyUsed},
    };
    // Added after the assignment above, which would otherwise discard these keys.
    json::putOptional(json, "nodeID", f.nodeID);
    json::putOptional(json, "modifiedAt", f.modifiedAt);
    json::putOptional(json, "accessedAt", f.accessedAt);
    json::putOptional(json, "duplicateGroupID", f.duplicateGroupID);
}

void from_json(const Json& json, CleanupCandidate& candidate) {
    json::requireObject(json, "CleanupCandidate");
    // Identity and fields are read into locals first, so an exception while reading leaves the
    // candidate as it was.
    auto id = json::required<std::string>(json, "id");
    CleanupCandidate::Fields fields{
        .nodeID = json::optional<NodeID>(json, "nodeID"),
        .url = FileURL::requiredPath(json, "url"),
        .name = json::required<std::string>(json, "name"),
        .kind = json::required<NodeKind>(json, "kind"),
        .allocatedBytes = json::required<std::int64_t>(json, "allocatedBytes"),
        .logicalBytes = json::required<std::int64_t>(json, "logicalBytes"),
        .classification = json::required<ClassificationResult>(json, "classification"),
        .group = json::required<SuggestionGroup>(json, "group"),
        .modifiedAt = json::optional<Date>(json, "modifiedAt"),
        .accessedAt = json::optional<Date>(json, "accessedAt"),
        .appearsActivelyUsed = json::required<bool>(json, "appearsActivelyUsed"),
        .duplicateGroupID = json::optional<std::string>(json, "duplicateGroupID"),
    };
    candidate.id_ = std::move(id);
    candidate.fields_ = std::move(fields);
}

} // namespace sorvik

/*
 * Turns nodes into JSON and back, answers the questions that depend on the attached verdict or the
 * size mode, and hashes nodes for unordered containers. The location changes form on the way: it
 * is a plain path in memory and a file URL in JSON, with urlText and pathOfURL as the two
 * directions. The hash covers the verdict, so attaching one to a node that already serves as a key
 * would break its lookup.
 */
#include "SorvikCore/FileNode.hpp"

#include "SorvikCore/FileURL.hpp"
#include "SorvikCore/HashCombine.hpp"

namespace sorvik {

namespace {

// The URL text of the node's location; folders, packages and groups are folder URLs.
std::string urlText(const FileNode& node) {
    const bool folder = node.isContainer() || node.isSmallItemsGroup();
    return FileURL::encode(folder && node.url != "/" ? node.url + "/" : node.url);
}

std::string pathOfURL(const std::string& text) {
    const auto path = FileURL::decode(text);
    if (!path)
        throw DecodingError("key \"url\": not a file URL");
    return FileURL::filePath(*path);
}

} // namespace

SafetyLevel FileNode::effectiveSafety() const {
    return classification ? classification->safetyLevel() : compactClassification.safety;
}

std::int64_t FileNode::size(SizeMode mode) const {
    // The test is for presence, so a known allocated size of 0 is returned as 0 and does not fall
    // back.
    if (mode == SizeMode::allocated && allocatedByteSize)
        return *allocatedByteSize;
    return byteSize;
}

bool FileNode::isEligibleForReview() const {
    // Uses the effective level and not the isProtected field, so attaching a full verdict can
    // change the answer in either direction.
    return !isSmallItemsGroup() && depth > 0 && effectiveSafety() != SafetyLevel::protected_ &&
           !flags.contains(NodeFlags::removed);
}

void to_json(Json& json, const FileNode& node) {
    json = Json::object();
    json["id"] = node.id;
    json::putOptional(json, "parentID", node.parentID);
    json["url"] = urlText(node);
    json["name"] = node.name;
    json["kind"] = node.kind;
    json["flags"] = node.flags;
    json["byteSize"] = node.byteSize;
    json::putOptional(json, "allocatedByteSize", node.allocatedByteSize);
    json["childCount"] = node.childCount;
    json["fileCount"] = node.fileCount;
    json::putOptional(json, "modifiedAt", node.modifiedAt);
    json::putOptional(json, "newestModifiedAt", node.newestModifiedAt);
    json::putOptional(json, "accessedAt", node.accessedAt);
    json::putOptional(json, "createdAt", node.createdAt);
    json::putOptional(json, "category", node.category);
    json["compactClassification"] = node.compactClassification;
    json::putOptional(json, "classification", node.classification);
    json["isProtected"] = node.isProtected;
    json["scanState"] = node.scanState;
    json["depth"] = node.depth;
}

void from_json(const Json& json, FileNode& node) {
    json::requireObject(json, "FileNode");
    // Built as a whole before the assignment, so a key that fails leaves the node unchanged.
    node = FileNode{
        .id = json::required<NodeID>(json, "id"),
        .parentID = json::optional<NodeID>(json, "parentID"),
        .url = pathOfURL(json::required<std::string>(json, "url")),
        .name = json::required<std::string>(json, "name"),
        .kind = json::required<NodeKind>(json, "kind"),
        .flags = json::required<NodeFlags>(json, "flags"),
        .byteSize = json::required<std::int64_t>(json, "byteSize"),
        .allocatedByteSize = json::optional<std::int64_t>(json, "allocatedByteSize"),
        .childCount = json::required<std::int64_t>(json, "childCount"),
        .fileCount = json::required<std::int64_t>(json, "fileCount"),
        .modifiedAt = json::optional<Date>(json, "modifiedAt"),
        .newestModifiedAt = json::optional<Date>(json, "newestModifiedAt"),
        .accessedAt = json::optional<Date>(json, "accessedAt"),
        .createdAt = json::optional<Date>(json, "createdAt"),
        .category = json::optional<FileCategory>(json, "category"),
        .compactClassification = json::required<CompactClassification>(json, "compactClassification"),
        .classification = json::optional<ClassificationResult>(json, "classification"),
        .isProtected = json::required<bool>(json, "isProtected"),
        .scanState = json::required<ScanState>(json, "scanState"),
        .depth = json::required<std::int64_t>(json, "depth"),
    };
}

} // namespace sorvik

namespace {

// The full verdict has no hash of its own; equal verdicts agree on these fields, which is all a
// hash needs.
std::size_t verdictHash(const std::optional<sorvik::ClassificationResult>& result) {
    // A present verdict could also hash to 0, so the caller hashes has_value() separately.
    if (!result)
        return 0;
    return sorvik::hashValues(result->category(), result->safetyLevel(), result->ruleIdentifier());
}

} // namespace

std::size_t std::hash<sorvik::FileNode>::operator()(const sorvik::FileNode& node) const noexcept {
    // Equal nodes must hash alike, so what goes in here must follow from fields that operator==
    // compares. The verdict passes through verdictHash because handing over the optional itself
    // would need a std::hash for it.
    return sorvik::hashValues(node.id, node.parentID, node.url, node.name, node.kind, node.flags,
                              node.byteSize, node.allocatedByteSize, node.childCount, node.fileCount,
                              node.modifiedAt, node.newestModifiedAt, node.accessedAt, node.createdAt,
                              node.category, node.compactClassification, node.classification.has_value(),
                              verdictHash(node.classification), node.isProtected, node.scanState, node.depth);
}

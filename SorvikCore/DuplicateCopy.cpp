/*
 * Gives a copy its identity and its JSON form. In memory `url` holds a plain path; it becomes a
 * file URL on writing and a path again on reading. Optional values are left out when absent, while
 * the other keys are required.
 */
#include "SorvikCore/DuplicateCopy.hpp"

#include "SorvikCore/FileURL.hpp"

namespace sorvik {

std::string DuplicateCopy::id() const {
    // Worked out from `url` at each call. "/a/b" and "/a/b/" give the same id, although `==` tells
    // the two copies apart.
    return FileURL::filePath(url);
}

void to_json(Json& json, const DuplicateCopy& copy) {
    json = Json{
        {"url", FileURL::encode(copy.url)},
        {"logicalBytes", copy.logicalBytes},
        {"allocatedBytes", copy.allocatedBytes},
        {"fileIdentifier", copy.fileIdentifier},
        {"isInSensitiveLocation", copy.isInSensitiveLocation},
    };
    // Added after the fixed keys because each of these appears only when it has a value.
    json::putOptional(json, "nodeID", copy.nodeID);
    json::putOptional(json, "modifiedAt", copy.modifiedAt);
    json::putOptional(json, "createdAt", copy.createdAt);
    json::putOptional(json, "contentIdentifier", copy.contentIdentifier);
}

void from_json(const Json& json, DuplicateCopy& copy) {
    json::requireObject(json, "DuplicateCopy");
    // A read that fails part way leaves `copy` as it was, since the assignment comes last.
    copy = DuplicateCopy{
        .url = FileURL::requiredPath(json, "url"),
        .nodeID = json::optional<NodeID>(json, "nodeID"),
        .logicalBytes = json::required<std::int64_t>(json, "logicalBytes"),
        .allocatedBytes = json::required<std::int64_t>(json, "allocatedBytes"),
        .modifiedAt = json::optional<Date>(json, "modifiedAt"),
        .createdAt = json::optional<Date>(json, "createdAt"),
        .fileIdentifier = json::required<std::uint64_t>(json, "fileIdentifier"),
        .contentIdentifier = json::optional<std::uint64_t>(json, "contentIdentifier"),
        .isInSensitiveLocation = json::required<bool>(json, "isInSensitiveLocation"),
    };
}

} // namespace sorvik

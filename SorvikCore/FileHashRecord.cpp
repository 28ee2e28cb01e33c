/*
 * Decides whether a cached record still fits a file and converts records to and from JSON, where
 * the two hashes may be absent and the other four keys are required.
 */
#include "SorvikCore/FileHashRecord.hpp"

#include <cmath>

namespace sorvik {

bool FileHashRecord::matches(std::uint64_t currentIdentifier, std::int64_t currentSize,
                             double currentModified) const {
    // The time difference must stay below 0.001 in either direction: 10.0 against 10.0004 matches,
    // 10.0 against 10.002 does not.
    return fileIdentifier == currentIdentifier && size == currentSize &&
           std::fabs(modified - currentModified) < 0.001;
}

void to_json(Json& json, const FileHashRecord& record) {
    json = Json{
        {"path", record.path},
        {"fileIdentifier", record.fileIdentifier},
        {"size", record.size},
        {"modified", record.modified},
    };
    json::putOptional(json, "partialHash", record.partialHash);
    json::putOptional(json, "fullHash", record.fullHash);
}

void from_json(const Json& json, FileHashRecord& record) {
    json::requireObject(json, "FileHashRecord");
    // The new record is built in full before the assignment, so a failing key leaves the old
    // contents in place.
    record = FileHashRecord{
        .path = json::required<std::string>(json, "path"),
        .fileIdentifier = json::required<std::uint64_t>(json, "fileIdentifier"),
        .size = json::required<std::int64_t>(json, "size"),
        .modified = json::required<double>(json, "modified"),
        .partialHash = json::optional<std::string>(json, "partialHash"),
        .fullHash = json::optional<std::string>(json, "fullHash"),
    };
}

} // namespace sorvik

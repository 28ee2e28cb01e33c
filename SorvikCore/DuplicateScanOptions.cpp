/*
 * Keeps the raw options apart from the figures a search uses. Reading and writing JSON leave each
 * number as it is, so an out-of-range setting survives a round trip, and only the effective
 * accessors bring it within bounds.
 */
#include "SorvikCore/DuplicateScanOptions.hpp"

#include "SorvikCore/Clamped.hpp"

#include <limits>

namespace sorvik {

std::int64_t DuplicateScanOptions::effectiveMinimumFileSize() const {
    // The upper bound is the type's own maximum, so only the lower one has an effect: -5 becomes
    // 0.
    return clamped<std::int64_t>(minimumFileSize, 0, std::numeric_limits<std::int64_t>::max());
}

std::int64_t DuplicateScanOptions::effectivePartialHashBytes() const {
    // 0 becomes 1, and 33554432 becomes 16777216.
    return clamped<std::int64_t>(partialHashBytes, 1, partialHashBytesLimit);
}

std::int64_t DuplicateScanOptions::effectiveConcurrentHashes() const {
    // 0 becomes 1, and 1000 becomes 64.
    return clamped<std::int64_t>(maximumConcurrentHashes, 1, concurrentHashesLimit);
}

void to_json(Json& json, const DuplicateScanOptions& options) {
    json = Json{
        {"minimumFileSize", options.minimumFileSize},
        {"partialHashBytes", options.partialHashBytes},
        {"maximumConcurrentHashes", options.maximumConcurrentHashes},
    };
}

void from_json(const Json& json, DuplicateScanOptions& options) {
    json::requireObject(json, "DuplicateScanOptions");
    options = DuplicateScanOptions{
        .minimumFileSize = json::required<std::int64_t>(json, "minimumFileSize"),
        .partialHashBytes = json::required<std::int64_t>(json, "partialHashBytes"),
        .maximumConcurrentHashes = json::required<std::int64_t>(json, "maximumConcurrentHashes"),
    };
}

} // namespace sorvik

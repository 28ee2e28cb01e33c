// The options that steer a duplicate search. The user settings hold one value, read from a file the
// user can edit, so the search takes its figures through the bounded accessors.
#pragma once

#include "SorvikCore/Json.hpp"

#include <cstdint>

namespace sorvik {

struct DuplicateScanOptions {
    // The largest partial-hash read and the most files hashed at once that a search accepts.
    static constexpr std::int64_t partialHashBytesLimit = 16 * 1024 * 1024;
    static constexpr std::int64_t concurrentHashesLimit = 64;

    std::int64_t minimumFileSize = 0;         // smaller files are not examined
    std::int64_t partialHashBytes = 0;        // read from the head, and again from the tail of long files
    std::int64_t maximumConcurrentHashes = 0; // files hashed at the same time at most

    // Not below 0.
    std::int64_t effectiveMinimumFileSize() const;
    // 1 to partialHashBytesLimit: values below 1 count as 1, and a huge one cannot exhaust memory.
    std::int64_t effectivePartialHashBytes() const;
    // 1 to concurrentHashesLimit: 0 would hash nothing, a million would exhaust descriptors.
    std::int64_t effectiveConcurrentHashes() const;

    friend bool operator==(const DuplicateScanOptions&, const DuplicateScanOptions&) = default;
};

void to_json(Json& json, const DuplicateScanOptions& options);
// Strict: all three keys are required.
void from_json(const Json& json, DuplicateScanOptions& options);

} // namespace sorvik

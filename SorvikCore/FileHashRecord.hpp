// The cached hashes of one file, keyed by its path, and the test that says whether they still
// describe the file as it is now.
#pragma once

#include "SorvikCore/Json.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace sorvik {

struct FileHashRecord {
    std::string path; // the cache key
    std::uint64_t fileIdentifier = 0;
    std::int64_t size = 0;
    double modified = 0; // seconds since 2001 when the file was hashed
    std::optional<std::string> partialHash;
    std::optional<std::string> fullHash;

    // Same identifier and size, and modification times less than a millisecond apart.
    bool matches(std::uint64_t currentIdentifier, std::int64_t currentSize, double currentModified) const;

    friend bool operator==(const FileHashRecord&, const FileHashRecord&) = default;
};

void to_json(Json& json, const FileHashRecord& record);
void from_json(const Json& json, FileHashRecord& record);

} // namespace sorvik

// The cache of content hashes of files, keyed by path. Implementations may be called from any
// thread; a failing one throws its own error.
#pragma once

#include "SorvikCore/FileHashRecord.hpp"

#include <span>
#include <string>
#include <unordered_map>

namespace sorvik {

class FileHashCacheRepository {
public:
    virtual ~FileHashCacheRepository() = default;

    // The stored record of each given path that has one, keyed by the path passed in.
    virtual std::unordered_map<std::string, FileHashRecord>
    loadRecords(std::span<const std::string> paths) = 0;
    // Inserts each record under its path or replaces the one stored there; the batch takes effect whole.
    virtual void saveRecords(std::span<const FileHashRecord> records) = 0;
};

} // namespace sorvik

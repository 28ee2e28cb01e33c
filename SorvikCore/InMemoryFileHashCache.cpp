/*
 * Keeps one record per path, compared byte for byte, and reads or writes a whole batch under one
 * lock.
 */
#include "SorvikCore/InMemoryFileHashCache.hpp"

namespace sorvik {

std::unordered_map<std::string, FileHashRecord>
InMemoryFileHashCache::loadRecords(std::span<const std::string> paths) {
    const std::lock_guard lock(mutex_);
    std::unordered_map<std::string, FileHashRecord> found;
    // A path without a record is left out of the result, and a path given twice appears once.
    for (const auto& path : paths)
        if (const auto stored = recordsByPath_.find(path); stored != recordsByPath_.end())
            found.insert_or_assign(path, stored->second);
    return found;
}

void InMemoryFileHashCache::saveRecords(std::span<const FileHashRecord> records) {
    const std::lock_guard lock(mutex_);
    // When a batch holds a path twice, the later record wins.
    for (const auto& record : records)
        recordsByPath_.insert_or_assign(record.path, record);
}

void InMemoryFileHashCache::deleteAll() {
    const std::lock_guard lock(mutex_);
    recordsByPath_.clear();
}

} // namespace sorvik

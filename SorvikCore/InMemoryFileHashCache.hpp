// The file-hash cache used when the database cannot be opened: it lasts for the run only. One
// mutex serialises the calls, so any thread may use it.
#pragma once

#include "SorvikCore/FileHashCacheRepository.hpp"

#include <mutex>

namespace sorvik {

class InMemoryFileHashCache final : public FileHashCacheRepository {
public:
    std::unordered_map<std::string, FileHashRecord> loadRecords(std::span<const std::string> paths) override;
    void saveRecords(std::span<const FileHashRecord> records) override;

    // Forgets every record, as erasing the database's tables does.
    void deleteAll();

private:
    std::mutex mutex_;
    std::unordered_map<std::string, FileHashRecord> recordsByPath_;
};

} // namespace sorvik

// The cleanup journal used when the database cannot be opened: it lasts for the run only. One
// mutex serialises the calls, so any thread may use it.
#pragma once

#include "SorvikCore/CleanupJournalRepository.hpp"

#include <mutex>
#include <unordered_map>

namespace sorvik {

class InMemoryCleanupJournalRepository final : public CleanupJournalRepository {
public:
    void saveOperation(const CleanupOperation& operation) override;
    void updateOperation(const CleanupOperation& operation) override;
    void saveEntry(const CleanupJournalEntry& entry) override;
    std::vector<CleanupOperation> recentOperations(std::size_t limit) override;
    std::vector<CleanupJournalEntry> entriesForOperation(const Uuid& operationID) override;
    std::vector<CleanupJournalEntry> entriesWithStatus(CleanupEntryStatus status) override;

    // Forgets every operation and entry, as erasing the database's tables does.
    void deleteAll();

private:
    std::mutex mutex_;
    std::unordered_map<Uuid, CleanupOperation> operationsByID_;
    std::unordered_map<Uuid, CleanupJournalEntry> entriesByID_;
};

} // namespace sorvik

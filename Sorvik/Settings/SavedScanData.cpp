#include "Sorvik/Settings/SavedScanData.hpp"

namespace sorvik {

SavedScanData::SavedScanData(const AppEnvironment& environment)
    : database_(environment.sqliteStore),
      sessions_(std::dynamic_pointer_cast<InMemoryScanSessionRepository>(environment.scanRepository)),
      journal_(std::dynamic_pointer_cast<InMemoryCleanupJournalRepository>(environment.journalRepository)),
      hashes_(std::dynamic_pointer_cast<InMemoryFileHashCache>(environment.hashCache)) {}

void SavedScanData::erase() const {
    if (database_)
        database_->deleteAllData();
    // Without a database the run's data lives in memory, and the user asked for it to go as well.
    if (sessions_)
        sessions_->deleteAll();
    if (journal_)
        journal_->deleteAll();
    if (hashes_)
        hashes_->deleteAll();
}

} // namespace sorvik

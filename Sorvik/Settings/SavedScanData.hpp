// The scan data Sorvik keeps about itself: the database's sessions, nodes, issues, cleanup journal
// and file hashes, or the memory stores that stand in for them when the database could not be
// opened. Settings, folder grants, feedback and knowledge packs are not part of it. A value that
// shares the stores, so a copy can erase from a background thread.
#pragma once

#include "Sorvik/Services/AppEnvironment.hpp"
#include "SorvikCore/InMemoryCleanupJournalRepository.hpp"
#include "SorvikCore/InMemoryFileHashCache.hpp"
#include "SorvikCore/InMemoryScanSessionRepository.hpp"
#include "SorvikPersistence/SQLiteStore.hpp"

#include <memory>

namespace sorvik {

class SavedScanData {
public:
    explicit SavedScanData(const AppEnvironment& environment);

    // Empties the stores. The database does it in one transaction, so a failure (SQLiteError)
    // leaves every table as it was; blocks while the store's worker runs it.
    void erase() const;

private:
    std::shared_ptr<SQLiteStore> database_;
    std::shared_ptr<InMemoryScanSessionRepository> sessions_;
    std::shared_ptr<InMemoryCleanupJournalRepository> journal_;
    std::shared_ptr<InMemoryFileHashCache> hashes_;
};

} // namespace sorvik

// A journal for coordinator tests: a store that keeps what was written, every write it was asked
// for in order, and switches that make chosen writes fail.
#pragma once

#include "SorvikCore/CleanupJournalRepository.hpp"

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace sorvik::testing {

// Wraps another repository. A write is recorded first, then offered to its predicate, and reaches
// the store only if that lets it through, so a refused write appears in the lists but not in the
// store. Reads are not recorded.
class RecordingJournal final : public CleanupJournalRepository {
public:
    // The store must not be null: reads and accepted writes go straight to it.
    explicit RecordingJournal(std::shared_ptr<CleanupJournalRepository> store) : stored(std::move(store)) {}

    // Asked after the write was recorded, so a predicate that counts operationWrites finds the
    // current one included. It must hold a callable, as calling an empty std::function throws.
    std::function<bool(const CleanupOperation&)> failOperation = [](const CleanupOperation&) {
        return false;
    };
    std::function<bool(const CleanupJournalEntry&)> failEntry = [](const CleanupJournalEntry&) {
        return false;
    };
    bool failReads = false;

    // Saves and updates share this list, in call order, so an operation saved once and updated
    // twice appears three times.
    std::vector<CleanupOperation> operationWrites;
    std::vector<CleanupJournalEntry> entryWrites;
    // Public, so that a test can look into the store directly, even while failReads is set.
    const std::shared_ptr<CleanupJournalRepository> stored;

    void saveOperation(const CleanupOperation& operation) override { write(operation); }
    void updateOperation(const CleanupOperation& operation) override { write(operation); }
    void saveEntry(const CleanupJournalEntry& entry) override {
        entryWrites.push_back(entry);
        if (failEntry(entry))
            throw std::runtime_error("The disk is full.");
        stored->saveEntry(entry);
    }
    std::vector<CleanupOperation> recentOperations(std::size_t limit) override {
        read();
        return stored->recentOperations(limit);
    }
    std::vector<CleanupJournalEntry> entriesForOperation(const Uuid& id) override {
        read();
        return stored->entriesForOperation(id);
    }
    std::vector<CleanupJournalEntry> entriesWithStatus(CleanupEntryStatus status) override {
        read();
        return stored->entriesWithStatus(status);
    }

private:
    void write(const CleanupOperation& operation) {
        operationWrites.push_back(operation);
        if (failOperation(operation))
            throw std::runtime_error("The database is locked.");
        // Updates arrive here too, so the store must accept saveOperation for an operation it
        // already holds.
        stored->saveOperation(operation);
    }
    // Called before the store is touched, so a failing read has no effect on it.
    void read() const {
        if (failReads)
            throw std::runtime_error("The database is damaged.");
    }
};

} // namespace sorvik::testing

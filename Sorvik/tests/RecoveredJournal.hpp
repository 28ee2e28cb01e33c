// A cleanup history as the launch after a damaged database reads it: the runs go through a cleanup
// controller over a database file, by a journal whose writes can be made to fail; `relaunch` closes
// the file, overwrites pages of the journal's entries and opens it again, as the next launch does,
// under a fresh controller that settles the runs left unfinished and reads the history; further
// items can be put under review there.
#pragma once

#include "DamagedDatabase.hpp"
#include "FuturesForTests.hpp"
#include "Sorvik/Controllers/CleanupController.hpp"
#include "Sorvik/Services/RecordingAnnouncer.hpp"
#include "SorvikCleanup/SimulatedTrashService.hpp"
#include "SorvikCleanup/tests/CleanupTestSupport.hpp"
#include "SorvikCleanup/tests/RecordingJournal.hpp"
#include "SorvikPersistence/SQLiteStore.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace sorvik::testing {

class RecoveredJournal {
public:
    // 200 of them come to 224.5 MB.
    static constexpr std::int64_t itemBytes = 1'122'500;

    enum class Damage {
        onePage,    // one page in the middle of the entries
        everyEntry, // the page that roots them
    };

    // The items, "item-000" onwards, under review.
    explicit RecoveredJournal(int items = 200) {
        fixture_.directory("trash");
        trash_ = std::make_shared<SimulatedTrashService>(fixture_.path("trash"));
        store_ = std::make_shared<SQLiteStore>(database());
        journal = std::make_shared<RecordingJournal>(store_);
        cleanup_ = std::make_unique<CleanupController>(ProtectedPathPolicy(home(), {}), trash_, journal,
                                                       std::make_shared<RecordingAnnouncer>(), store_);
        review(0, items);
    }

    // Puts `count` items from "item-<first>" under review.
    void review(int first, int count) {
        for (int index = first; index < first + count; ++index) {
            fixture_.file("home/" + name(index), 10);
            cleanup_->addCandidate(candidate(path(index), {.bytes = itemBytes}), nullptr, home());
        }
    }

    static std::string name(int index) {
        char name[16];
        std::snprintf(name, sizeof name, "item-%03d", index);
        return name;
    }
    std::string home() const { return fixture_.path("home"); }
    std::string path(int index) const { return home() + "/" + name(index); }
    std::string database() const { return fixture_.path("data/Sorvik.sqlite"); }
    CleanupController& cleanup() { return *cleanup_; }
    SimulatedTrashService& trash() { return *trash_; }
    SQLiteStore& store() { return *store_; }

    // The confirmed run of the whole review, waited for.
    void runAll() {
        cleanup_->setConfirmed(true);
        waitFor(cleanup_->execute());
    }

    // Closes the file, damages it and opens it again, settled, with its history read.
    void relaunch(Damage damage) {
        cleanup_.reset();
        journal.reset();
        store_.reset();
        const auto file = database();
        if (damage == Damage::everyEntry) {
            damagePage(file, rootPage(file, "cleanup_entry"));
        } else {
            const auto leaves = leafPages(file, "cleanup_entry");
            ASSERT_GE(leaves.size(), 3u) << "the entries fill too few pages to lose one of them";
            damagePage(file, leaves[leaves.size() / 2]);
        }
        markFoundDamaged(file);
        store_ = std::make_shared<SQLiteStore>(file);
        ASSERT_TRUE(store_->recovery() && store_->recovery()->rowsLost) << "the damage was not met";
        readThrough(store_);
    }

    // A fresh controller over the store, which reads its journal through `reader`, settled, with its
    // history read.
    void readThrough(std::shared_ptr<CleanupJournalRepository> reader) {
        cleanup_ =
            std::make_unique<CleanupController>(ProtectedPathPolicy(home(), {}), trash_, std::move(reader),
                                                std::make_shared<RecordingAnnouncer>(), store_);
        waitFor(cleanup_->recoverInterruptedOperations());
        waitFor(cleanup_->reloadHistory());
    }

    // The journal of the runs before `relaunch`.
    std::shared_ptr<RecordingJournal> journal;

private:
    FixtureBuilder fixture_{"RecoveredJournal"};
    std::shared_ptr<SimulatedTrashService> trash_;
    std::shared_ptr<SQLiteStore> store_;
    std::unique_ptr<CleanupController> cleanup_;
};

} // namespace sorvik::testing

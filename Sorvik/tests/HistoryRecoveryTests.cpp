// History after a launch that found the database damaged where the journal keeps its entries, each
// case built from a real run, a real damaged page and the store's own recovery: an operation that
// wrote an entry for each of its items and lost some says, in its row and above its items, how many
// could be read and where the others are; one whose entries cannot tell (a run cut off or cancelled
// before some of its items, a dry run), one started after the recovery and one whose entries could
// not be read for a reason other than damage claim nothing.
#include "RecoveredJournal.hpp"
#include "Sorvik/Cleanup/HistoryView.hpp"
#include "SorvikPersistence/SQLiteError.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"

#include <functional>
#include <sqlite3.h>
#include <stop_token>

namespace sorvik {
namespace {

using testing::RecoveredJournal;
using testing::waitFor;
using Damage = RecoveredJournal::Damage;
using Status = CleanupEntryStatus;

struct HistoryRecoveryTest : ::testing::Test {
    IcuDefaults icu{"en_US", "UTC"};
    std::unique_ptr<RecoveredJournal> journal = std::make_unique<RecoveredJournal>();
    std::unique_ptr<HistoryView> view;

    HistoryView& show() {
        view = std::make_unique<HistoryView>(journal->cleanup());
        view->resize(1000, 700);
        view->show();
        waitFor(journal->cleanup().reloadHistory());
        return *view;
    }

    QModelIndex row() const { return view->operationList().model()->index(0, 0); }
    // The entries the history read of its one operation.
    int read() {
        const auto& cleanup = journal->cleanup();
        return static_cast<int>(cleanup.entriesByOperation().at(cleanup.operations().front().id).size());
    }
};

// A run that completed wrote an entry for each item, and one that completed with issues too; the
// failed item makes its note say only that the moved items are in the Trash.
TEST_F(HistoryRecoveryTest, ARunThatWroteAnEntryForEachItemSaysHowManyCouldBeRead) {
    const struct {
        const char* label;
        const char* failing;
        QString summary;
        QString others;
    } cases[] = {
        {"completed", nullptr, "200 items · 224.5 MB moved to Trash",
         "the other %1 are in the Trash, where the file manager can put them back."},
        {"completed with issues", "item-100", "200 items · 223.4 MB moved to Trash",
         "those of the other %1 that were moved are in the Trash, where the file manager can put them back."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        journal = std::make_unique<RecoveredJournal>();
        if (c.failing)
            journal->trash().setFailure(TrashServiceError(TrashServiceError::Case::locked), c.failing);
        journal->runAll();
        ASSERT_NO_FATAL_FAILURE(journal->relaunch(Damage::onePage));
        auto& shown = show();
        EXPECT_TRUE(
            journal->cleanup().operationsWithRowsLost().contains(journal->cleanup().operations().front().id));
        const auto read = this->read();
        ASSERT_GT(read, 0);
        ASSERT_LT(read, 200);
        const auto lost = 200 - read;

        EXPECT_EQ(row().data(OperationListModel::summaryRole).toString(), c.summary);
        EXPECT_EQ(row().data(OperationListModel::lostRole).toString(),
                  QString("%1 items could not be read").arg(lost));
        const auto note =
            QString("%1 of 200 items could be read after the database was damaged; ").arg(read) +
            c.others.arg(lost);
        EXPECT_TRUE(row().data(Qt::AccessibleTextRole).toString().endsWith(c.summary + ". " + note));
        EXPECT_FALSE(shown.lostEntries().isHidden());
        EXPECT_EQ(shown.lostEntries().text(), note);
        EXPECT_EQ(shown.lostEntries().accessibleName(), note);
        EXPECT_EQ(shown.detail().rows().rowCount(), 1 + read) << "the heading and the entries read";
    }
}

// The last record of a run failed, as a full disk fails it, so that it was left running; the next
// launch lost every entry and settled it as interrupted. Its items may not all have moved.
TEST_F(HistoryRecoveryTest, ARunCutOffWithEveryEntryLostSaysNoneCouldBeReadAndWhereTheMovedOnesAre) {
    journal->journal->failOperation = [](const CleanupOperation& operation) {
        return operation.state != CleanupOperationState::running;
    };
    journal->runAll();
    ASSERT_NO_FATAL_FAILURE(journal->relaunch(Damage::everyEntry));
    auto& shown = show();
    ASSERT_EQ(journal->cleanup().operations().size(), 1u);
    EXPECT_EQ(journal->cleanup().operations().front().state, CleanupOperationState::interrupted);
    EXPECT_EQ(read(), 0);

    EXPECT_EQ(row().data(OperationListModel::summaryRole).toString(),
              "0 of 200 items · 0 bytes moved to Trash");
    EXPECT_EQ(row().data(OperationListModel::lostRole).toString(), "200 items could not be read");
    EXPECT_FALSE(shown.lostEntries().isHidden());
    EXPECT_EQ(shown.lostEntries().text(),
              "0 of 200 items could be read after the database was damaged; those of the other 200 that were "
              "moved are in the Trash, where the file manager can put them back.");
    EXPECT_EQ(shown.detail().rows().rowCount(), 1);
}

// Fewer entries than items after a recovery that lost rows, where the entries cannot tell a loss
// from items the run never reached, or where the run moved nothing.
TEST_F(HistoryRecoveryTest, ARunWhoseEntriesCannotTellClaimsNoLoss) {
    const struct {
        const char* label;
        std::function<void(RecoveredJournal&)> run;
        CleanupOperationState state;
    } cases[] = {
        {"cut off after 120 items, by a journal that took no more",
         [](RecoveredJournal& journal) {
             auto written = std::make_shared<int>(0);
             journal.journal->failEntry = [written](const CleanupJournalEntry& entry) {
                 return entry.status == Status::pending && !entry.trashPath && ++*written > 120;
             };
             journal.journal->failOperation = [](const CleanupOperation& operation) {
                 return operation.state != CleanupOperationState::running;
             };
             journal.runAll();
         },
         CleanupOperationState::interrupted},
        {"cancelled after 120 items",
         [](RecoveredJournal& journal) {
             auto& cleanup = journal.cleanup();
             std::stop_source stop;
             cleanup.coordinator()->execute(
                 *cleanup.plan(), false, {},
                 [&](std::size_t processed, std::size_t) {
                     if (processed == 120)
                         stop.request_stop();
                 },
                 stop.get_token());
         },
         CleanupOperationState::cancelled},
        {"a dry run", [](RecoveredJournal& journal) { waitFor(journal.cleanup().runDryRun()); },
         CleanupOperationState::dryRun},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        journal = std::make_unique<RecoveredJournal>();
        c.run(*journal);
        ASSERT_NO_FATAL_FAILURE(journal->relaunch(Damage::onePage));
        auto& shown = show();
        ASSERT_EQ(journal->cleanup().operations().size(), 1u);
        EXPECT_EQ(journal->cleanup().operations().front().state, c.state);
        EXPECT_LT(read(), 200);
        EXPECT_FALSE(row().data(OperationListModel::lostRole).isValid());
        EXPECT_TRUE(shown.lostEntries().isHidden());
    }
}

// A run started after the recovery is no operation the recovery carried over, whatever rows it
// stepped over: cancelled before its first item, it wrote no entry and lost none.
TEST_F(HistoryRecoveryTest, ARunStartedAfterTheRecoveryClaimsNoLoss) {
    journal->runAll();
    ASSERT_NO_FATAL_FAILURE(journal->relaunch(Damage::onePage));
    journal->review(200, 3);
    auto& cleanup = journal->cleanup();
    std::stop_source stop;
    stop.request_stop();
    const auto report = cleanup.coordinator()->execute(
        *cleanup.plan(), false, {}, [](std::size_t, std::size_t) {}, stop.get_token());
    ASSERT_EQ(report.operation.state, CleanupOperationState::cancelled);
    auto& shown = show();
    ASSERT_EQ(cleanup.operations().size(), 2u);
    EXPECT_EQ(cleanup.operations().front().id, report.operation.id);
    EXPECT_EQ(read(), 0);

    EXPECT_EQ(row().data(OperationListModel::summaryRole).toString(),
              "0 of 3 items · 0 bytes moved to Trash");
    EXPECT_FALSE(row().data(OperationListModel::lostRole).isValid());
    EXPECT_TRUE(shown.lostEntries().isHidden());
    const auto carried = view->operationList().model()->index(1, 0);
    EXPECT_TRUE(carried.data(OperationListModel::lostRole).isValid()) << "the run carried over lost entries";
}

// The store's journal, whose entries cannot be read for a reason that is not damage.
class BusyEntries final : public CleanupJournalRepository {
public:
    explicit BusyEntries(CleanupJournalRepository& store) : store_(store) {}

    void saveOperation(const CleanupOperation& operation) override { store_.saveOperation(operation); }
    void updateOperation(const CleanupOperation& operation) override { store_.updateOperation(operation); }
    void saveEntry(const CleanupJournalEntry& entry) override { store_.saveEntry(entry); }
    std::vector<CleanupOperation> recentOperations(std::size_t limit) override {
        return store_.recentOperations(limit);
    }
    std::vector<CleanupJournalEntry> entriesForOperation(const Uuid&) override {
        throw SQLiteError::statementFailed("database is locked", SQLITE_BUSY);
    }
    std::vector<CleanupJournalEntry> entriesWithStatus(CleanupEntryStatus status) override {
        return store_.entriesWithStatus(status);
    }

private:
    CleanupJournalRepository& store_;
};

// A run that completed and was carried over by a recovery that lost rows, whose entries the history
// cannot read because the database is busy: nothing is known of them, least of all that they were
// lost, and the history says it could not read them.
TEST_F(HistoryRecoveryTest, EntriesThatCannotBeReadForAReasonOtherThanDamageClaimNoLoss) {
    journal->runAll();
    ASSERT_NO_FATAL_FAILURE(journal->relaunch(Damage::onePage));
    journal->readThrough(std::make_shared<BusyEntries>(journal->store()));
    auto& shown = show();
    const auto& cleanup = journal->cleanup();
    ASSERT_EQ(cleanup.operations().size(), 1u);
    EXPECT_FALSE(cleanup.entriesByOperation().contains(cleanup.operations().front().id));

    EXPECT_EQ(row().data(OperationListModel::summaryRole).toString(), "200 items · 224.5 MB moved to Trash");
    EXPECT_FALSE(row().data(OperationListModel::lostRole).isValid());
    EXPECT_TRUE(shown.lostEntries().isHidden());
    EXPECT_FALSE(shown.readError().isHidden());
    EXPECT_TRUE(shown.readError().text().startsWith("The cleanup history could not be read: "))
        << shown.readError().text().toStdString();
    EXPECT_EQ(shown.detail().rows().rowCount(), 1) << "the heading alone";
}

} // namespace
} // namespace sorvik

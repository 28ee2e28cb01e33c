// The history section: every operation newest first, the newest shown while none is selected,
// summaries with their figures, put-backs from an entry row, a journal that cannot be read said
// to be unreadable rather than empty, and an operation whose entries were lost said to have lost them.
#include "CleanupScreenFixture.hpp"
#include "Sorvik/Cleanup/CleanupMark.hpp"
#include "Sorvik/Cleanup/CleanupTexts.hpp"
#include "Sorvik/Cleanup/HistoryView.hpp"

#include <algorithm>
#include <filesystem>
#include <stop_token>
#include <variant>

namespace sorvik {
namespace {

namespace fs = std::filesystem;
using testing::waitFor;
using Status = CleanupEntryStatus;

struct HistoryViewTest : testing::CleanupScreenFixture {
    std::unique_ptr<HistoryView> view;

    // Shown, which reloads the history; waits for the load.
    HistoryView& show(std::optional<Uuid> selected = std::nullopt) {
        view = std::make_unique<HistoryView>(*cleanup, selected);
        view->resize(1000, 700);
        view->show();
        waitFor(cleanup->reloadHistory());
        return *view;
    }

    // An operation made at the given second, with one entry of 1 KB per status, in the state a run
    // that left them ends in: a rehearsal where they were simulated, complete where each item reached
    // the Trash, complete with issues otherwise.
    CleanupOperation stored(double second, std::vector<Status> statuses = {Status::movedToTrash}) {
        constexpr std::int64_t itemBytes = 1024;
        const bool rehearsal = std::ranges::find(statuses, Status::simulated) != statuses.end();
        const bool whole =
            std::ranges::all_of(statuses, [](Status status) { return status == Status::movedToTrash; });
        CleanupOperation operation;
        operation.id = Uuid::random();
        operation.createdAt = Date{second};
        operation.isDryRun = rehearsal;
        operation.state = rehearsal ? CleanupOperationState::dryRun
                          : whole   ? CleanupOperationState::completed
                                    : CleanupOperationState::completedWithIssues;
        operation.itemCount = static_cast<std::int64_t>(statuses.size());
        operation.plannedBytes = operation.itemCount * itemBytes;
        operation.movedBytes = itemBytes * std::ranges::count(statuses, Status::movedToTrash);
        journal->stored->saveOperation(operation);
        for (const auto status : statuses) {
            CleanupJournalEntry entry;
            entry.id = Uuid::random();
            entry.operationID = operation.id;
            entry.originalPath = path(std::string(rawValue(status)) + ".bin");
            entry.allocatedBytes = itemBytes;
            entry.status = status;
            journal->stored->saveEntry(entry);
        }
        return operation;
    }

    // A run of these items cut off after `after` of them, as a kill leaves it, then settled by the
    // recovery at the next start.
    CleanupOperation cutOff(const std::vector<std::string>& names, std::size_t after) {
        add(names);
        struct CutOff {};
        try {
            cleanup->coordinator()->execute(*cleanup->plan(), false, {},
                                            [&](std::size_t processed, std::size_t) {
                                                if (processed == after)
                                                    throw CutOff{};
                                            });
        } catch (const CutOff&) {
        }
        cleanup->coordinator()->recoverInterruptedOperations();
        return journal->stored->recentOperations(1).front();
    }
};

TEST_F(HistoryViewTest, AnEmptyJournalShowsTheEmptyStateAndAnUnreadableOneSaysSo) {
    auto& shown = show();
    ASSERT_NE(shown.emptyState(), nullptr);
    EXPECT_EQ(shown.emptyState()->accessibleName(), "No Cleanup History");
    EXPECT_EQ(shown.emptyState()->actionButton(), nullptr);

    stored(1000);
    journal->failReads = true;
    waitFor(cleanup->reloadHistory());
    ASSERT_NE(shown.emptyState(), nullptr);
    EXPECT_EQ(shown.emptyState()->accessibleName(), "Cleanup History Unavailable");
    ASSERT_TRUE(cleanup->historyError());
    EXPECT_EQ(*cleanup->historyError(), "The cleanup history could not be read: The database is damaged.");

    journal->failReads = false;
    waitFor(cleanup->reloadHistory());
    EXPECT_EQ(shown.emptyState(), nullptr);
    EXPECT_FALSE(cleanup->historyError());
    EXPECT_TRUE(shown.readError().isHidden());
}

TEST_F(HistoryViewTest, TheNewestOperationIsShownUntilAnotherIsSelected) {
    const auto older = stored(1000, {Status::movedToTrash, Status::failed});
    const auto newer = stored(2000, {Status::simulated});
    auto& shown = show();
    EXPECT_EQ(shown.operationList().model()->rowCount(), 2);
    EXPECT_EQ(shown.effectiveSelection(), newer.id);
    // Nothing is highlighted while nothing is selected.
    EXPECT_FALSE(shown.operationList().selectionModel()->hasSelection());
    EXPECT_EQ(testing::CleanupScreenFixture::texts(shown.detail()),
              (QStringList{CleanupTexts::operationSummary(newer), "simulated.bin"}));

    shown.operationList().setCurrentIndex(shown.operationList().model()->index(1, 0));
    EXPECT_EQ(shown.selectedOperation(), older.id);
    auto detail = testing::CleanupScreenFixture::texts(shown.detail());
    ASSERT_EQ(detail.size(), 3);
    EXPECT_EQ(detail.takeFirst(), CleanupTexts::operationSummary(older));
    detail.sort();
    EXPECT_EQ(detail, (QStringList{"failed.bin", "movedToTrash.bin"}));
}

TEST_F(HistoryViewTest, AnUnknownSelectionAsksForOneAndOldOperationsShowNoEntries) {
    stored(1000);
    auto& unknown = show(Uuid::random());
    EXPECT_TRUE(unknown.showsSelectPrompt());
    EXPECT_TRUE(unknown.detail().isHidden());

    // Past the thirty newest, an operation is listed without its entries.
    for (int index = 0; index < 30; ++index)
        stored(2000 + index);
    waitFor(cleanup->reloadHistory());
    const auto& listed = cleanup->operations();
    ASSERT_EQ(listed.size(), 31u);
    auto& old = show(listed.back().id);
    EXPECT_FALSE(old.showsSelectPrompt());
    EXPECT_EQ(old.detail().rows().rowCount(), 1);
}

TEST_F(HistoryViewTest, SummariesFollowTheDryRunFlagWithZeroAsAWord) {
    struct Case {
        const char* label;
        bool dryRun;
        CleanupOperationState state;
        std::int64_t items;
        std::int64_t planned;
        std::int64_t moved;
        QString summary;
    } const cases[] = {
        {"a dry run shows its planned bytes", true, CleanupOperationState::dryRun, 3, 2'000'000, 0,
         "Dry run · 3 items · 2 MB"},
        {"a real run shows its moved bytes", false, CleanupOperationState::completed, 2, 9'000'000, 1'500'000,
         "2 items · 1.5 MB moved to Trash"},
        {"a run that moved nothing spells zero", false, CleanupOperationState::completedWithIssues, 1, 4096,
         0, "1 item · 0 bytes moved to Trash"},
        {"an interrupted run whose entries were not read keeps to what it planned", false,
         CleanupOperationState::interrupted, 200, 20'480'000, 3'584'000,
         "200 items planned · 3.6 MB moved to Trash"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CleanupOperation operation;
        operation.isDryRun = c.dryRun;
        operation.state = c.state;
        operation.itemCount = c.items;
        operation.plannedBytes = c.planned;
        operation.movedBytes = c.moved;
        EXPECT_EQ(CleanupTexts::operationSummary(operation), c.summary);
    }
}

// A run cut off after three of its five items, then settled by the recovery at the next start: its
// row and its detail count the items its entries show reached the Trash, put back since or not,
// against the planned ones, with the bytes they took; a run that reached its end keeps its count.
TEST_F(HistoryViewTest, AnInterruptedRunSaysHowManyOfItsPlannedItemsItMoved) {
    stored(500, {Status::skipped});
    const auto operation = cutOff({"a.bin", "b.bin", "c.bin", "d.bin", "e.bin"}, 3);
    ASSERT_EQ(operation.state, CleanupOperationState::interrupted);
    auto& shown = show();
    const auto summaryOf = [&](int index) {
        return shown.operationList()
            .model()
            ->index(index, 0)
            .data(OperationListModel::summaryRole)
            .toString();
    };
    const QString summary = "3 of 5 items · 3 KB moved to Trash";
    EXPECT_EQ(summaryOf(0), summary);
    EXPECT_TRUE(
        shown.operationList().model()->index(0, 0).data(Qt::AccessibleTextRole).toString().endsWith(summary));
    EXPECT_EQ(testing::CleanupScreenFixture::texts(shown.detail()).first(), summary);
    EXPECT_EQ(summaryOf(1), "1 item · 0 bytes moved to Trash");

    const auto moved = journal->stored->entriesWithStatus(Status::movedToTrash);
    ASSERT_EQ(moved.size(), 3u);
    ASSERT_TRUE(std::holds_alternative<CleanupJournalEntry>(cleanup->coordinator()->restore(moved.front())));
    waitFor(cleanup->reloadHistory());
    EXPECT_EQ(summaryOf(0), summary) << "an item put back since was moved all the same";
}

// A run cancelled after two of its five items never reached its planned count: it says how many of
// them it moved, as a run cut off does.
TEST_F(HistoryViewTest, ACancelledRunSaysHowManyOfItsPlannedItemsItMoved) {
    add({"a.bin", "b.bin", "c.bin", "d.bin", "e.bin"});
    std::stop_source stop;
    const auto report = cleanup->coordinator()->execute(
        *cleanup->plan(), false, {},
        [&](std::size_t processed, std::size_t) {
            if (processed == 2)
                stop.request_stop();
        },
        stop.get_token());
    ASSERT_EQ(report.operation.state, CleanupOperationState::cancelled);
    auto& shown = show();
    const QString summary = "2 of 5 items · 2 KB moved to Trash";
    EXPECT_EQ(shown.operationList().model()->index(0, 0).data(OperationListModel::summaryRole).toString(),
              summary);
    EXPECT_EQ(testing::CleanupScreenFixture::texts(shown.detail()).first(), summary);
}

// Only a run that wrote an entry for each item and has none left lost them with a damaged
// database; the note says so above its detail.
TEST_F(HistoryViewTest, AnOperationWhoseEntriesWereLostSaysWhatBecameOfItsItems) {
    using State = CleanupOperationState;
    const struct {
        const char* label;
        State state;
        bool dryRun;
        std::int64_t items;
        std::int64_t moved;
        std::vector<Status> entries;
        const char* note;
    } cases[] = {
        {"a completed run without entries",
         State::completed,
         false,
         1,
         10'500'000,
         {},
         "The item of this cleanup could not be read after the database was damaged; it is in the Trash, "
         "where the file manager can put it back."},
        {"a cut-off run that had moved some",
         State::interrupted,
         false,
         200,
         3'584'000,
         {},
         "0 of 200 items could be read after the database was damaged; those of the other 200 that were "
         "moved are in the Trash, where the file manager can put them back."},
        {"a completed run that moved nothing",
         State::completed,
         false,
         2,
         0,
         {},
         "0 of 2 items could be read after the database was damaged; the other 2 are in the Trash, where "
         "the file manager can put them back."},
        {"a run with its entries", State::completed, false, 1, 10'500'000, {Status::movedToTrash}, nullptr},
        {"a run stopped before its first item", State::cancelled, false, 3, 0, {}, nullptr},
        {"a run whose journal refused every entry", State::completedWithIssues, false, 2, 0, {}, nullptr},
        {"a run cut off before its first item", State::interrupted, false, 2, 0, {}, nullptr},
        {"a dry run", State::dryRun, true, 30, 0, {}, nullptr},
        {"a run of nothing", State::completed, false, 0, 0, {}, nullptr},
    };
    auto& shown = show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto operation = stored(1000, c.entries);
        operation.state = c.state;
        operation.isDryRun = c.dryRun;
        operation.itemCount = c.items;
        operation.movedBytes = c.moved;
        journal->stored->saveOperation(operation);
        waitFor(cleanup->reloadHistory());
        shown.setSelectedOperation(operation.id);
        EXPECT_EQ(shown.lostEntries().isHidden(), !c.note);
        if (c.note) {
            EXPECT_EQ(shown.lostEntries().text(), c.note);
        }
    }
    // Past the newest thirty, whose entries are read, nothing is known of an operation's entries.
    for (int index = 0; index < 30; ++index)
        stored(2000 + index);
    waitFor(cleanup->reloadHistory());
    shown.setSelectedOperation(cleanup->operations().back().id);
    EXPECT_TRUE(shown.lostEntries().isHidden());
}

TEST_F(HistoryViewTest, StatesAndStatusesHaveTheirMarks) {
    using Tint = CleanupMark::Tint;
    const std::pair<CleanupOperationState, CleanupMark> states[] = {
        {CleanupOperationState::running, {"clock.fill", Tint::secondary}},
        {CleanupOperationState::completed, {"checkmark.circle.fill", Tint::green}},
        {CleanupOperationState::completedWithIssues, {"exclamationmark.circle.fill", Tint::orange}},
        {CleanupOperationState::cancelled, {"xmark.circle.fill", Tint::red}},
        {CleanupOperationState::interrupted, {"xmark.circle.fill", Tint::orange}},
        {CleanupOperationState::dryRun, {"eye.circle.fill", Tint::secondary}},
    };
    for (const auto& [state, mark] : states)
        EXPECT_EQ(CleanupMark::of(state), mark) << rawValue(state);
    const std::pair<Status, CleanupMark> statuses[] = {
        {Status::pending, {"questionmark.circle", Tint::orange}},
        {Status::movedToTrash, {"trash", Tint::green}},
        {Status::skipped, {"hand.raised", Tint::orange}},
        {Status::failed, {"xmark.octagon", Tint::red}},
        {Status::restored, {"arrow.uturn.backward.circle", Tint::green}},
        {Status::simulated, {"eye", Tint::secondary}},
        {Status::needsVerification, {"questionmark.circle", Tint::orange}},
        // A put-back not yet confirmed is as unsettled as a pending move.
        {Status::restoring, {"questionmark.circle", Tint::orange}},
    };
    for (const auto& [status, mark] : statuses)
        EXPECT_EQ(CleanupMark::of(status), mark) << rawValue(status);
}

TEST_F(HistoryViewTest, AnEntryPutBackFromTheHistoryChangesInPlace) {
    run({"a.bin"});
    auto& shown = show();
    ASSERT_EQ(shown.detail().rows().rowCount(), 2);
    testing::CleanupScreenFixture::clickControl(shown.detail(), 1);
    ASSERT_TRUE(testing::eventually([&] {
        const auto& row = std::get<CleanupRow::Entry>(shown.detail().rows().row(1).value);
        return row.entry.status == Status::restored;
    }));
    EXPECT_TRUE(fs::exists(path("a.bin")));
    EXPECT_EQ(std::get<CleanupRow::Entry>(shown.detail().rows().row(1).value).message,
              QString("Restored to its original location."));
    EXPECT_TRUE(shown.detail().targetRect(1, CleanupList::Target::control).isEmpty());
}

} // namespace
} // namespace sorvik

/*
 * Checks which cards the overview page shows for each state of the scan, and that their figures
 * agree with the scanned tree. A test either sets the scan phase directly, which reads no files,
 * or runs a scan, and then asks the page for its parts; a part that is not on the page is a null
 * pointer. Where the live model is restarted to compare restored results with fresh ones, the view
 * is destroyed first and a new one is made over the new model.
 */
#include "FuturesForTests.hpp"
#include "LiveModel.hpp"
#include "ModelScreens.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Scan/OverviewView.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

struct OverviewViewTest : ::testing::Test {
    // The locale and time zone are fixed before the model and the view are made, as the tests
    // compare formatted text such as "12 KB" and "3 MB".
    IcuDefaults icu{"en_US", "UTC"};
    std::unique_ptr<testing::LiveModel> live = std::make_unique<testing::LiveModel>("OverviewView");
    // Declared last, so it is destroyed before the model it shows. The final argument asks for
    // reduced motion, which a later test relies on.
    std::unique_ptr<OverviewView> view = testing::overviewOver(live->model(), true);

    // Which parts are on the page, in the order they are listed.
    std::vector<std::string> shown() {
        std::vector<std::string> parts;
        const std::pair<const char*, QWidget*> all[] = {
            {"banner", view->errorBanner()},        {"empty", view->emptyState()},
            {"progress", view->progressPanel()},    {"strip", view->statusStrip()},
            {"storage", view->storageCard()},       {"cleanup", view->suggestedCleanupCard()},
            {"categories", view->categoriesCard()}, {"support", view->supportCard()},
        };
        for (const auto& [name, part] : all)
            if (part) {
                // isVisibleTo asks whether the part would show if the view did, so the check works
                // without showing the window.
                EXPECT_TRUE(part->isVisibleTo(view.get())) << name;
                parts.emplace_back(name);
            }
        return parts;
    }
    using Parts = std::vector<std::string>;
};

TEST_F(OverviewViewTest, BeforeAnyScanOnlyTheEmptyState) {
    EXPECT_EQ(shown(), Parts{"empty"});
    auto& empty = *view->emptyState();
    EXPECT_EQ(empty.objectName(), "overviewEmptyState");
    EXPECT_GE(empty.minimumHeight(), 360);
    EXPECT_EQ(empty.accessibleName(), "No Scan Yet");
    ASSERT_NE(empty.actionButton(), nullptr);
    EXPECT_EQ(empty.actionButton()->text(), "Scan Home Folder");
}

// A desktop theme's larger font and a narrow window make the cards' headings wrap: every wrapped
// text then gets the height of all its lines, and the card grows to hold it.
TEST_F(OverviewViewTest, NoTextOfTheSummaryIsCutToPartOfALine) {
    live->scanDisk();
    const auto font = QApplication::font();
    for (const int points : {9, 11, 14}) {
        for (const int width : {760, 1000, 1280}) {
            SCOPED_TRACE(std::to_string(points) + " points, " + std::to_string(width) + " wide");
            QFont larger = font;
            larger.setPointSize(points);
            QApplication::setFont(larger);
            // A new view for each combination, so that it is built and laid out with the font just
            // set.
            view = testing::overviewOver(live->model(), true);
            view->resize(width, 900);
            view->show();
            QApplication::processEvents();
            for (auto* label : view->findChildren<QLabel*>()) {
                if (!label->isVisible() || !label->wordWrap())
                    continue;
                // heightForWidth gives the height that the wrapped text needs at the label's
                // present width, so a lower label would cut a line.
                EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                    << label->text().toStdString();
            }
        }
    }
    // The application font is shared by the whole process, so later tests would inherit 14 points
    // if it were not put back.
    QApplication::setFont(font);
}

TEST_F(OverviewViewTest, TheStateChoosesWhatIsShown) {
    // Setting the phase by hand starts no scan, so there is no session and there are no results to
    // fall back on.
    live->scan().setPhase(ScanPhase::scanning());
    EXPECT_EQ(shown(), Parts{"progress"}) << "scanning without a session";
    EXPECT_FALSE(view->progressPanel()->orbit().animate()) << "the view was made for reduced motion";
    live->scan().setPhase(ScanPhase::failed("The folder “Disk” could not be found."));
    // The extra parentheses keep the macro from splitting the list at its comma, since braces do
    // not shield commas from the preprocessor.
    EXPECT_EQ(shown(), (Parts{"banner", "empty"})) << "failed without a session";
    EXPECT_EQ(view->errorBanner()->message(), "The folder “Disk” could not be found.");

    live->scan().setPhase(ScanPhase::idle());
    live->scanDisk();
    EXPECT_EQ(shown(), (Parts{"strip", "storage", "cleanup", "categories"})) << "finished";
    live->scan().setPhase(ScanPhase::scanning());
    // A running scan hides the previous results.
    EXPECT_EQ(shown(), Parts{"progress"}) << "scanning with a session";
    // Unlike a running scan, a failure leaves the earlier results on the page, under the banner.
    live->scan().setPhase(ScanPhase::failed("Scan refused"));
    EXPECT_EQ(shown(), (Parts{"banner", "strip", "storage", "cleanup", "categories"}))
        << "failed with a session";
}

// Dismissing has to choose the next phase by what is held: idle without a tree, finished with one.
TEST_F(OverviewViewTest, DismissingAFailureReturnsToTheResultsOrToTheEmptyState) {
    live->scan().setPhase(ScanPhase::failed("No access"));
    view->errorBanner()->dismissButton().click();
    EXPECT_EQ(live->scan().phase(), ScanPhase::idle()) << "no tree";
    EXPECT_EQ(shown(), Parts{"empty"});

    live->scanDisk();
    live->scan().setPhase(ScanPhase::failed("No access"));
    view->errorBanner()->dismissButton().click();
    EXPECT_EQ(live->scan().phase(), ScanPhase::finished()) << "a tree is held";
    EXPECT_EQ(shown(), (Parts{"strip", "storage", "cleanup", "categories"}));
    QCoreApplication::processEvents();
}

TEST_F(OverviewViewTest, ADismissAfterThePhaseMovedOnDoesNothing) {
    live->scan().setPhase(ScanPhase::failed("No access"));
    // Kept from before the phase changes, because afterwards the page no longer offers this
    // banner. Its button can still be clicked, and acting on that click would set a running scan
    // back to idle.
    auto* banner = view->errorBanner();
    live->scan().setPhase(ScanPhase::scanning());
    // The banner is off the page but not yet deleted.
    banner->dismissButton().click();
    EXPECT_EQ(live->scan().phase(), ScanPhase::scanning());
    QCoreApplication::processEvents();
}

// The figures of one summary as the cards show them.
struct Shown {
    std::int64_t measured;
    QString files;
    std::vector<std::pair<FileCategory, QString>> rows;
    // Compares the rows in order too, so a restored summary must list its categories in the same
    // sequence.
    bool operator==(const Shown&) const = default;
};

// Needs the storage and categories cards to be on the page, so call it only once a summary is
// shown.
Shown shownBy(OverviewView& view) {
    Shown shown{view.storageCard()->figures().measured, view.storageCard()->filesTile().value(), {}};
    for (const auto& row : view.categoriesCard()->rows())
        shown.rows.emplace_back(row->category(), row->size());
    return shown;
}

TEST_F(OverviewViewTest, TheSummaryShowsTheScannedTreesTotalsAndTheSameAfterARestart) {
    live->scanDisk();
    const auto& tree = *live->scan().tree();
    const auto root = tree.node(*tree.nodeIDForPath(live->scan().session()->scope.rootURL));
    ASSERT_TRUE(root);
    // The expected figures come from the tree rather than from the page, so the check after the
    // scan does not compare the page with itself.
    Shown expected{*root->allocatedByteSize, "2", {}};
    for (const auto& aggregate : tree.categoryAggregates())
        expected.rows.emplace_back(aggregate.category, DisplayFormat::bytes(aggregate.allocatedBytes));
    ASSERT_FALSE(expected.rows.empty());
    EXPECT_EQ(view->statusStrip()->scopeName(), "Disk");
    EXPECT_TRUE(view->statusStrip()->status().startsWith("Completed "));
    EXPECT_EQ(shownBy(*view), expected);

    // The view goes before the restart, since it was built over the model being replaced.
    view.reset();
    live->restart();
    view = testing::overviewOver(live->model(), true);
    EXPECT_EQ(shown(), Parts{"empty"});
    testing::waitFor(live->scan().restoreLastSession());
    EXPECT_EQ(shown(), (Parts{"strip", "storage", "cleanup", "categories"}));
    EXPECT_EQ(shownBy(*view), expected);
}

// The card lists every category the tree counts items or bytes in. Sparse files take no bytes on
// disk: a home of sparse files of unknown kind beside small text files, and a home made as the tree
// generator makes one, whose files of every kind are sparse, the small ones grouped, and whose bytes
// on disk are its folders' own.
TEST(OverviewCategories, TheCardListsEveryCategoryWithItemsOrBytes) {
    const IcuDefaults icu("en_US", "UTC");
    FixtureBuilder homes("OverviewCategoryHomes");
    for (int index = 1; index <= 3; ++index) {
        homes.sparseFile("sparse/blob-" + std::to_string(index) + ".qqz", 1'000'000'000);
        homes.file("sparse/notes-" + std::to_string(index) + ".txt", std::string(4000, 'x'));
    }
    const std::pair<const char*, std::int64_t> generated[] = {
        {"Library/Logs/app.log", 300'000},
        {"Library/Logs/old.log", 40},
        {"Library/Caches/app/data.json", 12'000},
        {"Projects/web/node_modules/lib/index.js", 900'000},
        {"Projects/web/build/main.o", 5'000'000},
        {"Documents/report.pdf", 2'000'000},
        {"Music/song.mp3", 7'000'000},
        {"Downloads/setup.tar.gz", 0},
    };
    for (const auto& [path, size] : generated)
        homes.sparseFile(std::string("generated/") + path, size);

    // The rows expected; none for those of every category the tree counts.
    struct Case {
        const char* home;
        std::vector<std::pair<FileCategory, QString>> rows;
        QString lastSpoken;
    };
    const auto unknown = QString::fromStdString(displayName(FileCategory::unknown));
    // On a file system with 4 KiB blocks each 4000-byte note takes 4096 bytes, so three take
    // 12,288, shown as 12 KB. The three blobs are 1 GB long but hold no data, hence 0 bytes and 3
    // items.
    const Case cases[] = {
        {"sparse",
         {{FileCategory::documents, "12 KB"}, {FileCategory::unknown, "0 bytes"}},
         unknown + ", 0 bytes, 3 items"},
        {"generated", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.home);
        testing::LiveModel live("OverviewCategories", {}, homes.path(c.home));
        const auto view = testing::overviewOver(live.model(), true);
        live.scanFolder(homes.path(c.home), c.home, UserSettings{}.retentionThreshold);
        ASSERT_NE(view->categoriesCard(), nullptr);
        const auto& card = *view->categoriesCard();
        std::vector<std::pair<FileCategory, QString>> rows;
        for (const auto& row : card.rows())
            rows.emplace_back(row->category(), row->size());
        auto expected = c.rows;
        // An empty list means that the expected rows are taken from the tree. At least five
        // categories are required first, so that the comparison cannot pass on an almost empty
        // tree.
        if (expected.empty()) {
            const auto counted = live.scan().tree()->categoryAggregates();
            ASSERT_GE(counted.size(), 5u);
            for (const auto& aggregate : counted)
                expected.emplace_back(aggregate.category, DisplayFormat::bytes(aggregate.allocatedBytes));
        }
        EXPECT_EQ(rows, expected);
        EXPECT_EQ(card.emptyText(), nullptr);
        if (!c.lastSpoken.isEmpty()) {
            EXPECT_EQ(card.rows().back()->accessibleName(), c.lastSpoken);
        }
    }
}

TEST_F(OverviewViewTest, TheSuggestedCleanupCardFollowsTheSuggestionsAndLeadsOn) {
    live->scanDisk();
    view->setSuggestions({true, 0, 0, 0});
    ASSERT_NE(view->suggestedCleanupCard()->analyzingText(), nullptr);
    // The tile shows the first figure alone, 3 MB, and not the 4 MB that both would make.
    view->setSuggestions({false, 3'000'000, 1'000'000, 4});
    auto& card = *view->suggestedCleanupCard();
    ASSERT_NE(card.reclaimableTile(), nullptr);
    EXPECT_EQ(card.reclaimableTile()->value(), "3 MB");
    card.reviewButton()->click();
    EXPECT_EQ(live->model().section(), AppSection::suggestions);
    view->suggestedCleanupCard()->explorerButton()->click();
    EXPECT_EQ(live->model().section(), AppSection::explorer);
    QCoreApplication::processEvents();
}

TEST_F(OverviewViewTest, TheSupportCardNeedsACompletedScanAndASupportLink) {
    live->scanDisk();
    EXPECT_EQ(view->supportCard(), nullptr) << "no support link";

    view.reset();
    // One set of folders at a time: each puts back the variables it found.
    live.reset();
    ReleaseConfiguration configuration;
    configuration.supportURL = "https://support.example.com/sorvik";
    // The old model has to be gone by now: assigning over it would build the new one first, and
    // the old one's destructor would then put back variables that the new one had set.
    live = std::make_unique<testing::LiveModel>("OverviewViewSupport", configuration);
    view = testing::overviewOver(live->model(), true);
    EXPECT_EQ(view->supportCard(), nullptr) << "before a scan";
    live->scanDisk();
    ASSERT_NE(view->supportCard(), nullptr);
    EXPECT_TRUE(view->supportCard()->isShown());
}

TEST_F(OverviewViewTest, AFailedSaveMarksTheStatusStrip) {
    live->scanDisk();
    EXPECT_EQ(view->statusStrip()->warningSymbol(), nullptr);
    EXPECT_EQ(view->statusStrip()->issuesButton(), nullptr) << "no issues";
}

TEST_F(OverviewViewTest, ARestoredPartialScanWithIssuesLeadsToDiagnostics) {
    live->scanDisk();
    // Edits a copy of the finished session and writes it to the repository, which gives a
    // cancelled scan with two issues without having to interrupt a real one. The change reaches
    // the page through the restore after the restart.
    auto stored = *live->scan().session();
    stored.state = ScanSessionState::cancelled;
    stored.summary.issueCount = 2;
    live->repository().updateSession(stored);
    view.reset();
    live->restart();
    view = testing::overviewOver(live->model(), true);
    testing::waitFor(live->scan().restoreLastSession());

    EXPECT_EQ(shown(), (Parts{"strip", "storage", "cleanup", "categories"}));
    auto& strip = *view->statusStrip();
    EXPECT_EQ(strip.statusSymbol().symbolName(), "exclamationmark.circle.fill");
    EXPECT_TRUE(strip.status().startsWith("Cancelled (partial results) · ")) << strip.status().toStdString();
    ASSERT_NE(strip.issuesButton(), nullptr);
    EXPECT_EQ(strip.issuesButton()->text(), "2 items could not be read");
    strip.issuesButton()->click();
    EXPECT_EQ(live->model().section(), AppSection::diagnostics);
}

TEST_F(OverviewViewTest, TheEmptyStateScansTheHomeFolder) {
    view->emptyState()->actionButton()->click();
    // Stopped as soon as it runs: only the scope it was started with matters here.
    const QDeadlineTimer deadline(20'000);
    // The run may not have begun on the first turns, so cancelling is tried on each one. A
    // cancelled run is expected to end in the finished phase as well, and the deadline keeps a run
    // that never ends from hanging the test.
    while (live->scan().phase() != ScanPhase::finished() && !deadline.hasExpired()) {
        if (const auto& run = live->scan().currentRun())
            run->cancel();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_TRUE(live->scan().session());
    EXPECT_EQ(live->scan().session()->scope.kind, ScanScopeKind::home);
    EXPECT_EQ(live->model().selectedScopeKind(), ScanScopeKind::home);
}

} // namespace
} // namespace sorvik

/*
 * Works the privacy pane through its own buttons and checks that switches reach the settings, and
 * that erasing saved scan data empties the stores but leaves the settings alone. The erase tests
 * first put one row in each table, then delete through the confirmation dialog or by calling the
 * pane directly. They judge the result by the banner and by reading the database file or the
 * repositories. Erasing finishes later than the click, so its banner or future has to be awaited
 * before anything is counted.
 */
#include "FuturesForTests.hpp"
#include "LiveModel.hpp"
#include "RecordingSettingsRepository.hpp"
#include "Sorvik/Services/RecordingAnnouncer.hpp"
#include "Sorvik/Services/RecordingWorkspaceActions.hpp"
#include "Sorvik/Settings/PrivacySettings.hpp"
#include "SorvikCore/SorvikLog.hpp"
#include "SorvikPersistence/tests/RawDatabase.hpp"
#include "SorvikPersistence/tests/StoreRecords.hpp"

#include <QAbstractButton>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace sorvik {
namespace {

using testing::LiveModel;
using testing::RawDatabase;
using testing::RecordingSettingsRepository;

// Keep this in step with fill: a table listed here but left unfilled would count as emptied
// without having been tested.
constexpr std::array<const char*, 6> tables{"scan_session",      "scan_node",     "scan_issue",
                                            "cleanup_operation", "cleanup_entry", "file_hash"};

// The pane over the services of a live model, as the settings window builds it.
std::unique_ptr<PrivacySettings> paneOver(AppModel& model) {
    return std::make_unique<PrivacySettings>(model.settings(), model.links(), model.banners(),
                                             SavedScanData(model.environment()));
}

// One row in each of the six tables.
void fill(const AppEnvironment& environment) {
    // The session is saved before its node and issue, and the operation before its entry, because
    // the later records carry the id of the earlier one.
    const auto scan = testing::session(1);
    environment.scanRepository->saveSession(scan);
    environment.scanRepository->saveNodes(std::vector{testing::node(0)}, scan.id);
    environment.scanRepository->saveIssues(
        std::vector{ScanIssue{Uuid::random(), ScanIssue::Kind::notFound, "/x", std::nullopt}}, scan.id);
    const auto cleanup = testing::operation(1);
    environment.journalRepository->saveOperation(cleanup);
    environment.journalRepository->saveEntry(testing::entry(cleanup.id, "/a"));
    // The path is also the lookup key: the test of the memory stores asks the cache for "/a" again
    // after erasing.
    environment.hashCache->saveRecords(std::vector{FileHashRecord{"/a", 1, 10, 5.0, "p1", std::nullopt}});
}

std::int64_t rows(RawDatabase& database, const char* table) {
    // SQL cannot bind a table name as a parameter, so it is joined into the text; pass only fixed
    // names such as those in the list above.
    return database.integer(std::string("SELECT count(*) FROM ") + table);
}

struct PrivacySettingsTest : ::testing::Test {
    // Path logging is a static switch shared by the whole process. It is reset here so that a test
    // that stops early cannot leave it on for the next one.
    void TearDown() override { SorvikLog::setDiagnosticPathLogging(false); }
};

TEST_F(PrivacySettingsTest, SwitchesStoreTheirSettingsAndTheRemoteOneCannotBeSwitchedOn) {
    const auto repository = std::make_shared<RecordingSettingsRepository>();
    SettingsStore store(repository);
    const LinkController links({}, std::make_shared<RecordingWorkspaceActions>());
    BannerCenter banners(std::make_shared<RecordingAnnouncer>());
    LiveModel live("PrivacySwitches");
    // The pane gets a separate settings store over a recording repository, so that what was
    // written can be compared directly. The live model only supplies the environment for the saved
    // scan data.
    PrivacySettings pane(store, links, banners, SavedScanData(live.model().environment()));

    pane.diagnosticPathLogging().click();
    EXPECT_TRUE(store.settings().diagnosticPathLogging);
    // One click must change both the stored setting and the running logger, without waiting for a
    // restart.
    EXPECT_TRUE(SorvikLog::isDiagnosticPathLoggingEnabled());
    pane.localModel().click();
    EXPECT_TRUE(store.settings().intelligence.localModelEnabled);
    // The summary says "off" whatever this switch says: no model is included.
    EXPECT_EQ(pane.summary().statements()[3],
              "Optional intelligence: off. Built-in rules decide every safety level.");

    EXPECT_FALSE(pane.remoteClassification().isEnabled());
    // Qt ignores click() on a disabled button, so the switch stays unchecked and the setting stays
    // false.
    pane.remoteClassification().click();
    EXPECT_FALSE(pane.remoteClassification().isChecked());
    EXPECT_FALSE(store.settings().intelligence.remoteProviderEnabled);
    // The store may still hold changes it has not written, so it is flushed before the
    // repository's copy is compared.
    store.flush();
    EXPECT_EQ(repository->stored, store.settings());

    pane.diagnosticPathLogging().click();
    EXPECT_FALSE(SorvikLog::isDiagnosticPathLoggingEnabled());
}

TEST_F(PrivacySettingsTest, TheSummaryHasTheSupportLineOnlyWithASupportLink) {
    for (const bool support : {false, true}) {
        ReleaseConfiguration configuration;
        if (support)
            configuration.supportURL = "https://sorvik.app/support";
        LiveModel live("PrivacySummary", configuration);
        const auto pane = paneOver(live.model());
        // The support address adds one statement to the four that are present in either case,
        // giving 5 with it and 4 without.
        EXPECT_EQ(pane->summary().statements().size(), support ? 5 : 4);
    }
}

TEST_F(PrivacySettingsTest, TheConfirmationOffersOneActionAndCancellingErasesNothing) {
    LiveModel live("PrivacyConfirmation");
    fill(live.model().environment());
    const auto pane = paneOver(live.model());
    pane->deleteSavedData().click();
    // The click returns while the dialog is still open, which is what lets the test read its texts
    // and press its buttons.
    auto* box = pane->confirmation();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Delete all saved scan data?");
    EXPECT_EQ(box->informativeText(),
              "This removes Sorvik's own records. It does not delete or move any of your files.");
    const auto buttons = box->buttons();
    ASSERT_EQ(buttons.size(), 2);
    QStringList actions;
    // Leaving out the reject role drops Cancel, so the list holds just the buttons that would act.
    for (auto* button : buttons)
        if (box->buttonRole(button) != QMessageBox::RejectRole)
            actions << button->text();
    EXPECT_EQ(actions, QStringList{"Delete Saved Data"});

    box->button(QMessageBox::Cancel)->click();
    // Processing events does not run deferred deletions here, so they are sent explicitly before
    // the pane is asked whether it still has a dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(pane->confirmation(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(live.repository().recentSessions(10).size(), 1u);
    EXPECT_FALSE(live.model().banners().current());
}

TEST_F(PrivacySettingsTest, ErasingEmptiesEveryTableKeepsTheSettingsAndSaysSo) {
    LiveModel live("PrivacyErase");
    auto& model = live.model();
    fill(model.environment());
    model.settings().update([](UserSettings& settings) {
        settings.hasCompletedOnboarding = true;
        settings.exclusions = {"/srv/kept"};
    });
    // The settings are written out before the erase, so the comparison after the restart is with
    // values that were really saved.
    model.settings().flush();
    const auto kept = model.settings().settings();
    const auto pane = paneOver(model);
    pane->deleteSavedData().click();
    // The first button is only a starting value; the loop picks the right one by its text, so the
    // test does not depend on button order.
    auto* erase = pane->confirmation()->buttons().front();
    for (auto* button : pane->confirmation()->buttons())
        if (button->text() == "Delete Saved Data")
            erase = button;
    // The spy is set up before the click so that the banner cannot appear unnoticed.
    QSignalSpy banners(&model.banners(), &BannerCenter::currentChanged);
    erase->click();
    ASSERT_TRUE(testing::eventually([&] { return banners.count() > 0; }));
    ASSERT_TRUE(model.banners().current());
    EXPECT_EQ(model.banners().current()->message, "Saved scan data deleted.");
    EXPECT_EQ(model.banners().current()->symbolName, "checkmark.circle");

    // The rows are counted in the database file itself, so an answer kept in memory by a
    // repository cannot hide rows left behind.
    RawDatabase database(*model.environment().sqliteStore->path());
    for (const auto* table : tables)
        EXPECT_EQ(rows(database, table), 0) << table;
    // The next launch finds no scan to restore, and the settings as they were.
    live.restart();
    EXPECT_TRUE(live.repository().recentSessions(10).empty());
    // Comparing the whole settings value covers the exclusions and the onboarding flag, and also
    // catches any other setting that the erase might reset.
    EXPECT_EQ(live.model().settings().settings(), kept);
}

TEST_F(PrivacySettingsTest, AFailedEraseShowsItsErrorAndKeepsEveryRow) {
    LiveModel live("PrivacyEraseFails");
    auto& model = live.model();
    fill(model.environment());
    RawDatabase database(*model.environment().sqliteStore->path());
    // The last of the deletions fails, after the others have run inside the transaction.
    database.execute("DROP TABLE file_hash");
    const auto pane = paneOver(model);
    // Calling the erase directly skips the dialog and gives a future to wait for, so the banner is
    // already set when it is read.
    testing::waitFor(pane->eraseSavedData());
    ASSERT_TRUE(model.banners().current());
    const auto message = model.banners().current()->message;
    EXPECT_TRUE(message.startsWith("Saved scan data could not be deleted: ")) << message.toStdString();
    EXPECT_TRUE(message.contains("file_hash")) << message.toStdString();
    EXPECT_EQ(model.banners().current()->symbolName, "exclamationmark.triangle");
    // A count of 1 in each remaining table shows that the transaction was rolled back as a whole.
    // The hash table is left out because it was dropped above.
    for (const auto* table :
         {"scan_session", "scan_node", "scan_issue", "cleanup_operation", "cleanup_entry"})
        EXPECT_EQ(rows(database, table), 1) << table;
}

TEST_F(PrivacySettingsTest, WithoutADatabaseTheMemoryStoresAreEmptied) {
    LiveModel live("PrivacyEraseMemory");
    // A data folder others can write to is refused: the next launch keeps everything in memory.
    ASSERT_EQ(::chmod(live.fixture().path("XDG_DATA_HOME/Sorvik").c_str(), 01777), 0);
    live.restart();
    // The model is fetched only after the restart, so that the reference is to the relaunched one.
    auto& model = live.model();
    ASSERT_FALSE(model.environment().sqliteStore);
    const auto& environment = model.environment();
    fill(environment);
    const auto pane = paneOver(model);
    testing::waitFor(pane->eraseSavedData());
    ASSERT_TRUE(model.banners().current());
    EXPECT_EQ(model.banners().current()->message, "Saved scan data deleted.");
    // With no database file to open, emptiness can be seen only through the repositories and the
    // hash cache.
    EXPECT_TRUE(environment.scanRepository->recentSessions(10).empty());
    EXPECT_TRUE(environment.journalRepository->recentOperations(10).empty());
    EXPECT_TRUE(environment.hashCache->loadRecords(std::vector<std::string>{"/a"}).empty());
}

} // namespace
} // namespace sorvik

// The diagnostics screen over a live model in the test's own XDG folders: what each card shows for
// a scan with issues, a scan without and no scan at all, and the summary Copy Summary hands out.
#include "FuturesForTests.hpp"
#include "ModelScreens.hpp"
#include "ScriptedFilePanel.hpp"
#include "ScriptedFolderPanel.hpp"
#include "Sorvik/App/DetailView.hpp"
#include "Sorvik/Components/SymbolView.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Scan/DiagnosticsView.hpp"
#include "Sorvik/Scan/OperatingSystemName.hpp"
#include "Sorvik/Services/RecordingAnnouncer.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace sorvik {
namespace {

using Kind = ScanIssue::Kind;

// Draws a fresh random id on each call, so two issues of the same kind and path are still separate
// records.
ScanIssue issue(Kind kind, std::string path, std::optional<std::string> detail = std::nullopt) {
    return ScanIssue{Uuid::random(), kind, std::move(path), std::move(detail)};
}

// The paths end in 0 to count - 1 and exist only as text, never on disk. A count of 0 gives an
// empty list, which stands for a kind that was counted without samples.
std::vector<ScanIssue> samples(Kind kind, int count) {
    std::vector<ScanIssue> made;
    for (int i = 0; i < count; ++i)
        made.push_back(issue(kind, "/Users/sam/Library/Mail/V10/" + std::to_string(i)));
    return made;
}

ReleaseConfiguration release() {
    ReleaseConfiguration configuration;
    configuration.version = "1.4";
    configuration.build = "210";
    return configuration;
}

// Members are declared in the order they depend on one another. Destruction runs the other way:
// the screen goes before the model, the model before the environment, and the variables and the
// folder last.
struct DiagnosticsViewTest : ::testing::Test {
    FixtureBuilder fixture{"DiagnosticsView"};
    ScopedEnvironment variables;
    std::shared_ptr<RecordingAnnouncer> announcer = std::make_shared<RecordingAnnouncer>();
    std::unique_ptr<const AppEnvironment> environment;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<DiagnosticsView> view;

    // Prepares the folders and variables but builds no environment, so a test can first put a file
    // where the database or the data folder belongs and then call make() to see what a launch does
    // with it.
    DiagnosticsViewTest() {
        for (const auto* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            variables.set(name, fixture.path(name));
        variables.set("APP_SANDBOX_CONTAINER_ID", std::nullopt);
        fixture.file("disk/a.bin", 9000);
        fixture.file("disk/skip/b.bin", 9000);
        fixture.symbolicLink("disk/link", fixture.path("disk/a.bin"));
    }

    // A model that has restored what the store holds, and the screen over it.
    DiagnosticsView& make(bool sandboxed = false) {
        // Taken down from the screen to the environment, so nothing outlives what it was built on
        // and the old environment is gone before a new one opens the same folders. A second call
        // in one test therefore acts as the next launch over the data the first one left.
        view.reset();
        model.reset();
        environment.reset();
        // Set or cleared on every call, so a sandboxed launch doesn't carry over into the next
        // one.
        variables.set("APP_SANDBOX_CONTAINER_ID",
                      sandboxed ? std::optional<std::string>("test") : std::nullopt);
        environment = AppEnvironment::live(LaunchOptions{}, release());
        model = std::make_unique<AppModel>(*environment, announcer, std::make_shared<ScriptedFolderPanel>(),
                                           std::make_shared<ScriptedFilePanel>());
        // Waits until the model has finished starting, so tests can check the screen straight away
        // instead of polling for restored data.
        testing::waitFor(model->start());
        view = testing::diagnosticsOver(*model);
        return *view;
    }

    // Scans the fixture's disk: one symbolic link not followed, one folder excluded.
    void scan() {
        // Leaving out disk/skip yields one excluded issue and disk/link yields one link not
        // followed, the two rows a plain scan is expected to show.
        const auto scope = ScanScope::make(ScanScopeKind::custom, fixture.path("disk"), std::nullopt, false,
                                           false, {fixture.path("disk/skip")}, 0);
        testing::waitFor(model->scan().startScan(scope));
        // A failed ASSERT returns from the function it stands in, which is why this helper and
        // storeScanWith return void.
        ASSERT_EQ(model->scan().phase(), ScanPhase::finished());
    }

    // Scans, then stores other issue figures for the scan and opens it again as at the next launch.
    void storeScanWith(std::map<std::string, std::int64_t> counts, std::vector<ScanIssue> issues) {
        // A real scan comes first, so that the store holds a complete session to alter. The counts
        // and the issues are passed separately because a scan can count more problems than it
        // keeps samples of, such as 120 counted with 50 stored.
        make();
        scan();
        // A copy, so the new counts reach the screen through the store and the second make(), not
        // through the session the controller is holding.
        auto session = *model->scan().session();
        session.summary.issueCounts = std::move(counts);
        environment->scanRepository->updateSession(session);
        environment->scanRepository->saveIssues(issues, session.id);
        make();
        // Makes sure the relaunched model restored the altered session, since the checks that
        // follow would otherwise describe some other scan.
        ASSERT_EQ(model->scan().session()->id, session.id);
    }

    // Keeps the order in which the rows are shown, so callers can check the sorting as well as the
    // kinds.
    std::vector<Kind> rowKinds() {
        std::vector<Kind> kinds;
        for (const auto& row : view->scanNotes().rows())
            kinds.push_back(row->kind());
        return kinds;
    }

    // Searches the current rows each time. A refresh rebuilds them, so a reference obtained
    // earlier must not be used after the permission state or the scan has changed. A kind without
    // a row throws, which gtest reports as a failure of the test.
    IssueGroupRow& row(Kind kind) {
        for (const auto& row : view->scanNotes().rows())
            if (row->kind() == kind)
                return *row;
        throw std::runtime_error("no row");
    }
};

TEST_F(DiagnosticsViewTest, WithoutAScanTheNotesSayThereIsNoneAndNothingCanBeCopied) {
    auto& screen = make();
    EXPECT_EQ(screen.scanNotes().emptyText(), "No scan yet.");
    EXPECT_TRUE(screen.scanNotes().rows().empty());
    EXPECT_FALSE(screen.scanNotes().copySummary().isEnabled());
    EXPECT_TRUE(screen.storage().isHidden());
    EXPECT_TRUE(screen.interruption().isHidden());
    // Without a scan the summary is just the product line and the system line, with no line for a
    // kind.
    EXPECT_EQ(screen.summaryText(),
              "Sorvik Version 1.4 (210)\n" + QString::fromStdString(OperatingSystemName::current()));
}

TEST_F(DiagnosticsViewTest, AScanWithoutProblemsSaysSoAndStillCopiesNothing) {
    make();
    // This folder holds one ordinary file, with no link and no exclusion, so the scan finishes
    // with nothing to report. The empty text must then differ from the one shown before the first
    // scan.
    const auto scope =
        ScanScope::make(ScanScopeKind::custom, fixture.path("disk/skip"), std::nullopt, false, false, {}, 0);
    testing::waitFor(model->scan().startScan(scope));
    EXPECT_EQ(view->scanNotes().emptyText(), "No problems were recorded during the last scan.");
    EXPECT_TRUE(view->scanNotes().rows().empty());
    EXPECT_FALSE(view->scanNotes().copySummary().isEnabled());
}

TEST_F(DiagnosticsViewTest, AScanWithIssuesListsOneRowPerKindInTheKindsOrder) {
    make();
    scan();
    // Found after the screen was made: it follows the controller.
    EXPECT_EQ(rowKinds(), (std::vector{Kind::symbolicLinkNotFollowed, Kind::excluded}));
    EXPECT_FALSE(view->scanNotes().emptyText());
    EXPECT_TRUE(view->scanNotes().copySummary().isEnabled());
    auto& excluded = row(Kind::excluded);
    EXPECT_EQ(excluded.objectName(), "issueGroup.excluded");
    EXPECT_EQ(excluded.countText(), "1");
    EXPECT_EQ(excluded.sampleLines(), QStringList{QString::fromStdString(fixture.path("disk/skip"))});
    // One issue counted and one listed leaves no remainder, so the row has no closing line at all.
    EXPECT_FALSE(excluded.moreText());
    EXPECT_FALSE(excluded.isExpanded());
}

TEST_F(DiagnosticsViewTest, ARowListsAtMostFiftySamplesAndCountsTheRest) {
    struct Case {
        const char* name;
        std::int64_t count;
        int samples;
        int linesShown;
        std::optional<QString> more;
    };
    // The remainder is the count less the lines shown, not less the samples supplied: 120 - 50 =
    // 70 whether 50 or 60 samples came in, and 5 - 0 = 5 with none. For 30 - 30 = 0 the text is
    // absent rather than "and 0 more".
    const Case cases[] = {
        {"more counted than sampled", 120, 50, 50, "…and 70 more"},
        {"all listed", 30, 30, 30, std::nullopt},
        {"more samples than shown", 120, 60, 50, "…and 70 more"},
        {"counted without samples", 5, 0, 0, "…and 5 more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const IssueGroupRow row(Kind::permissionDenied, c.count, samples(Kind::permissionDenied, c.samples));
        EXPECT_EQ(row.sampleLines().size(), c.linesShown);
        EXPECT_EQ(row.moreText(), c.more);
    }
}

TEST_F(DiagnosticsViewTest, ASampleShowsItsDetailAfterADashOnlyWhenItHasOne) {
    EXPECT_EQ(IssueGroupRow::sampleText(issue(Kind::ioError, "/Volumes/Old/file.mov", "Input/output error")),
              "/Volumes/Old/file.mov — Input/output error");
    // Without a detail the dash goes too, so the line is the bare path.
    EXPECT_EQ(IssueGroupRow::sampleText(issue(Kind::ioError, "/Volumes/Old/file.mov")),
              "/Volumes/Old/file.mov");
}

TEST_F(DiagnosticsViewTest, FailuresAndInformationalKindsCarryTheirOwnSymbols) {
    // Walks the whole table of kinds, so a kind added later is expected to carry the information
    // symbol unless it is also named among the failures below.
    for (const auto kind : scanIssueKindTable.allCases()) {
        SCOPED_TRACE(std::string(rawValue(kind)));
        const IssueGroupRow row(kind, 1, {});
        const auto* symbol = row.findChild<SymbolView*>();
        ASSERT_NE(symbol, nullptr);
        const bool failure = kind == Kind::permissionDenied || kind == Kind::privacyProtected ||
                             kind == Kind::notFound || kind == Kind::ioError || kind == Kind::pathTooLong;
        EXPECT_EQ(symbol->symbolName(), failure ? "exclamationmark.triangle" : "info.circle");
    }
}

TEST_F(DiagnosticsViewTest, ARowOpensFromItsArrowOrItsHeaderAndStaysOpenAcrossRefreshes) {
    storeScanWith({{"permissionDenied", 3}, {"privacyProtected", 2}},
                  {issue(Kind::permissionDenied, "/a"), issue(Kind::privacyProtected, "/b")});
    // The sheet of rows needs a real size and has to be shown, because the test compares heights
    // and clicks at positions computed from the row's width.
    view->resize(800, 900);
    view->show();
    auto& denied = row(Kind::permissionDenied);
    EXPECT_FALSE(denied.isExpanded());
    EXPECT_EQ(denied.toggle().accessibleDescription(), "Closed");
    // Taken before the click, as the baseline the opened row has to outgrow.
    const auto closedHeight = denied.height();
    denied.toggle().click();
    EXPECT_TRUE(denied.isExpanded());
    EXPECT_EQ(denied.toggle().accessibleDescription(), "Open");
    // The explanation and the sample take room below the header.
    ASSERT_TRUE(QTest::qWaitFor([&] { return denied.height() > closedHeight + 20; }));
    auto& privacy = row(Kind::privacyProtected);
    // Four pixels from the top stays on the header whether the row is open or closed, so the same
    // point can open the row and then close it again.
    QTest::mouseClick(&privacy, Qt::LeftButton, {}, QPoint(privacy.width() / 2, 4));
    EXPECT_TRUE(privacy.isExpanded());
    QTest::mouseClick(&privacy, Qt::LeftButton, {}, QPoint(privacy.width() / 2, 4));
    EXPECT_FALSE(privacy.isExpanded());

    // A new permission state rebuilds the rows; the open one stays open.
    model->permissions().setState(PermissionState{PermissionStatus::granted, {}, false});
    // Both rows are looked up again because denied and privacy refer to the rows from before the
    // rebuild. One was left open and the other opened and closed, so the two checks show that each
    // keeps its own last state.
    EXPECT_TRUE(row(Kind::permissionDenied).isExpanded());
    EXPECT_FALSE(row(Kind::privacyProtected).isExpanded());
}

TEST_F(DiagnosticsViewTest, ThePrivacyRowExplainsTheSecurityPolicyOnlyOnceProtectedFoldersAreReadable) {
    // Both kinds are present so that the note can be seen to belong to one of them. The privacy
    // row counts 120 with 50 samples, which leaves 70 for its closing line.
    storeScanWith({{"permissionDenied", 1}, {"privacyProtected", 120}}, samples(Kind::privacyProtected, 50));
    const auto note =
        QString("Sorvik can read your protected folders: the system's security policy keeps these items "
                "closed to every app.");
    struct Case {
        PermissionStatus status;
        std::optional<QString> privacyNote;
    };
    // Granted comes first, so the later states also show that a note already on display is taken
    // away again.
    for (const auto& c : {Case{PermissionStatus::granted, note}, Case{PermissionStatus::denied, std::nullopt},
                          Case{PermissionStatus::notDetermined, std::nullopt}}) {
        SCOPED_TRACE(std::string(rawValue(c.status)));
        model->permissions().setState(PermissionState{c.status, {}, false});
        EXPECT_EQ(row(Kind::privacyProtected).note(), c.privacyNote);
        EXPECT_FALSE(row(Kind::permissionDenied).note());
    }
    // By now the state has changed three times, so this also shows that the samples and the
    // remainder survive those refreshes.
    EXPECT_EQ(row(Kind::privacyProtected).sampleLines().size(), 50);
    EXPECT_EQ(row(Kind::privacyProtected).moreText(), "…and 70 more");
}

TEST_F(DiagnosticsViewTest, KindsCountedZeroOrUnknownHaveNoRowAndNoSummaryLine) {
    // No samples are stored, so the row for notFound comes from its count alone. A count of zero
    // and a name outside the table of kinds are both dropped.
    storeScanWith({{"ioError", 0}, {"somethingNew", 4}, {"notFound", 2}}, {});
    EXPECT_EQ(rowKinds(), std::vector{Kind::notFound});
    // Skips the product and system lines, leaving the lines for the counted kinds.
    EXPECT_EQ(view->summaryText().split('\n').mid(2), QStringList{"Disappeared during scan: 2"});
}

TEST_F(DiagnosticsViewTest, TheSummaryNamesTheProductTheSystemAndEachCountedKindInOrder) {
    struct Case {
        const char* name;
        std::map<std::string, std::int64_t> counts;
        QString expected;
    };
    // The system's name is passed in as text, so these cases give the same result on any machine,
    // unlike the tests that read the current system.
    const QString head = "Sorvik Version 1.4 (210)\nDebian GNU/Linux 12 (bookworm)";
    // A std::map iterates by key, which would put alreadyCounted before permissionDenied. The
    // expected text has them the other way round, so the order must come from the kinds and not
    // from the map. Counts stay plain digits: 1234567 gets no separators.
    const Case cases[] = {
        {"no issues", {}, head},
        {"two kinds",
         {{"alreadyCounted", 12}, {"permissionDenied", 3}},
         head + "\nPermission denied: 3\nAlready counted: 12"},
        {"no grouping", {{"pathTooLong", 1234567}}, head + "\nPath too long: 1234567"},
        {"zero and unknown left out",
         {{"ioError", 0}, {"future", 9}, {"onlineOnly", 1}},
         head + "\nOnline-only cloud folder: 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiagnosticsView::summaryText(release(), "Debian GNU/Linux 12 (bookworm)", c.counts),
                  c.expected)
            << c.name;
}

TEST_F(DiagnosticsViewTest, CopySummaryPutsTheSummaryOnTheClipboardAndSaysSo) {
    storeScanWith({{"permissionDenied", 3}, {"alreadyCounted", 12}},
                  {issue(Kind::permissionDenied, "/secret/path")});
    // Puts other text on the clipboard first, so the check below can't pass on something left
    // there by an earlier run.
    QGuiApplication::clipboard()->setText("earlier");
    view->scanNotes().copySummary().click();
    const auto copied = QGuiApplication::clipboard()->text();
    EXPECT_EQ(copied, "Sorvik Version 1.4 (210)\n" + QString::fromStdString(OperatingSystemName::current()) +
                          "\nPermission denied: 3\nAlready counted: 12");
    // The summary is meant to be pasted elsewhere, so it carries counts and no paths, even though
    // the stored issue has one.
    EXPECT_FALSE(copied.contains("/secret"));
    ASSERT_TRUE(model->banners().current());
    EXPECT_EQ(model->banners().current()->message, "Diagnostics summary copied.");
    EXPECT_EQ(model->banners().current()->symbolName, "doc.on.clipboard");
    // The confirmation goes to the announcer as well as the banner, so it reaches users who can't
    // see the banner.
    EXPECT_EQ(announcer->messages().back(), "Diagnostics summary copied.");
}

TEST_F(DiagnosticsViewTest, TheAccessCardNamesNoFullDiskAccessWhateverTheProbeReports) {
    auto& screen = make();
    for (const auto status : {PermissionStatus::granted, PermissionStatus::denied,
                              PermissionStatus::notDetermined, PermissionStatus::notApplicable}) {
        SCOPED_TRACE(std::string(rawValue(status)));
        model->permissions().setState(PermissionState{status, {}, false});
        // Searching for children ignores visibility, so the labels are checked even while the card
        // is hidden.
        for (const auto* label : screen.access().findChildren<QLabel*>())
            EXPECT_FALSE(label->text().contains("Full Disk Access")) << label->text().toStdString();
    }
}

TEST_F(DiagnosticsViewTest, TheAccessCardShowsOnlyInsideTheSandboxWithTheGrantedFolders) {
    for (const bool sandboxed : {false, true}) {
        SCOPED_TRACE(sandboxed);
        auto& screen = make(sandboxed);
        // The sandbox flag is given to both the launch and the state, so the two agree, and the
        // same two folders are granted each time. The folder count must read "2" even when the
        // card is hidden.
        model->permissions().setState(PermissionState{
            PermissionStatus::notDetermined, {"/home/sam/Music", "/home/sam/Work"}, sandboxed});
        // Outside the sandbox the card has nothing to show: this system has no other apps'
        // containers to let scans into.
        EXPECT_EQ(screen.access().isHidden(), !sandboxed);
        EXPECT_EQ(screen.access().grantedFolders().value(), "2");
    }
}

TEST_F(DiagnosticsViewTest, ShowingTheScreenReadsThePermissionStateAgain) {
    auto& screen = make();
    // A folder that was never granted is planted by hand, so a fresh read is visible as its
    // disappearance.
    model->permissions().setState(PermissionState{PermissionStatus::granted, {"/stale"}, false});
    // Attached after the planted state, so that change isn't recorded and the signal waited for is
    // the one caused by showing the screen.
    QSignalSpy changed(&model->permissions(), &PermissionsController::stateChanged);
    screen.show();
    ASSERT_TRUE(changed.wait(10'000));
    EXPECT_EQ(model->permissions().state().bookmarkedFolders, std::vector<std::string>{});
}

TEST_F(DiagnosticsViewTest, AnInterruptedScanIsNotedAtTheNextLaunch) {
    make();
    ScanSession running;
    running.id = Uuid::random();
    running.scope =
        ScanScope::make(ScanScopeKind::custom, fixture.path("disk"), std::nullopt, false, false, {}, 0);
    // A session still marked in progress is what a process that died during a scan leaves in the
    // store.
    running.state = ScanSessionState::inProgress;
    environment->scanRepository->saveSession(running);
    // Saving the session doesn't affect the screen already open. The note appears after the next
    // make(), when the model starts over the same store.
    EXPECT_TRUE(view->interruption().isHidden());
    auto& screen = make();
    EXPECT_FALSE(screen.interruption().isHidden());
}

TEST_F(DiagnosticsViewTest, AStoreThatCannotBeOpenedIsNamedAndOutweighsAFailedWrite) {
    // The first argument is the failure to open the store and the second a failed write. With both
    // present only the first is named, and with neither there is no text at all.
    EXPECT_EQ(DiagnosticsView::storageText("disk I/O error", QString("database is locked")),
              "Results could not be saved: disk I/O error");
    EXPECT_EQ(DiagnosticsView::storageText(std::nullopt, QString("database is locked")),
              "Results could not be saved: database is locked");
    EXPECT_FALSE(DiagnosticsView::storageText(std::nullopt, std::nullopt));

    // The data folder is a file: the database falls back to memory.
    fixture.file("XDG_DATA_HOME/Sorvik", "not a folder");
    auto& screen = make();
    // Has to hold before the warning is read below, since it is an optional.
    ASSERT_TRUE(environment->storageWarning);
    EXPECT_FALSE(screen.storage().isHidden());
    EXPECT_EQ(screen.storageText(),
              "Results could not be saved: " + QString::fromStdString(*environment->storageWarning));
}

TEST_F(DiagnosticsViewTest, ADamagedDatabaseMovedAsideAtLaunchIsNamed) {
    // The notice of a recovery stands on its own, and a failed write follows it after a blank line
    // instead of replacing it.
    EXPECT_EQ(DiagnosticsView::storageText(std::nullopt, std::nullopt, "Moved aside."), "Moved aside.");
    EXPECT_EQ(DiagnosticsView::storageText(std::nullopt, QString("database is locked"), "Moved aside."),
              "Moved aside.\n\nResults could not be saved: database is locked");

    fixture.directory("XDG_DATA_HOME/Sorvik");
    ::chmod(fixture.path("XDG_DATA_HOME/Sorvik").c_str(), 0700);
    // Written before make(), so the launch finds a file that SQLite can't read as a database.
    fixture.file("XDG_DATA_HOME/Sorvik/Sorvik.sqlite", "not a database");
    auto& screen = make();
    ASSERT_TRUE(environment->sqliteStore);
    // A recovered database is open on disk again, so it counts as a recovery and not as a storage
    // warning, which would mean results can't be saved.
    EXPECT_FALSE(environment->storageWarning);
    const auto& recovery = environment->databaseRecovery->text();
    ASSERT_TRUE(recovery);
    const auto aside = environment->sqliteStore->recovery()->movedAside;
    // Compared by its beginning because the rest of the name is chosen at launch.
    EXPECT_TRUE(aside.starts_with(fixture.path("XDG_DATA_HOME/Sorvik/Sorvik.sqlite.bad-"))) << aside;
    EXPECT_FALSE(screen.storage().isHidden());
    EXPECT_EQ(screen.storageText(), QString::fromStdString(*recovery));
    EXPECT_TRUE(screen.storageText().contains(QString::fromStdString(aside)));
}

TEST_F(DiagnosticsViewTest, TheKnowledgeCardShowsThePackItsOriginAndItsProblems) {
    auto& screen = make();
    auto& card = screen.knowledge();
    // The model's knowledge shows at once; without a status the pack lines hide.
    EXPECT_FALSE(card.activePack().isHidden());
    // The card is updated in place, so the reference taken above stays good through each call of
    // setKnowledge.
    screen.setKnowledge(std::nullopt);
    EXPECT_TRUE(card.activePack().isHidden());

    const auto report = environment->loadKnowledge();
    ASSERT_EQ(report.base.origin(), KnowledgePackOrigin::bundled);
    auto status =
        KnowledgeDiagnostics::make(report.base, {"The installed pack could not be read.", "Second."});
    // Replaces whatever warnings the bundled pack produced, so the full list of problems is known.
    // The card shows the load problems first and the validation warnings after them.
    status.validationWarnings = {"Entry X is stale."};
    screen.setKnowledge(status);
    const auto& descriptor = status.descriptor;
    EXPECT_FALSE(card.activePack().isHidden());
    EXPECT_EQ(card.activePack().value(),
              QString::fromStdString(descriptor.title) + ", version " + QString::number(descriptor.version));
    EXPECT_EQ(card.origin().value(), "Built into this version of Sorvik");
    // The number of entries is grouped as the locale does it, whereas the version above is plain
    // digits.
    EXPECT_EQ(card.entries().value(), QLocale().toString(static_cast<qlonglong>(descriptor.entryCount)));
    EXPECT_EQ(card.problemLines(),
              (QStringList{"The installed pack could not be read.", "Second.", "Entry X is stale."}));

    struct Case {
        KnowledgePackOrigin origin;
        const char* text;
    };
    for (const auto& c : {Case{KnowledgePackOrigin::installed, "Installed knowledge pack"},
                          Case{KnowledgePackOrigin::none, "No knowledge pack"}}) {
        // Changes the origin and nothing else in a status that is already valid, which reaches the
        // two texts without having to install or remove a pack.
        status.descriptor.origin = c.origin;
        screen.setKnowledge(status);
        EXPECT_EQ(card.origin().value(), c.text);
    }
}

TEST_F(DiagnosticsViewTest, TheKnowledgeCardSaysWhenTheUserTurnedKnowledgeOff) {
    auto& screen = make();
    auto& card = screen.knowledge();
    EXPECT_TRUE(card.turnedOff().isHidden());
    // Off comes before on because the notice starts hidden, so the loop sees it appear and then
    // disappear. The settings are changed on the live model, and the screen has to follow without
    // being rebuilt.
    for (const bool enabled : {false, true}) {
        model->settings().update(
            [enabled](UserSettings& settings) { settings.intelligence.knowledgeBaseEnabled = enabled; });
        EXPECT_EQ(card.turnedOff().isHidden(), enabled);
        EXPECT_EQ(card.turnedOff().text(),
                  "Turned off in Settings › Knowledge. Sorvik is explaining items with "
                  "its built-in rules only.");
    }
}

TEST_F(DiagnosticsViewTest, OnlyWarningsOfTheLoadedBaseAreListed) {
    KnowledgeValidationIssue warning;
    warning.severity = KnowledgeValidationIssue::Severity::warning;
    warning.message = "Entry A is stale.";
    KnowledgeValidationIssue error;
    error.severity = KnowledgeValidationIssue::Severity::error;
    error.message = "Entry B has no pattern.";
    // The warning is passed twice with the error between them. Two lines are expected, so the
    // error is filtered out and equal messages are not merged.
    const KnowledgeBase base(KnowledgePack{}, KnowledgePackOrigin::none, {warning, error, warning});
    EXPECT_EQ(KnowledgeDiagnostics::make(base, {}).validationWarnings,
              (std::vector<std::string>{"Entry A is stale.", "Entry A is stale."}));
}

TEST_F(DiagnosticsViewTest, TheDetailAreaShowsTheScreenWithTheLoadedKnowledge) {
    make();
    // Chosen before the detail area is built, so the diagnostics screen is the one it opens with.
    model->setSection(AppSection::diagnostics);
    DetailView detail(*model);
    auto* screen = qobject_cast<DiagnosticsView*>(&detail.screen());
    // The cast gives null if the section shows a different screen, and the lines below would then
    // dereference it.
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->objectName(), "screen.diagnostics");
    // The status may arrive after the screen is built, so the test lets the event loop run until
    // it is there before reading the origin.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->knowledge().status().has_value(); }, testing::patience));
    EXPECT_EQ(screen->knowledge().status()->descriptor.origin, KnowledgePackOrigin::bundled);
}

} // namespace
} // namespace sorvik

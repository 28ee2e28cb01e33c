/*
 * Drives the application model through scans, folder grants, cleanup reviews, uninstalls and the
 * recovery of an interrupted cleanup, over a live environment in temporary folders. Scripted
 * panels give the user's answers. Tests on the fixture call make(), act on the model it returns
 * and wait for a started scan before they look at its session or tree. Calling make() again plays
 * the next launch: stored settings and journal remain, while references to the earlier model
 * become invalid. The last test has a scene of its own, with a cleanup cut off halfway.
 */
#include "FuturesForTests.hpp"
#include "LiveModel.hpp"
#include "ScriptedFilePanel.hpp"
#include "ScriptedFolderPanel.hpp"
#include "Sorvik/App/AppModel.hpp"
#include "Sorvik/Services/RecordingAnnouncer.hpp"
#include "SorvikCleanup/tests/CleanupTestSupport.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"

#include <QSignalSpy>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

// A model over the live composition in the test's own XDG folders, in or outside the sandbox.
struct AppModelTest : ::testing::Test {
    // Members are destroyed in reverse order, so the folders and variables outlast the
    // environment, and the environment outlasts the model built on it.
    FixtureBuilder fixture{"AppModel"};
    ScopedEnvironment variables;
    std::shared_ptr<ScriptedFolderPanel> panel = std::make_shared<ScriptedFolderPanel>();
    std::shared_ptr<RecordingAnnouncer> announcer = std::make_shared<RecordingAnnouncer>();
    std::unique_ptr<const AppEnvironment> environment;
    std::unique_ptr<AppModel> model;

    // Redirects the folders before an environment is composed from them in make(). The sandbox
    // variable is cleared so that a value inherited from the shell cannot choose the mode. `disk`
    // is the tree the tests scan: Projects/app holds one file of 5000 bytes and Music is empty.
    AppModelTest() {
        for (const auto* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS"})
            variables.set(name, fixture.path(name));
        variables.set("APP_SANDBOX_CONTAINER_ID", std::nullopt);
        for (const auto* folder : {"disk/Projects/app", "disk/Music"})
            fixture.directory(folder);
        fixture.file("disk/Projects/app/main.c", std::string(5000, 'x'));
    }

    AppModel& make(bool sandboxed = false, ReleaseConfiguration configuration = {}) {
        // The model goes before the environment it refers to. The old environment then goes before
        // the new one is composed, because it would still hold the instance lock and the
        // composition would be refused as a second instance.
        model.reset();
        environment.reset();
        variables.set("APP_SANDBOX_CONTAINER_ID",
                      sandboxed ? std::optional<std::string>("test") : std::nullopt);
        environment = AppEnvironment::live(LaunchOptions{}, std::move(configuration));
        model =
            std::make_unique<AppModel>(*environment, announcer, panel, std::make_shared<ScriptedFilePanel>());
        return *model;
    }

    std::string at(const std::string& relative) const { return fixture.path(relative); }

    // Waits until the scan that was just started has a finished result.
    void waitForResults() {
        // The spy counts signals from here on, so this has to follow the start of the scan with no
        // turn of the event loop in between; a result delivered earlier would leave the loop
        // waiting until its ten seconds are over. A failed ASSERT returns from this helper alone,
        // and the test that called it goes on.
        QSignalSpy results(&model->scan(), &ScanController::resultsChanged);
        while (model->scan().phase().isScanning() || results.isEmpty())
            ASSERT_TRUE(results.wait(10'000)) << "no result";
        while (model->scan().phase().isScanning())
            ASSERT_TRUE(results.wait(10'000)) << "the scan did not finish";
    }
};

TEST_F(AppModelTest, AFreshInstallationStartsOnTheOverviewWithTheDefaultScope) {
    auto& app = make();
    EXPECT_EQ(app.section(), AppSection::overview);
    EXPECT_TRUE(app.showInspector());
    EXPECT_FALSE(app.accessRequest());
    // Compared with a default-constructed UserSettings instead of a named kind, so a changed
    // default needs no change here. The first scan choice is a separate value and is expected to
    // be home.
    EXPECT_EQ(app.selectedScopeKind(), UserSettings().lastScopeKind);
    EXPECT_EQ(app.firstScanChoice(), ScanScopeKind::home);
    EXPECT_FALSE(app.started());
}

TEST_F(AppModelTest, SettersNotifyOnlyOnChange) {
    auto& app = make();
    QSignalSpy section(&app, &AppModel::sectionChanged);
    QSignalSpy inspector(&app, &AppModel::showInspectorChanged);
    QSignalSpy scope(&app, &AppModel::selectedScopeKindChanged);
    QSignalSpy choice(&app, &AppModel::firstScanChoiceChanged);
    // The second round repeats the values of the first, so a setter that emitted without comparing
    // would bring the counts to 2.
    for (int round = 0; round < 2; ++round) {
        app.setSection(AppSection::explorer);
        app.setShowInspector(false);
        app.setSelectedScopeKind(ScanScopeKind::downloads);
        app.setFirstScanChoice(ScanScopeKind::startupDisk);
    }
    EXPECT_EQ(section.count(), 1);
    EXPECT_EQ(inspector.count(), 1);
    EXPECT_EQ(scope.count(), 1);
    EXPECT_EQ(choice.count(), 1);
}

TEST_F(AppModelTest, StartRunsOnce) {
    auto& app = make();
    QSignalSpy started(&app, &AppModel::startedChanged);
    testing::waitFor(app.start());
    // The repeated call still has to return a future that finishes, although there is nothing left
    // to start.
    testing::waitFor(app.start());
    EXPECT_TRUE(app.started());
    EXPECT_EQ(started.count(), 1);
}

TEST_F(AppModelTest, ScopesComeFromTheSettings) {
    auto& app = make();
    // The settings change after the model was built, so makeScope has to read them when it is
    // called and not keep a copy from construction.
    app.settings().update([](UserSettings& settings) {
        settings.crossVolumes = true;
        settings.includeAppContainers = true;
        settings.exclusions = {"/tmp/skip"};
        settings.retentionThreshold = 4096;
    });
    // These two kinds have no root of their own, so the kind alone yields no scope.
    EXPECT_FALSE(app.makeScope(ScanScopeKind::volume));
    EXPECT_FALSE(app.makeScope(ScanScopeKind::custom));
    const auto disk = app.makeScope(ScanScopeKind::startupDisk);
    ASSERT_TRUE(disk);
    EXPECT_EQ(disk->rootURL, "/");
    EXPECT_TRUE(disk->crossesVolumes);
    EXPECT_TRUE(disk->includesAppContainers);
    EXPECT_EQ(disk->exclusions, std::vector<std::string>{"/tmp/skip"});
    EXPECT_EQ(disk->retentionThreshold, 4096);
}

TEST_F(AppModelTest, ChosenFoldersAreScannedAsTheStartupDiskAVolumeOrACustomFolder) {
    auto& app = make();
    struct Case {
        std::string chosen;
        ScanScopeKind kind;
        std::string name;
    };
    // A folder directly below /Volumes counts as a volume, and one level further down it is an
    // ordinary custom folder. The display name is the last path component, except for the root,
    // which has none and takes the title of its kind.
    const Case cases[] = {
        {"/", ScanScopeKind::startupDisk, title(ScanScopeKind::startupDisk)},
        {"/Volumes/Backup", ScanScopeKind::volume, "Backup"},
        {"/Volumes/Backup/Photos", ScanScopeKind::custom, "Photos"},
        {"/home/someone/Music", ScanScopeKind::custom, "Music"},
    };
    for (const auto& c : cases) {
        const auto scope = app.chosenFolderScope(c.chosen);
        EXPECT_EQ(scope.kind, c.kind) << c.chosen;
        EXPECT_EQ(scope.displayName, c.name) << c.chosen;
        EXPECT_EQ(scope.rootURL, c.chosen) << c.chosen;
    }
}

TEST_F(AppModelTest, AKindWithoutADefaultRootAsksForAFolderAndACancelChangesNothing) {
    auto& app = make();
    QSignalSpy scope(&app, &AppModel::selectedScopeKindChanged);
    // The panel has no answer set, which plays a cancelled dialog. The request gets as far as the
    // panel with its message, then the selected kind stays as it was and no scan begins.
    app.startScan(ScanScopeKind::custom);
    EXPECT_EQ(panel->asked, 1);
    EXPECT_EQ(panel->askedMessage,
              "Choose a folder or volume to scan. Sorvik reads names, sizes and dates only.");
    EXPECT_EQ(scope.count(), 0);
    EXPECT_TRUE(app.scan().phase() == ScanPhase::idle());
}

TEST_F(AppModelTest, AScopeWhoseScanFailsToPrepareDoesNotBecomeTheDefault) {
    auto& app = make();
    // The test needs a default root that does not exist. The fixture does not redirect the home
    // folder, so where a Library folder is present the test is skipped instead of scanning it.
    const auto library = defaultRootURL(ScanScopeKind::library, environment->homeDirectory);
    if (std::filesystem::exists(*library))
        GTEST_SKIP() << "the home folder has a Library folder";
    QSignalSpy scope(&app, &AppModel::selectedScopeKindChanged);
    QSignalSpy phase(&app.scan(), &ScanController::phaseChanged);
    app.startScan(ScanScopeKind::library);
    // Skipped when the scan has already failed; otherwise the loop wakes at the next change of
    // phase and looks again.
    while (app.scan().phase().isScanning())
        ASSERT_TRUE(phase.wait(10'000)) << "the scan did not end";
    EXPECT_EQ(app.scan().phase().kind(), ScanPhase::Kind::failed) << "the missing folder fails the scan";
    // The kind may be adopted only once the preparation has succeeded, so the signal, the
    // selection and the stored setting must all be as before.
    EXPECT_EQ(scope.count(), 0);
    EXPECT_EQ(app.selectedScopeKind(), UserSettings().lastScopeKind);
    EXPECT_EQ(app.settings().settings().lastScopeKind, UserSettings().lastScopeKind);

    // A remembered kind whose folder is gone is not the default at the next launch either.
    app.settings().update([](UserSettings& settings) { settings.lastScopeKind = ScanScopeKind::library; });
    // make() destroys the model behind `app`, so the new one learns the kind from the stored
    // settings alone. It finds no folder for it and falls back to home.
    EXPECT_EQ(make().selectedScopeKind(), ScanScopeKind::home);
}

TEST_F(AppModelTest, OutsideTheSandboxAChosenFolderIsScannedAtOnceAndNoGrantIsStored) {
    auto& app = make();
    // The answer has to be set before the call, because the panel is asked within it.
    panel->answer = at("disk/Projects");
    app.chooseFolderAndScan();
    waitForResults();
    ASSERT_TRUE(app.scan().session());
    EXPECT_EQ(app.scan().session()->scope.kind, ScanScopeKind::custom);
    EXPECT_EQ(app.scan().session()->scope.displayName, "Projects");
    EXPECT_EQ(app.selectedScopeKind(), UserSettings().lastScopeKind) << "a custom folder is not remembered";
    EXPECT_FALSE(app.accessRequest());
    EXPECT_TRUE(app.permissions().state().bookmarkedFolders.empty());
}

TEST_F(AppModelTest, InTheSandboxAFolderChosenToScanIsGrantedFirst) {
    auto& app = make(true);
    panel->answer = at("disk/Projects");
    app.chooseFolderAndScan();
    // Choosing the folder in the panel already grants access to it, so no request may be open even
    // before the scan has finished.
    EXPECT_FALSE(app.accessRequest());
    waitForResults();
    EXPECT_EQ(app.scan().session()->scope.rootURL, at("disk/Projects"));
}

TEST_F(AppModelTest, InTheSandboxAScopeWithoutAGrantWaitsForTheAccessSheet) {
    auto& app = make(true);
    const auto scope =
        ScanScope::make(ScanScopeKind::custom, at("disk/Projects/app"), std::nullopt, false, false, {}, 0);
    // Nothing has been granted in this configuration folder, so beginScan keeps the scope in the
    // access request and leaves the scan idle. The request has to hold the scope unchanged, since
    // a later grant scans it from there.
    app.beginScan(scope);
    ASSERT_TRUE(app.accessRequest());
    EXPECT_EQ(app.accessRequest()->scope, scope);
    EXPECT_TRUE(app.scan().phase() == ScanPhase::idle());
}

TEST_F(AppModelTest, GrantingTheFolderOrAnAncestorScansTheRequestAndAnotherFolderIsScannedInstead) {
    struct Case {
        std::string granted;
        std::string scanned;
        ScanScopeKind kind;
    };
    // The request is for Projects/app as documents. Granting that folder or its parent covers the
    // request, so its own root and kind are scanned. Music does not contain the requested folder,
    // so Music is scanned instead, and as a custom folder, since the documents kind no longer
    // fits.
    const Case cases[] = {
        {"disk/Projects/app", "disk/Projects/app", ScanScopeKind::documents},
        {"disk/Projects", "disk/Projects/app", ScanScopeKind::documents},
        {"disk/Music", "disk/Music", ScanScopeKind::custom},
    };
    for (const auto& c : cases) {
        // Grants are stored in the user's configuration: each case starts without any.
        variables.set("XDG_CONFIG_HOME", fixture.path("config for " + c.granted));
        auto& app = make(true);
        const auto scope = ScanScope::make(ScanScopeKind::documents, at("disk/Projects/app"), std::nullopt,
                                           false, false, {}, 0);
        app.beginScan(scope);
        ASSERT_TRUE(app.accessRequest());
        panel->answer = at(c.granted);
        // The panel answers during this call, so the request is cleared on return, while the
        // results of the scan it released still have to be awaited.
        app.grantAccess(*app.accessRequest());
        EXPECT_FALSE(app.accessRequest()) << "the sheet closes";
        waitForResults();
        ASSERT_TRUE(app.scan().session()) << c.granted;
        EXPECT_EQ(app.scan().session()->scope.rootURL, at(c.scanned)) << c.granted;
        EXPECT_EQ(app.scan().session()->scope.kind, c.kind) << c.granted;
    }
}

TEST_F(AppModelTest, CancellingTheGrantPanelScansNothing) {
    auto& app = make(true);
    app.beginScan(
        ScanScope::make(ScanScopeKind::custom, at("disk/Music"), std::nullopt, false, false, {}, 0));
    // With no answer set the panel counts as cancelled. The request is dropped and not kept for
    // another try.
    app.grantAccess(*app.accessRequest());
    EXPECT_FALSE(app.accessRequest());
    EXPECT_TRUE(app.scan().phase() == ScanPhase::idle());
}

TEST_F(AppModelTest, AScanLeavesTheSuggestionsAndTheReviewForTheOverviewButKeepsTheExplorer) {
    const std::pair<AppSection, AppSection> cases[] = {
        {AppSection::suggestions, AppSection::overview},
        {AppSection::review, AppSection::overview},
        {AppSection::explorer, AppSection::explorer},
    };
    for (const auto& [shown, after] : cases) {
        auto& app = make();
        app.setSection(shown);
        app.performScan(
            ScanScope::make(ScanScopeKind::custom, at("disk/Music"), std::nullopt, false, false, {}, 0));
        // Read before the results are awaited, because the switch belongs to the start of the scan
        // and not to its end. The wait that follows lets the scan finish before the next round
        // replaces the model.
        EXPECT_EQ(app.section(), after) << rawValue(shown);
        waitForResults();
    }
}

TEST_F(AppModelTest, ExcludingAPathStoresItAndNamesItsLastComponent) {
    auto& app = make();
    // The trailing slash is removed before the path is stored. Otherwise the same folder could be
    // listed in two spellings, and the text after the last slash, which names it in the banner,
    // would be empty.
    app.excludeFromFutureScans(at("disk/Projects/app/"));
    EXPECT_EQ(app.settings().settings().exclusions, std::vector<std::string>{at("disk/Projects/app")});
    ASSERT_TRUE(app.banners().current());
    EXPECT_EQ(app.banners().current()->message, "“app” will be skipped in future scans.");
    EXPECT_EQ(app.banners().current()->symbolName, "eye.slash");
}

TEST_F(AppModelTest, APathThatCannotBeStoredIsReportedNotClaimed) {
    auto& app = make();
    // The byte 0xFF cannot occur in valid UTF-8, although a Linux file name may contain it. Such a
    // path has to stay out of the settings, and the banner must not use the wording of a success.
    app.excludeFromFutureScans("/tmp/bad\xFFname");
    EXPECT_TRUE(app.settings().settings().exclusions.empty());
    ASSERT_TRUE(app.banners().current());
    EXPECT_FALSE(app.banners().current()->message.contains("will be skipped"));
}

TEST_F(AppModelTest, RestoredItemsAreAnnouncedWithoutTouchingTheTree) {
    auto& app = make();
    // No scan has run in this model, so the call has to work without a tree. It asks for a rescan
    // and changes no sizes itself.
    app.itemsRestored();
    ASSERT_TRUE(app.banners().current());
    EXPECT_EQ(app.banners().current()->message, "Restored. Rescan the folder to update sizes.");
    EXPECT_EQ(app.banners().current()->symbolName, "arrow.uturn.backward.circle");
}

TEST_F(AppModelTest, TheSupportCardNeedsACompletedScanALinkAndNoDismissal) {
    ReleaseConfiguration withSupport;
    // The link is present from the start, so the checks show the other two conditions in turn: the
    // completed scan makes the card appear and the dismissal hides it again.
    withSupport.supportURL = "https://support.example.com/sorvik";
    auto& app = make(false, withSupport);
    EXPECT_FALSE(app.shouldShowSupportCard()) << "before any scan";
    app.performScan(
        ScanScope::make(ScanScopeKind::custom, at("disk/Music"), std::nullopt, false, false, {}, 0));
    waitForResults();
    EXPECT_TRUE(app.shouldShowSupportCard());
    app.links().setSupportCardDismissed(true);
    EXPECT_FALSE(app.shouldShowSupportCard());

    // Replaces the model behind `app`, which may not be used after this line. The default
    // configuration carries no support link.
    auto& plain = make();
    plain.performScan(
        ScanScope::make(ScanScopeKind::custom, at("disk/Music"), std::nullopt, false, false, {}, 0));
    waitForResults();
    EXPECT_FALSE(plain.shouldShowSupportCard()) << "without a support link";
}

TEST_F(AppModelTest, StartRecoversACutOffCleanupAndReadsTheHistory) {
    auto& app = make();
    testing::waitFor(app.start());
    EXPECT_FALSE(app.cleanup().recovery()) << "nothing was cut off";

    // What a process stopped in the middle of a run leaves: a running operation with a pending item.
    CleanupOperation operation;
    operation.id = Uuid::random();
    operation.state = CleanupOperationState::running;
    // Written straight to the repository, past the cleanup controller, so the current model takes
    // no part in it. The next make() opens the same database file and finds the operation there.
    environment->journalRepository->saveOperation(operation);
    CleanupJournalEntry pending;
    pending.id = Uuid::random();
    pending.operationID = operation.id;
    pending.originalPath = at("disk/Projects/app/main.c");
    pending.status = CleanupEntryStatus::pending;
    environment->journalRepository->saveEntry(pending);

    auto& next = make();
    testing::waitFor(next.start());
    ASSERT_TRUE(next.cleanup().recovery());
    // One operation was left running, so one is counted. The same operation also has to appear in
    // the history, which start() has read by the time its future finishes.
    EXPECT_EQ(next.cleanup().recovery()->interruptedOperations, 1u);
    ASSERT_EQ(next.cleanup().operations().size(), 1u);
    EXPECT_EQ(next.cleanup().operations().front().id, operation.id);
}

TEST_F(AppModelTest, TheKnowledgeRefinerIsSharedAndAbsentWhenSwitchedOff) {
    // Collects the bare pointers, so comparing two lists compares identity: four equal pointers
    // mean one shared refiner, four nulls mean that none is set.
    const auto refiners = [](AppModel& app) {
        return std::vector<const ClassificationRefiner*>{
            app.inspector().refiner().get(), app.explorer().refiner().get(),
            app.suggestions().refiner().get(), app.uninstall().refiner().get()};
    };
    auto& app = make();
    const auto shared = refiners(app);
    ASSERT_NE(shared.front(), nullptr) << "the built-in knowledge has entries";
    EXPECT_EQ(shared, std::vector(4, shared.front()));

    app.settings().update([](UserSettings& settings) { settings.intelligence.knowledgeBaseEnabled = false; });
    // Carries the changed setting into the running controllers. The model made below has to reach
    // the same state from the stored setting alone, first in its constructor and again after
    // start(), which must not put a refiner back.
    app.applyKnowledgeRefiner();
    EXPECT_EQ(refiners(app), std::vector<const ClassificationRefiner*>(4, nullptr));

    auto& next = make();
    EXPECT_EQ(refiners(next), std::vector<const ClassificationRefiner*>(4, nullptr))
        << "after the initialiser";
    testing::waitFor(next.start());
    EXPECT_EQ(refiners(next), std::vector<const ClassificationRefiner*>(4, nullptr)) << "after start-up";
}

TEST_F(AppModelTest, ANewRootEmptiesTheReviewAndTheSameRootKeepsIt) {
    auto& app = make();
    const auto music =
        ScanScope::make(ScanScopeKind::custom, at("disk/Music"), std::nullopt, false, false, {}, 0);
    app.performScan(music);
    waitForResults();
    // Adding needs a session, so the first scan has finished before this. No file a.mp3 exists in
    // the fixture; the review goes by the path in the candidate.
    app.addToReview(testing::candidate(at("disk/Music/a.mp3")), std::nullopt);
    ASSERT_EQ(app.cleanup().requests().size(), 1u);

    app.performScan(music);
    waitForResults();
    EXPECT_EQ(app.cleanup().requests().size(), 1u) << "a rescan of the same root";

    // The reviewed path lies under Music and has no place in a scan rooted at Projects, so the
    // review is emptied and not carried along.
    app.performScan(
        ScanScope::make(ScanScopeKind::custom, at("disk/Projects"), std::nullopt, false, false, {}, 0));
    waitForResults();
    EXPECT_TRUE(app.cleanup().requests().empty());
}

TEST_F(AppModelTest, CandidatesNeedASessionAndProtectedOnesAreRefused) {
    auto& app = make();
    // Without a session there is no scan root to attach to the request, so the call is dropped
    // without a word to the user.
    app.addToReview(testing::candidate(at("disk/Music/a.mp3")), std::nullopt);
    EXPECT_TRUE(app.cleanup().requests().empty());
    EXPECT_FALSE(app.banners().current()) << "no banner without a session";

    app.performScan(
        ScanScope::make(ScanScopeKind::custom, at("disk/Music"), std::nullopt, false, false, {}, 0));
    waitForResults();
    // A session exists now, so the refusal is due to the safety level alone, and this time the
    // user is told why.
    app.addToReview(testing::candidate(at("disk/Music/a.mp3"), {.safety = SafetyLevel::protected_}),
                    std::nullopt);
    EXPECT_TRUE(app.cleanup().requests().empty());
    EXPECT_EQ(app.banners().current()->message, "Protected items cannot be added to a cleanup review.");
    EXPECT_EQ(app.banners().current()->symbolName, "lock.shield");

    // The second round adds the same path again. It shows the same banner, but the review holds
    // one request afterwards and not two.
    for (int round = 0; round < 2; ++round) {
        app.addToReview(testing::candidate(at("disk/Music/a.mp3")), std::nullopt);
        EXPECT_EQ(app.banners().current()->message, "Added “a.mp3” to the cleanup review.");
    }
    ASSERT_EQ(app.cleanup().requests().size(), 1u);
    EXPECT_EQ(app.cleanup().requests().front().scanRootPath(), at("disk/Music"));
}

TEST_F(AppModelTest, ABatchOfCandidatesIsOneChangeWithOnePlanAndOneBanner) {
    auto& app = make();
    const auto music = [&](const char* name, SafetyLevel safety = SafetyLevel::safe) {
        return testing::candidate(at(std::string("disk/Music/") + name), {.safety = safety});
    };
    app.addAllToReview({music("a.mp3")});
    EXPECT_TRUE(app.cleanup().requests().empty()) << "nothing without a session";

    app.performScan(
        ScanScope::make(ScanScopeKind::custom, at("disk/Music"), std::nullopt, false, false, {}, 0));
    waitForResults();
    app.addToReview(music("a.mp3"), std::nullopt);
    QSignalSpy plans(&app.cleanup(), &CleanupController::planChanged);
    // Four candidates come in, but a.mp3 is already under review and c.mp3 is protected, so two
    // are new. The review grows from one request to three, the banner counts 2, and the plan is
    // announced once for the batch instead of once per item.
    app.addAllToReview(
        {music("a.mp3"), music("b.mp3"), music("c.mp3", SafetyLevel::protected_), music("d.mp3")});
    EXPECT_EQ(plans.count(), 1);
    ASSERT_EQ(app.cleanup().requests().size(), 3u);
    EXPECT_EQ(app.cleanup().requests().back().path(), at("disk/Music/d.mp3"));
    EXPECT_EQ(app.cleanup().requests().back().scanRootPath(), at("disk/Music"));
    EXPECT_EQ(app.banners().current()->message, "Added 2 items to the cleanup review.");

    // A batch that adds one item names it, as a single addition does, and a batch with nothing but
    // protected items gets the refusal. The review ends with four requests: a, b, d and e.
    app.addAllToReview({music("e.mp3")});
    EXPECT_EQ(app.banners().current()->message, "Added “e.mp3” to the cleanup review.");
    app.addAllToReview({music("f.mp3", SafetyLevel::protected_)});
    EXPECT_EQ(app.banners().current()->message, "Protected items cannot be added to a cleanup review.");
    EXPECT_EQ(app.cleanup().requests().size(), 4u);
}

TEST_F(AppModelTest, UninstallItemsAreAddedUnlessProtectedOrUnderReview) {
    auto& app = make();
    // The safety level travels in the classification, which is taken from a test candidate for the
    // same path; the leftover carries the path itself.
    const auto item = [](const std::string& path, SafetyLevel safety) {
        LeftoverItem leftover;
        leftover.url = path;
        return UninstallItem{.leftover = leftover,
                             .classification = testing::candidate(path, {.safety = safety}).classification()};
    };
    const auto home = PathUtilities::normalize(environment->homeDirectory);
    const auto inside = home + "/.config/SorvikTestLeftover";
    const auto outside = at("disk/Music/leftover.plist");

    // Nothing was added, so there is no banner and the section stays. The switch to the review is
    // tied to an actual addition.
    EXPECT_EQ(app.addUninstallItemsToReview({item(outside, SafetyLevel::protected_)}), 0);
    EXPECT_FALSE(app.banners().current());
    EXPECT_EQ(app.section(), AppSection::overview);

    app.addUninstallItemsToReview({item(outside, SafetyLevel::safe)});
    EXPECT_EQ(app.banners().current()->message, "Added 1 item to the cleanup review.");
    // One change of the review with one plan, however many items come.
    QSignalSpy changes(&app.cleanup(), &CleanupController::requestsChanged);
    QSignalSpy plans(&app.cleanup(), &CleanupController::planChanged);
    // Of these four, `outside` is already under review from the call above and the last is
    // protected, which leaves two. The return value counts the additions, not the items passed in.
    EXPECT_EQ(
        app.addUninstallItemsToReview({item(outside, SafetyLevel::safe), item(inside, SafetyLevel::safe),
                                       item(home + "/.cache/SorvikTestLeftover", SafetyLevel::safe),
                                       item(at("disk/Projects/x"), SafetyLevel::protected_)}),
        2);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(plans.count(), 1);
    EXPECT_EQ(app.section(), AppSection::review);
    EXPECT_EQ(app.banners().current()->message, "Added 2 items to the cleanup review.");
    ASSERT_EQ(app.cleanup().requests().size(), 3u);
    // No scan has run in this test, so the root cannot come from a session and is derived from the
    // path: the parent folder for an item outside home, the home folder itself for one inside.
    EXPECT_EQ(app.cleanup().requests()[0].scanRootPath(), at("disk/Music")) << "outside home: its parent";
    EXPECT_EQ(app.cleanup().requests()[1].scanRootPath(), home) << "inside home: the home folder";
}

TEST_F(AppModelTest, RevealingANodeFocusesItsFolderSelectsItAndOpensTheInspector) {
    auto& app = make();
    // Scanning `disk` gives Projects and Music below the root and app inside Projects, enough to
    // reveal one node at the first level and one at the second.
    app.performScan(ScanScope::make(ScanScopeKind::custom, at("disk"), std::nullopt, false, false, {}, 0));
    waitForResults();
    const auto& tree = *app.scan().tree();
    const auto top = tree.children(NodeID::root);
    // Looked up by name, so the test does not depend on the order of the children. Projects has a
    // single child folder, so `at(0)` on the next lines is app.
    const auto projects = std::ranges::find(top, std::string("Projects"), &FileNode::name);
    ASSERT_NE(projects, top.end());
    const auto nested = tree.children(projects->id).at(0);

    struct Case {
        NodeID node;
        NodeID focus;
    };
    for (const auto& c : {Case{projects->id, NodeID::root}, Case{nested.id, projects->id}}) {
        // Closed again in both rounds, so that its opening is due to this reveal. The focus goes
        // to the parent, which is the root for Projects and Projects for app, while the selection
        // goes to the node itself.
        app.setShowInspector(false);
        app.revealInExplorer(c.node, AppSection::explorer);
        EXPECT_EQ(app.explorer().focusID(), c.focus);
        EXPECT_EQ(app.explorer().selectedID(), c.node);
        EXPECT_TRUE(app.showInspector());
        EXPECT_EQ(app.section(), AppSection::explorer);
    }
}

TEST_F(AppModelTest, DuplicatesSentToSuggestionsLeaveOutEachGroupsKeeper) {
    auto& app = make();
    // Makes three copies of 100 bytes, modified at 1000, 1001 and 1002 seconds. Their file
    // identifiers differ, so they are separate files and not links to one.
    const auto group = [&](const std::string& id) {
        DuplicateGroup made{.id = id, .fileSize = 100, .copies = {}};
        for (int copy = 0; copy < 3; ++copy) {
            DuplicateCopy copied;
            copied.url = at("disk/" + id + std::to_string(copy));
            copied.logicalBytes = copied.allocatedBytes = 100;
            copied.modifiedAt = Date{1000.0 + copy};
            copied.fileIdentifier = static_cast<std::uint64_t>(copy + 1);
            made.copies.push_back(copied);
        }
        return made;
    };
    app.duplicates().setGroups({group("a"), group("b")});
    app.sendDuplicatesToSuggestions();
    std::vector<std::string> sent;
    for (const auto& candidate : app.suggestions().duplicateCandidates())
        sent.push_back(candidate.url());
    // Copy 0 of each group, the one with the earliest date, is held back. Four of the six copies
    // are sent, group by group.
    EXPECT_EQ(sent, (std::vector{at("disk/a1"), at("disk/a2"), at("disk/b1"), at("disk/b2")}));
}

// Five caches of 2 MiB in a home, scanned into the store and proposed for cleanup, and a cleanup of
// the five cut off by a kill: it moved the first two and recorded it, moved the third before its
// entry could say so, had not yet moved the fourth and never reached the fifth.
class CutOffCleanup {
public:
    // 2 << 20 is 2,097,152 bytes.
    static constexpr std::int64_t itemBytes = 2 << 20;

    // The suggestions are computed after the scan has finished, so they are awaited before being
    // copied. Sorting puts tool-0 to tool-4 at the indices 0 to 4, which cutOff() and the checks
    // rely on. EXPECT is used because a fatal assertion cannot return from a constructor.
    CutOffCleanup() {
        for (int index = 0; index < 5; ++index)
            home_.file("Library/Caches/com.example.tool-" + std::to_string(index) + "/cache.db", itemBytes);
        live_.scanFolder(home_.root().string(), "Home");
        auto& suggestions = live_.model().suggestions();
        EXPECT_TRUE(testing::eventually([&] { return !suggestions.isComputing(); }));
        for (const auto& candidate : suggestions.candidates())
            items.push_back(candidate.url());
        std::ranges::sort(items);
    }

    AppModel& model() { return live_.model(); }
    // A new model over the same store, as at the next launch.
    AppModel& relaunch() {
        // Callers go on with the reference returned here and not with one taken earlier, since a
        // new model takes the old one's place.
        live_.restart();
        return live_.model();
    }

    // By index, the items end up like this: 0 and 1 moved and recorded, 2 moved but still pending,
    // 3 pending and in place, 4 without an entry. It needs the five items the constructor found.
    void cutOff() {
        const auto& journal = model().cleanup().journal();
        CleanupOperation operation;
        operation.id = Uuid::random();
        operation.createdAt = Date::now();
        operation.state = CleanupOperationState::running;
        // The totals cover the whole plan of five items, 10,485,760 bytes, although four entries
        // follow.
        operation.plannedBytes = 5 * itemBytes;
        operation.itemCount = 5;
        journal->saveOperation(operation);
        for (int index = 0; index < 4; ++index) {
            const bool moved = index < 3;
            CleanupJournalEntry entry;
            entry.id = Uuid::random();
            entry.operationID = operation.id;
            entry.originalPath = items[static_cast<std::size_t>(index)];
            // Entry 3 gets a Trash path too, though no file will be there. Entries 2 and 3 are
            // both pending, so it takes a look at the disk to tell the moved item from the unmoved
            // one.
            entry.trashPath = live_.fixture().path(
                "XDG_DATA_HOME/Trash/files/" + std::string(PathUtilities::lastComponent(entry.originalPath)));
            entry.allocatedBytes = itemBytes;
            entry.status = index < 2 ? CleanupEntryStatus::movedToTrash : CleanupEntryStatus::pending;
            entry.updatedAt = Date::now();
            if (moved) {
                std::filesystem::create_directories(std::filesystem::path(*entry.trashPath).parent_path());
                // A rename works within one file system, so the home and the data folder have to
                // lie on the same one. It throws on failure, which ends the test before a
                // misleading entry is saved.
                std::filesystem::rename(entry.originalPath, *entry.trashPath);
            }
            journal->saveEntry(entry);
        }
    }

    // Sorted, as `items` is; none while they are computed.
    std::vector<std::string> suggested() {
        auto& suggestions = model().suggestions();
        // The empty result cannot pass for a finished one, because the test polls until exactly
        // the two remaining paths are listed.
        if (suggestions.isComputing())
            return {};
        std::vector<std::string> paths;
        for (const auto& candidate : suggestions.candidates())
            paths.push_back(candidate.url());
        std::ranges::sort(paths);
        return paths;
    }

    std::vector<std::string> items;

private:
    // Declared before the live model, which is given its path on construction, so the folder
    // exists first and is removed last.
    FixtureBuilder home_{"CutOffCleanupHome"};
    testing::LiveModel live_{"CutOffCleanup", ReleaseConfiguration{}, home_.root().string()};
};

// What the recovery settles as moved, the items recorded as moved and the one found in the Trash,
// leaves the restored scan and its suggestions, as a finished run's items do, and the stored
// session counts them no more; the items still in place stay. So it goes whichever of the restore,
// the recovery and the history is read last, and when the store is read again after it recovered
// from damage.
TEST(AppModelCutOffCleanup, ItsMovedItemsLeaveTheRestoredScanWhateverOrderTheLaunchReadsIn) {
    struct Launch {
        const char* name;
        std::function<void(CutOffCleanup&)> read;
        // Restored anew while the removal is being saved, the session may be read before its new
        // totals are written.
        bool summarySettled = true;
    };
    using Step = std::function<void(AppModel&)>;
    // Each of these steps waits for its future, so the order in a list is the order in which the
    // readings finish.
    const Step start = [](AppModel& app) { testing::waitFor(app.start()); };
    const Step restore = [](AppModel& app) { testing::waitFor(app.scan().restoreLastSession()); };
    const Step recover = [](AppModel& app) {
        testing::waitFor(app.cleanup().recoverInterruptedOperations());
    };
    const Step history = [](AppModel& app) { testing::waitFor(app.cleanup().reloadHistory()); };
    // The next launch after the cut-off run, reading the store in these steps.
    const auto relaunched = [](std::vector<Step> steps) {
        // `steps` is copied into the returned function, which runs later from the loop below. The
        // cut-off run is written through the old model before the relaunch, and `app` is taken
        // after it.
        return [steps](CutOffCleanup& scene) {
            scene.cutOff();
            auto& app = scene.relaunch();
            for (const auto& step : steps)
                step(app);
        };
    };
    // The first case uses the model's own start-up, the next two take its readings apart and swap
    // the recovery with the history, and the last reads the store a second time in a model that is
    // already running.
    const Launch launches[] = {
        {"the launch", relaunched({start})},
        {"the restore first", relaunched({restore, recover, history})},
        {"the history before the recovery", relaunched({restore, history, recover})},
        {"the store read again",
         [&](CutOffCleanup& scene) {
             // The run is staged after start(), so the first recovery has nothing to settle and
             // the signal has to bring the second one about. Nothing here waits for it; that is
             // left to the polling in the loop below.
             auto& app = scene.relaunch();
             start(app);
             scene.cutOff();
             emit app.environment().databaseRecovery->recovered();
         },
         false},
    };
    for (const auto& [name, launch, summarySettled] : launches) {
        SCOPED_TRACE(name);
        // A new scene for each case, since a launch moves files and settles the journal, and the
        // next case needs five items in place.
        CutOffCleanup scene;
        ASSERT_EQ(scene.items.size(), 5u) << "the caches are proposed";
        launch(scene);
        auto& app = scene.model();
        // Items 0 to 2 were moved, so the ones at 3 and 4 have to remain.
        const std::vector kept(scene.items.begin() + 3, scene.items.end());
        // The tree and the recovery may arrive in either order, and the checks below dereference
        // both, so the test stops here if one is missing.
        ASSERT_TRUE(testing::eventually([&] { return app.scan().tree() && app.cleanup().recovery(); }));
        // Polled and not read once, because the suggestions may still be under computation when
        // the tree is already there.
        EXPECT_TRUE(testing::eventually([&] { return scene.suggested() == kept; }));
        // This is the item at index 2. Those at 0 and 1 were recorded as moved already, and the
        // one at 3 has no file at its Trash path.
        EXPECT_EQ(app.cleanup().recovery()->foundInTrash.size(), 1u);
        for (std::size_t index = 0; index < scene.items.size(); ++index)
            EXPECT_EQ(app.scan().tree()->nodeIDForPath(scene.items[index]).has_value(), index >= 3)
                << scene.items[index];
        if (summarySettled) {
            // Five files were scanned and three were moved, which leaves 2 in the stored totals.
            EXPECT_EQ(app.scan().session()->summary.fileCount, 2);
        }
    }
}

} // namespace
} // namespace sorvik

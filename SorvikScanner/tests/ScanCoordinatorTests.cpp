/*
 * Checks the life of a scan session through ScanCoordinator: preparing, running, rescanning one
 * folder and restoring from a store. prepareScan examines the root, stores a session in progress
 * and returns a run; run lists the folders, fills the tree and returns a ScanResult with the
 * finished session and its issues. prepareRescan takes that tree, session and issue list back and
 * works on the same tree object, while restoreSession rebuilds a tree from the stored rows. The
 * tests drive these steps over fixture folders or hand-built trees, with a recording, in-memory or
 * SQLite repository to see what was stored.
 */
#include "CoordinatorFixtures.hpp"
#include "ScannedTrees.hpp"
#include "SorvikClassification/BuiltInRules.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/ScanTreeError.hpp"
#include "SorvikPersistence/SQLiteStore.hpp"
#include "SorvikScanner/ScanCoordinator.hpp"
#include "SorvikScanner/ScanPreparationError.hpp"
#include "SorvikTestSupport/ExternalTool.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/Unprivileged.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

using namespace sorvik::testing;
using namespace std::chrono_literals;

// The error prepare throws; fails the test when it throws none.
template <class Prepare> std::optional<ScanPreparationError> refusal(Prepare&& prepare) {
    try {
        prepare();
    } catch (const ScanPreparationError& error) {
        return error;
    }
    // ADD_FAILURE records the failure and goes on, so the caller gets an empty optional; the test
    // of the refusal cases stops at it with ASSERT_TRUE before reading the error.
    ADD_FAILURE() << "nothing refused";
    return std::nullopt;
}

TEST(ScanCoordinatorPrepare, RefusesALinkAMissingRootAndAFileWritingNothing) {
    FixtureBuilder fixture("PrepareRefusals");
    fixture.directory("Projects");
    fixture.symbolicLink("Linked", fixture.path("Projects"));
    fixture.file("notes.txt", 10);
    // The link names itself, so the system gives up with ELOOP on a path that leads through it.
    fixture.symbolicLink("loop", fixture.path("loop"));
    // The whole path is named: the last component alone does not tell which folder was refused.
    const auto quoted = [&](const char* relative) { return "\u201c" + fixture.path(relative) + "\u201d"; };
    struct Case {
        const char* root;
        ScanPreparationError expected;
        int systemError;
        std::string message;
    };
    // The system error is 0 where the root was examined and found unfit, and an errno where
    // examining it failed. "notes.txt/inside" gives ENOTDIR because a file stands where a folder
    // is needed, yet it is reported as not found, like a missing root.
    const Case cases[] = {
        {"Linked", ScanPreparationError::rootIsSymbolicLink(fixture.path("Linked")), 0,
         quoted("Linked") + " is a symbolic link. Choose the folder it points to instead; Sorvik never "
                            "follows links."},
        {"missing", ScanPreparationError::rootNotFound(fixture.path("missing")), ENOENT,
         quoted("missing") + " could not be found or read: no such folder."},
        {"notes.txt", ScanPreparationError::rootNotADirectory(fixture.path("notes.txt")), 0,
         quoted("notes.txt") + " is not a folder."},
        {"notes.txt/inside", ScanPreparationError::rootNotFound(fixture.path("notes.txt/inside")), ENOTDIR,
         quoted("notes.txt/inside") + " could not be found or read: not a folder."},
        // Any other reason is given in the system's words.
        {"loop/inside", ScanPreparationError::rootNotFound(fixture.path("loop/inside")), ELOOP,
         quoted("loop/inside") + " could not be found or read: " + std::strerror(ELOOP) + "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        const auto repository = std::make_shared<RecordingRepository>();
        const auto error = refusal([&] {
            coordinator(repository).prepareScan(scopeOf(fixture.path(c.root)), std::nullopt, Date::now());
        });
        ASSERT_TRUE(error);
        EXPECT_EQ(*error, c.expected);
        EXPECT_EQ(error->systemError(), c.systemError);
        EXPECT_EQ(error->message(), c.message);
        EXPECT_EQ(error->what(), c.message);
        EXPECT_TRUE(repository->sessionStates().empty());
    }
}

TEST(ScanCoordinatorPrepare, RefusesARootItCannotReadSayingPermissionIsDenied) {
    FixtureBuilder fixture("PrepareUnreadable");
    fixture.file("closed/inside/x.bin", 10);
    fixture.makeUnreadable("closed");
    const auto closed = fixture.path("closed");
    const auto inside = fixture.path("closed/inside");
    // Only an unprivileged user is kept out; the folder can be examined but not opened, and what
    // lies inside cannot even be examined.
    const int failed = unprivileged::run([&] {
        // The outcome leaves the callback as a number: 0 when both roots were refused as expected,
        // 1 or 2 when closed or inside was accepted, 11 or 12 when the refusal had the wrong kind,
        // system error or message, or left a session stored.
        int code = 0;
        for (const auto& root : {closed, inside}) {
            ++code;
            const auto repository = std::make_shared<RecordingRepository>();
            try {
                coordinator(repository).prepareScan(scopeOf(root), std::nullopt, Date::now());
                return code;
            } catch (const ScanPreparationError& error) {
                const auto expected =
                    "\u201c" + root + "\u201d could not be found or read: permission denied.";
                if (error != ScanPreparationError::rootNotFound(root) || error.systemError() != EACCES ||
                    error.message() != expected || !repository->sessionStates().empty())
                    return 10 + code;
            }
        }
        return 0;
    });
    EXPECT_EQ(failed, 0);
}

TEST(ScanCoordinatorPrepare, StoresTheNewSessionAndAssemblesTheRun) {
    FixtureBuilder fixture("PrepareStores");
    fixture.file("Stuff/x.bin", 10);
    const auto repository = std::make_shared<RecordingRepository>();
    const Date now = Date::now();
    // The trailing slashes and the threshold of -5 are there to be normalised: the checks below
    // expect paths without the slash and a threshold of 0. The two exclusions differ only in case,
    // and both must stay.
    const auto scope =
        scopeOf(fixture.root().string() + "/", {fixture.path("Stuff") + "/", fixture.path("stuff")}, -5);
    const auto run = coordinator(repository).prepareScan(scope, std::nullopt, now);

    const auto& session = run->initialSession();
    EXPECT_EQ(repository->loadSession(session.id), session);
    EXPECT_EQ(session.scope, scope);
    EXPECT_EQ(session.state, ScanSessionState::inProgress);
    EXPECT_EQ(session.startedAt, now);
    EXPECT_EQ(session.finishedAt, std::nullopt);
    EXPECT_EQ(session.summary, ScanSummary{});
    EXPECT_EQ(session.ruleCatalogVersion, RuleCatalog::version);
    EXPECT_TRUE(session.volume);

    EXPECT_EQ(run->tree()->rootPath(), fixture.root().string());
    // Nothing is listed before run is called, so the root is still pending and, as checked last,
    // no nodes are stored.
    EXPECT_EQ(run->tree()->rootState(), ScanState::pending);
    const auto& configuration = run->engine().configuration();
    EXPECT_EQ(configuration.retentionThreshold, 0);
    EXPECT_EQ(configuration.maximumConcurrency, 1);
    EXPECT_EQ(configuration.exclusions, (std::set{fixture.path("Stuff"), fixture.path("stuff")}));
    EXPECT_TRUE(repository->loadNodes(session.id).empty());
}

// What du counts for the folder, in bytes: every folder's own blocks, each file once.
std::optional<std::int64_t> duTotal(const std::string& path) {
    // -s asks for one total and -B1 for bytes instead of larger blocks; "--" keeps a path that
    // begins with a dash from being read as an option.
    const auto du = externalTool::run({"du", "-s", "-B1", "--", path});
    if (!du.succeeded())
        return std::nullopt;
    // du prints the number, a tab and the path; stoll stops at the tab.
    return std::stoll(du.output);
}

TEST(ScanCoordinatorScan, CountsFolderBlocksAndHardLinksAsDuDoes) {
    FixtureBuilder fixture("DuTotals");
    fixture.directory("empty/deeper/deepest");
    fixture.file("docs/report.txt", 100);
    fixture.file("docs/data.bin", 70'000);
    fixture.sparseFile("docs/sparse.img", 1 << 20);
    // With the next link, three names in two folders lead to one file, whose 100 bytes and blocks
    // may be counted once.
    fixture.hardLink("elsewhere/report-link.txt", "docs/report.txt");
    fixture.hardLink("docs/report-again.txt", "docs/report.txt");
    // A link's own size is the length of its target text: the 10 characters of "report.txt" are
    // the last term of the logical total, 100 + 70,000 + 1,048,576 + 10 = 1,118,686 bytes.
    fixture.symbolicLink("docs/link", "report.txt");
    // Enough long names that the folder's own listing takes more than one block.
    for (int i = 0; i < 150; ++i)
        fixture.file("many/a-file-name-long-enough-to-fill-the-folder-" + std::to_string(i), 0);
    const auto repository = std::make_shared<RecordingRepository>();
    // The threshold of 4096 bytes lies above the report's 100 bytes and the empty files, so the
    // totals must hold with entries too small for it as well.
    const auto run = coordinator(repository)
                         .prepareScan(scopeOf(fixture.root().string(), {}, 4096), std::nullopt, Date::now());
    const auto result = run->run();
    ASSERT_EQ(result.session.state, ScanSessionState::completed);
    const auto& tree = *run->tree();

    const auto root = duTotal(fixture.root().string());
    ASSERT_TRUE(root) << "du did not run";
    EXPECT_EQ(result.session.summary.allocatedBytes, *root);
    EXPECT_EQ(tree.node(NodeID::root)->allocatedByteSize, *root);
    // No file lies under empty, so its total is made of folder blocks alone; many holds files
    // without content, which leaves the folder's own long listing as what counts.
    for (const auto* folder : {"many", "empty", "empty/deeper"})
        EXPECT_EQ(tree.node(idOf(tree, fixture.path(folder)))->allocatedByteSize,
                  duTotal(fixture.path(folder)))
            << folder;
    // Logical sizes stay the files' own: the report once, the data, the sparse file's length.
    EXPECT_EQ(tree.node(NodeID::root)->byteSize, 100 + 70'000 + (1 << 20) + 10);
}

TEST(ScanCoordinatorPrepare, AFailedSessionSavePassesOnTheRepositorysError) {
    FixtureBuilder fixture("PrepareSaveFails");
    const auto repository = std::make_shared<RecordingRepository>();
    repository->failSessions = true;
    EXPECT_THROW(
        coordinator(repository).prepareScan(scopeOf(fixture.root().string()), std::nullopt, Date::now()),
        std::runtime_error);
    EXPECT_TRUE(repository->recentSessions(10).empty());
}

// A scanned fixture with issues inside and outside the folder photos.
struct Rescanned {
    FixtureBuilder fixture{"Rescan"};
    // The members are initialised in the order they are declared, and coordinator is built from
    // repository, so repository has to stay above it.
    std::shared_ptr<RecordingRepository> repository = std::make_shared<RecordingRepository>();
    ScanCoordinator coordinator = testing::coordinator(repository);
    std::shared_ptr<ScanTree> tree;
    ScanResult first;

    // Two links that are not followed give the first scan one issue inside photos and one beside
    // it; a rescan of photos has to replace the first and keep the second.
    Rescanned() {
        fixture.file("docs/a.txt", 100);
        fixture.file("photos/p1.jpg", 1000);
        fixture.file("photos/old.jpg", 300);
        fixture.symbolicLink("photos/link", "/nowhere");
        fixture.symbolicLink("link", "/nowhere");
        const auto run = coordinator.prepareScan(scopeOf(fixture.root().string()), std::nullopt, Date::now());
        first = run->run();
        // The run and this struct share one tree, so a rescan prepared from it changes the tree
        // that idOf looks in.
        tree = run->tree();
    }
    NodeID idOf(std::string_view relative) const { return testing::idOf(*tree, fixture.path(relative)); }
};

TEST(ScanCoordinatorRescan, ListsTheFolderAgainAndKeepsTheRestWithItsIssueCounts) {
    Rescanned scanned;
    auto& fixture = scanned.fixture;
    // Taken before the rescan, these two nodes are what the later comparisons start from: docs
    // must be equal afterwards, and the root must differ by the changes in photos alone.
    const auto docsBefore = scanned.tree->node(scanned.idOf("docs"));
    const auto rootBefore = scanned.tree->node(NodeID::root);
    std::filesystem::remove(fixture.url("photos/old.jpg"));
    fixture.file("photos/new.jpg", 2000);
    // An issue of the sibling Photos, which Linux tells apart from photos, counted in the summary.
    auto session = scanned.first.session;
    auto issues = scanned.first.issues;
    issues.push_back(
        {Uuid::random(), ScanIssue::Kind::permissionDenied, fixture.path("Photos") + "/x", std::nullopt});
    session.summary.issueCounts["permissionDenied"] = 1;
    session.summary.issueCount = 1;
    const auto outside = std::ranges::find(issues, fixture.path("link"), &ScanIssue::path);
    ASSERT_NE(outside, issues.end());

    const auto run =
        scanned.coordinator.prepareRescan(scanned.idOf("photos"), scanned.tree, session, issues, Date::now());
    EXPECT_EQ(run->initialSession().state, ScanSessionState::inProgress);
    EXPECT_EQ(run->progress().estimatedFraction, std::nullopt);
    const auto result = run->run();

    EXPECT_EQ(result.session.id, session.id);
    EXPECT_EQ(result.session.startedAt, session.startedAt);
    EXPECT_EQ(result.session.state, ScanSessionState::completed);
    EXPECT_EQ(result.persistenceError, std::nullopt);
    // The link outside keeps its sample; the one inside was met again; the sibling keeps its issue
    // and its count.
    EXPECT_EQ(result.session.summary.issueCounts,
              (std::map<std::string, std::int64_t>{{"permissionDenied", 1}, {"symbolicLinkNotFollowed", 2}}));
    // Links that were not followed appear in issueCounts but not in issueCount, which is why the
    // total is 1 beside counts of 1 and 2.
    EXPECT_EQ(result.session.summary.issueCount, 1);
    // The same id shows that the issue was carried over and not met a second time.
    EXPECT_EQ(std::ranges::count(result.issues, outside->id, &ScanIssue::id), 1);
    EXPECT_EQ(std::ranges::count(result.issues, fixture.path("Photos") + "/x", &ScanIssue::path), 1);
    // Three remain: the outer link, the inner link met again and the added one in Photos.
    EXPECT_EQ(result.issues.size(), 3u);

    const auto& tree = *scanned.tree;
    EXPECT_EQ(tree.node(scanned.idOf("docs")), docsBefore);
    EXPECT_FALSE(tree.nodeIDForPath(fixture.path("photos/old.jpg")));
    EXPECT_TRUE(tree.nodeIDForPath(fixture.path("photos/new.jpg")));
    // old.jpg with 300 bytes is gone and new.jpg with 2000 has come, so the change in photos has
    // to reach the root as 1700 bytes more.
    EXPECT_EQ(tree.node(NodeID::root)->byteSize, rootBefore->byteSize - 300 + 2000);
    // The summary after a rescan has to equal one computed afresh from the whole tree, given the
    // same issue counts.
    EXPECT_EQ(result.session.summary, tree.summary(1, result.session.summary.issueCounts));

    // The stored session is whole again and restores to the same tree.
    EXPECT_EQ(scanned.repository->loadSession(session.id), result.session);
    const auto restored = scanned.coordinator.restoreSession(session.id, Date::now());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->tree->allPersistedNodes(), tree.allPersistedNodes());
}

TEST(ScanCoordinatorRescan, RefusesWhatCannotBeRescannedLeavingTheTreeAlone) {
    Rescanned scanned;
    auto& fixture = scanned.fixture;
    fixture.directory("moved");
    std::filesystem::remove_all(fixture.url("docs"));
    const auto photos = scanned.idOf("photos");
    const auto rescan = [&](NodeID id) {
        return refusal([&] {
            scanned.coordinator.prepareRescan(id, scanned.tree, scanned.first.session, scanned.first.issues,
                                              Date::now());
        });
    };
    // Compared after the four refusals below: a rescan refused for one of these reasons must not
    // have changed the tree.
    const auto generation = scanned.tree->generation();
    // An id outside the tree and the id of a file are refused by what the tree holds; docs still
    // has its node, so its refusal comes from the disk.
    EXPECT_EQ(rescan(NodeID(9999)), ScanPreparationError::rescanUnavailable());
    EXPECT_EQ(rescan(scanned.idOf("photos/p1.jpg")), ScanPreparationError::rescanUnavailable());
    const auto gone = rescan(scanned.idOf("docs"));
    EXPECT_EQ(gone, ScanPreparationError::rootNotFound(fixture.path("docs")));
    EXPECT_EQ(gone->systemError(), ENOENT);
    std::filesystem::rename(fixture.url("photos"), fixture.url("moved/photos"));
    // The link leads to the very folder that was scanned, yet it is not followed. Unlike
    // prepareScan, which names a link as such, a rescan reports the place as not found, with
    // ENOTDIR.
    fixture.symbolicLink("photos", fixture.path("moved/photos"));
    const auto linked = rescan(photos);
    EXPECT_EQ(linked, ScanPreparationError::rootNotFound(fixture.path("photos")));
    EXPECT_EQ(linked->systemError(), ENOTDIR);
    EXPECT_EQ(scanned.tree->generation(), generation);

    // A folder reopened for a rescan that has not run yet is still waiting.
    std::filesystem::remove(fixture.url("photos"));
    std::filesystem::rename(fixture.url("moved/photos"), fixture.url("photos"));
    // Preparing reopens photos in the shared tree at once. Until waiting has run, neither photos
    // nor the root above it can be rescanned.
    const auto waiting = scanned.coordinator.prepareRescan(photos, scanned.tree, scanned.first.session,
                                                           scanned.first.issues, Date::now());
    EXPECT_EQ(rescan(photos), ScanPreparationError::rescanUnavailable());
    EXPECT_EQ(rescan(NodeID::root), ScanPreparationError::rescanUnavailable());
}

// Preparing a rescan writes nothing, so that the window never waits for the store; the run stores
// the session as running before it lists the folder, so that a run killed part-way is marked
// interrupted at the next launch instead of completed over a half-listed folder.
TEST(ScanCoordinatorRescan, TheRunStoresItsSessionAsRunningBeforeItListsTheFolder) {
    FixtureBuilder fixture("RescanStored");
    fixture.file("photos/p1.jpg", 1000);
    fixture.file("docs/a.txt", 100);
    FixtureBuilder data("RescanDatabase");
    const auto store = std::make_shared<SQLiteStore>(data.path("store/Sorvik.sqlite"));
    const auto first =
        coordinator(store).prepareScan(scopeOf(fixture.root().string()), std::nullopt, Date::now());
    const auto scanned = first->run();
    ASSERT_EQ(scanned.session.state, ScanSessionState::completed);
    const auto stateStored = [&] { return store->loadSession(scanned.session.id)->state; };

    auto enumerator = std::make_shared<SteeredEnumerator>();
    std::optional<ScanSessionState> whileListing;
    // value_or evaluates its argument on every call, so the store is read each time, but the first
    // state seen is the one kept; a later change cannot hide a late save.
    enumerator->before = [&](const std::string&) { whileListing = whileListing.value_or(stateStored()); };
    const auto photos = idOf(*first->tree(), fixture.path("photos"));
    const auto rescan =
        coordinator(store, enumerator)
            .prepareRescan(photos, first->tree(), scanned.session, scanned.issues, Date::now());
    EXPECT_EQ(stateStored(), ScanSessionState::completed);
    EXPECT_EQ(rescan->run().session.state, ScanSessionState::completed);
    EXPECT_EQ(whileListing, ScanSessionState::inProgress);
    EXPECT_EQ(stateStored(), ScanSessionState::completed);
}

TEST(ScanCoordinatorRestore, ASessionStoredInTheDatabaseComesBackAsSaved) {
    FixtureBuilder fixture("RestoreRoundTrip");
    fixture.file("top.bin", 7000);
    fixture.file("a/one.bin", 3000);
    fixture.file("a/b/c/deep.log", 123);
    fixture.symbolicLink("a/link", "/nowhere");
    fixture.directory("a/empty");
    FixtureBuilder data("RestoreDatabase");
    const auto database = data.path("store/Sorvik.sqlite");

    ScanResult result;
    std::vector<PersistedNode> rows;
    {
        // The block ends the first coordinator, its run and its store before the database is
        // opened again, so what is restored can come from the file alone; result and rows are
        // copied out first.
        const auto run = coordinator(std::make_shared<SQLiteStore>(database))
                             .prepareScan(scopeOf(fixture.root().string()), std::nullopt, Date::now());
        result = run->run();
        rows = run->tree()->allPersistedNodes();
    }
    ASSERT_EQ(result.persistenceError, std::nullopt);
    const auto restored =
        coordinator(std::make_shared<SQLiteStore>(database)).restoreSession(result.session.id, Date::now());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->session, result.session);
    EXPECT_EQ(restored->tree->allPersistedNodes(), rows);
    EXPECT_TRUE(restored->tree->isFinished());
    EXPECT_TRUE(restored->tree->drainDirtyNodes().empty());
    // The order of the issues is not part of what is promised, so the lists are compared without
    // regard to it.
    EXPECT_TRUE(std::ranges::is_permutation(restored->issues, result.issues));
    EXPECT_EQ(result.issues.size(), 1u);
}

// A folder with an entry the system refused to examine, restored from the store, stays read in part
// after a rescan of a folder inside it, and so does it once restored again, the refused entry still
// counted; listed again whole, it is complete.
TEST(ScanCoordinatorRestore, AFolderReadInPartStaysSoAfterARescanBelowIt) {
    FixtureBuilder fixture("RestorePartlyRead");
    fixture.file("post/stamps.txt", 2000);
    fixture.file("post/letter.txt", 6000);
    fixture.file("post/box/card.txt", 100);
    FixtureBuilder data("RestorePartlyReadDatabase");
    const auto store = std::make_shared<SQLiteStore>(data.path("store/Sorvik.sqlite"));
    // letter.txt is refused with EACCES when post is listed, so with this enumerator post can be
    // read in part and no more.
    const auto refusing =
        std::make_shared<RefusingEnumerator>(std::map<std::string, int>{{"letter.txt", EACCES}});
    const auto scanned =
        coordinator(store, refusing).prepareScan(scopeOf(fixture.root().string()), std::nullopt, now)->run();
    // Takes the tree as an argument because restored is replaced later, and returns a copy of the
    // node that later rescans do not alter.
    const auto post = [&](const ScanTree& tree) { return *tree.node(idOf(tree, fixture.path("post"))); };

    auto restored = coordinator(store, refusing).restoreSession(scanned.session.id, now);
    ASSERT_TRUE(restored);
    EXPECT_EQ(post(*restored->tree).scanState, ScanState::partial);
    const auto box = idOf(*restored->tree, fixture.path("post/box"));
    // Listing box succeeds in full, but that says nothing about the letter beside it, so
    // completing box must not turn post complete.
    const auto rescanned = coordinator(store, refusing)
                               .prepareRescan(box, restored->tree, restored->session, restored->issues, now)
                               ->run();
    ASSERT_EQ(rescanned.session.state, ScanSessionState::completed);
    EXPECT_EQ(post(*restored->tree).scanState, ScanState::partial);
    EXPECT_EQ(post(*restored->tree).fileCount, 3) << "the letter is counted though not examined";

    // Restoring again checks that the partial state was written to the store and not merely kept
    // in the tree in memory. This coordinator has no refusing enumerator, so the rescan that
    // follows can examine the letter.
    restored = coordinator(store).restoreSession(scanned.session.id, now);
    EXPECT_EQ(post(*restored->tree).scanState, ScanState::partial);
    coordinator(store)
        .prepareRescan(idOf(*restored->tree, fixture.path("post")), restored->tree, rescanned.session,
                       rescanned.issues, now)
        ->run();
    EXPECT_EQ(post(*restored->tree).scanState, ScanState::complete);
    EXPECT_EQ(post(*restored->tree).fileCount, 3);
}

TEST(ScanCoordinatorRestore, ASessionOfAnotherCatalogueVersionIsReclassified) {
    const std::vector<ScannedItem> items{{"Projects/app/main.c", 1000}, {"Projects/app/build/out.o", 50'000}};
    const auto scanned = scannedTree(firstEngine(), std::string(home), items);
    const auto fresh = scannedTree(laterEngine(), std::string(home), items);
    const auto build = idOf(*scanned, std::string(home) + "/Projects/app/build");
    // The two engines must disagree about build and about the totals, or the loop would pass
    // whichever classification was restored.
    ASSERT_NE(storedClassification(*scanned, build), storedClassification(*fresh, build));
    ASSERT_NE(scanned->categoryAggregates(), fresh->categoryAggregates());
    // A version one lower and one higher both lead to a new classification; the equal version
    // alone keeps the stored one.
    for (const std::int64_t version :
         {RuleCatalog::version - 1, RuleCatalog::version, RuleCatalog::version + 1}) {
        SCOPED_TRACE(version);
        const auto repository = std::make_shared<InMemoryScanSessionRepository>();
        ScanSession session;
        session.id = Uuid::random();
        session.scope = scopeOf(std::string(home));
        session.startedAt = now;
        session.state = ScanSessionState::completed;
        session.summary = scanned->summary(0, {});
        session.ruleCatalogVersion = version;
        repository->saveSession(session);
        repository->saveNodes(scanned->allPersistedNodes(), session.id);
        const auto restored =
            coordinator(repository, std::make_shared<BulkFileEnumerator>(), 1s, laterEngine())
                .restoreSession(session.id, now);
        ASSERT_TRUE(restored);
        const auto& expected = version == RuleCatalog::version ? *scanned : *fresh;
        EXPECT_EQ(storedClassification(*restored->tree, build), storedClassification(expected, build));
        // The summary's categories are those of the files as classified now; the rest is as stored.
        auto summarised = session;
        // The expected session keeps the stored ruleCatalogVersion, even in the rounds where the
        // files were classified anew.
        summarised.summary.categories = expected.categoryAggregates();
        EXPECT_EQ(restored->session, summarised);
    }
}

// A scan stored before the Linux rules joined the catalogue holds the rule indexes of the 84 alone;
// restored, its Linux places get the Linux rules.
TEST(ScanCoordinatorRestore, AScanOfThePreviousBuiltInCatalogueGetsTheLinuxRules) {
    const ClassificationEngine previous(home, RuleCatalog(BuiltInRules::all()));
    const ClassificationEngine current(home, RuleCatalog::builtIn());
    const auto scanned = scannedTree(previous, std::string(home),
                                     {{".cache/tracker3/meta.db", 2048}, {"Downloads/tool.deb", 4096}});
    const auto repository = std::make_shared<InMemoryScanSessionRepository>();
    ScanSession session;
    session.id = Uuid::random();
    session.scope = scopeOf(std::string(home));
    session.startedAt = now;
    session.state = ScanSessionState::completed;
    // One version back is what makes restoreSession classify the nodes again instead of taking
    // their stored rule indexes.
    session.ruleCatalogVersion = RuleCatalog::version - 1;
    repository->saveSession(session);
    repository->saveNodes(scanned->allPersistedNodes(), session.id);
    const auto restored = coordinator(repository, std::make_shared<BulkFileEnumerator>(), 1s, current)
                              .restoreSession(session.id, now);
    ASSERT_TRUE(restored);
    const std::pair<const char*, const char*> places[] = {
        {"/.cache/tracker3", "linux.index.files"}, {"/Downloads/tool.deb", "linux.installer.downloads"}};
    for (const auto& [place, rule] : places) {
        const auto id = idOf(*restored->tree, std::string(home) + place);
        // A rule index has meaning only in the catalogue that produced it, so each tree's index is
        // looked up in its own engine; the check against previous shows that the place did change
        // its rule.
        EXPECT_NE(previous.catalog().rule(storedClassification(*scanned, id).ruleIndex)->id(), rule) << place;
        EXPECT_EQ(current.catalog().rule(storedClassification(*restored->tree, id).ruleIndex)->id(), rule)
            << place;
    }
}

// A damaged id far from the others is refused as other damaged rows are, after reading only the
// rows there are.
TEST(ScanCoordinatorRestore, ASessionWhoseIdsAreNoTreeIsRefused) {
    FixtureBuilder data("RestoreDamagedIds");
    const auto database = data.path("store/Sorvik.sqlite");
    ScanSession session;
    session.id = Uuid::random();
    session.scope = scopeOf(std::string(home));
    session.startedAt = now;
    session.state = ScanSessionState::completed;
    session.ruleCatalogVersion = RuleCatalog::version;
    PersistedNode root;
    root.name = std::string(home);
    root.parentID = NodeID::absentRawValue;
    PersistedNode far;
    // Two rows would need neighbouring ids. An array sized by this one would have twenty million
    // places, while the error is to come from the two rows alone.
    far.id = 20'000'000;
    far.name = "far";
    {
        SQLiteStore store(database);
        store.saveSession(session);
        // The store accepts the rows as they are; the ids are first judged when a tree is built
        // from them.
        store.saveNodes(std::vector{root, far}, session.id);
    }
    // Caught by hand, because the exact error is compared and not merely its type.
    try {
        coordinator(std::make_shared<SQLiteStore>(database)).restoreSession(session.id, now);
        ADD_FAILURE() << "a session of far apart ids was restored";
    } catch (const ScanTreeError& error) {
        EXPECT_EQ(error, ScanTreeError::invalidSnapshot("Non-dense node identifiers"));
    }
}

TEST(ScanCoordinatorRestore, AnUnknownOrPrunedSessionGivesNothing) {
    const auto repository = std::make_shared<InMemoryScanSessionRepository>();
    const auto scanned = scannedTree(firstEngine(), std::string(home), {{"Documents/a.txt", 10}});
    // The older session's nodes are pruned when only the newest session keeps its own.
    std::vector<ScanSession> sessions(2);
    for (std::size_t index = 0; index < sessions.size(); ++index) {
        auto& session = sessions[index];
        session.id = Uuid::random();
        session.scope = scopeOf(std::string(home));
        // The second session starts later, which makes it the newest and the one that keeps its
        // nodes.
        session.startedAt = now.adding(static_cast<double>(index));
        session.state = ScanSessionState::completed;
        repository->saveSession(session);
        repository->saveNodes(scanned->allPersistedNodes(), session.id);
    }
    repository->pruneNodesKeepingLatest(1);
    const auto restorer = coordinator(repository);
    // Without nodes there is no tree: the pruned session gives nothing, just as an id never stored
    // does, though its own record is still there, as the last check shows.
    EXPECT_FALSE(restorer.restoreSession(sessions[0].id, now));
    EXPECT_FALSE(restorer.restoreSession(Uuid::random(), now));
    EXPECT_TRUE(restorer.restoreSession(sessions[1].id, now));
    EXPECT_EQ(repository->loadSession(sessions[0].id), sessions[0]);
}

} // namespace
} // namespace sorvik

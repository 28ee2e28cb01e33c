/*
 * Exercises the cleanup controller on files in a fixture folder, with a simulated Trash, an
 * in-memory journal that records writes and an announcer that keeps its messages. Adding
 * candidates lists requests and builds a plan from them; runDryRun rehearses that plan, and
 * execute moves its items once the confirmation is set. Runs, restores and history loads return
 * futures, which the tests wait for before reading reports, operations or messages. Tests of a
 * plan that fails as a whole run in a child process, which reports its outcome as a number.
 */
#include "FuturesForTests.hpp"
#include "Sorvik/Controllers/CleanupController.hpp"
#include "Sorvik/Services/RecordingAnnouncer.hpp"
#include "SorvikCleanup/SimulatedTrashService.hpp"
#include "SorvikCleanup/tests/CleanupTestSupport.hpp"
#include "SorvikCleanup/tests/RecordingJournal.hpp"
#include "SorvikCore/InMemoryCleanupJournalRepository.hpp"
#include "SorvikCore/PersistedNode.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"
#include "SorvikTestSupport/ThreadsRefused.hpp"
#include "SorvikTestSupport/Unprivileged.hpp"

#include <QSignalSpy>
#include <filesystem>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace sorvik {
namespace {

namespace fs = std::filesystem;
using testing::CandidateOptions;
using testing::waitFor;
using Status = CleanupEntryStatus;
using Skip = CleanupSkipReason::Case;

// Looks at the entry itself without following links, so a dangling link counts as existing. Only a
// definite "not found" gives false; an entry that cannot be examined for another reason still
// counts as there.
bool exists(const std::string& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

// Sorted because a directory iterator gives its entries in no specified order. A missing folder
// throws.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Keeps the controller's order, so comparing the result checks the order of the requests as well
// as their paths.
std::vector<std::string> requestPaths(const CleanupController& controller) {
    std::vector<std::string> paths;
    for (const auto& request : controller.requests())
        paths.push_back(request.path());
    return paths;
}

// Gives one reason for each skipped item, repeats included, so an expected list also fixes how
// many items were skipped.
std::vector<Skip> skipReasons(const CleanupPlan& plan) {
    std::vector<Skip> reasons;
    for (const auto& skipped : plan.skipped)
        reasons.push_back(skipped.reason.which());
    return reasons;
}

std::vector<std::string> plannedPaths(const CleanupPlan& plan) {
    std::vector<std::string> paths;
    for (const auto& item : plan.items)
        paths.push_back(item.request.path());
    return paths;
}

// Works on a copy of the candidate's fields, so the one passed in keeps its node. An empty node
// takes the ID away.
CleanupCandidate withNode(const CleanupCandidate& candidate, std::optional<NodeID> node) {
    auto fields = candidate.fields();
    fields.nodeID = node;
    return CleanupCandidate(fields);
}

// The fixture folder comes first because the initialisers of home and system call it. The Trash
// and the controller are made in the constructor's body, once the files and folders they work on
// exist.
struct CleanupControllerTest : ::testing::Test {
    FixtureBuilder fixture{"CleanupController"};
    std::string home = fixture.path("home");
    std::string system = fixture.path("system");
    std::shared_ptr<testing::RecordingJournal> journal =
        std::make_shared<testing::RecordingJournal>(std::make_shared<InMemoryCleanupJournalRepository>());
    std::shared_ptr<SimulatedTrashService> trash;
    std::shared_ptr<RecordingAnnouncer> announcer = std::make_shared<RecordingAnnouncer>();
    std::unique_ptr<CleanupController> controller;

    CleanupControllerTest() {
        // The names a.bin and A.bin are two files here, which takes a file system that tells
        // letter case apart.
        for (const auto* name : {"a.bin", "b.bin", "c.bin", "d.bin", "e.bin", "A.bin"})
            fixture.file(std::string("home/") + name, 100);
        fixture.file("system/kernel.bin", 100);
        fixture.directory("trash");
        trash = std::make_shared<SimulatedTrashService>(fixture.path("trash"));
        // The fixture's "system" folder stands for a protected system root.
        controller = std::make_unique<CleanupController>(ProtectedPathPolicy(home, {system}), trash, journal,
                                                         announcer);
    }

    // Joins the text without normalising it, so the tests can add other spellings of the same path
    // by hand.
    std::string path(std::string_view name) const { return home + "/" + std::string(name); }

    // Sizes fall in the order of the names, so the plan keeps it.
    void add(const std::vector<std::string>& names, SafetyLevel safety = SafetyLevel::safe) {
        // Three names get 1000, 999 and 998 bytes. The count starts again at 1000 with each call,
        // so sizes fall only within one call.
        std::int64_t bytes = 1000;
        for (const auto& name : names)
            controller->addCandidate(testing::candidate(path(name), {.bytes = bytes--, .safety = safety}),
                                     nullptr, home);
    }

    std::vector<std::string> trashed() const { return namesIn(fixture.path("trash")); }
};

TEST_F(CleanupControllerTest, OnePathIsOneRequestWhateverItsSpelling) {
    struct Case {
        const char* label;
        std::string first;
        std::string second;
        std::size_t requests;
    } const cases[] = {
        {"the same text", path("a.bin"), path("a.bin"), 1},
        {"a trailing slash", path("a.bin"), path("a.bin") + "/", 1},
        {"a single-dot component", path("a.bin"), home + "/./a.bin", 1},
        {"a doubled slash", path("a.bin"), home + "//a.bin", 1},
        {"another letter case", path("a.bin"), path("A.bin"), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // One controller serves all the cases, so each must start from an empty list or the counts
        // would add up.
        controller->clear();
        controller->addCandidate(testing::candidate(c.first), nullptr, home);
        controller->addCandidate(testing::candidate(c.second), nullptr, home);
        EXPECT_EQ(controller->requests().size(), c.requests);
        // Asks with the second spelling, which in the first four cases is found although the only
        // request came in under the first.
        EXPECT_TRUE(controller->containsPath(c.second));
        EXPECT_EQ(controller->plan()->items.size(), c.requests);
    }
}

// The review answers for a path exactly while a request for it is listed, through every change and
// already as the change is announced, when the screens ask again.
TEST_F(CleanupControllerTest, TheReviewHoldsAPathExactlyWhileItsRequestIsListed) {
    // Asks for every name with a doubled slash, so the lookup must normalise it. The comparison
    // with the requests is by order too, so the test has to add files in the order of this list.
    const auto holds = [&] {
        std::vector<std::string> held;
        for (const auto* name : {"a.bin", "b.bin", "c.bin", "d.bin", "e.bin", "A.bin"})
            if (controller->containsPath(home + "//" + name))
                held.push_back(path(name));
        EXPECT_EQ(held, requestPaths(*controller));
        return held;
    };
    // Runs the same comparison inside each signal: a lookup brought up to date only after the
    // signal would fail here, though it might look right once the call returns.
    QObject::connect(controller.get(), &CleanupController::requestsChanged, holds);
    add({"a.bin", "b.bin"});
    EXPECT_EQ(holds(), (std::vector<std::string>{path("a.bin"), path("b.bin")}));
    // Only c.bin joins the list: b.bin is already there and d.bin is protected, so two requests
    // become three.
    controller->addCandidates({testing::candidate(path("b.bin")), testing::candidate(path("c.bin")),
                               testing::candidate(path("d.bin"), {.safety = SafetyLevel::protected_})},
                              nullptr, home);
    EXPECT_EQ(holds().size(), 3u);
    controller->removePath(path("b.bin") + "/");
    EXPECT_EQ(holds(), (std::vector<std::string>{path("a.bin"), path("c.bin")}));
    controller->setConfirmed(true);
    waitFor(controller->execute());
    EXPECT_TRUE(holds().empty()) << "moved items leave the review";
    add({"e.bin", "A.bin"});
    controller->clear();
    EXPECT_TRUE(holds().empty());
    add({"e.bin"});
    EXPECT_EQ(holds(), std::vector<std::string>{path("e.bin")});
}

TEST_F(CleanupControllerTest, AProtectedCandidateChangesNothing) {
    add({"a.bin"});
    controller->setConfirmed(true);
    // The spies are made after the first item and the confirmation are in place, so they count
    // only what the protected candidate causes.
    QSignalSpy requests(controller.get(), &CleanupController::requestsChanged);
    QSignalSpy plan(controller.get(), &CleanupController::planChanged);
    QSignalSpy confirmed(controller.get(), &CleanupController::isConfirmedChanged);

    // The file exists and is not listed yet, so its safety level is the only thing that keeps it
    // out.
    controller->addCandidate(testing::candidate(path("b.bin"), {.safety = SafetyLevel::protected_}), nullptr,
                             home);

    EXPECT_EQ(requestPaths(*controller), std::vector<std::string>{path("a.bin")});
    EXPECT_TRUE(controller->isConfirmed());
    EXPECT_EQ(requests.count(), 0);
    EXPECT_EQ(plan.count(), 0);
    EXPECT_EQ(confirmed.count(), 0);
}

TEST_F(CleanupControllerTest, AnItemInAProtectedLocationIsNeverPlannedNorMoved) {
    // The scan root is the whole fixture folder, so the file lies inside the scanned area. The
    // candidate itself is not marked protected: it is the policy's check of its location that
    // keeps it out of the plan.
    controller->addCandidate(testing::candidate(system + "/kernel.bin"), nullptr, fixture.path(""));
    ASSERT_TRUE(controller->plan());
    EXPECT_TRUE(controller->plan()->items.empty());
    EXPECT_EQ(skipReasons(*controller->plan()), std::vector<Skip>{Skip::protectedLocation});

    // Confirming does not override the policy. With no planned item, execute ends without a report
    // or a journal write.
    controller->setConfirmed(true);
    waitFor(controller->execute());
    EXPECT_TRUE(exists(system + "/kernel.bin"));
    EXPECT_TRUE(trashed().empty());
    EXPECT_FALSE(controller->lastReport());
    EXPECT_TRUE(journal->operationWrites.empty());
}

TEST_F(CleanupControllerTest, TheTreeGivesTheFileIdentityOnlyForANodeItHolds) {
    // The tree has two rows: node 0 is the home folder, without a parent, and node 1 is a.bin
    // inside it. Node 7 in the cases below is therefore beyond its end.
    PersistedNode root;
    root.id = 0;
    root.parentID = NodeID::absentRawValue;
    root.name = "home";
    root.flags = NodeFlags::directory;
    root.childCount = 1;
    PersistedNode file;
    file.id = 1;
    file.parentID = 0;
    file.name = "a.bin";
    file.fileCount = 1;
    file.fileIdentifier = 4242;
    // A quarter of a second has an exact binary form, so the birth time can be compared for
    // equality.
    file.created = 700000000.25;
    const std::vector<PersistedNode> rows{root, file};
    const ScanTree tree(home, rows);

    struct Case {
        const char* label;
        std::optional<NodeID> node;
        const ScanTree* tree;
        std::optional<std::uint64_t> expected;
        std::optional<Date> born;
    } const cases[] = {
        {"a node the tree holds", NodeID(1), &tree, 4242, Date{700000000.25}},
        {"no node id", std::nullopt, &tree, std::nullopt, std::nullopt},
        {"no tree", NodeID(1), nullptr, std::nullopt, std::nullopt},
        {"a node beyond the tree", NodeID(7), &tree, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        controller->clear();
        // The root and the copy count of 3 are passed directly and must reach the request in every
        // case. Only the file identifier and the birth time depend on finding the node in the
        // tree.
        controller->addCandidate(withNode(testing::candidate(path("a.bin")), c.node), c.tree, home, 3);
        ASSERT_EQ(controller->requests().size(), 1u);
        const auto& request = controller->requests().front();
        EXPECT_EQ(request.expectedFileIdentifier(), c.expected);
        EXPECT_EQ(request.expectedBirthTime(), c.born);
        EXPECT_EQ(request.scanRootPath(), home);
        EXPECT_EQ(request.duplicateCopyCount(), 3);
    }
}

TEST_F(CleanupControllerTest, EveryChangeOfTheReviewWithdrawsTheConfirmationAndTheDryRun) {
    // Removing a path that was not listed also counts as a change and withdraws both, whereas
    // refusing a protected candidate leaves the confirmation alone.
    const std::function<void(CleanupController&)> changes[] = {
        [&](CleanupController& c) { c.addCandidate(testing::candidate(path("c.bin")), nullptr, home); },
        [&](CleanupController& c) { c.removePath(path("a.bin")); },
        [&](CleanupController& c) { c.removePath(path("not-under-review.bin")); },
        [&](CleanupController& c) { c.clear(); },
    };
    for (std::size_t index = 0; index < std::size(changes); ++index) {
        SCOPED_TRACE(index);
        // Each round starts with two requests, a finished dry run and a ticked confirmation, so
        // there is something to withdraw.
        controller->clear();
        add({"a.bin", "b.bin"});
        waitFor(controller->runDryRun());
        controller->setConfirmed(true);
        ASSERT_TRUE(controller->dryRunReport());

        changes[index](*controller);

        EXPECT_FALSE(controller->isConfirmed());
        EXPECT_FALSE(controller->dryRunReport());
        // The four changes leave 3, 1, 2 and 0 requests in turn, so only after the last one must
        // there be no plan.
        EXPECT_EQ(controller->plan().has_value(), !controller->requests().empty());
    }
}

TEST_F(CleanupControllerTest, RemovingTheLastRequestLeavesNoPlan) {
    add({"a.bin"});
    // Removal has to normalise the path as adding does: this spelling has both a dot component and
    // a trailing slash.
    controller->removePath(home + "/./a.bin/");
    EXPECT_TRUE(controller->requests().empty());
    EXPECT_FALSE(controller->plan());

    // Clearing a list that is already empty must be harmless and still leave no plan.
    controller->clear();
    EXPECT_TRUE(controller->requests().empty());
    EXPECT_FALSE(controller->plan());
}

// A plan that fails outside any item's check (here its helper threads cannot be started) never
// leaves the controller, which is called from the event loop: the review stays, every item kept
// where it is with the reason, and the next plan checks them again.
TEST_F(CleanupControllerTest, APlanThatFailsOutsideAnyCheckKeepsTheReviewWithTheReason) {
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "on one core the plan starts no thread of its own";
    // The failure can only happen where the plan starts helper threads, so the test gives it many
    // items.
    constexpr std::size_t count = 1100;
    std::vector<CleanupCandidate> many;
    for (std::size_t index = 0; index < count; ++index) {
        const auto name = "many/f" + std::to_string(index);
        fixture.file("home/" + name, 1);
        many.push_back(testing::candidate(path(name)));
    }
    // Changes made in the child process do not reach this one, and the child reports by number: 0
    // is success, 10 means threads could not be refused, 1 that an exception left the controller,
    // and 2 to 5 name the later check that failed.
    const int result = unprivileged::run([&] {
        {
            // The refusal is confined to this inner block, so the rebuild further down can start
            // threads again.
            const testing::ThreadsRefused refused;
            if (!refused.applied())
                return 10;
            try {
                controller->addCandidates(many, nullptr, home);
            } catch (...) {
                return 1;
            }
        }
        const auto& plan = controller->plan();
        if (controller->requests().size() != count || !plan || !plan->items.empty())
            return 2;
        // Every one of the 1100 requests must be skipped, each with the same reason; a single item
        // planned, lost or skipped for another reason makes the vectors differ.
        if (skipReasons(*plan) != std::vector<Skip>(count, Skip::checkFailed))
            return 3;
        // Tests for an empty list first, because back() may not be called on one.
        if (announcer->messages().isEmpty() ||
            announcer->messages().back() !=
                "Sorvik could not check the items of the review, so they stay where they are.")
            return 4;
        // Rebuilds from the requests already listed, without adding them again, which shows that
        // the failed check lost none of them.
        controller->rebuildPlan();
        return controller->plan()->items.size() == count ? 0 : 5;
    });
    // Keeps a child that could not be set up apart from one whose checks failed.
    ASSERT_NE(result, unprivileged::failedToRun) << "the check could not drop its privileges";
    EXPECT_EQ(result, 0);
}

// Neither a dry run nor a real run asked for while the plan fails as a whole runs: nothing reaches
// the coordinator or the journal, and what is announced is why, not a rehearsal of nothing. (In the
// child only the calling thread lives on, so a run that started would never finish.)
TEST_F(CleanupControllerTest, NoRunOfAFailedPlanStartsAndTheAnnouncementSaysWhy) {
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "on one core the plan starts no thread of its own";
    constexpr std::size_t count = 1100;
    std::vector<CleanupCandidate> many;
    for (std::size_t index = 0; index < count; ++index) {
        const auto name = "many/f" + std::to_string(index);
        fixture.file("home/" + name, 1);
        many.push_back(testing::candidate(path(name)));
    }
    const struct {
        const char* label;
        std::function<QFuture<void>(CleanupController&)> run;
    } runs[] = {
        {"a dry run", [](CleanupController& cleanup) { return cleanup.runDryRun(); }},
        {"a real run",
         [](CleanupController& cleanup) {
             // Without the confirmation execute would decline for that reason, and the failed plan
             // would not be what stops it.
             cleanup.setConfirmed(true);
             return cleanup.execute();
         }},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.label);
        // The refusal lasts for the whole function, so a plan made again when the run is asked for
        // fails as well. The child's changes stay in the child, so the second case starts with an
        // empty controller too.
        const int result = unprivileged::run([&] {
            const testing::ThreadsRefused refused;
            if (!refused.applied())
                return 10;
            controller->addCandidates(many, nullptr, home);
            // Adding the candidates may already have announced the failure. Counting the messages
            // here ties the one extra message to the run itself.
            const auto said = announcer->messages().size();
            // Looks at the future without waiting for it: a declined run is finished on return,
            // while waiting for one that had started would hang the child.
            if (!run.run(*controller).isFinished())
                return 1;
            if (!journal->operationWrites.empty() || controller->dryRunReport() || controller->lastReport())
                return 2;
            const auto& messages = announcer->messages();
            if (messages.size() != said + 1 ||
                messages.back() !=
                    "Sorvik could not check the items of the review, so they stay where they are.")
                return 3;
            return 0;
        });
        ASSERT_NE(result, unprivileged::failedToRun) << "the check could not drop its privileges";
        EXPECT_EQ(result, 0);
    }
}

// Unlike a change of the requests, a change of the confirmed high-risk items rebuilds the plan but
// leaves the general confirmation standing, in both directions.
TEST_F(CleanupControllerTest, ConfirmingAHighRiskItemPlansItAtOnceAndKeepsTheBoxTicked) {
    add({"a.bin"}, SafetyLevel::highRisk);
    EXPECT_EQ(skipReasons(*controller->plan()), std::vector<Skip>{Skip::highRiskNotConfirmed});
    controller->setConfirmed(true);

    controller->setConfirmedHighRiskIDs({path("a.bin")});
    EXPECT_EQ(plannedPaths(*controller->plan()), std::vector<std::string>{path("a.bin")});
    EXPECT_TRUE(controller->isConfirmed());

    controller->setConfirmedHighRiskIDs({});
    EXPECT_TRUE(controller->plan()->items.empty());
    EXPECT_TRUE(controller->isConfirmed());
}

// The four values set here are the ones a new controller already has. Counts cannot be negative,
// so a sum of 0 means that no signal was sent.
TEST_F(CleanupControllerTest, EqualValuesAreStoredWithoutANotice) {
    QSignalSpy confirmed(controller.get(), &CleanupController::isConfirmedChanged);
    QSignalSpy report(controller.get(), &CleanupController::lastReportChanged);
    QSignalSpy recovery(controller.get(), &CleanupController::recoveryChanged);
    QSignalSpy ids(controller.get(), &CleanupController::confirmedHighRiskIDsChanged);
    controller->setConfirmed(false);
    controller->setLastReport(std::nullopt);
    controller->setRecovery(std::nullopt);
    controller->setConfirmedHighRiskIDs({});
    EXPECT_EQ(confirmed.count() + report.count() + recovery.count() + ids.count(), 0);
}

TEST_F(CleanupControllerTest, ADryRunMovesNothingAndAnnouncesWhatWouldMove) {
    add({"a.bin", "b.bin"});
    // The high-risk item is not confirmed, so the plan holds two items to simulate and one planned
    // skip.
    controller->addCandidate(testing::candidate(path("c.bin"), {.safety = SafetyLevel::highRisk}), nullptr,
                             home);

    waitFor(controller->runDryRun());

    for (const auto* name : {"a.bin", "b.bin", "c.bin"})
        EXPECT_TRUE(exists(path(name))) << name;
    EXPECT_TRUE(trashed().empty());
    ASSERT_TRUE(controller->dryRunReport());
    EXPECT_EQ(controller->dryRunReport()->simulated.size(), 2u);
    EXPECT_TRUE(controller->dryRunReport()->moved.empty());
    EXPECT_EQ(controller->dryRunReport()->plannedSkips.size(), 1u);
    // Comparing the whole list also proves that there was just one message.
    EXPECT_EQ(announcer->messages(), QStringList{"Dry run finished. 2 items would be moved to the Trash."});
    EXPECT_FALSE(controller->lastReport());
    EXPECT_EQ(controller->requests().size(), 3u);
    // A rehearsal is journalled as an operation too, marked as a dry run, but it does not set the
    // report of the last real run.
    ASSERT_EQ(controller->operations().size(), 1u);
    EXPECT_TRUE(controller->operations().front().isDryRun);
}

TEST_F(CleanupControllerTest, ADryRunOfOneItemAnnouncesItInTheSingular) {
    add({"a.bin"});
    waitFor(controller->runDryRun());
    EXPECT_EQ(announcer->messages(), QStringList{"Dry run finished. 1 item would be moved to the Trash."});
}

TEST_F(CleanupControllerTest, ADryRunOfOnlySkippedItemsStillRunsAndAnnouncesNone) {
    add({"a.bin"}, SafetyLevel::highRisk);
    // A dry run needs only a request, not a planned item. In the same situation execute does not
    // start at all.
    waitFor(controller->runDryRun());
    ASSERT_TRUE(controller->dryRunReport());
    EXPECT_TRUE(controller->dryRunReport()->simulated.empty());
    EXPECT_EQ(announcer->messages(), QStringList{"Dry run finished. 0 items would be moved to the Trash."});
}

TEST_F(CleanupControllerTest, ADryRunOfAReviewThatChangedMeanwhileIsDropped) {
    // Holds the dry run at its first journal write until the test has changed the list. The future
    // is shared because the callback is kept in a std::function, which must be copyable, and a
    // plain future is not. Returning false lets the write succeed.
    std::promise<void> gate;
    journal->failOperation = [held = gate.get_future().share()](const CleanupOperation&) {
        held.wait();
        return false;
    };
    add({"a.bin"});
    auto running = controller->runDryRun();
    // This happens while the run waits in the journal, so its result will describe a list that no
    // longer exists.
    add({"b.bin"});
    // The gate must open before the wait below, or neither side could go on.
    gate.set_value();
    waitFor(running);

    EXPECT_FALSE(controller->dryRunReport());
    EXPECT_TRUE(announcer->messages().isEmpty());
    // The run did take place and is in the history; only its report and its announcement are
    // dropped.
    EXPECT_EQ(controller->operations().size(), 1u);
}

TEST_F(CleanupControllerTest, NothingRunsWithoutTheBoxAPlannedItemOrAReview) {
    struct Case {
        const char* label;
        std::vector<std::string> names;
        SafetyLevel safety;
        bool confirmed;
    } const cases[] = {
        {"box unticked", {"a.bin"}, SafetyLevel::safe, false},
        {"every item skipped", {"a.bin"}, SafetyLevel::highRisk, true},
        {"empty review", {}, SafetyLevel::safe, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        controller->clear();
        add(c.names, c.safety);
        controller->setConfirmed(c.confirmed);
        // A new spy for each case counts only that case. No signal at all means the controller did
        // not even briefly enter the executing state.
        QSignalSpy executing(controller.get(), &CleanupController::isExecutingChanged);

        waitFor(controller->execute());

        EXPECT_EQ(executing.count(), 0);
        EXPECT_FALSE(controller->lastReport());
        EXPECT_TRUE(announcer->messages().isEmpty());
        EXPECT_TRUE(trashed().empty());
        EXPECT_TRUE(journal->operationWrites.empty());
    }
    // An empty review has nothing to rehearse either.
    controller->clear();
    waitFor(controller->runDryRun());
    EXPECT_TRUE(announcer->messages().isEmpty());
}

TEST_F(CleanupControllerTest, ARunMovesThePlanReportsItAndKeepsWhatFailedUnderReview) {
    trash->setFailure(TrashServiceError(TrashServiceError::Case::locked), "d.bin");
    add({"a.bin", "b.bin", "c.bin", "d.bin", "e.bin"});
    // Confirms one item that will move and one that will be gone, so the empty set at the end
    // shows that the run lets go of both.
    controller->setConfirmedHighRiskIDs({path("a.bin"), path("e.bin")});
    // Gone before the plan is made: skipped as not found, nothing to move.
    fs::remove(path("e.bin"));
    controller->setConfirmed(true);
    std::vector<std::vector<std::string>> removed;
    QObject::connect(controller.get(), &CleanupController::itemsRemoved,
                     [&](const std::vector<std::string>& paths) { removed.push_back(paths); });
    // Copies the value at each signal, since the controller holds only the latest one and clears
    // it when the run ends.
    std::vector<std::optional<ExecutionProgress>> progress;
    QObject::connect(controller.get(), &CleanupController::executionProgressChanged,
                     [&] { progress.push_back(controller->executionProgress()); });

    waitFor(controller->execute());

    const std::vector<std::string> moved{path("a.bin"), path("b.bin"), path("c.bin")};
    for (const auto& item : moved)
        EXPECT_FALSE(exists(item)) << item;
    EXPECT_TRUE(exists(path("d.bin")));
    EXPECT_EQ(trashed(), (std::vector<std::string>{"a.bin", "b.bin", "c.bin"}));
    ASSERT_TRUE(controller->lastReport());
    EXPECT_EQ(controller->lastReport()->moved.size(), 3u);
    EXPECT_EQ(controller->lastReport()->failed.size(), 1u);
    EXPECT_EQ(announcer->messages(), QStringList{"3 items moved to the Trash. 1 failed."});
    // A single signal carries all the moved paths together. It leaves out e.bin, which vanished
    // without the controller moving it.
    EXPECT_EQ(removed, std::vector<std::vector<std::string>>{moved});
    // Only the item that failed stays, ready for another try. The missing e.bin leaves the list
    // along with those that moved.
    EXPECT_EQ(requestPaths(*controller), std::vector<std::string>{path("d.bin")});
    EXPECT_TRUE(controller->confirmedHighRiskIDs().empty());
    EXPECT_FALSE(controller->isConfirmed());
    EXPECT_FALSE(controller->isExecuting());
    // The total is 4 because e.bin is no longer in the plan. The failed d.bin counts as handled,
    // so progress still reaches 4 of 4 before the empty value ends it.
    const std::vector<std::optional<ExecutionProgress>> expected{
        ExecutionProgress{0, 4}, ExecutionProgress{1, 4}, ExecutionProgress{2, 4},
        ExecutionProgress{3, 4}, ExecutionProgress{4, 4}, std::nullopt};
    EXPECT_EQ(progress, expected);
    ASSERT_EQ(controller->operations().size(), 1u);
    // One entry for each planned item, the failed one included; the skipped e.bin has none.
    EXPECT_EQ(controller->entriesByOperation().at(controller->operations().front().id).size(), 4u);
}

TEST_F(CleanupControllerTest, ASecondRunWhileOneIsInProgressDoesNothing) {
    add({"a.bin"});
    controller->setConfirmed(true);
    auto first = controller->execute();
    // The flag is set before execute returns, which is what lets the second call see the first and
    // return a finished future.
    EXPECT_TRUE(controller->isExecuting());
    auto second = controller->execute();
    EXPECT_TRUE(second.isFinished());
    waitFor(first);
    EXPECT_EQ(announcer->messages(), QStringList{"1 item moved to the Trash. 0 failed."});
    EXPECT_EQ(controller->operations().size(), 1u);
}

TEST_F(CleanupControllerTest, PuttingBackRecordsTheOutcomeOfEachEntry) {
    add({"a.bin", "b.bin"});
    controller->setConfirmed(true);
    waitFor(controller->execute());
    // Copies the report because restoring changes the controller's own; the entry taken from the
    // copy keeps its old status for the second attempt.
    const auto report = *controller->lastReport();
    const auto first = report.moved.at(0);
    QSignalSpy restored(controller.get(), &CleanupController::itemsRestored);

    waitFor(controller->restore(first));
    EXPECT_TRUE(exists(path("a.bin")));
    EXPECT_EQ(controller->restoreMessages().at(first.id), "Restored to its original location.");
    EXPECT_EQ(restored.count(), 1);
    // Only the entry that was put back changes in the report; its neighbour is still in the Trash.
    EXPECT_EQ(controller->lastReport()->moved.at(0).status, Status::restored);
    EXPECT_EQ(controller->lastReport()->moved.at(1).status, Status::movedToTrash);

    // The old copy of the entry still says it is in the Trash; the coordinator refuses it.
    waitFor(controller->restore(first));
    EXPECT_NE(controller->restoreMessages().at(first.id), "Restored to its original location.");
    EXPECT_FALSE(controller->restoreMessages().at(first.id).isEmpty());
    // A refused attempt replaces the message but sends no second signal and does not disturb the
    // restored status.
    EXPECT_EQ(restored.count(), 1);
    EXPECT_EQ(controller->lastReport()->moved.at(0).status, Status::restored);
}

TEST_F(CleanupControllerTest, UndoPutsBackEveryItemTheReportShowsInTheTrash) {
    add({"a.bin", "b.bin", "c.bin"});
    controller->setConfirmed(true);
    waitFor(controller->execute());
    // Passes a copy, as the controller updates its own report while the items are put back.
    auto report = *controller->lastReport();
    QSignalSpy restored(controller.get(), &CleanupController::itemsRestored);

    waitFor(controller->undoCleanup(report));

    for (const auto* name : {"a.bin", "b.bin", "c.bin"})
        EXPECT_TRUE(exists(path(name))) << name;
    EXPECT_TRUE(trashed().empty());
    // The signal comes once for each item, not once for the whole undo.
    EXPECT_EQ(restored.count(), 3);
    for (const auto& entry : controller->lastReport()->moved)
        EXPECT_EQ(entry.status, Status::restored);

    // A report with nothing in the Trash asks nothing of the coordinator.
    const auto messages = controller->restoreMessages();
    waitFor(controller->undoCleanup(*controller->lastReport()));
    EXPECT_EQ(controller->restoreMessages(), messages);
    EXPECT_EQ(restored.count(), 3);
}

TEST_F(CleanupControllerTest, TheHistoryListsAHundredOperationsWithTheEntriesOfThirty) {
    // One operation more than the thirty whose entries are loaded. Creation times rise by 1000
    // with the index, so the last one saved is the newest.
    for (int index = 0; index < 31; ++index) {
        CleanupOperation operation;
        operation.id = Uuid::random();
        operation.createdAt = Date{1000.0 * index};
        operation.state = CleanupOperationState::completed;
        journal->saveOperation(operation);
        CleanupJournalEntry entry;
        entry.id = Uuid::random();
        entry.operationID = operation.id;
        entry.originalPath = path("a.bin");
        entry.status = Status::skipped;
        journal->saveEntry(entry);
    }

    waitFor(controller->reloadHistory());

    const auto& operations = controller->operations();
    ASSERT_EQ(operations.size(), 31u);
    EXPECT_EQ(controller->entriesByOperation().size(), 30u);
    // The newest operation is listed first and has its entry; the oldest is last and is the one
    // left without.
    EXPECT_EQ(controller->entriesByOperation().at(operations.front().id).size(), 1u);
    EXPECT_FALSE(controller->entriesByOperation().contains(operations.back().id));

    // When the journal cannot be read, the lists become empty instead of showing what was loaded
    // before.
    journal->failReads = true;
    waitFor(controller->reloadHistory());
    EXPECT_TRUE(controller->operations().empty());
    EXPECT_TRUE(controller->entriesByOperation().empty());
}

TEST_F(CleanupControllerTest, ARunCutOffByTheLastProcessIsRecoveredAtStart) {
    // With nothing interrupted in the journal, no recovery report is made, not even an empty one.
    waitFor(controller->recoverInterruptedOperations());
    EXPECT_FALSE(controller->recovery());

    // What a process killed in the middle of a run leaves: a running operation, one item moved
    // but not yet recorded, and one pending item still in place.
    CleanupOperation operation;
    operation.id = Uuid::random();
    operation.state = CleanupOperationState::running;
    journal->saveOperation(operation);
    CleanupJournalEntry moved;
    moved.id = Uuid::random();
    moved.operationID = operation.id;
    moved.originalPath = path("a.bin");
    // Really moves the file, so the Trash holds it while the entry's status was never updated.
    // That mismatch is what recovery has to resolve.
    moved.trashPath = *trash->moveToTrash(ItemLocation::reached(path("a.bin")));
    journal->saveEntry(moved);
    // Copied from the first entry, so it needs an ID of its own and no Trash path, or it would
    // claim the other item's place.
    auto inPlace = moved;
    inPlace.id = Uuid::random();
    inPlace.originalPath = path("b.bin");
    inPlace.trashPath.reset();
    journal->saveEntry(inPlace);

    waitFor(controller->recoverInterruptedOperations());

    ASSERT_TRUE(controller->recovery());
    // One operation was interrupted, and its two entries part ways: b.bin is still in place and
    // counts as not moved, while a.bin is found in the Trash.
    EXPECT_EQ(controller->recovery()->interruptedOperations, 1u);
    ASSERT_EQ(controller->recovery()->notMoved.size(), 1u);
    EXPECT_EQ(controller->recovery()->notMoved.front().originalPath, path("b.bin"));
    ASSERT_EQ(controller->recovery()->foundInTrash.size(), 1u);
    EXPECT_TRUE(controller->recovery()->needsVerification.empty());
    EXPECT_TRUE(exists(path("b.bin")));
    // Run again, as after the database was moved aside, it finds nothing and keeps the report.
    waitFor(controller->recoverInterruptedOperations());
    ASSERT_TRUE(controller->recovery());
    EXPECT_EQ(controller->recovery()->interruptedOperations, 1u);

    // The recovered item can be put back like any other.
    waitFor(controller->restore(controller->recovery()->foundInTrash.front()));
    EXPECT_TRUE(exists(path("a.bin")));
}

TEST(CleanupControllerEnvironmentTest, TheLiveControllerUsesTheEnvironmentsJournalTrashAndProtectedPaths) {
    FixtureBuilder fixture{"CleanupControllerEnvironment"};
    // The variables must be set before the live environment is created, so that it takes its data
    // and configuration folders from the fixture and not from the account running the test.
    ScopedEnvironment variables;
    for (const auto* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS"})
        variables.set(name, fixture.path(name));
    const auto environment = AppEnvironment::live(LaunchOptions{}, ReleaseConfiguration{});

    const CleanupController controller(*environment, std::make_shared<RecordingAnnouncer>());

    EXPECT_EQ(controller.journal(), environment->journalRepository);
    EXPECT_EQ(controller.trashFolder(), environment->trash->trashFolderURL());
    // The policies are compared by their home folder and system roots, so the controller must
    // protect the same places as the classifier.
    EXPECT_EQ(controller.planner().policy().homePath(), environment->classifier->policy().homePath());
    EXPECT_EQ(controller.planner().policy().systemRoots(), environment->classifier->policy().systemRoots());
}

} // namespace
} // namespace sorvik

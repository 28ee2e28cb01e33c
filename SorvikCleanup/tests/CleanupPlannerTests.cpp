/*
 * Runs the cleanup planner against a small home folder on the real disk and checks which items it
 * plans to move, which it skips and for what reason, with which warnings and in what order. The
 * early tests ask the rule about one item at a time through skipReason; the later ones build whole
 * plans, where selected folders, duplicate groups and threads come in as well. The plan tests then
 * use the rule for single items, or a plan made without a cache, as the measure for larger and
 * cached plans. File systems that throw or count their calls stand between the planner and the
 * disk where a test must see or disturb the reads. The last tests need no disk and pin down the
 * skip messages and the equality and normalisation of requests.
 */
#include "CleanupTestSupport.hpp"
#include "SorvikCleanup/CleanupPlanner.hpp"
#include "SorvikCleanup/LiveCleanupFileSystem.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/ThreadsRefused.hpp"
#include "SorvikTestSupport/Unprivileged.hpp"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <thread>

namespace sorvik {
namespace {

using testing::candidate;
using testing::CandidateOptions;
using testing::request;
using Case = CleanupSkipReason::Case;

// A home folder that is also the scanned folder, with the items every rule needs.
class CleanupPlannerTest : public ::testing::Test {
protected:
    // The initialisers depend on each other in declaration order: the fixture gives the paths, and
    // the data home is in force before the planner is built. The data folder lies beside the home
    // folder, not in it, so an item in its Trash is outside a scan of the home folder, which
    // EarlierRulesWin relies on.
    CleanupPlannerTest()
        : fixture_("planner"), home_(fixture_.path("home")), data_(fixture_.path("data")), dataHome_(data_),
          planner_(ProtectedPathPolicy(home_, {}), std::make_shared<LiveCleanupFileSystem>()) {
        // The sizes on disk need not match the sizes that requests carry: the plan tests pass
        // their own byte counts, so changing a size here does not change a plan's order or total.
        fixture_.file("home/cache/a.bin", 300);
        fixture_.file("home/cache/b.bin", 200);
        fixture_.file("home/cache/inner/c.bin", 100);
        fixture_.file("home/.ssh/id_rsa", 10);
        // This path is high risk by its place alone, so a request for it needs a confirmation even
        // with the default verdict.
        fixture_.file("home/Library/Mail/V10/box", 10);
        fixture_.file("home/notes.txt", 5);
        fixture_.file("home/.Trash/old.txt", 5);
        // A Trash folder of the kind a mounted volume has, with digits after the dash. It sits
        // inside the scanned folder, so the item in it is turned down for being in a Trash and not
        // for being out of scope.
        fixture_.file("home/media/.Trash-1000/files/x", 5);
        fixture_.file("data/Trash/files/trashed", 5);
        fixture_.file("outside/o.bin", 5);
        fixture_.directory("home/real");
        // The link leads to a folder that really holds "f", so "linked/f" can be opened. Without
        // that file, a test could not tell a refusal because of the link from one because of a
        // missing item.
        fixture_.symbolicLink("home/linked", path("real"));
        fixture_.file("home/real/f", 5);
        // A plain file that requests use as if it were a folder, as in "plain/f".
        fixture_.file("home/plain", 5);
        // The two near misses of the Trash rule: a folder whose suffix "1x" is not a number, and
        // below it a file, not a folder, that carries a Trash name. Both must stay movable.
        fixture_.file("home/media/.trash-1x/y", 5);
        fixture_.file("home/media/.Trashes", 5);
    }

    std::string path(std::string_view relative) const { return home_ + "/" + std::string(relative); }
    // Makes a request for an item of the home folder with that folder as its scan root. The item
    // should be in its final state before the call: a test that replaces the file later relies on
    // the request still describing the earlier one.
    CleanupRequestItem at(std::string_view relative, const CandidateOptions& options = {}) const {
        return request(path(relative), home_, options);
    }
    // Reduces the planner's answer to its case, so that tables can compare it without the message
    // text. No value means that the item may be moved.
    std::optional<Case> reasonOf(const CleanupRequestItem& item, bool confirmed = false) const {
        const auto reason = planner_.skipReason(item, confirmed);
        return reason ? std::optional(reason->which()) : std::nullopt;
    }

    // Declared first, and so destroyed last: the members below take their paths from it, and its
    // folders outlive the planner.
    FixtureBuilder fixture_;
    std::string home_;
    std::string data_;
    // Must stay above the planner, whose default Trash location is expected inside this data
    // folder and not in that of the user who runs the tests.
    testing::ScopedDataHome dataHome_;
    CleanupPlanner planner_;
};

TEST_F(CleanupPlannerTest, DefaultTrashLocationsAreTheHomeTrashAndTrashes) {
    // The first location follows the data home that the fixture set; the second is a fixed path at
    // the root of the disk.
    EXPECT_EQ(planner_.trashLocations(), (std::vector<std::string>{data_ + "/Trash", "/.Trashes"}));
    // A list given by the caller replaces the defaults instead of adding to them, and its paths
    // are normalised: "/a//b/" becomes "/a/b" and "/c/./d" becomes "/c/d".
    const CleanupPlanner given(ProtectedPathPolicy(home_, {}), std::make_shared<LiveCleanupFileSystem>(),
                               std::vector<std::string>{"/a//b/", "/c/./d"});
    EXPECT_EQ(given.trashLocations(), (std::vector<std::string>{"/a/b", "/c/d"}));
}

TEST_F(CleanupPlannerTest, EachRuleOnTheFixtureTree) {
    struct Row {
        const char* name;
        // A function and not a finished request, so that a row's request is made only when the
        // loop reaches it.
        std::function<CleanupRequestItem()> make;
        bool confirmed;
        std::optional<Case> expected;
    };
    const CandidateOptions highRisk{.safety = SafetyLevel::highRisk};
    // Rows that differ in one respect show where a rule ends. ".TRASH-7" is a Trash in spite of
    // its capitals while ".trash-1x" is not, and the scan root is compared with its letter case,
    // so "cachE" is outside a scan of "cache". Identifier 1 plays an inode other than the file's,
    // whereas 0 counts as none recorded and lets the item through. The paths under "/Volumes/X"
    // need not exist, because the Trash rule is decided before the check that an item is there.
    const Row rows[] = {
        {"an ordinary file", [&] { return at("cache/a.bin"); }, false, std::nullopt},
        {"a folder", [&] { return at("cache"); }, false, std::nullopt},
        {"small items", [&] { return at("cache", {.kind = NodeKind::smallItems}); }, false, Case::notAnItem},
        {"the scan root", [&] { return request(home_, home_); }, false, Case::scanRoot},
        {"the root of the disk", [&] { return request("/", "/"); }, false, Case::scanRoot},
        {"the root of the disk from another scan", [&] { return request("/", home_); }, false,
         Case::scanRoot},
        {"credentials", [&] { return at(".ssh/id_rsa"); }, false, Case::protectedLocation},
        {"a protected verdict", [&] { return at("notes.txt", {.safety = SafetyLevel::protected_}); }, false,
         Case::protectedClassification},
        {"a protected action", [&] { return at("notes.txt", {.action = RecommendedAction::protected_}); },
         false, Case::protectedClassification},
        {"high risk by verdict", [&] { return at("notes.txt", highRisk); }, false,
         Case::highRiskNotConfirmed},
        {"high risk by verdict, confirmed", [&] { return at("notes.txt", highRisk); }, true, std::nullopt},
        {"high risk by place", [&] { return at("Library/Mail/V10/box"); }, false, Case::highRiskNotConfirmed},
        {"high risk by place, confirmed", [&] { return at("Library/Mail/V10/box"); }, true, std::nullopt},
        {"in the home Trash", [&] { return request(data_ + "/Trash/files/trashed", data_); }, false,
         Case::alreadyInTrash},
        {"in a .Trash folder", [&] { return at(".Trash/old.txt"); }, false, Case::alreadyInTrash},
        {"a .Trash-uid folder itself", [&] { return at("media/.Trash-1000"); }, false, Case::alreadyInTrash},
        {"in a mount's .Trash-uid", [&] { return at("media/.Trash-1000/files/x"); }, false,
         Case::alreadyInTrash},
        {"under .Trashes", [&] { return request("/Volumes/X/.TRASHES/501/x", "/Volumes/X"); }, false,
         Case::alreadyInTrash},
        {"under a .Trash-uid in capitals", [&] { return request("/Volumes/X/.TRASH-7/y", "/Volumes/X"); },
         false, Case::alreadyInTrash},
        {"in a folder named like a Trash that is none", [&] { return at("media/.trash-1x/y"); }, false,
         std::nullopt},
        {"a file named .Trashes", [&] { return at("media/.Trashes"); }, false, std::nullopt},
        {"outside the scanned folder", [&] { return request(fixture_.path("outside/o.bin"), home_); }, false,
         Case::outsideScanScope},
        {"the scan root in another letter case", [&] { return request(path("cachE"), path("cache")); }, false,
         Case::outsideScanScope},
        {"below the scan root only ignoring case",
         [&] { return request(path("cachE/a.bin"), path("cache")); }, false, Case::outsideScanScope},
        {"a folder on the way is a link", [&] { return at("linked/f"); }, false, Case::symbolicLinkInPath},
        {"a folder on the way is a file", [&] { return at("plain/f"); }, false, Case::symbolicLinkInPath},
        {"a folder on the way is gone", [&] { return at("gone/f"); }, false, Case::notFound},
        {"the item is gone", [&] { return at("cache/none.bin"); }, false, Case::notFound},
        {"the item is a link itself", [&] { return at("linked"); }, false, std::nullopt},
        {"recreated since the scan",
         [&] { return CleanupRequestItem(candidate(path("cache/a.bin")), 1, home_); }, false,
         Case::changedSinceScan},
        {"no identifier recorded",
         [&] { return CleanupRequestItem(candidate(path("cache/a.bin")), 0, home_); }, false, std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(reasonOf(row.make(), row.confirmed), row.expected) << row.name;
}

// Here a request breaks two rules at once and the expected case is the one reported. Read
// together, the rows fix this order: protected place, protected verdict, unconfirmed high risk,
// Trash, scan scope, then a link on the way, a missing item and last a changed one. Moving a check
// in the planner changes which reason the user reads, even if the same items are skipped.
TEST_F(CleanupPlannerTest, EarlierRulesWin) {
    struct Row {
        const char* name;
        std::function<CleanupRequestItem()> make;
        Case expected;
    };
    const Row rows[] = {
        {"small items at the scan root",
         [&] { return request(home_, home_, {.kind = NodeKind::smallItems}); }, Case::notAnItem},
        {"a protected verdict on credentials",
         [&] { return at(".ssh/id_rsa", {.safety = SafetyLevel::protected_}); }, Case::protectedLocation},
        {"high risk and protected by verdict",
         [&] { return at("Library/Mail/V10/box", {.safety = SafetyLevel::protected_}); },
         Case::protectedClassification},
        {"high risk in the Trash", [&] { return at(".Trash/old.txt", {.safety = SafetyLevel::highRisk}); },
         Case::highRiskNotConfirmed},
        {"in the Trash outside the scan", [&] { return request(data_ + "/Trash/files/trashed", home_); },
         Case::alreadyInTrash},
        {"outside the scan and gone", [&] { return request(fixture_.path("outside/none"), home_); },
         Case::outsideScanScope},
        {"a link on the way to a missing item", [&] { return at("linked/none"); }, Case::symbolicLinkInPath},
        {"gone, with another identifier",
         [&] { return CleanupRequestItem(candidate(path("gone.bin")), 7, home_); }, Case::notFound},
    };
    for (const auto& row : rows)
        EXPECT_EQ(reasonOf(row.make()), row.expected) << row.name;
}

TEST_F(CleanupPlannerTest, ProtectedLocationCarriesTheVerdictsExplanation) {
    // Passes true for confirmed: a confirmation lifts the high-risk rule only, so a protected
    // place still gives a reason.
    const auto reason = planner_.skipReason(at(".ssh/id_rsa"), true);
    ASSERT_TRUE(reason);
    // Asks the planner's own policy for the text instead of repeating it here, so the wording can
    // change without this test. The check for an empty message below is needed because two empty
    // texts would also be equal.
    const auto verdict = planner_.policy().evaluate(path(".ssh/id_rsa"));
    ASSERT_TRUE(verdict);
    EXPECT_EQ(reason->message(), verdict->explanation);
    EXPECT_FALSE(reason->message().empty());
}

TEST_F(CleanupPlannerTest, LockedItemsAndChangedLockedItems) {
    // Lives to the end of the test body, so it is gone before the fixture removes its folders; an
    // immutable file cannot be deleted.
    const testing::ScopedImmutable immutable(path("cache/b.bin"));
    if (!immutable.applied())
        GTEST_SKIP() << "this file system or user cannot set the immutable flag";
    EXPECT_EQ(reasonOf(at("cache/b.bin")), Case::locked);
    // The file is still locked, but identifier 1 is not its inode. The change must win: a lock on
    // some other file says nothing about the item that was scanned.
    EXPECT_EQ(reasonOf(CleanupRequestItem(candidate(path("cache/b.bin")), 1, home_)), Case::changedSinceScan);
}

TEST(CleanupPlanner, TheScannedItemIsTheSameInodeAndBirthTime) {
    // Has a fraction on purpose, so that a comparison in whole seconds would not pass the row
    // where the birth times are only 0.004 apart.
    const Date born{800'000'000.25};
    const auto requestFor = [&](std::optional<std::uint64_t> inode, std::optional<Date> birth) {
        return CleanupRequestItem(candidate("/home/a"), inode, "/home", std::nullopt, std::nullopt, birth);
    };
    // The flags are the same for all rows, so inode and birth time alone decide the result.
    const auto factsOf = [](std::optional<std::uint64_t> inode, std::optional<Date> birth) {
        return FileSystemFacts{true, true, inode, false, false, false, birth};
    };
    // A missing value is no evidence of a change. With no inode at scan, or inode 0, the item
    // counts as the scanned one even if both inode and birth time now differ; with the inode
    // equal, a birth time missing on either side is passed over. Only two known values that
    // disagree make it another item.
    struct Row {
        const char* label;
        CleanupRequestItem request;
        FileSystemFacts facts;
        bool same;
    } const rows[] = {
        {"inode and birth agree", requestFor(7, born), factsOf(7, born), true},
        {"another inode", requestFor(7, born), factsOf(8, born), false},
        {"the inode made again", requestFor(7, born), factsOf(7, born.adding(0.004)), false},
        {"no birth time at scan", requestFor(7, std::nullopt), factsOf(7, born.adding(1)), true},
        {"no birth time now", requestFor(7, born), factsOf(7, std::nullopt), true},
        {"no inode at scan", requestFor(std::nullopt, born), factsOf(8, born.adding(1)), true},
        {"inode 0 at scan", requestFor(0, born), factsOf(8, born.adding(1)), true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CleanupPlanner::isScannedItem(row.request, row.facts), row.same) << row.label;
}

TEST_F(CleanupPlannerTest, AFileMadeAgainUnderTheSameInodeHasChanged) {
    fixture_.file("home/again/item.bin", "first");
    // Must be taken while the first file exists: it holds the inode and birth time that the new
    // file is compared with.
    const auto scanned = at("again/item.bin");
    if (!scanned.expectedBirthTime())
        GTEST_SKIP() << "this file system records no birth time";
    // The file system's clock must have moved on, or the new file would be born at the same moment.
    while (testing::birthOf(fixture_.file("home/again/clock", "").string()) == scanned.expectedBirthTime())
        std::filesystem::remove(path("again/clock"));
    // Removed before the item, so that the inode freed last is the item's, which gives the loop
    // below a good chance of getting it back.
    std::filesystem::remove(path("again/clock"));
    std::filesystem::remove(path("again/item.bin"));
    // Files that took other inodes stay, so that each attempt takes a free inode not tried yet.
    for (int attempt = 0; attempt < 64; ++attempt) {
        fixture_.file("home/again/item.bin", "second");
        // Stops at the first file that got the old inode, and leaves that file at the scanned
        // path.
        if (testing::inodeOf(path("again/item.bin")) == scanned.expectedFileIdentifier())
            break;
        // Renaming keeps the inode in use. If the file were removed instead, the next attempt
        // could be handed the same wrong inode again, up to 64 times.
        std::filesystem::rename(path("again/item.bin"), path("again/other-" + std::to_string(attempt)));
    }
    if (testing::inodeOf(path("again/item.bin")) != scanned.expectedFileIdentifier())
        GTEST_SKIP() << "this file system did not give the inode of a removed file to a new one";
    // Path and inode both agree with the request here, so the birth time is all that can show the
    // change.
    EXPECT_EQ(reasonOf(scanned), Case::changedSinceScan);
}

TEST_F(CleanupPlannerTest, UnreadableFolderOnTheWay) {
    // The folders above "closed" are opened to other users below, so that "closed" itself is the
    // first one to stop them. With mode 0700 its owner can still enter it.
    fixture_.file("home/closed/inner/f", 5);
    ::chmod(fixture_.path("").c_str(), 0755);
    ::chmod(home_.c_str(), 0755);
    ::chmod(path("closed").c_str(), 0700);
    // "closed" cannot be searched by the unprivileged user, so the folder below it cannot be examined.
    const auto item = at("closed/inner/f");
    // The check answers by number: 0 if the reason is the expected one, 1 if it is another or
    // none. The request was made beforehand, outside this call, by the user who may enter the
    // folder.
    const int result = unprivileged::run([&] {
        const auto reason = planner_.skipReason(item, false);
        return reason && reason->which() == Case::notAccessible ? 0 : 1;
    });
    // Tells a check that could not be started from one that failed, so that a machine without the
    // needed rights skips the test and does not report a fault.
    if (result == unprivileged::failedToRun)
        GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(result, 0);
}

TEST_F(CleanupPlannerTest, WarningsInOrder) {
    // One item that earns three warnings at once, so their order is checked too: use first, then
    // risk, then the note on the link.
    const auto all = planner_.warnings(at(
        "linked", {.safety = SafetyLevel::highRisk, .kind = NodeKind::symbolicLink, .activelyUsed = true}));
    EXPECT_EQ(all, (std::vector<std::string>{
                       "Changed recently \u2014 it may be in use. Quit the app or tool that uses it first.",
                       "High risk: check that you no longer need it.",
                       "Only the link is moved; the item it points to stays where it is.",
                   }));
    // Low risk earns no warning at all, so an empty list is the normal result for a harmless item;
    // only review required and high risk add a line.
    EXPECT_TRUE(planner_.warnings(at("cache/a.bin", {.safety = SafetyLevel::lowRisk})).empty());
    EXPECT_EQ(planner_.warnings(at("cache/a.bin", {.safety = SafetyLevel::reviewRequired})),
              (std::vector<std::string>{"Review required: check that you no longer need it."}));
}

// A folder whose verdict says it holds credential-like files warns that they go with it, and only
// the verdict's own line says so.
TEST_F(CleanupPlannerTest, AFolderHoldingCredentialsSaysSo) {
    // Makes a high-risk request for the folder with the given evidence. Candidate and verdict are
    // taken apart into their fields and built again, which leaves all else as the helper made it.
    const auto holding = [&](std::vector<Evidence> evidence) {
        auto fields =
            candidate(path("cache"), {.safety = SafetyLevel::highRisk, .kind = NodeKind::directory}).fields();
        auto verdict = fields.classification.fields();
        verdict.evidence = std::move(evidence);
        fields.classification = ClassificationResult(verdict);
        return CleanupRequestItem(CleanupCandidate(fields), std::nullopt, home_);
    };
    const auto sensitive = ClassificationResult::sensitiveContents();
    // The sensitive evidence stands second here, so the planner has to look through the list and
    // not only at its first entry.
    EXPECT_EQ(planner_.warnings(holding({{Evidence::Kind::location, "Inside ~/.cache."}, sensitive})),
              (std::vector<std::string>{
                  "High risk: check that you no longer need it.",
                  "It holds saved passwords, keys or other credentials, which would go to the Trash with it.",
              }));
    // The same words under another kind of evidence must not add the warning: matching the summary
    // text alone would be too loose.
    EXPECT_EQ(planner_.warnings(holding({{Evidence::Kind::heuristic, sensitive.summary}})),
              std::vector<std::string>{"High risk: check that you no longer need it."});
}

// Keeps the plan's order, so a comparison with a list checks the sorting as well as the choice of
// items.
std::vector<std::string> plannedNames(const CleanupPlan& plan) {
    std::vector<std::string> names;
    for (const auto& item : plan.items)
        names.push_back(item.request.candidate().name());
    return names;
}

// Pairs the name with the full message, not the case, since the message can hold the name of the
// covering folder, which the case alone would not show.
std::vector<std::pair<std::string, std::string>> skippedNames(const CleanupPlan& plan) {
    std::vector<std::pair<std::string, std::string>> names;
    for (const auto& item : plan.skipped)
        names.emplace_back(item.request.candidate().name(), item.reason.message());
    return names;
}

TEST_F(CleanupPlannerTest, PlanOrdersLargestFirstAndSkipsInRequestOrder) {
    const auto plan = planner_.plan(
        {
            at("cache/inner/c.bin", {.bytes = 100}),
            at("notes.txt", {.bytes = 5, .activelyUsed = true}),
            at("cache/a.bin", {.bytes = 300, .safety = SafetyLevel::reviewRequired}),
            at("cache/none.bin", {.bytes = 1000}),
            at(".ssh/id_rsa", {.bytes = 1}),
            at("cache/b.bin", {.bytes = 300}),
        },
        {});
    // Largest first by the sizes in the requests: 300, 300, 100, 5. On disk b.bin has 200 bytes,
    // so the planner goes by what the scan recorded.
    EXPECT_EQ(plannedNames(plan), (std::vector<std::string>{"a.bin", "b.bin", "c.bin", "notes.txt"}));
    // Sorted by path length: id_rsa's path is the shortest of the skipped ones.
    ASSERT_EQ(plan.skipped.size(), 2u);
    // The first of the two was requested after the other. Its path below the home folder,
    // ".ssh/id_rsa", has 11 characters, and "cache/none.bin" has 14.
    EXPECT_EQ(plan.skipped[0].reason.which(), Case::protectedLocation);
    EXPECT_EQ(plan.skipped[1].reason.which(), Case::notFound);
    EXPECT_EQ(plan.items[0].warnings,
              (std::vector<std::string>{"Review required: check that you no longer need it."}));
    // 300 + 300 + 100 + 5. The 1000 bytes of the missing file and the 1 of the protected one are
    // skipped and must not count.
    EXPECT_EQ(plan.totalBytes(), 705);
    EXPECT_EQ(plan.countsBySafety(),
              (std::map<SafetyLevel, std::size_t>{{SafetyLevel::safe, 3}, {SafetyLevel::reviewRequired, 1}}));
    EXPECT_EQ(plan.activelyUsedCount(), 1u);
    // An empty request list is valid input and gives a plan equal to a default one.
    EXPECT_EQ(planner_.plan({}, {}), CleanupPlan{});
}

TEST_F(CleanupPlannerTest, SelectedFolderCoversWhatIsInside) {
    // The folder comes after two of the items it holds, so coverage cannot depend on the order of
    // selection.
    const auto plan =
        planner_.plan({at("cache/inner/c.bin"), at("cache/gone.bin"), at("cache"), at("notes.txt")}, {});
    // Only the folder is planned, since moving it takes its contents along; planning them too
    // would have the same file moved twice.
    EXPECT_EQ(plannedNames(plan), (std::vector<std::string>{"cache", "notes.txt"}));
    // Covered whatever else is true of it, even when it no longer exists.
    EXPECT_EQ(skippedNames(plan), (std::vector<std::pair<std::string, std::string>>{
                                      {"gone.bin", "Included in the selected folder \u201Ccache\u201D."},
                                      {"c.bin", "Included in the selected folder \u201Ccache\u201D."},
                                  }));
}

TEST_F(CleanupPlannerTest, SamePathTwiceOrInAnotherCaseCoversNothing) {
    // On a file system that ignores case this is the same file as "cache/a.bin"; the counts below
    // are expected to hold there as well.
    fixture_.file("home/Cache/a.bin", 5);
    // The planner does not merge equal paths. An item covers what lies below it and not itself, so
    // three requests stay three planned items.
    const auto twice = planner_.plan({at("cache/a.bin"), at("Cache/a.bin"), at("cache/a.bin")}, {});
    EXPECT_EQ(twice.items.size(), 3u);
    EXPECT_TRUE(twice.skipped.empty());
    // "Cache" holds "Cache/a.bin" only: on a file system that tells the cases apart it does not
    // hold "cache/a.bin", so that file is planned on its own.
    const auto folder = planner_.plan({at("cache/a.bin"), at("Cache")}, {});
    // Both the file and the folder are planned. Treating "Cache" as the parent of "cache/a.bin"
    // would drop the file from the plan and leave it on disk while the plan claims that it moves.
    EXPECT_EQ(folder.items.size(), 2u);
    EXPECT_TRUE(folder.skipped.empty());
}

TEST_F(CleanupPlannerTest, AFolderCoversWhatLiesBelowItByItsExactBytes) {
    struct Example {
        std::string folder;
        std::string item;
        bool covered;
    };
    // Paths are compared as bytes and up to a whole name. "ab" is the start of "abc/x" but not its
    // folder. A precomposed "é" is C3 A9 while "e" with a combining accent is 65 CC 81, so the two
    // spellings are different folders. Bytes that are not valid UTF-8, such as FF, still have to
    // match exactly: FE is another name.
    const std::vector<Example> examples{
        {"deep", "deep/a/b/c/d.bin", true},
        {"deep2/", "deep2/x", true}, // the trailing "/" is normalised away
        {"ab", "abc/x", false},
        {"caf\u00e9", "caf\u00e9/cr\u00e8me", true},
        {"ren\u00e9", "rene\u0301/x", false}, // the same text, other bytes
        {"bad\xff", "bad\xff/x", true},
        {"odd\xff", "odd\xfe/x", false},
    };
    for (const auto& [folder, item, covered] : examples) {
        fixture_.directory("home/" + folder);
        fixture_.file("home/" + item, 5);
        // The item is given before its folder, so it has to be found covered by a folder that
        // comes later in the list.
        const auto plan = planner_.plan({at(item), at(folder)}, {});
        SCOPED_TRACE(item);
        if (!covered) {
            // Not covered means that both stand on their own: the folder and the item are planned,
            // and neither is skipped.
            EXPECT_EQ(plan.items.size(), 2u);
            EXPECT_TRUE(plan.skipped.empty());
            continue;
        }
        ASSERT_EQ(plan.items.size(), 1u);
        // Compared in normalised form because "deep2/" is selected with a trailing slash, which
        // the request no longer has.
        EXPECT_EQ(plan.items[0].request.path(), PathUtilities::normalize(path(folder)));
        ASSERT_EQ(plan.skipped.size(), 1u);
        EXPECT_EQ(plan.skipped[0].reason.which(), Case::coveredBySelectedFolder);
    }
}

// The message for c.bin names "cache", although "inner" is nearer and was selected too. "inner" is
// itself skipped, so naming it would point the user to a folder that is not in the plan.
TEST_F(CleanupPlannerTest, NestedSelectionsAreCoveredByTheOutermostFolder) {
    const auto plan = planner_.plan({at("cache/inner/c.bin"), at("cache/inner"), at("cache")}, {});
    EXPECT_EQ(plannedNames(plan), (std::vector<std::string>{"cache"}));
    EXPECT_EQ(skippedNames(plan), (std::vector<std::pair<std::string, std::string>>{
                                      {"inner", "Included in the selected folder \u201Ccache\u201D."},
                                      {"c.bin", "Included in the selected folder \u201Ccache\u201D."},
                                  }));
}

TEST_F(CleanupPlannerTest, APlanOfManyRequestsAgreesWithTheRuleForEachOfThem) {
    // Enough requests to be checked on several threads, in every state the rule tells apart.
    std::vector<CleanupRequestItem> requests;
    std::set<std::string> confirmed;
    // Counted while the files are made, independently of the planner. It comes to 375: the 250
    // ordinary files of case 1 and the 125 confirmed ones of case 2.
    std::size_t movable = 0;
    for (int index = 0; index < 1500; ++index) {
        const auto name = "many/d" + std::to_string(index % 7) + "/f" + std::to_string(index);
        // The 1500 indexes fall evenly into six groups of 250. Case 0 names files that are not
        // created and case 4 records a wrong inode.
        switch (index % 6) {
        case 0:
            requests.push_back(at(name));
            break;
        case 1:
            fixture_.file("home/" + name, index % 50);
            requests.push_back(at(name, {.bytes = index}));
            ++movable;
            break;
        case 2:
            fixture_.file("home/" + name, 1);
            requests.push_back(at(name, {.safety = SafetyLevel::highRisk}));
            // Within this group the indexes are 2, 8, 14, 20 and so on, and every second one is
            // divisible by 4, so half of the high-risk items are confirmed and half are not.
            if (index % 4 == 0) {
                confirmed.insert(requests.back().id());
                ++movable;
            }
            break;
        case 3:
            // These files do not exist behind the link either, but the link is reported first.
            requests.push_back(at("linked/f" + std::to_string(index)));
            break;
        case 4:
            fixture_.file("home/" + name, 1);
            requests.push_back(CleanupRequestItem(candidate(path(name)), 1, home_));
            break;
        default:
            // Uses the file c.bin as a folder, so the way to the item is blocked by something that
            // is not a folder.
            requests.push_back(at("cache/inner/c.bin/x" + std::to_string(index)));
        }
    }
    const auto plan = planner_.plan(requests, confirmed);
    // A request must end up in one of the two lists; one dropped between threads would show here.
    ASSERT_EQ(plan.items.size() + plan.skipped.size(), requests.size());
    // Asks the rule again for one item at a time. This works as a measure because no request names
    // a folder holding another and none has a duplicate group, so nothing but the rule for single
    // items decides the plan.
    for (const auto& item : plan.items)
        EXPECT_EQ(reasonOf(item.request, confirmed.contains(item.id())), std::nullopt) << item.id();
    for (const auto& item : plan.skipped)
        EXPECT_EQ(reasonOf(item.request, confirmed.contains(item.id())), item.reason.which()) << item.id();
    // The loops above only show that the plan agrees with the rule; this count shows that the rule
    // itself saw the files as they were made.
    EXPECT_EQ(plan.items.size(), movable);
}

TEST_F(CleanupPlannerTest, AFolderOnTheWaySharedByItemsDecidesForEachOfThem) {
    fixture_.file("home/real/g", 5);
    // Items of the three folders are interleaved, so an answer kept for one folder would be
    // noticed if it were used for the next item in the list.
    const auto plan = planner_.plan(
        {at("linked/f"), at("gone/x"), at("real/f"), at("linked/g"), at("gone/y"), at("real/g")}, {});
    EXPECT_EQ(plannedNames(plan), (std::vector<std::string>{"f", "g"}));
    std::vector<std::pair<std::string, Case>> reasons;
    for (const auto& item : plan.skipped)
        reasons.emplace_back(item.request.candidate().name(), item.reason.which());
    // Neighbours in the same folder get the same reason. The two below "gone" come first because
    // the skipped items are sorted by path length and "gone/x" is shorter than "linked/f".
    EXPECT_EQ(reasons, (std::vector<std::pair<std::string, Case>>{{"x", Case::notFound},
                                                                  {"y", Case::notFound},
                                                                  {"f", Case::symbolicLinkInPath},
                                                                  {"g", Case::symbolicLinkInPath}}));
}

// The live file system, except that reading the facts of a chosen path throws, as a failing
// check would.
class ThrowingFileSystem final : public CleanupFileSystem {
public:
    // Throws before it touches the disk, for exact path matches only. Folders above a failing path
    // are still read as usual.
    FileSystemFacts facts(const std::string& path) const override {
        if (failing.contains(path))
            throw std::runtime_error("no facts");
        return live_.facts(path);
    }

    // Open to the test, which changes it from plan to plan. The planner's threads read it without
    // a lock, so it must not be changed while a plan is being made.
    std::set<std::string> failing;

private:
    LiveCleanupFileSystem live_;
};

// A check that throws keeps its item where it is with the reason, leaves every other item's plan
// and warnings as they were, and never ends the program, on a helper thread of a large plan too.
TEST_F(CleanupPlannerTest, AFailingCheckKeepsItsItemAndEveryOtherItemsWarnings) {
    // The test keeps its own pointer beside the planner's, so that it can change the failing paths
    // after the planner is built.
    const auto fileSystem = std::make_shared<ThrowingFileSystem>();
    const CleanupPlanner planner(ProtectedPathPolicy(home_, {}), fileSystem);
    std::vector<CleanupRequestItem> requests;
    // Enough items for a few threads; the last ones are checked by a helper.
    for (int index = 0; index < 1200; ++index) {
        const auto name = "many/f" + std::to_string(index);
        fixture_.file("home/" + name, 1);
        requests.push_back(at(name, {.safety = SafetyLevel::reviewRequired}));
    }
    const auto review = std::vector<std::string>{"Review required: check that you no longer need it."};
    // The assertion inside ends only this lambda and not the test, so the checks after a call
    // still run when the count is wrong.
    const auto expectWarnings = [&](const CleanupPlan& plan, std::size_t planned) {
        ASSERT_EQ(plan.items.size(), planned);
        for (const auto& item : plan.items)
            EXPECT_EQ(item.warnings, review) << item.id();
    };
    const auto reasons = [](const CleanupPlan& plan) {
        std::vector<std::pair<std::string, Case>> found;
        for (const auto& item : plan.skipped)
            found.emplace_back(item.request.candidate().name(), item.reason.which());
        return found;
    };

    // The last of the 1200 requests, so the failure falls into the part that a helper thread
    // checks. An exception that left such a thread would end the whole program.
    fileSystem->failing = {path("many/f1199")};
    // Shared by the three plans below, which build on each other: what one plan keeps is the
    // starting point of the next.
    CleanupCheckCache cache;
    auto plan = planner.plan(requests, {}, cache);
    // 1200 items less the one that failed. The others must also have kept their warning, not just
    // their place in the plan.
    expectWarnings(plan, 1199);
    EXPECT_EQ(reasons(plan), (std::vector<std::pair<std::string, Case>>{{"f1199", Case::checkFailed}}));
    EXPECT_EQ(plan.skipped.front().reason.message(), "Sorvik could not check this item, so it stays where it is.");

    // A change whose check throws leaves the kept checks as they were; a check that failed is made
    // again by the next plan, and once it can be made, its item is planned.
    fixture_.file("home/many/new", 1);
    requests.push_back(at("many/new", {.safety = SafetyLevel::reviewRequired}));
    // Replaces the failing path, so f1199 can be read again. Of 1201 requests 1200 are now
    // planned: f1199 has come back and the new item is held back.
    fileSystem->failing = {path("many/new")};
    plan = planner.plan(requests, {}, cache);
    expectWarnings(plan, 1200);
    EXPECT_EQ(reasons(plan), (std::vector<std::pair<std::string, Case>>{{"new", Case::checkFailed}}));

    fileSystem->failing.clear();
    plan = planner.plan(requests, {}, cache);
    // Both items that failed before are now planned. A failure kept in the cache would have left
    // one of them out.
    expectWarnings(plan, 1201);
    EXPECT_TRUE(plan.skipped.empty());
}

// A plan that fails outside every item's check, as when its threads cannot be started, reaches the
// caller and leaves the cache empty, so the next plan checks every item again.
TEST_F(CleanupPlannerTest, AFailureOutsideTheChecksReachesTheCallerAndEmptiesTheCache) {
    // The count may also be 0, when the library cannot tell the number of cores; the test is
    // skipped then too.
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "on one core the plan starts no thread of its own";
    std::vector<CleanupRequestItem> requests;
    // Large enough that the plan needs helper threads; with a handful of items it would have
    // nothing to start and nothing to fail.
    for (int index = 0; index < 1200; ++index) {
        const auto name = "many/f" + std::to_string(index);
        fixture_.file("home/" + name, 1);
        requests.push_back(at(name, {.safety = SafetyLevel::reviewRequired}));
    }
    // The number tells which step went wrong: 10 if threads could not be refused, 1 if the plan
    // did not throw, 2 if items are missing from the next plan, 3 if one lost its warning, and 0
    // if all went as expected.
    const int result = unprivileged::run([&] {
        CleanupCheckCache cache;
        // Puts one finished check into the cache. Starting from an empty cache, the failing plan
        // would have nothing to take out, and the loss that this test looks for could not occur.
        planner_.plan({requests.front()}, {}, cache);
        bool thrown = false;
        {
            // Held in a block of its own: threads must be allowed again before the next plan,
            // which has to succeed.
            const testing::ThreadsRefused refused;
            if (!refused.applied())
                return 10;
            try {
                // Starting a std::thread that the system refuses throws std::system_error. Another
                // type of exception is not caught here, so it does not count as the expected
                // outcome.
                planner_.plan(requests, {}, cache);
            } catch (const std::system_error&) {
                thrown = true;
            }
        }
        if (!thrown)
            return 1;
        // A check moved out of the cache and kept there would plan its item without its warning.
        const auto plan = planner_.plan(requests, {}, cache);
        if (plan.items.size() != requests.size())
            return 2;
        // Every request was made with a verdict that earns a warning, so an empty list can only
        // mean a check that was lost.
        for (const auto& item : plan.items)
            if (item.warnings.empty())
                return 3;
        return 0;
    });
    // Unlike the test of the unreadable folder, this one fails and does not skip if the check
    // cannot be run.
    ASSERT_NE(result, unprivileged::failedToRun) << "the check could not drop its privileges";
    EXPECT_EQ(result, 0);
}

TEST_F(CleanupPlannerTest, KeepsOneCopyOfADuplicate) {
    const auto now = Date::now();
    for (const char* name : {"d1", "d2", "d3"})
        fixture_.file(std::string("home/dups/") + name, 50);
    // Selects the three copies of one group. The count is the number of copies the group is said
    // to have, and the date goes to d2 alone; d1 is dated now and d3 is 10 older.
    const auto copies = [&](std::optional<std::int64_t> count, std::optional<Date> oldest) {
        std::vector<CleanupRequestItem> items;
        items.push_back(request(path("dups/d1"), home_, {.modifiedAt = now, .duplicateGroup = "g"}, count));
        items.push_back(
            request(path("dups/d2"), home_, {.modifiedAt = oldest, .duplicateGroup = "g"}, count));
        items.push_back(
            request(path("dups/d3"), home_, {.modifiedAt = now.adding(-10), .duplicateGroup = "g"}, count));
        return items;
    };
    // Three copies known and three selected, so one has to stay. It is the oldest: d2 at -100,
    // ahead of d3 at -10 and d1 at 0.
    const auto plan = planner_.plan(copies(3, now.adding(-100)), {});
    EXPECT_EQ(plannedNames(plan), (std::vector<std::string>{"d1", "d3"}));
    EXPECT_EQ(
        skippedNames(plan),
        (std::vector<std::pair<std::string, std::string>>{
            {"d2",
             "Every copy of this duplicate was selected. Sorvik keeps one copy so the file is not lost."}}));
    // A missing date counts as the most distant future.
    EXPECT_EQ(skippedNames(planner_.plan(copies(3, std::nullopt), {}))[0].first, "d3");
    // With four copies known, three selected ones leave one behind, so nothing is held back. With
    // no count recorded the rule does not apply either.
    EXPECT_EQ(planner_.plan(copies(4, now), {}).items.size(), 3u);
    EXPECT_EQ(planner_.plan(copies(std::nullopt, now), {}).items.size(), 3u);
}

TEST_F(CleanupPlannerTest, CopiesSkippedForAnotherReasonDoNotCount) {
    fixture_.file("home/dups/d1", 50);
    // Two copies are known, but the missing one is skipped and so is not moving. That leaves one
    // moving copy out of two, and d1 is planned.
    const auto plan = planner_.plan({request(path("dups/d1"), home_, {.duplicateGroup = "g"}, 2),
                                     request(path("dups/gone"), home_, {.duplicateGroup = "g"}, 2)},
                                    {});
    EXPECT_EQ(plannedNames(plan), (std::vector<std::string>{"d1"}));
}

TEST_F(CleanupPlannerTest, ACopyInASelectedFolderCountsAsMoving) {
    fixture_.file("home/dups/d1", 50);
    fixture_.file("home/keep/d2", 50);
    const auto now = Date::now();
    // d2 moves with "keep"; d1 is the only copy left to stay, although d2 is older.
    const auto plan = planner_.plan(
        {request(path("dups/d1"), home_, {.modifiedAt = now, .duplicateGroup = "g"}, 2),
         request(path("keep/d2"), home_, {.modifiedAt = now.adding(-50), .duplicateGroup = "g"}, 2),
         at("keep")},
        {});
    EXPECT_EQ(plannedNames(plan), (std::vector<std::string>{"keep"}));
    // The copy held back comes after the covered one, although it was requested first: items kept
    // as the last copy are listed behind those skipped for other reasons.
    ASSERT_EQ(plan.skipped.size(), 2u);
    EXPECT_EQ(plan.skipped[0].reason.which(), Case::coveredBySelectedFolder);
    EXPECT_EQ(plan.skipped[1].request.candidate().name(), "d1");
    EXPECT_EQ(plan.skipped[1].reason.which(), Case::lastCopyOfDuplicate);
}

// Neither copy can be held back by itself, since both go with a selected folder. The planner
// therefore gives up the folder that holds the copy it wants to keep, and with it the rest of that
// folder's contents.
TEST_F(CleanupPlannerTest, WhenEveryCopyMovesWithAFolderTheFolderStays) {
    fixture_.file("home/one/d1", 50);
    fixture_.file("home/two/d2", 50);
    const auto now = Date::now();
    const auto plan = planner_.plan(
        {request(path("one/d1"), home_, {.modifiedAt = now, .duplicateGroup = "g"}, 2),
         request(path("two/d2"), home_, {.modifiedAt = now.adding(-5), .duplicateGroup = "g"}, 2), at("one"),
         at("two")},
        {});
    // d2 is older by 5, so it is the copy to keep and its folder "two" leaves the plan; d1 goes
    // with "one".
    EXPECT_EQ(plannedNames(plan), (std::vector<std::string>{"one"}));
    // Both copies are still listed as covered, and the folder held back follows them. Its path is
    // shorter than theirs, so the sorting by length does not reach across to it.
    ASSERT_EQ(plan.skipped.size(), 3u);
    EXPECT_EQ(plan.skipped[2].request.candidate().name(), "two");
    EXPECT_EQ(plan.skipped[2].reason.which(), Case::lastCopyOfDuplicate);
}

// The live file system, counting the paths it is asked about.
class CountingFileSystem final : public CleanupFileSystem {
public:
    // The lock is held through the read as well, because the planner may call this from several
    // threads and the map must not be changed by two at once.
    FileSystemFacts facts(const std::string& path) const override {
        const std::lock_guard lock(mutex_);
        ++asked_[path];
        return LiveCleanupFileSystem().facts(path);
    }
    // Hands over the counts and leaves an empty map, so that a call reports only the reads since
    // the one before it.
    std::map<std::string, int> takeAsked() const {
        const std::lock_guard lock(mutex_);
        return std::exchange(asked_, {});
    }

private:
    // Both members are mutable because the interface asks for facts through a const method, which
    // here has to write its count.
    mutable std::mutex mutex_;
    mutable std::map<std::string, int> asked_;
};

TEST_F(CleanupPlannerTest, APlanFromTheCacheEqualsAPlanFromNothingAtEveryChangeOfAReview) {
    // Taken once for all steps. Dates read anew would make the copies of one step differ from
    // those of the next.
    const auto now = Date::now();
    fixture_.file("home/dups/d1", 50);
    fixture_.file("home/dups/d2", 50);
    fixture_.file("home/.config/app/risky", 5);
    // A larger age means an older copy. The group is said to have two copies, so selecting both
    // forces one to stay, while one alone may go.
    const auto copy = [&](std::string_view name, int age) {
        return request(path(name), home_, {.modifiedAt = now.adding(-age), .duplicateGroup = "g"}, 2);
    };
    const auto risky = at(".config/app/risky", {.safety = SafetyLevel::highRisk});
    struct Step {
        const char* name;
        std::vector<CleanupRequestItem> requests;
        std::set<std::string> confirmed;
    };
    // The order matters, since one cache runs through the list and a step is a change from the one
    // before it. The steps go back as well as forward: a folder covers items and is removed again,
    // a confirmation is given and withdrawn, and one of two copies is dropped, after which the
    // other, held back before, may move.
    const std::vector<Step> steps{
        {"first", {at("cache/inner/c.bin"), at("notes.txt"), risky, at("cache/gone.bin")}, {}},
        {"one added",
         {at("cache/inner/c.bin"), at("notes.txt"), risky, at("cache/gone.bin"), at("cache/a.bin")},
         {}},
        {"a folder covers three",
         {at("cache/inner/c.bin"), at("notes.txt"), risky, at("cache/gone.bin"), at("cache/a.bin"),
          at("cache")},
         {}},
        {"one confirmed",
         {at("cache/inner/c.bin"), at("notes.txt"), risky, at("cache/gone.bin"), at("cache/a.bin"),
          at("cache")},
         {risky.id()}},
        {"the folder removed",
         {at("cache/inner/c.bin"), at("notes.txt"), risky, at("cache/gone.bin"), at("cache/a.bin")},
         {risky.id()}},
        {"unconfirmed, copies added",
         {at("cache/inner/c.bin"), at("notes.txt"), risky, copy("dups/d1", 1), copy("dups/d2", 9)},
         {}},
        {"one copy removed, a path twice", {at("notes.txt"), copy("dups/d2", 9), at("notes.txt")}, {}},
        {"emptied", {}, {}},
        {"refilled", {at("cache/b.bin"), at("cache/inner/c.bin")}, {}},
    };
    // Outside the loop, so that leftovers from earlier steps can do harm if the planner fails to
    // drop them.
    CleanupCheckCache cache;
    for (const auto& [name, requests, confirmed] : steps) {
        SCOPED_TRACE(name);
        // The plan without a cache is the measure. Whole plans are compared, so the order, the
        // reasons and the warnings must agree and not only the items.
        EXPECT_EQ(planner_.plan(requests, confirmed, cache), planner_.plan(requests, confirmed));
    }
}

TEST_F(CleanupPlannerTest, ACachedPlanReadsTheDiskOnlyForWhatChanged) {
    const auto disk = std::make_shared<CountingFileSystem>();
    const CleanupPlanner planner(ProtectedPathPolicy(home_, {}), disk);
    const auto risky = at("cache/b.bin", {.safety = SafetyLevel::highRisk});
    std::vector<CleanupRequestItem> requests{at("cache/a.bin"), at("cache/inner/c.bin"), risky};
    CleanupCheckCache cache;
    const auto first = planner.plan(requests, {}, cache);
    // b.bin is missing from the list because an unconfirmed high-risk item is turned down before
    // the disk is asked. "cache" lies on the way to two of the items and is still read only once.
    EXPECT_EQ(disk->takeAsked(), (std::map<std::string, int>{{path("cache"), 1},
                                                             {path("cache/a.bin"), 1},
                                                             {path("cache/inner"), 1},
                                                             {path("cache/inner/c.bin"), 1}}));

    // Nothing changed: nothing is read.
    EXPECT_EQ(planner.plan(requests, {}, cache), first);
    EXPECT_TRUE(disk->takeAsked().empty());

    // An item added, and one confirmed: those two alone.
    requests.push_back(at("notes.txt"));
    planner.plan(requests, {risky.id()}, cache);
    // The folder "cache" is read again for the newly confirmed b.bin: what is kept is the check of
    // an item, not the state of the folders on the way to it.
    EXPECT_EQ(disk->takeAsked(), (std::map<std::string, int>{
                                     {path("cache"), 1}, {path("cache/b.bin"), 1}, {path("notes.txt"), 1}}));

    // Emptied, the cache has every item read again.
    cache.clear();
    planner.plan(requests, {risky.id()}, cache);
    // Four items and the two folders on the way to them: a.bin, c.bin, b.bin and notes.txt, with
    // "cache" and "inner".
    EXPECT_EQ(disk->takeAsked().size(), 6u);
}

TEST(CleanupSkipReason, MessagesOfEveryCase) {
    // The first two kinds need a text of their own and are made by functions; the others are made
    // from the case alone and have a fixed message.
    const std::pair<CleanupSkipReason, const char*> rows[] = {
        {CleanupSkipReason::protectedLocation("Keys live here."), "Keys live here."},
        {CleanupSkipReason::coveredBySelectedFolder("Caches"),
         "Included in the selected folder \u201CCaches\u201D."},
        {Case::protectedClassification, "This item is protected. Sorvik will not move it."},
        {Case::highRiskNotConfirmed,
         "High-risk item. Confirm it individually in the review before it can be moved."},
        {Case::notFound,
         "The item no longer exists at this location. It may have been moved or removed already."},
        {Case::changedSinceScan,
         "The item was replaced or changed since the scan. Rescan before cleaning it up."},
        {Case::outsideScanScope, "The item is outside the folder that was scanned."},
        {Case::symbolicLinkInPath,
         "A folder on the way to this item is now a symbolic link, so Sorvik cannot be "
         "sure what would be moved."},
        {Case::alreadyInTrash, "The item is already in the Trash."},
        {Case::lastCopyOfDuplicate,
         "Every copy of this duplicate was selected. Sorvik keeps one copy so the file is not lost."},
        {Case::scanRoot, "The scanned folder itself cannot be moved to the Trash."},
        {Case::notAnItem, "This entry groups many small files and is not a single item that can be moved."},
        {Case::locked,
         "The item is locked (immutable or append-only). Unlock it first if you really want to remove it."},
        {Case::notAccessible,
         "Sorvik cannot read this item's details (permission denied), so it cannot confirm it "
         "is the same item that was scanned."},
        {Case::checkFailed, "Sorvik could not check this item, so it stays where it is."},
    };
    for (const auto& [reason, message] : rows)
        EXPECT_EQ(reason.message(), message);
    // Equality covers the text as well as the case. Plans are compared as a whole elsewhere, and a
    // wrong folder name in a reason would otherwise go unnoticed.
    EXPECT_NE(CleanupSkipReason::coveredBySelectedFolder("a"),
              CleanupSkipReason::coveredBySelectedFolder("b"));
    EXPECT_EQ(CleanupSkipReason(Case::locked), CleanupSkipReason(Case::locked));
}

TEST(CleanupRequestItem, NormalisesAndTakesTheCandidatesGroup) {
    // Item path and scan root are both normalised on construction, so later comparisons between
    // them can work on plain bytes.
    const auto item = CleanupRequestItem(candidate("/a//b/./c", {.duplicateGroup = "g"}), 5, "/a/b/");
    EXPECT_EQ(item.path(), "/a/b/c");
    EXPECT_EQ(item.scanRootPath(), "/a/b");
    EXPECT_EQ(item.duplicateGroupID(), "g");
    // A group given to the request itself wins over the candidate's; in the lines above, with none
    // given, the candidate's "g" is taken.
    EXPECT_EQ(CleanupRequestItem(candidate("/x", {.duplicateGroup = "g"}), 5, "/", "h").duplicateGroupID(),
              "h");
}

TEST(CleanupRequestItem, RequestsAreEqualFieldByFieldWhetherCopiedOrMadeApart) {
    const auto item = CleanupRequestItem(candidate("/a/b"), 5, "/a");
    auto copy = item;
    EXPECT_EQ(copy, item);
    // Made from separate objects and with a trailing slash on the scan root, which is normalised
    // away, so equality must compare contents and not shared storage.
    EXPECT_EQ(CleanupRequestItem(candidate("/a/b"), 5, "/a/"), item);
    EXPECT_NE(CleanupRequestItem(candidate("/a/b"), 6, "/a"), item);
    // A difference inside the candidate, here its size, makes the requests differ even though
    // path, identifier and scan root agree.
    EXPECT_NE(CleanupRequestItem(candidate("/a/b", {.bytes = 7}), 5, "/a"), item);
    // A moved-from request still holds its state.
    const auto moved = std::move(copy);
    EXPECT_EQ(copy.path(), "/a/b"); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(moved, item);
}

} // namespace
} // namespace sorvik

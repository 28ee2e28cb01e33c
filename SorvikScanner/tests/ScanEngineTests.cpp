/*
 * Runs the scan engine over small folder trees built on disk and checks the resulting node tree,
 * the recorded issues and the number of listings. Most tests call a helper that performs a whole
 * scan and then look up nodes by path or read the persisted rows, where row 0 is the root. The
 * threading and cancellation tests build the engine by hand, so that an enumerator with a callback
 * can watch, block or cancel it from inside a listing. Checks that depend on missing permissions
 * or on mounts run inside a lambda that returns a number, 0 for success, because that code runs as
 * another user or in a child process.
 */
#include "CoordinatorFixtures.hpp"
#include "ScanFixtures.hpp"
#include "SorvikCore/MountTable.hpp"
#include "SorvikScanner/PseudoFileSystems.hpp"
#include "SorvikScanner/ScanEngine.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/Unprivileged.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <gtest/gtest.h>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <set>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace sorvik {
namespace {

using namespace sorvik::testing;
using namespace std::chrono_literals;

// Wraps the real enumerator and calls `before` on the listing thread before each listing.
class ObservingEnumerator final : public FileEnumerator {
public:
    explicit ObservingEnumerator(std::function<void(const std::string&)> before)
        : before_(std::move(before)) {}

    ListingOutcome listDirectory(const std::string& path, const std::optional<FileSystemIdentity>& expected,
                                 const Visitor& visit) const override {
        // Several workers may be in here at once and no lock is held, so a callback that touches
        // shared state must synchronise it itself. The listing starts only after the callback
        // returns, which lets a test hold a worker here for as long as it likes.
        before_(path);
        return real_.listDirectory(path, expected, visit);
    }

private:
    std::function<void(const std::string&)> before_;
    BulkFileEnumerator real_;
};

std::string threadName() {
    // Linux limits a thread name to 15 characters and a terminator, so 16 bytes hold the longest
    // one. The zero fill makes the result an empty string if the call fails.
    char name[16] = {};
    ::pthread_getname_np(::pthread_self(), name, sizeof(name));
    return name;
}

// Folders a/…, with files of sizes that differ, links, odd names and a package.
void buildTree(FixtureBuilder& fixture) {
    fixture.file("top.bin", 70'000);
    fixture.file("a/one.txt", 10);
    fixture.file("a/two.txt", 3000);
    // A sparse file has a logical size far above the blocks it occupies, so a mix-up of logical
    // and allocated totals shows in the comparison.
    fixture.sparseFile("a/b/sparse.img", 50'000'000);
    fixture.file("a/b/c/deep.log", 123);
    fixture.directory("a/empty");
    fixture.file("links/original", 5000);
    // Together with the original this makes three names for one file of 5000 bytes, which must add
    // its bytes to the totals once and not three times.
    fixture.hardLink("links/second", "links/original");
    fixture.hardLink("links/third", "links/original");
    // The target lies inside the same tree: following the link would count everything under a/ a
    // second time.
    fixture.symbolicLink("links/to-folder", fixture.path("a"));
    fixture.symbolicLink("links/dangling", "/nowhere/at/all");
    // The bytes FF and FE cannot occur in valid UTF-8, so this name breaks any step that assumes
    // text.
    fixture.file("odd/bad\xFF\xFEname", 77);
    fixture.file("odd/with space and \xC3\xA9", 8);
    fixture.file("odd/.hidden", 9);
    fixture.file("Photos.photoslibrary/database/photos.db", 4096);
    // Spreads 30 files over six folders, five in each. The sizes grow by 100, so the folders get
    // different totals: folder0 holds files 0, 6, 12, 18 and 24, which is 0 + 600 + 1200 + 1800 +
    // 2400 = 6000 bytes. File 0 is empty.
    for (int i = 0; i < 30; ++i)
        fixture.file("many/folder" + std::to_string(i % 6) + "/file" + std::to_string(i), 100 * i);
}

TEST(ScanEngine, TotalsOfEveryFolderEqualAnIndependentWalk) {
    FixtureBuilder fixture("EngineTotals");
    buildTree(fixture);
    const IndependentWalk walk(fixture.root().string());
    // Six scans are held against one walk: neither the number of threads nor the folding of small
    // files may change a folder's totals.
    for (const std::int64_t threads : {1, 3, 8})
        for (const std::int64_t threshold : {0, 4096}) {
            const auto result =
                scan(fixture.root().string(), configuration("/nonexistent-home", threads, threshold));
            EXPECT_TRUE(result.tree->isFinished());
            EXPECT_EQ(result.tree->rootState(), ScanState::complete);
            EXPECT_EQ(folderTotals(*result.tree), walk.folders())
                << threads << " threads, threshold " << threshold;
            // As many listings as there are folders means that, with matching totals, no folder
            // was listed twice by competing workers.
            EXPECT_EQ(result.listedDirectories, static_cast<std::int64_t>(walk.folders().size()));
        }
}

TEST(ScanEngine, SmallFilesFoldIntoOneGroupPerCategory) {
    FixtureBuilder fixture("EngineGroups");
    for (int i = 0; i < 5; ++i)
        fixture.file("folder/note" + std::to_string(i) + ".txt", 10 + i);
    fixture.file("folder/large.txt", 1 << 20);
    // The threshold of 512 KiB lies between the notes of 10 to 14 bytes and the file of 1 MiB, so
    // the five notes are folded and the large file is not.
    const auto result = scan(fixture.root().string(), configuration("/nonexistent-home", 2, 512 * 1024));
    const auto folder = nodeAt(*result.tree, fixture.path("folder"));
    EXPECT_EQ(folder.fileCount, 6);
    // Folded files still count one by one as children: five notes and the large file give 6,
    // although the notes share a single row.
    EXPECT_EQ(folder.childCount, 6);
    const auto rows = result.tree->allPersistedNodes();
    std::vector<PersistedNode> groups;
    for (const auto& row : rows)
        if (row.flags.contains(NodeFlags::smallItems))
            groups.push_back(row);
    // Stops the test here on a wrong count, since the next lines index the first group.
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].fileCount, 5);
    EXPECT_EQ(groups[0].logicalSize, 10 + 11 + 12 + 13 + 14);
    EXPECT_EQ(groups[0].parentID, folder.id);
}

TEST(ScanEngine, LinksOfOneFileCountOnceWhereverTheyLie) {
    FixtureBuilder fixture("EngineLinks");
    fixture.file("x/original", 1'000'000);
    // Each link gets a folder of its own, so eight workers can meet the same file at nearly the
    // same time. Which name they count first is left open; the checks below hold for any winner.
    for (int i = 0; i < 12; ++i)
        fixture.hardLink("y" + std::to_string(i) + "/link", "x/original");
    const auto result = scan(fixture.root().string(), configuration("/nonexistent-home", 8));
    const auto rows = result.tree->allPersistedNodes();
    EXPECT_EQ(rows[0].logicalSize, 1'000'000);
    // Thirteen names count as thirteen files, while the bytes above are those of one.
    EXPECT_EQ(rows[0].fileCount, 13);
    int counted = 0, further = 0;
    for (const auto& row : rows) {
        // The hard link flag is on the counted name as well as on the further ones; the second
        // flag tells them apart. One counted and twelve further rows make up the thirteen names.
        if (!row.flags.contains(NodeFlags::hardLinked))
            continue;
        if (row.flags.contains(NodeFlags::hardLinkAlreadyCounted)) {
            ++further;
            EXPECT_EQ(row.allocatedSize, 0);
        } else {
            ++counted;
            EXPECT_EQ(row.logicalSize, 1'000'000);
        }
    }
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(further, 12);

    // Under a threshold a further link falls into its folder's small-items group, counted without bytes.
    const auto grouped = scan(fixture.root().string(), configuration("/nonexistent-home", 8, 4096));
    EXPECT_EQ(grouped.tree->allPersistedNodes()[0].logicalSize, 1'000'000);
    EXPECT_EQ(grouped.tree->allPersistedNodes()[0].fileCount, 13);
    int groups = 0;
    // The conditional applies to the whole && expression, so 1 is added only for a group that
    // holds no bytes. Every name is the only file in its folder, so further links cannot share a
    // group, whichever name was counted.
    for (const auto& row : grouped.tree->allPersistedNodes())
        groups += row.flags.contains(NodeFlags::smallItems) && row.logicalSize == 0 ? 1 : 0;
    EXPECT_GE(groups, 11);
}

TEST(ScanEngine, SymbolicLinksAreSkippedAndNeverFollowed) {
    FixtureBuilder fixture("EngineSymlinks");
    fixture.file("target/inside", 5000);
    fixture.symbolicLink("link", fixture.path("target"));
    const auto result = scan(fixture.root().string(), configuration("/nonexistent-home", 2));
    const auto link = nodeAt(*result.tree, fixture.path("link"));
    EXPECT_EQ(link.state, ScanState::skipped);
    EXPECT_TRUE(link.flags.contains(NodeFlags::symbolicLink));
    EXPECT_FALSE(link.flags.contains(NodeFlags::directory));
    EXPECT_EQ(link.childCount, 0);
    // A node below the link would mean that the engine had entered the target through it. The same
    // file may only appear under target/.
    EXPECT_FALSE(result.tree->nodeIDForPath(fixture.path("link/inside")));
    const auto issues = issuesOf(*result.issues, ScanIssue::Kind::symbolicLinkNotFollowed);
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].path, fixture.path("link"));
    // A link that is not followed is recorded but does not raise this count, unlike a refused
    // permission, which does so in the tests below.
    EXPECT_EQ(result.issues->issueCount(), 0);
}

TEST(ScanEngine, AnUnreadableFolderIsInaccessibleWithItsIssue) {
    FixtureBuilder fixture("EngineUnreadable");
    fixture.file("open/file", 100);
    fixture.file("closed/secret", 5000);
    fixture.makeUnreadable("closed");
    const auto root = fixture.root().string();
    // As root every folder is readable: the scan runs as an unprivileged user.
    const int failed = unprivileged::run([&] {
        const auto result = scan(root, configuration("/nonexistent-home", 4));
        const auto closed = nodeAt(*result.tree, root + "/closed");
        const auto issues = issuesOf(*result.issues, ScanIssue::Kind::permissionDenied);
        if (closed.state != ScanState::inaccessible)
            return 1;
        if (issues.size() != 1 || issues[0].path != root + "/closed" || result.issues->issueCount() != 1)
            return 2;
        // An inaccessible child does not make its parent partial: the root's own listing was
        // complete. The total is the 100 bytes of open/file, without the 5000 behind the closed
        // folder.
        if (result.tree->rootState() != ScanState::complete ||
            result.tree->allPersistedNodes()[0].logicalSize != 100)
            return 3;
        return 0;
    });
    EXPECT_EQ(failed, 0);
}

// A folder whose names could be listed but whose entries could not be examined was read in part,
// each entry counted as an issue of its own and as one of its files; the folders above it were
// read whole, and so was an empty folder of the same mode, which had nothing to examine.
TEST(ScanEngine, AFolderWhoseEntriesCannotBeExaminedIsPartial) {
    FixtureBuilder fixture("EngineUnsearchable");
    fixture.file("outer/open/file", 100);
    for (const std::string name : {"a.txt", "b.txt", "c.txt"})
        fixture.file("outer/sealed/" + name, 5000);
    fixture.directory("bare");
    // Without search permission on a folder its names can still be read, but the system refuses to
    // look up the entries themselves.
    fixture.makeUnsearchable("outer/sealed");
    fixture.makeUnsearchable("bare");
    const auto root = fixture.root().string();
    // As root every entry can be examined: the scan runs as an unprivileged user.
    const int failed = unprivileged::run([&] {
        const auto result = scan(root, configuration("/nonexistent-home", 4));
        const auto& tree = *result.tree;
        const auto sealed = nodeAt(tree, root + "/outer/sealed");
        // The three entries count as files even though nothing but their names and kinds is known.
        if (sealed.state != ScanState::partial || sealed.fileCount != 3)
            return 1;
        for (const std::string folder : {"/outer", "/outer/open", "/bare"})
            if (nodeAt(tree, root + folder).state != ScanState::complete)
                return 2;
        // Only open/file gives bytes. The 15,000 bytes in the sealed folder are missing from the
        // total because the sizes could not be read.
        if (tree.rootState() != ScanState::complete || tree.allPersistedNodes()[0].logicalSize != 100)
            return 3;
        const auto issues = issuesOf(*result.issues, ScanIssue::Kind::permissionDenied);
        if (issues.size() != 3 || result.issues->issueCount() != 3)
            return 4;
        // Compared as a set, since neither the listing order nor the order in which workers report
        // issues is fixed.
        std::set<std::string> paths;
        for (const auto& issue : issues)
            paths.insert(issue.path);
        const auto inside = root + "/outer/sealed/";
        if (paths != std::set<std::string>{inside + "a.txt", inside + "b.txt", inside + "c.txt"})
            return 5;
        return 0;
    });
    EXPECT_EQ(failed, 0);
}

// An entry the system refuses to examine leaves its folder read in part, counted as the kind of
// entry the listing named, without a size; one gone between the listing and its examination took
// nothing with it: the folder was read whole, and the entry is noted as gone.
TEST(ScanEngine, AnEntryThatCannotBeExaminedCountsAsTheKindItWasListedAs) {
    FixtureBuilder fixture("EngineRefused");
    fixture.file("folder/kept", 100);
    fixture.file("folder/other", 100);
    fixture.file("folder/sub/inner", 100);
    struct Case {
        const char* entry;
        int error;
        ScanState state;
        // Expected counts for "folder" as a whole, with what lies in its subfolder included.
        std::int32_t files, folders;
        ScanIssue::Kind issue;
    };
    // The folder holds kept, other and sub/inner, 100 bytes each. If other is gone, kept and inner
    // remain: 2 files. If other is refused, it still counts but without bytes: 3 files. If sub is
    // refused, it counts as a folder but inner is never reached: 2 files. In each case 200 bytes
    // are left.
    const Case cases[] = {
        {"other", ENOENT, ScanState::complete, 2, 1, ScanIssue::Kind::notFound},
        {"other", EACCES, ScanState::partial, 3, 1, ScanIssue::Kind::permissionDenied},
        {"sub", EACCES, ScanState::partial, 2, 1, ScanIssue::Kind::permissionDenied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + std::strerror(c.error));
        const auto result = scan(fixture.root().string(), configuration("/nonexistent-home", 2),
                                 RefusingEnumerator({{c.entry, c.error}}));
        const auto folder = nodeAt(*result.tree, fixture.path("folder"));
        EXPECT_EQ(folder.state, c.state);
        EXPECT_EQ(folder.fileCount, c.files);
        EXPECT_EQ(folder.directoryCount, c.folders);
        EXPECT_EQ(folder.logicalSize, 200) << "kept and one more of 100 bytes each";
        // A folder read in part affects only its own state; the root above it was listed whole.
        EXPECT_EQ(result.tree->rootState(), ScanState::complete);
        EXPECT_EQ(result.tree->allPersistedNodes()[0].fileCount, c.files);
        const auto issues = issuesOf(*result.issues, c.issue);
        ASSERT_EQ(issues.size(), 1u);
        EXPECT_EQ(issues[0].path, fixture.path("folder/" + std::string(c.entry)));
    }
}

TEST(ScanEngine, ExcludedFoldersAreCountedButNotEntered) {
    FixtureBuilder fixture("EngineExclusions");
    fixture.file("Keep/file", 100);
    fixture.file("Skip Me/file", 5000);
    auto options = configuration("/nonexistent-home", 2);
    options.exclusions.insert(fixture.path("Skip Me"));
    const auto result = scan(fixture.root().string(), options);
    const auto skipped = nodeAt(*result.tree, fixture.path("Skip Me"));
    EXPECT_EQ(skipped.state, ScanState::skipped);
    EXPECT_TRUE(skipped.flags.contains(NodeFlags::excluded));
    EXPECT_EQ(result.tree->allPersistedNodes()[0].logicalSize, 100);
    // The excluded folder is itself counted as a directory, beside Keep; only its 5000 bytes and
    // its contents are left out.
    EXPECT_EQ(result.tree->allPersistedNodes()[0].directoryCount, 2);
    const auto issues = issuesOf(*result.issues, ScanIssue::Kind::excluded);
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].path, fixture.path("Skip Me"));
}

TEST(ScanEngine, AnExclusionLeavesOutOnlyTheFolderOfItsExactLetterCase) {
    FixtureBuilder fixture("EngineExclusionCase");
    // Sizes of 100 and 20 make each sum unique: 20 or 100 names the one folder that was scanned,
    // 120 means both and 0 means neither. The two names are separate folders only on a file system
    // that distinguishes letter case.
    fixture.file("Stuff/file", 100);
    fixture.file("stuff/file", 20);
    struct Case {
        std::vector<std::string> excluded;
        std::int64_t counted;
    };
    // STUFF matches neither folder, so both are counted: 100 + 20 = 120. Each list needs at least
    // one name, because the failure messages read its first element.
    const std::vector<Case> cases{
        {{"Stuff"}, 20}, {{"stuff"}, 100}, {{"STUFF"}, 120}, {{"Stuff", "stuff"}, 0}};
    for (const auto& c : cases) {
        auto options = configuration("/nonexistent-home", 2);
        for (const auto& name : c.excluded)
            options.exclusions.insert(fixture.path(name));
        const auto result = scan(fixture.root().string(), options);
        EXPECT_EQ(result.tree->allPersistedNodes()[0].logicalSize, c.counted) << c.excluded.front();
        for (const auto* name : {"Stuff", "stuff"}) {
            // Both folders are checked in every case, so an exclusion that also caught the other
            // spelling is found even where the totals alone would not show where it went wrong.
            const bool excluded = std::ranges::count(c.excluded, std::string(name)) != 0;
            EXPECT_EQ(nodeAt(*result.tree, fixture.path(name)).flags.contains(NodeFlags::excluded), excluded)
                << name << " with " << c.excluded.front() << " excluded";
        }
    }
}

TEST(ScanEngine, OtherApplicationsContainersAreEnteredOnlyWhenAsked) {
    FixtureBuilder fixture("EngineContainers");
    const auto home = fixture.path("home");
    fixture.file("home/Library/Containers/com.example.one/Data/file", 1000);
    // A file lying directly in Containers belongs to no application's container, so its 10 bytes
    // count with either setting.
    fixture.file("home/Library/Containers/loose", 10);
    fixture.file("home/Library/Group Containers/group.example/file", 2000);
    for (const bool included : {false, true}) {
        // The fixture's folder serves as home and as scan root at once, so that Library/Containers
        // is found at its place below the home folder.
        auto options = configuration(home, 2);
        options.includesAppContainers = included;
        const auto result = scan(home, options);
        const auto one = nodeAt(*result.tree, home + "/Library/Containers/com.example.one");
        const auto issues = issuesOf(*result.issues, ScanIssue::Kind::appContainersSkipped);
        if (included) {
            EXPECT_EQ(one.state, ScanState::complete);
            // All three files: 1000 + 10 + 2000 = 3010 bytes.
            EXPECT_EQ(result.tree->allPersistedNodes()[0].logicalSize, 3010);
            EXPECT_TRUE(issues.empty());
        } else {
            EXPECT_EQ(one.state, ScanState::skipped);
            EXPECT_EQ(result.tree->allPersistedNodes()[0].logicalSize, 10);
            ASSERT_EQ(issues.size(), 2u);
            std::set<std::string> paths{issues[0].path, issues[1].path};
            // One issue stands for each parent folder, not for each container skipped in it. The
            // extra parentheses keep the macro from splitting the braced list at its comma.
            EXPECT_EQ(paths, (std::set<std::string>{home + "/Library/Containers",
                                                    home + "/Library/Group Containers"}));
        }
    }
}

TEST(ScanEngine, AFolderIsClassifiedAgainWithItsOwnMarkers) {
    FixtureBuilder fixture("EngineMarkers");
    // The marker lies inside the folder, so it is unknown while the parent is being listed. The
    // category can only be settled once the folder's own listing has come back.
    fixture.file("tool/CACHEDIR.TAG", 43);
    fixture.file("tool/blob/data", 5000);
    const auto result = scan(fixture.root().string(), configuration("/nonexistent-home", 2));
    const auto tool = nodeAt(*result.tree, fixture.path("tool"));
    EXPECT_EQ(tool.classification.category, FileCategory::caches);
    EXPECT_TRUE(tool.classification.traits.contains(ClassificationTraits::matchedRule));
    // Two levels down, with the plain folder blob between them: the rule found through the marker
    // must be handed on to the whole subtree, not just to direct children.
    const auto data = nodeAt(*result.tree, fixture.path("tool/blob/data"));
    EXPECT_EQ(data.classification.ruleIndex, tool.classification.ruleIndex);
    EXPECT_TRUE(data.classification.traits.contains(ClassificationTraits::inherited));
}

TEST(ScanEngine, NamesThatAreNotUtf8AreKeptByteForByte) {
    FixtureBuilder fixture("EngineNames");
    // E9 opens a sequence of three bytes in UTF-8 but is followed by a hyphen, and FF and FE are
    // never valid. Any conversion or replacement would change the name, and the lookup by path
    // would then fail too.
    const std::string name = "caf\xE9-\xFF\xFE";
    fixture.file("folder/" + name, 10);
    const auto result = scan(fixture.root().string(), configuration("/nonexistent-home", 2));
    const auto node = nodeAt(*result.tree, fixture.path("folder/" + name));
    EXPECT_EQ(node.name, name);
    EXPECT_EQ(node.logicalSize, 10);
}

TEST(ScanEngine, OneThreadWalksLastFoundFolderFirst) {
    FixtureBuilder fixture("EngineOrder");
    for (const auto* folder : {"a/a1", "a/a2/x", "b", "c/c1", "c/c2", "c/c3"})
        fixture.directory(folder);
    std::vector<std::string> listed;
    const ObservingEnumerator recording([&](const std::string& path) { listed.push_back(path); });
    scan(fixture.root().string(), configuration("/nonexistent-home", 1), recording);

    // The expected walk: a stack of folders, children pushed in listing order, the last taken first.
    std::vector<std::string> expected, stack{fixture.root().string()};
    // The folders are listed again with the real enumerator because the file system decides their
    // order. If the root yields a, b, c, then c is taken first and its subfolders follow, the last
    // listed one first, before b and finally a. This relies on an unchanged folder being listed in
    // the same order twice.
    while (!stack.empty()) {
        const auto folder = stack.back();
        stack.pop_back();
        expected.push_back(folder);
        BulkFileEnumerator().listDirectory(folder, std::nullopt, [&](const RawEntry& entry) {
            if (entry.type == RawEntryType::directory)
                stack.push_back(folder + "/" + entry.name);
        });
    }
    // The resolver lists nothing above a root outside the home folder but the folders above it.
    ASSERT_GE(listed.size(), expected.size());
    // Compares only the tail, as long as the expected walk, because listings made before the
    // engine's come first. Without the size check above, the subtraction could step before the
    // start of the vector.
    EXPECT_EQ(std::vector<std::string>(listed.end() - std::ssize(expected), listed.end()), expected);
}

TEST(ScanEngine, StartsTheConfiguredNumberOfNamedThreads) {
    FixtureBuilder fixture("EngineThreads");
    for (int i = 0; i < 40; ++i)
        fixture.directory("folder" + std::to_string(i));
    // Zero and negative settings must still give one worker, or the scan would never make
    // progress.
    const struct {
        std::int64_t configured;
        std::size_t started;
    } cases[] = {{4, 4}, {1, 1}, {0, 1}, {-3, 1}};
    for (const auto& c : cases) {
        std::mutex mutex;
        std::condition_variable changed;
        std::set<std::string> names;
        const ObservingEnumerator gathering([&](const std::string& path) {
            // The lock guards the set of names and is given up while a worker waits below, so the
            // others can get in and add theirs.
            std::unique_lock lock(mutex);
            names.insert(threadName());
            // Wakes the workers already held below, as this name may be the last one they wait
            // for. The root is not held there: until its listing is done no other worker has a
            // folder to take. The two-second limit turns a missing thread into a failed
            // comparison, not a hang.
            changed.notify_all();
            // Holds each subfolder until every thread has one, so that all of them take part.
            if (path != fixture.root().string())
                changed.wait_for(lock, 2s, [&] { return names.size() >= c.started; });
        });
        const ClassificationEngine classifier("/nonexistent-home", RuleCatalog::builtIn());
        ScanTree tree(fixture.root().string());
        IssueCollector issues(10);
        ScanEngine engine(tree, classifier, configuration("/nonexistent-home", c.configured), gathering,
                          issues, Date::now());
        // The root item gets a plain enumerator, so nothing listed on the test's own thread
        // reaches the callback and adds a foreign name to the set.
        engine.run({rootItem(classifier, fixture.root().string(), BulkFileEnumerator(), Date::now())});
        std::set<std::string> expected;
        for (std::size_t i = 0; i < c.started; ++i)
            expected.insert(ScanEngine::kernelThreadName(i));
        EXPECT_EQ(names, expected) << c.configured;
        EXPECT_TRUE(tree.isFinished());
    }
    // This name has 16 characters, one more than Linux allows for a thread, which is why the name
    // set on the thread is a shorter one. That one has 14 characters even with a two-digit number.
    EXPECT_EQ(ScanEngine::workerName(3), "Sorvik.Scanner.3");
    EXPECT_EQ(ScanEngine::kernelThreadName(63), "Sorvik.Scan.63");
}

// A scan whose engine the test can reach from inside a listing.
struct Controlled {
    FixtureBuilder fixture{"EngineCancel"};
    ClassificationEngine classifier{"/nonexistent-home", RuleCatalog::builtIn()};
    std::unique_ptr<ScanTree> tree;
    IssueCollector issues{10};
    // Declared last, so it is destroyed first, while the tree, classifier and issues it was built
    // with still exist. It is null until make() is called.
    std::unique_ptr<ScanEngine> engine;

    Controlled() {
        // Six folders with six subfolders each, plus the root: 6 + 36 + 1 = 43 folders, the number
        // the test of a cancel in mid-scan compares with.
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j)
                fixture.file("f" + std::to_string(i) + "/g" + std::to_string(j) + "/file", 100);
        tree = std::make_unique<ScanTree>(fixture.root().string());
    }
    // Must come before any use of the engine. The enumerator is abstract and taken by reference,
    // so the caller has to keep it alive until the run has ended.
    void make(const FileEnumerator& enumerator, std::int64_t threads) {
        engine = std::make_unique<ScanEngine>(*tree, classifier, configuration("/nonexistent-home", threads),
                                              enumerator, issues, Date::now());
    }
    // Uses an enumerator of its own, so that preparing the root does not show up in a test's count
    // of listings.
    ScanWorkItem root() const {
        return rootItem(classifier, fixture.root().string(), BulkFileEnumerator(), Date::now());
    }
};

// Every folder is finished, and the totals of each complete one are those of its whole subtree.
void expectSettledAndConsistent(Controlled& scan) {
    // Settles the folders that the cancelled run left pending. It may only be called once the run
    // has returned, since workers could otherwise still add to the tree.
    scan.tree->cancelUnfinished();
    EXPECT_TRUE(scan.tree->isFinished());
    EXPECT_EQ(scan.tree->pendingDirectoryCount(), 0);
    const IndependentWalk walk(scan.fixture.root().string());
    for (const auto& row : scan.tree->allPersistedNodes()) {
        EXPECT_TRUE(isFinished(row.state));
        // Partial folders are passed over because their totals cover only what was read before the
        // cancel; for them there is nothing exact to compare with.
        if (row.state != ScanState::complete || !row.flags.contains(NodeFlags::directory))
            continue;
        const auto path = *scan.tree->path(NodeID(row.id));
        EXPECT_EQ((Totals{row.logicalSize, row.allocatedSize, row.fileCount, row.directoryCount}),
                  walk.folders().at(path))
            << path;
    }
}

TEST(ScanEngine, CancelBeforeTheRunListsNothing) {
    Controlled scan;
    std::atomic<int> listings = 0;
    const ObservingEnumerator counting([&](const std::string&) { ++listings; });
    scan.make(counting, 4);
    // The cancel must outlast the start of the run: if run() cleared it, the listings would begin
    // after all.
    scan.engine->cancel();
    scan.engine->run({scan.root()});
    EXPECT_EQ(listings, 0);
    EXPECT_EQ(scan.tree->nodeCount(), 1u);
    // The run does not settle the tree by itself; the root stays pending until cancelUnfinished()
    // is called, which this test does not do.
    EXPECT_EQ(scan.tree->rootState(), ScanState::pending);
    EXPECT_TRUE(scan.engine->cancelled());

    // A stop request before the run does the same.
    Controlled stopped;
    stopped.make(counting, 2);
    std::stop_source source;
    source.request_stop();
    stopped.engine->run({stopped.root()}, source.get_token());
    // The counter is shared with the first half, so zero here covers both engines.
    EXPECT_EQ(listings, 0);
    EXPECT_TRUE(stopped.engine->cancelled());
}

TEST(ScanEngine, CancelWhileOtherWorkersWaitEndsTheRun) {
    Controlled scan;
    std::mutex mutex;
    std::condition_variable changed;
    // Both flags are read and written under the mutex. Setting them outside it could let a waiting
    // thread miss the wake-up between its check and its sleep.
    bool entered = false, released = false;
    const ObservingEnumerator blocking([&](const std::string&) {
        std::unique_lock lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
    });
    scan.make(blocking, 3);
    // The run blocks until its workers end, so it needs a thread of its own while the test cancels
    // from this one.
    std::thread runner([&] { scan.engine->run({scan.root()}); });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return entered; });
    }
    std::this_thread::sleep_for(50ms); // the two other workers wait on the empty stack
    scan.engine->cancel();
    {
        const std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
    runner.join();
    // The root's listing came back after the cancel: nothing was inserted.
    EXPECT_EQ(scan.tree->nodeCount(), 1u);
    // A listing whose result is dropped after a cancel does not count as listed.
    EXPECT_EQ(scan.engine->listedDirectories(), 0);
    expectSettledAndConsistent(scan);
    EXPECT_EQ(scan.tree->rootState(), ScanState::partial);
}

TEST(ScanEngine, CancelMidScanLeavesAFinishedConsistentTree) {
    for (const std::int64_t threads : {1, 4}) {
        Controlled scan;
        std::atomic<int> listings = 0;
        const ObservingEnumerator cancelling([&](const std::string&) {
            // The increment is atomic and gives each listing its own number, so exactly one of
            // them cancels, whatever the number of threads. The engine pointer is read only during
            // the run, after make() has set it.
            if (++listings == 6)
                scan.engine->cancel();
        });
        scan.make(cancelling, threads);
        scan.engine->run({scan.root()});
        EXPECT_LT(scan.engine->listedDirectories(), 43);
        // The root is the only item at the start, so its children must have been inserted before a
        // second listing could begin, let alone the sixth.
        EXPECT_GT(scan.tree->nodeCount(), 1u);
        expectSettledAndConsistent(scan);
        EXPECT_EQ(scan.tree->rootState(), ScanState::partial);
        EXPECT_EQ(scan.engine->current().empty(), false);
    }
}

TEST(ScanEngine, AnEmptyListOfItemsEndsAtOnce) {
    Controlled scan;
    const BulkFileEnumerator enumerator;
    scan.make(enumerator, 4);
    // With no items nothing will ever be pushed, so workers that simply waited for a first folder
    // would wait forever.
    scan.engine->run({});
    EXPECT_EQ(scan.tree->nodeCount(), 1u);
    EXPECT_EQ(scan.engine->current(), "");
}

// Runs the check in a child process with mount namespace of its own, where it may mount file systems
// without touching the machine's; none when the system does not allow that.
std::optional<int> inOwnMountNamespace(const std::function<int()>& check) {
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    // The child leaves through _exit, so it runs no exit handlers and does not destroy the objects
    // it inherited, which still belong to the parent's test.
    if (child == 0) {
        // A new namespace can still share mount events with the old one. Marking every mount
        // private, recursively from the root, keeps what the check mounts from appearing outside.
        // Exit code 200 is reserved for a refusal here, so a check must not return it.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(200);
        ::_exit(check());
    }
    int status = 0;
    // A signal can interrupt the wait without the child having ended; only that error is retried.
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return std::nullopt;
    // A child killed by a signal has no exit code. It is reported as 201, so that a crash fails
    // the test and is not taken for a system that forbids mounting.
    if (!WIFEXITED(status))
        return 201;
    if (WEXITSTATUS(status) == 200)
        return std::nullopt;
    return WEXITSTATUS(status);
}

TEST(ScanEngine, MountPointsAreSkippedOrCrossedAndPseudoFileSystemsNeverEntered) {
    FixtureBuilder fixture("EngineMounts");
    fixture.file("disk/file", 100);
    fixture.directory("disk/volume");
    fixture.directory("disk/processes");
    const auto root = fixture.path("disk");
    const auto result = inOwnMountNamespace([&] {
        if (::mount("tmpfs", (root + "/volume").c_str(), "tmpfs", 0, "size=4m") != 0 ||
            ::mount("proc", (root + "/processes").c_str(), "proc", 0, nullptr) != 0)
            return 100;
        // Writes into the mounted tmpfs, not into the folder beneath it, so the file exists only
        // in the child's namespace.
        FixtureBuilder volume("unused", root + "/volume");
        volume.file("on-tmpfs", 3000);
        for (const bool crosses : {false, true}) {
            auto options = configuration("/nonexistent-home", 4);
            options.crossesVolumes = crosses;
            const auto scanned = scan(root, options);
            const auto tmpfs = nodeAt(*scanned.tree, root + "/volume");
            const auto proc = nodeAt(*scanned.tree, root + "/processes");
            // Holds for both settings: crossing volumes does not open the way into a pseudo file
            // system.
            if (proc.state != ScanState::skipped || !proc.flags.contains(NodeFlags::otherVolume) ||
                proc.childCount != 0)
                return crosses ? 2 : 1;
            // The conditional binds more loosely than ||, so each branch is one whole failure
            // condition: when crossing, the volume must be complete with its 3000 bytes; otherwise
            // it must be skipped as another volume.
            if (crosses ? tmpfs.state != ScanState::complete || tmpfs.logicalSize != 3000
                        : tmpfs.state != ScanState::skipped || !tmpfs.flags.contains(NodeFlags::otherVolume))
                return crosses ? 4 : 3;
            const auto skipped = issuesOf(*scanned.issues, ScanIssue::Kind::mountPointSkipped).size();
            // When crossing, only proc is skipped, which gives one issue; otherwise tmpfs is
            // skipped too, which gives two.
            if (skipped != (crosses ? 1u : 2u))
                return 5;
        }
        return 0;
    });
    if (!result)
        GTEST_SKIP() << "this system does not let the test mount file systems in a namespace of its own";
    EXPECT_EQ(*result, 0);
}

TEST(ScanEngine, AScanOfTheWholeDiskFinishesWithoutEnteringPseudoFileSystems) {
    const auto result = scan("/", configuration("/nonexistent-home", 8));
    EXPECT_TRUE(result.tree->isFinished());
    EXPECT_GT(result.tree->nodeCount(), 1000u);
    int pseudoMounts = 0;
    const auto mounts = MountTable::current();
    for (const auto& mount : mounts.entries()) {
        if (!PseudoFileSystems::isPseudoType(mount.fileSystemType))
            continue;
        const auto id = result.tree->nodeIDForPath(mount.mountPoint);
        if (!id)
            continue; // below a folder the scan did not enter
        ++pseudoMounts;
        // The rows are ordered by node ID, so the raw value serves directly as an index.
        const auto node = result.tree->allPersistedNodes()[id->rawValue];
        EXPECT_EQ(node.state, ScanState::skipped) << mount.mountPoint;
        EXPECT_EQ(node.childCount, 0) << mount.mountPoint;
    }
    // Makes sure the loop checked at least one mount; without it the test would pass even if no
    // pseudo file system had been found in the tree.
    EXPECT_GT(pseudoMounts, 0);
    EXPECT_FALSE(result.tree->nodeIDForPath("/proc/self"));
}

} // namespace
} // namespace sorvik

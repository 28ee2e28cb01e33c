/*
 * Checks how a ScanTree changes after its first listings: removal, reopening a folder for a
 * rescan, the queue of changed nodes waiting to be saved, and rebuilding a tree from saved rows. A
 * removed node keeps its id and its row but leaves its parent's children and its ancestors'
 * totals, so raw ids keep working as indexes into the rows. Changes put nodes in the queue,
 * drainDirtyNodes() hands out their rows and empties it, and requeueDrained() puts rows back for
 * another try. The snapshot tests give the rows of one tree to a second one and compare the two.
 */
#include "ScanTreeBuilders.hpp"
#include "SorvikCore/ScanTree.hpp"
#include "SorvikCore/ScanTreeError.hpp"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace sorvik {
namespace {

using namespace sorvik::testing;

constexpr std::int64_t megabyte = 1'000'000;

// Keeps the order of the rows, because several tests check the order in which changed nodes are
// handed over and not just which ones.
std::vector<std::uint32_t> ids(const std::vector<PersistedNode>& rows) {
    std::vector<std::uint32_t> all;
    for (const auto& row : rows)
        all.push_back(row.id);
    return all;
}

// /r with a/b/{big: 1 MB of caches, x}, a/{y}, a group of 12 below the root, and a pending folder p.
class ScanTreeRemoval : public ::testing::Test {
protected:
    ScanTree tree{"/r"};
    NodeID a, p, groupID, b, y, big, x;

    void SetUp() override {
        const auto top =
            tree.insertListing(listing(NodeID::root, {folder("a"), folder("p")}, {group(12, 12, 48)}));
        a = top[0];
        p = top[1];
        // Ids follow insertion order with groups after the entries: root 0, a 1, p 2, group 3. The
        // later listings then give b 4, y 5, big 6 and x 7.
        groupID = NodeID(3);
        const auto inA = tree.insertListing(listing(a, {folder("b"), file("y", 5, 8, FileCategory::logs)}));
        b = inA[0];
        y = inA[1];
        const auto inB = tree.insertListing(
            listing(b, {file("big", megabyte, megabyte, FileCategory::caches), file("x", 1, 4)}));
        big = inB[0];
        x = inB[1];
        // Empties the queue of changed nodes, so that a drain in a test shows just what that test
        // changed.
        tree.drainDirtyNodes();
    }

    // categoryAggregates() leaves out categories without items, so a missing one is answered with
    // zeros. A test can then check for an item count of 0 without looking for the entry first.
    CategoryAggregate aggregateOf(FileCategory category) {
        for (const auto& aggregate : tree.categoryAggregates())
            if (aggregate.category == category)
                return aggregate;
        return {category, 0, 0, 0};
    }
};

TEST_F(ScanTreeRemoval, RemovingAFileTakesItsTotalsFromEveryAncestorAndItsCategory) {
    const auto rootBefore = totals(tree, NodeID::root);
    const auto generation = tree.generation();
    // One removal raises the generation by one, however many ancestors have their totals lowered.
    tree.removeNode(big);

    // The fields are logical bytes, allocated bytes, files, folders and direct children. What
    // remains is x in b (1 and 4 bytes), and x with y in a: 1 + 5 = 6 logical and 4 + 8 = 12
    // allocated.
    EXPECT_EQ(totals(tree, b), (Totals{1, 4, 1, 0, 1}));
    EXPECT_EQ(totals(tree, a), (Totals{6, 12, 2, 1, 2}));
    const auto root = totals(tree, NodeID::root);
    EXPECT_EQ(root.logical, rootBefore.logical - megabyte);
    EXPECT_EQ(root.files, rootBefore.files - 1);
    EXPECT_EQ(aggregateOf(FileCategory::caches).itemCount, 0);
    EXPECT_EQ(tree.generation(), generation + 1);

    // Rows are ordered by id and removed nodes keep their place, so a raw id can index them
    // directly.
    const auto row = tree.allPersistedNodes()[big.rawValue];
    EXPECT_EQ(row.logicalSize, megabyte) << "a removed node keeps its own sizes";
    EXPECT_TRUE(row.flags.contains(NodeFlags::removed));
    EXPECT_EQ(childIDs(tree, b), std::vector<NodeID>{x});
    // The ancestors come first, from the parent up to the root, and the removed node last. Their
    // rows all need saving because their totals changed.
    EXPECT_EQ(ids(tree.drainDirtyNodes()),
              (std::vector<std::uint32_t>{b.rawValue, a.rawValue, 0, big.rawValue}));
}

TEST_F(ScanTreeRemoval, RemovingAFolderTakesItsWholeSubtree) {
    tree.removeNode(a);
    // What is left is the group of 12 and the empty folder p: 12 files, one folder, and 12 + 1
    // children, since the group counts as its items.
    EXPECT_EQ(totals(tree, NodeID::root), (Totals{12, 48, 12, 1, 12 + 1}));
    EXPECT_EQ(tree.categoryAggregates(),
              (std::vector<CategoryAggregate>{{FileCategory::unknown, 48, 12, 12}}));
    tree.read([&](const ScanTreeReader& reader) {
        for (const auto id : {a, b, y, big, x})
            EXPECT_TRUE(reader.isRemoved(id)) << id.description();
    });
    EXPECT_EQ(ids(tree.drainDirtyNodes()),
              (std::vector<std::uint32_t>{0, a.rawValue, y.rawValue, b.rawValue, x.rawValue, big.rawValue}))
        << "the root, then the subtree depth first in child-list order";
}

TEST_F(ScanTreeRemoval, RemovingAGroupLowersTheChildCountByItsItems) {
    // Before the removal the root has 2 folders and 12 grouped items, 14 children in all. Taking
    // one off for the group's single node would leave 13 instead of 2.
    tree.removeNode(groupID);
    EXPECT_EQ(totals(tree, NodeID::root).children, 2);
    EXPECT_EQ(aggregateOf(FileCategory::unknown).itemCount, 1) << "x remains";
}

TEST_F(ScanTreeRemoval, RootUnknownAndRemovedNodesAreLeftAlone) {
    tree.removeNode(big);
    const auto generation = tree.generation();
    const auto rows = tree.allPersistedNodes();
    // The root cannot be removed, a second removal must not subtract the same sizes again, and an
    // unknown id is ignored. None of the three may raise the generation, as no node changes.
    for (const auto id : {NodeID::root, big, NodeID(999)})
        tree.removeNode(id);
    EXPECT_EQ(tree.generation(), generation);
    EXPECT_EQ(tree.allPersistedNodes(), rows);
}

TEST_F(ScanTreeRemoval, RemovingTheLastPendingChildCompletesTheScanningParent) {
    EXPECT_EQ(tree.rootState(), ScanState::scanning);
    // The count includes folders that are listed but still wait for a subfolder, so it is the root
    // and p. Folders a and b are already complete.
    EXPECT_EQ(tree.pendingDirectoryCount(), 2);
    // Removal has to settle the parent as finishing the child would. Otherwise the root would wait
    // for good for a folder that no longer exists. The removed folder itself ends as partial.
    tree.removeNode(p);
    EXPECT_EQ(tree.rootState(), ScanState::complete);
    EXPECT_EQ(tree.pendingDirectoryCount(), 0);
    EXPECT_EQ(states(tree)[p.rawValue], ScanState::partial);
}

TEST(ScanTreeRemovalOfPending, RemovingASubtreeStopsWaitingForEveryFolderInIt) {
    ScanTree tree("/r");
    const auto top = tree.insertListing(listing(NodeID::root, {folder("a"), folder("other")}));
    const auto inner = tree.insertListing(listing(top[0], {folder("b"), folder("c")}));
    tree.insertListing(listing(inner[0], {folder("d")}));
    // No folder is settled yet: root, a and b wait for subfolders, while other, c and d have no
    // listing. Removing a must take four of these six off the count at once: a, b, c and d.
    EXPECT_EQ(tree.pendingDirectoryCount(), 6);
    tree.removeNode(top[0]);
    EXPECT_EQ(tree.pendingDirectoryCount(), 2) << "the root and other";
    EXPECT_EQ(tree.rootState(), ScanState::scanning);
    EXPECT_EQ(states(tree),
              (std::vector<ScanState>{ScanState::scanning, ScanState::partial, ScanState::pending,
                                      ScanState::partial, ScanState::partial, ScanState::partial}));
    // A skipped folder counts as settled, so the root has nothing left to wait for.
    tree.finishDirectory(top[1], ScanState::skipped);
    EXPECT_TRUE(tree.isFinished());
}

// An old date on an ancestor is a real date and survives a removal below it.
TEST(ScanTreeRemovalOfDates, RemovalKeepsAnAncestorsDateBefore2001) {
    ScanTree tree("/r", CompactClassification::unclassified, -5000);
    const auto f =
        tree.insertListing(listing(NodeID::root, {file("f", 1, 1, FileCategory::unknown, -100)}))[0];
    // Inserting the file raised the root's newest date from -5000 to -100. The removal neither
    // works it out again from what remains nor resets it to 0, the value that stands for an
    // unknown date.
    tree.removeNode(f);
    EXPECT_EQ(tree.allPersistedNodes()[0].newestModified, -100);
}

TEST_F(ScanTreeRemoval, ReopeningAFinishedFolderEmptiesItForARescan) {
    // With p settled the whole tree is finished, so each unfinished state seen below comes from
    // the reopening alone.
    tree.finishDirectory(p, ScanState::inaccessible);
    ASSERT_TRUE(tree.isFinished());
    const auto generation = tree.generation();

    EXPECT_TRUE(tree.reopenDirectory(b));
    EXPECT_EQ(tree.generation(), generation + 1);
    EXPECT_EQ(totals(tree, b), (Totals{}));
    // Folder b stays a child of a, but its contents are gone: y alone supplies the 5 and 8 bytes,
    // and the children are b and y.
    EXPECT_EQ(totals(tree, a), (Totals{5, 8, 1, 1, 2}));
    EXPECT_EQ(states(tree)[b.rawValue], ScanState::pending);
    EXPECT_EQ(states(tree)[a.rawValue], ScanState::scanning);
    EXPECT_EQ(tree.rootState(), ScanState::scanning);
    // Reopening b makes every folder above it wait again: b is pending, a and the root are
    // scanning. Listing b settles all three in turn.
    EXPECT_EQ(tree.pendingDirectoryCount(), 3);
    EXPECT_FALSE(tree.isFinished());
    EXPECT_TRUE(childIDs(tree, b).empty());
    EXPECT_EQ(aggregateOf(FileCategory::caches).itemCount, 0);

    tree.insertListing(listing(b, {file("new", 7, 7)}));
    EXPECT_TRUE(tree.isFinished());
    EXPECT_EQ(states(tree)[a.rawValue], ScanState::complete);
    EXPECT_EQ(tree.pendingDirectoryCount(), 0);
    // The 5 bytes of y and the 7 of the new file. Nothing of the old contents of b is counted
    // twice.
    EXPECT_EQ(totals(tree, a).logical, 12);
}

TEST_F(ScanTreeRemoval, OnlyFinishedFoldersStillInTheTreeReopen) {
    tree.removeNode(b);
    const auto generation = tree.generation();
    // In order: a file, a folder that is still pending, a removed folder and an unknown id. Each
    // is refused with false and leaves the generation as it was.
    for (const auto id : {y, p, b, NodeID(999)})
        EXPECT_FALSE(tree.reopenDirectory(id)) << id.description();
    EXPECT_EQ(tree.generation(), generation);
}

TEST(ScanTreeRescan, RescanAfterACancelFinishesTheRootAgain) {
    ScanTree tree("/r");
    const auto top = tree.insertListing(listing(NodeID::root, {folder("a"), folder("b")}));
    tree.insertListing(listing(top[0], {}));
    tree.cancelUnfinished();
    EXPECT_EQ(tree.rootState(), ScanState::partial);

    // The cancel left both b and the root partial. The root itself had been listed whole and only
    // lacked b, so once b is listed the root can become complete.
    ASSERT_TRUE(tree.reopenDirectory(top[1]));
    EXPECT_EQ(tree.rootState(), ScanState::scanning);
    tree.insertListing(listing(top[1], {file("f", 1, 1)}));
    EXPECT_EQ(tree.rootState(), ScanState::complete);
    EXPECT_TRUE(tree.isFinished());
}

// A listing that arrives for a folder already settled by a cancel still waits for its new
// subfolders; a second cancel settles those, and a later rescan of one of them must finish again.
TEST(ScanTreeRescan, RescanAfterCancellingALateListingFinishesTheRootAgain) {
    ScanTree tree("/r");
    const auto a = tree.insertListing(listing(NodeID::root, {folder("a")}))[0];
    tree.cancelUnfinished();
    const auto c = tree.insertListing(listing(a, {folder("c")}))[0]; // a worker still in flight
    tree.cancelUnfinished();
    ASSERT_EQ(tree.pendingDirectoryCount(), 0);

    ASSERT_TRUE(tree.reopenDirectory(c));
    tree.insertListing(listing(c, {file("f", 1, 1)}));
    // The rows are the root, a, c and the new file. Folders a and the root were settled by a
    // cancel twice, and still the rescan of c carries completion up through both.
    EXPECT_EQ(states(tree), (std::vector<ScanState>{ScanState::complete, ScanState::complete,
                                                    ScanState::complete, ScanState::complete}));
    EXPECT_EQ(tree.pendingDirectoryCount(), 0);
    EXPECT_TRUE(tree.isFinished());
}

TEST_F(ScanTreeRemoval, DrainsListEachChangedNodeOnce) {
    EXPECT_TRUE(tree.drainDirtyNodes().empty());
    // A new classification marks the node itself but none of its ancestors. The second change of y
    // neither adds another row nor moves it behind x.
    tree.setClassification(y, classified(FileCategory::trash));
    tree.setClassification(x, classified(FileCategory::trash));
    tree.setClassification(y, classified(FileCategory::logs));
    const auto rows = tree.drainDirtyNodes();
    EXPECT_EQ(ids(rows), (std::vector<std::uint32_t>{y.rawValue, x.rawValue}));
    EXPECT_EQ(rows[0].classification.category, FileCategory::logs) << "rows hold the values at the drain";
    EXPECT_TRUE(tree.drainDirtyNodes().empty());
}

// A drain larger than the run it fills under one hold of the lock still gives every changed node
// once, in the order first changed, with its values at the drain; the count says what waits.
TEST(ScanTreeDrain, LargeDrainsGiveEachChangedNodeOnceInOrder) {
    ScanTree tree("/r");
    std::vector<std::string> names;
    for (int index = 0; index < 10'000; ++index)
        names.push_back("f" + std::to_string(index));
    std::vector<NodeInsertion> entries;
    for (const auto& name : names)
        entries.push_back(file(name, 1, 1));
    const auto inserted = tree.insertListing(listing(NodeID::root, entries));
    // The 10,000 files plus the root, whose totals changed. The root comes first in the drain and
    // has id 0, so each file's id is its index in the names plus one.
    EXPECT_EQ(tree.dirtyNodeCount(), 10'001u);
    tree.setClassification(inserted[9'000], classified(FileCategory::trash));
    EXPECT_EQ(tree.dirtyNodeCount(), 10'001u) << "a node changed twice waits once";

    const auto rows = tree.drainDirtyNodes();
    EXPECT_EQ(tree.dirtyNodeCount(), 0u);
    ASSERT_EQ(rows.size(), 10'001u);
    for (std::uint32_t index = 0; index < rows.size(); ++index) {
        EXPECT_EQ(rows[index].id, index);
        if (index > 0) {
            ASSERT_EQ(rows[index].name, names[index - 1]);
        }
    }
    // The entry at index 9,000 has id 9,001 and so that position in the rows. Its later change
    // shows in the row without altering the order.
    EXPECT_EQ(rows[9'001].classification.category, FileCategory::trash);
    EXPECT_TRUE(tree.drainDirtyNodes().empty());
}

TEST_F(ScanTreeRemoval, DrainedRowsPutBackComeInTheNextDrain) {
    tree.removeNode(a);
    const auto failedSave = tree.drainDirtyNodes();
    ASSERT_FALSE(failedSave.empty());
    // The node x is now waiting again and is also among the rows to be put back, so putting them
    // back must not queue it twice.
    tree.setClassification(x, classified(FileCategory::trash)); // changed again before the put-back
    const auto generation = tree.generation();

    tree.requeueDrained(failedSave);
    EXPECT_EQ(tree.generation(), generation) << "putting marks back changes no node";
    const auto retried = tree.drainDirtyNodes();
    std::set<std::uint32_t> expected;
    for (const auto& row : failedSave)
        expected.insert(row.id);
    const auto retriedIDs = ids(retried);
    // The two drains are compared as sets because the order after putting rows back is not part of
    // the check. The size check that follows rules out duplicates, which a set would hide.
    EXPECT_EQ(std::set<std::uint32_t>(retriedIDs.begin(), retriedIDs.end()), expected);
    EXPECT_EQ(retried.size(), expected.size()) << "each row once";
    EXPECT_TRUE(tree.drainDirtyNodes().empty());

    // A tree rebuilt from everything that reached storage is whole.
    const std::vector<PersistedNode> stored = tree.allPersistedNodes();
    EXPECT_NO_THROW(ScanTree("/r", stored));
}

TEST_F(ScanTreeRemoval, PuttingBackRowsOfUnknownNodesIsHarmless) {
    // An id beyond the tree's nodes must be passed over, leaving nothing queued.
    PersistedNode stranger;
    stranger.id = 4000;
    tree.requeueDrained(std::vector<PersistedNode>{stranger});
    EXPECT_TRUE(tree.drainDirtyNodes().empty());
}

TEST_F(ScanTreeRemoval, ARebuiltTreeEqualsTheSavedOne) {
    // Settling p first matters: unfinished rows are rebuilt as partial, so with p still pending
    // the rows of the two trees would differ.
    tree.finishDirectory(p, ScanState::skipped);
    tree.removeNode(x);
    const auto all = tree.allPersistedNodes();

    // The trailing slash on the root's path makes no difference: the paths looked up below have
    // none doubled and still resolve.
    ScanTree rebuilt("/r/", all);
    EXPECT_EQ(rebuilt.allPersistedNodes(), all);
    EXPECT_EQ(rebuilt.categoryAggregates(), tree.categoryAggregates());
    // Loading is not a change: nothing waits to be saved and the generation starts at 0. The
    // removed row of x is kept, yet its path finds nothing.
    EXPECT_TRUE(rebuilt.drainDirtyNodes().empty());
    EXPECT_EQ(rebuilt.generation(), 0u);
    EXPECT_EQ(rebuilt.pendingDirectoryCount(), 0);
    EXPECT_TRUE(rebuilt.isFinished());
    for (std::uint32_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(childIDs(rebuilt, NodeID(i)), childIDs(tree, NodeID(i))) << i;
    EXPECT_EQ(rebuilt.nodeIDForPath("/r/a/b/x"), std::nullopt);
    EXPECT_EQ(rebuilt.nodeIDForPath("/r/a/b/big"), big);

    // Handed over in runs of every size, some of them empty, the rows make the same tree.
    for (const std::size_t run : {std::size_t{1}, std::size_t{2}, std::size_t{3}, all.size()}) {
        SCOPED_TRACE(run);
        // This constructor passes a function to the callback, which calls it once for each run of
        // rows. With the 8 rows here and a run of 3, the runs are 3, 3 and 2, and std::min keeps
        // the last within the rows.
        const ScanTree runs("/r/", [&](const ScanTree::RowRuns& attach) {
            for (std::size_t first = 0; first < all.size(); first += run) {
                attach(std::span(all).subspan(first, std::min(run, all.size() - first)));
                attach({});
            }
        });
        EXPECT_EQ(runs.allPersistedNodes(), all);
        EXPECT_EQ(runs.categoryAggregates(), tree.categoryAggregates());
        EXPECT_TRUE(runs.isFinished());
        for (std::uint32_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(childIDs(runs, NodeID(i)), childIDs(tree, NodeID(i))) << i;
    }
}

TEST(ScanTreeSnapshot, UnfinishedRowsComeBackPartial) {
    ScanTree tree("/r");
    const auto top = tree.insertListing(listing(NodeID::root, {folder("a"), folder("b")}));
    tree.insertListing(listing(top[0], {folder("c")}));
    const ScanTree rebuilt("/r", tree.allPersistedNodes());
    // The root and a were scanning, b and c pending. No scan is at work on a rebuilt tree, so
    // waiting states would never settle; all four become partial and the tree counts as finished.
    EXPECT_EQ(states(rebuilt), std::vector<ScanState>(4, ScanState::partial));
    EXPECT_TRUE(rebuilt.isFinished());
}

// A folder listed in part, rebuilt from its rows, stays partial after a rescan below it, as it does
// in the tree that was saved, until it is listed again whole. So does a folder a cancel cut short,
// since the rows do not tell the two apart, though the saved tree completes it.
TEST(ScanTreeSnapshot, AFolderStoredPartialStaysSoAfterARescanBelowIt) {
    ScanTree saved("/r");
    const auto top = saved.insertListing(listing(NodeID::root, {folder("a"), folder("b")}));
    const auto a = top[0];
    auto inPart = listing(a, {folder("sub")});
    // One unexamined file makes the listing of a incomplete, so a stays partial even when sub is
    // complete.
    inPart.unexaminedFiles = 1;
    const auto sub = saved.insertListing(inPart)[0];
    saved.insertListing(listing(sub, {}));
    saved.insertListing(listing(top[1], {folder("cut")}));
    saved.cancelUnfinished();
    const auto b = top[1];
    // The rows must be taken before the loop, which changes the saved tree first. Ids survive the
    // rebuild, so sub, cut, a and b name the same folders in both trees.
    ScanTree rebuilt("/r", saved.allPersistedNodes());
    const auto cut = *rebuilt.nodeIDForPath("/r/b/cut");

    struct Case {
        const char* name;
        // A reference, so the loop works on the two trees themselves and its changes carry from
        // one step to the next.
        ScanTree& tree;
        ScanState cancelledFolder;
    };
    for (const auto& [name, tree, cancelledFolder] :
         {Case{"saved", saved, ScanState::complete}, Case{"rebuilt", rebuilt, ScanState::partial}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(tree.reopenDirectory(sub));
        tree.insertListing(listing(sub, {file("new", 1, 1)}));
        EXPECT_EQ(states(tree)[a.rawValue], ScanState::partial);
        ASSERT_TRUE(tree.reopenDirectory(cut));
        tree.insertListing(listing(cut, {}));
        EXPECT_EQ(states(tree)[b.rawValue], cancelledFolder);
        EXPECT_TRUE(tree.isFinished());

        // Reopening a drops its old contents and the new listing is whole, which clears the
        // partial state in both trees.
        ASSERT_TRUE(tree.reopenDirectory(a));
        tree.insertListing(listing(a, {}));
        ASSERT_TRUE(tree.reopenDirectory(b));
        tree.insertListing(listing(b, {}));
        EXPECT_EQ(states(tree)[a.rawValue], ScanState::complete);
        EXPECT_EQ(states(tree)[b.rawValue], ScanState::complete);
        EXPECT_TRUE(tree.isFinished());
    }
}

TEST(ScanTreeSnapshot, RowsThatDoNotDescribeATreeAreRefused) {
    const auto row = [](std::uint32_t id, std::uint32_t parent) {
        PersistedNode node;
        node.id = id;
        node.parentID = parent;
        node.flags = NodeFlags::directory;
        return node;
    };
    const auto named = [](PersistedNode node, std::string name) {
        node.name = std::move(name);
        return node;
    };
    constexpr auto none = NodeID::absentRawValue;
    struct Case {
        std::vector<PersistedNode> rows;
        std::string detail;
    };
    // Ids must equal the row's position, the first row must be a root without a parent, and every
    // other parent must have a smaller id. For each row the id is checked first, then the parent,
    // then the name, as the cases with two faults show. Child names must be a single path
    // component, while a root may be called "/". Names with a NUL byte are built with an explicit
    // length, since the literal alone would end at that byte.
    const std::vector<Case> cases{
        {{}, "Missing root node"},
        {{row(1, none)}, "Missing root node"},
        {{row(0, 0)}, "Missing root node"},
        {{row(0, none), row(2, 0)}, "Non-dense node identifiers"},
        {{row(0, none), row(1, 1)}, "Parent must precede child"},
        {{row(0, none), row(1, 5)}, "Parent must precede child"},
        {{row(0, none), row(2, 5)}, "Non-dense node identifiers"}, // the id is checked before the parent
        {{named(row(0, none), "/"), named(row(1, 0), "")}, "Invalid node name"},
        {{named(row(0, none), "/"), named(row(1, 0), ".")}, "Invalid node name"},
        {{named(row(0, none), "/"), named(row(1, 0), "..")}, "Invalid node name"},
        {{named(row(0, none), "/"), named(row(1, 0), "a/../../etc")}, "Invalid node name"},
        {{named(row(0, none), "/"), named(row(1, 0), "/")}, "Invalid node name"},
        {{named(row(0, none), "/"), named(row(1, 0), std::string("a\0b", 3))}, "Invalid node name"},
        {{named(row(0, none), std::string("r\0", 2))}, "Invalid node name"},
        {{named(row(0, none), "r"), named(row(1, 0), "ok"), named(row(2, 1), "..")}, "Invalid node name"},
        {{named(row(0, none), "r"), named(row(1, 7), "..")}, "Parent must precede child"},
    };
    // All the rows at once, and one row a run.
    const std::vector<std::function<void(const std::vector<PersistedNode>&)>> makings{
        [](const auto& rows) { const ScanTree tree("/r", rows); },
        [](const auto& rows) {
            // For the case without rows this loop never calls attach, and the missing root must be
            // reported all the same.
            const ScanTree tree("/r", [&rows](const ScanTree::RowRuns& attach) {
                for (const auto& row : rows)
                    attach(std::span(&row, 1));
            });
        },
    };
    for (const auto& make : makings)
        for (const auto& c : cases) {
            // The exception is caught by hand because its detail, its kind and its message are all
            // compared. Reaching the line after make() means the rows were accepted, which is
            // recorded as a failure without stopping the other cases.
            try {
                make(c.rows);
                ADD_FAILURE() << c.detail;
            } catch (const ScanTreeError& error) {
                EXPECT_EQ(error, ScanTreeError::invalidSnapshot(c.detail));
                EXPECT_EQ(error.which(), ScanTreeError::Case::invalidSnapshot);
                EXPECT_EQ(error.message(),
                          "The saved scan could not be loaded (" + c.detail + "). Run a new scan.");
            }
        }
}

TEST(ScanTreeSnapshot, NamesThatStayInsideTheirFolderAreKept) {
    ScanTree tree("/");
    // Only the exact names "." and ".." are refused, so other names that begin with a dot must
    // load. The files below add a byte that is not UTF-8 and a name of one space.
    const auto top = tree.insertListing(listing(NodeID::root, {folder("..."), folder(".hidden")}));
    tree.insertListing(listing(top[0], {file("caf\xC3\xA9 \xFF", 1, 1, FileCategory::caches),
                                        file(" ", 1, 1, FileCategory::caches)}));
    auto rows = tree.allPersistedNodes();
    PersistedNode group; // a small-items node has no name
    // The row count before the push is the next free id, 5, which keeps the ids dense. The empty
    // name is accepted here because the flags mark a group; on a folder it would be refused.
    group.id = static_cast<std::uint32_t>(rows.size());
    group.parentID = top[1].rawValue;
    group.flags = NodeFlags::smallItems;
    rows.push_back(group);
    const ScanTree rebuilt("/", rows);
    EXPECT_EQ(rebuilt.path(NodeID(3)), "/.../caf\xC3\xA9 \xFF");
    EXPECT_EQ(rebuilt.nodeCount(), rows.size());
}

TEST(ScanTreeSnapshot, RemovedRowsAreNeitherAttachedNorCounted) {
    ScanTree tree("/r");
    const auto f = tree.insertListing(listing(NodeID::root, {file("gone", 10, 10, FileCategory::caches),
                                                             file("kept", 1, 1, FileCategory::logs)}))[0];
    tree.removeNode(f);
    const ScanTree rebuilt("/r", tree.allPersistedNodes());
    // The kept file still has id 2: the removed row occupies id 1 without being listed as a child,
    // and its 10 bytes of caches appear in no category.
    EXPECT_EQ(childIDs(rebuilt, NodeID::root), std::vector<NodeID>{NodeID(2)});
    EXPECT_EQ(rebuilt.categoryAggregates(), (std::vector<CategoryAggregate>{{FileCategory::logs, 1, 1, 1}}));
}

} // namespace
} // namespace sorvik

/*
 * Builds small scan trees by hand and checks the ids, states, totals, category aggregates and
 * persisted rows that come out of them. A test usually inserts a listing for the root, takes the
 * ids returned for its entries, and addresses later listings, removals or finishes to those ids.
 * Sizes, counts and states are expected to climb from the changed folder to the root, so many
 * checks look at the ancestors as well as at the node touched. Every test makes its own trees, so
 * no state passes between tests.
 */
#include "ScanTreeBuilders.hpp"
#include "SorvikCore/ScanTree.hpp"

#include <gtest/gtest.h>
#include <limits>

namespace sorvik {
namespace {

using namespace sorvik::testing;

// Gives 0 both for a category without an aggregate and for one whose count is zero, so callers
// need not care whether an emptied category stays in the list.
std::int64_t categoryItems(const ScanTree& tree, FileCategory category) {
    for (const auto& aggregate : tree.categoryAggregates())
        if (aggregate.category == category)
            return aggregate.itemCount;
    return 0;
}

// An absent category comes back as a zeroed aggregate that still carries the category, so it can
// be compared directly. The sizes in a CategoryAggregate stand allocated first, then logical, the
// reverse of Totals.
CategoryAggregate aggregateOf(const ScanTree& tree, FileCategory category) {
    for (const auto& aggregate : tree.categoryAggregates())
        if (aggregate.category == category)
            return aggregate;
    return {category, 0, 0, 0};
}

TEST(ScanTree, NewTreeHoldsOnePendingRoot) {
    struct Case {
        std::string given, rootPath, rootName;
    };
    // The path is normalised before it is kept: a trailing slash goes, doubled slashes collapse,
    // "." is dropped and "ann/.." cancels out, which leaves "/Users/bob". The name is the last
    // component, except that "/" is its own name.
    for (const auto& c : std::vector<Case>{{"/", "/", "/"},
                                           {"/Users/ann/", "/Users/ann", "ann"},
                                           {"//Users/./ann/../bob", "/Users/bob", "bob"}}) {
        ScanTree tree(c.given, classified(FileCategory::userData), 12.5);
        EXPECT_EQ(tree.rootPath(), c.rootPath);
        EXPECT_EQ(tree.nodeCount(), 1u);
        EXPECT_EQ(tree.rootState(), ScanState::pending);
        EXPECT_FALSE(tree.isFinished());
        // The root counts as a folder still to be listed, so the count starts at 1 and a new tree
        // can't look finished.
        EXPECT_EQ(tree.pendingDirectoryCount(), 1);
        EXPECT_EQ(tree.generation(), 0u);
        EXPECT_TRUE(tree.categoryAggregates().empty()) << "the root is not counted in a category";

        // The root is marked dirty from the start, so the first drain returns it before any
        // listing has arrived.
        const auto rows = tree.drainDirtyNodes();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].id, 0u);
        EXPECT_EQ(rows[0].parentID, NodeID::absentRawValue);
        EXPECT_EQ(rows[0].name, c.rootName);
        EXPECT_EQ(rows[0].flags, NodeFlags::directory);
        EXPECT_EQ(rows[0].modified, 12.5);
        EXPECT_EQ(rows[0].newestModified, 12.5);
        EXPECT_EQ(rows[0].classification, classified(FileCategory::userData));
    }
}

TEST(ScanTree, EmptyListingOfTheRootFinishesTheTree) {
    ScanTree tree("/");
    // With no children to wait for, the root goes straight from pending to complete. No ids come
    // back because there were no entries, yet the insertion still raises the generation from 0 to
    // 1.
    EXPECT_TRUE(tree.insertListing(listing(NodeID::root, {})).empty());
    EXPECT_EQ(tree.rootState(), ScanState::complete);
    EXPECT_EQ(tree.pendingDirectoryCount(), 0);
    EXPECT_TRUE(tree.isFinished());
    EXPECT_EQ(tree.generation(), 1u);
}

TEST(ScanTree, ListingGivesEntryIdsInOrderAndChildrenNewestFirst) {
    ScanTree tree("/r");
    const auto ids = tree.insertListing(listing(NodeID::root, {file("a"), file("b")}, {group(3)}));
    // Only entries have their ids returned. The group also becomes a node, with id 3, but a caller
    // sees it only through the child list.
    ASSERT_EQ(ids, (std::vector<NodeID>{NodeID(1), NodeID(2)}));
    EXPECT_EQ(childIDs(tree, NodeID::root), (std::vector<NodeID>{NodeID(3), NodeID(2), NodeID(1)}));
    EXPECT_EQ(tree.nodeCount(), 4u);
}

TEST(ScanTree, FileSizesRollUpToEveryAncestorAndTheirCategory) {
    ScanTree tree("/r");
    const auto a = tree.insertListing(listing(NodeID::root, {folder("a")}))[0];
    auto sub = folder("b");
    sub.logicalSize = 1000;   // a folder's own logical size is never counted; its own blocks are, as du
    sub.allocatedSize = 4096; // counts them, in the folder and above it but in no category
    const auto b = tree.insertListing(listing(a, {sub, file("x", 10, 20, FileCategory::logs)}))[0];
    tree.insertListing(listing(b, {file("big", 1000, 4096, FileCategory::caches)}, {group(5, 50, 60)}));

    // Totals run logical, allocated, files, directories, children. For b the logical size is 1000
    // + 50, the allocated size is its own 4096 plus 4096 + 60, and the files are 1 + 5. The sizes
    // passed to a group are for the whole group, not for each item.
    EXPECT_EQ(totals(tree, b), (Totals{1050, 4096 + 4156, 6, 0, 6}));
    // Here x adds 10 and 20 and one file to what b holds. The directory count covers all levels
    // below, so the root has 2, while the child count covers only direct children, so the root has
    // 1.
    EXPECT_EQ(totals(tree, a), (Totals{1060, 4096 + 4176, 7, 1, 2}));
    EXPECT_EQ(totals(tree, NodeID::root), (Totals{1060, 4096 + 4176, 7, 2, 1}));
    EXPECT_EQ(aggregateOf(tree, FileCategory::caches),
              (CategoryAggregate{FileCategory::caches, 4096, 1000, 1}));
    EXPECT_EQ(aggregateOf(tree, FileCategory::logs), (CategoryAggregate{FileCategory::logs, 20, 10, 1}));
    EXPECT_EQ(aggregateOf(tree, FileCategory::unknown),
              (CategoryAggregate{FileCategory::unknown, 60, 50, 5}));
    EXPECT_EQ(tree.rootState(), ScanState::complete);
}

TEST(ScanTree, SmallItemGroups) {
    struct Case {
        std::int64_t count;
        std::size_t nodesAdded;
        std::int64_t childCount, fileCount;
    };
    // The last case goes past the 32-bit limit twice: the group's own count is cut to maxCount,
    // and adding the file "one" must then stop at maxCount instead of wrapping round.
    const auto maxCount = std::int64_t{std::numeric_limits<std::int32_t>::max()};
    for (const auto& c : std::vector<Case>{
             {0, 0, 1, 1}, {-3, 0, 1, 1}, {5, 1, 6, 6}, {maxCount + 10, 1, maxCount, maxCount}}) {
        ScanTree tree("/r");
        tree.insertListing(listing(NodeID::root, {file("one")}, {group(c.count, 100, 200)}));
        // The fixed 2 stands for the root and the file "one".
        EXPECT_EQ(tree.nodeCount(), 2 + c.nodesAdded) << c.count;
        const auto root = totals(tree, NodeID::root);
        EXPECT_EQ(root.children, c.childCount) << c.count;
        EXPECT_EQ(root.files, c.fileCount) << c.count;
        // The file has no size of its own, so the root's 100 can come only from the group. A group
        // with a count of zero or less loses its sizes along with its node.
        EXPECT_EQ(root.logical, c.nodesAdded ? 100 : 0) << c.count;
        if (c.nodesAdded) {
            // Groups are stored after the entries of their listing, so the group is the last row.
            const auto row = tree.allPersistedNodes().back();
            EXPECT_EQ(row.flags, NodeFlags::smallItems);
            EXPECT_EQ(row.state, ScanState::complete);
            EXPECT_EQ(row.name, "");
            EXPECT_EQ(row.fileCount, std::min(c.count, maxCount));
        }
    }
}

TEST(ScanTree, ListingsOfEveryShapeAreInsertedWhole) {
    const auto chunk = ChunkedColumn<NodeID>::chunkSize;
    struct Case {
        const char* what;
        std::size_t files;
        std::size_t nameLength;
        std::int64_t groups;
    };
    // The shapes vary the number of rows against the column chunk size and the length of names
    // separately, so that storing rows and storing names are each pushed past one unit of storage.
    for (const auto& c : {Case{"a few files and groups", 5, 12, 2}, Case{"only groups", 0, 0, 3},
                          Case{"more rows than a column chunk", chunk + 10, 12, 2},
                          Case{"a name too long to share a block", 3, 70'000, 1},
                          Case{"names filling more than a block", 20, 60'000, 0}}) {
        SCOPED_TRACE(c.what);
        // The names are complete before the first entry is made, so growth of this vector can't
        // move a string between making an entry and inserting it.
        std::vector<std::string> names;
        std::vector<NodeInsertion> entries;
        for (std::size_t i = 0; i < c.files; ++i) {
            const auto index = std::to_string(i);
            // The subtraction is unsigned, so nameLength must be at least the number of digits in
            // the index. Length 12 and index 7 give eleven n's and a 7. The case with length 0 has
            // no files and never gets here.
            names.push_back(std::string(c.nameLength - index.size(), 'n') + index);
        }
        // File i has logical size i + 1, so a row that ended up in the wrong place shows by its
        // size as well as its name.
        for (std::size_t i = 0; i < c.files; ++i)
            entries.push_back(
                file(names[i], static_cast<std::int64_t>(i) + 1, 4096, FileCategory::documents));
        std::vector<SmallItemsSummary> groups(static_cast<std::size_t>(c.groups),
                                              group(3, 100, 4096, FileCategory::documents));
        groups.push_back(group(0)); // a group of none adds no node

        ScanTree tree("/r");
        const auto ids = tree.insertListing(listing(NodeID::root, entries, groups));
        ASSERT_EQ(ids.size(), c.files);
        const auto rowCount = c.files + static_cast<std::size_t>(c.groups);
        ASSERT_EQ(tree.nodeCount(), 1 + rowCount);

        // Groups come after the entries, and each node before the one inserted before it.
        std::vector<NodeID> newestFirst;
        // Ids run from 1 to rowCount because the root holds 0; counting down gives the expected
        // child order.
        for (auto id = rowCount; id > 0; --id)
            newestFirst.push_back(NodeID(static_cast<std::uint32_t>(id)));
        EXPECT_EQ(childIDs(tree, NodeID::root), newestFirst);
        // Rows stand in id order, so the row of entry i is at i + 1.
        const auto rows = tree.allPersistedNodes();
        for (std::size_t i = 0; i < c.files; ++i) {
            ASSERT_EQ(ids[i], NodeID(static_cast<std::uint32_t>(i + 1)));
            ASSERT_EQ(rows[i + 1].name, names[i]) << i;
            ASSERT_EQ(rows[i + 1].logicalSize, static_cast<std::int64_t>(i) + 1) << i;
        }
        for (auto i = c.files + 1; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].flags, NodeFlags::smallItems);
            EXPECT_EQ(rows[i].fileCount, 3);
        }

        const auto files = static_cast<std::int64_t>(c.files);
        // The file sizes 1 to n sum to n(n + 1) / 2, and each group adds 100. With 5 files and 2
        // groups that is 15 + 200 = 215.
        const auto sizes = files * (files + 1) / 2 + 100 * c.groups;
        // A group counts as its 3 items in both the files and the children, not as one node: 5
        // files and 2 groups give 11 of each, though only 7 nodes were added.
        EXPECT_EQ(totals(rows[0]), (Totals{.logical = sizes,
                                           .allocated = 4096 * (files + c.groups),
                                           .files = files + 3 * c.groups,
                                           .directories = 0,
                                           .children = files + 3 * c.groups}));
        EXPECT_EQ(aggregateOf(tree, FileCategory::documents),
                  (CategoryAggregate{FileCategory::documents, 4096 * (files + c.groups), sizes,
                                     files + 3 * c.groups}));
        EXPECT_EQ(tree.rootState(), ScanState::complete);
        // The new rows and the root, whose totals changed, are each drained once.
        EXPECT_EQ(tree.drainDirtyNodes().size(), 1 + rowCount);
    }
}

TEST(ScanTree, ListingsForUnknownOrRemovedFoldersChangeNothing) {
    ScanTree tree("/r");
    const auto a = tree.insertListing(listing(NodeID::root, {folder("a"), folder("b")}))[0];
    tree.removeNode(a);
    // Both values are read after the removal, so the checks below see only what the rejected
    // listings do.
    const auto generation = tree.generation();
    const auto count = tree.nodeCount();
    // The three ids are a removed folder, a number that was never handed out, and the raw value
    // that stands for no node.
    for (const auto directory : {a, NodeID(99), NodeID(NodeID::absentRawValue)}) {
        EXPECT_TRUE(tree.insertListing(listing(directory, {file("x", 1, 1)})).empty());
        EXPECT_EQ(tree.generation(), generation);
        EXPECT_EQ(tree.nodeCount(), count);
    }
}

// Listings inserted together in one hold of the lock make the tree they make one after another,
// both while the columns' first chunks still grow and past them.
TEST(ScanTree, ListingsInsertedTogetherEqualThoseInsertedOneByOne) {
    const auto chunk = ChunkedColumn<NodeID>::chunkSize;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < chunk + 5; ++i)
        names.push_back("f" + std::to_string(i));
    // Without the extra files the rows fit in the first chunk; with chunk + 5 of them the root's
    // listing has already gone past it before the batch of listings is inserted.
    for (const std::size_t before : {std::size_t{0}, chunk + 5}) {
        SCOPED_TRACE(before);
        std::vector<PersistedNode> rows[2];
        // The same steps run once listing by listing and once in a single call, and the rows of
        // both runs are kept for the comparison after the loop.
        for (const bool together : {false, true}) {
            ScanTree tree("/r");
            ScanTree::InsertionBatch batch(tree);
            std::vector<NodeInsertion> top{folder("a"), folder("b"), folder("gone"), folder("c")};
            for (std::size_t i = 0; i < before; ++i)
                top.push_back(file(names[i], 1, 4096, FileCategory::documents));
            const auto folders = tree.insertListing(listing(NodeID::root, top), batch);
            // The folder is removed after its id was handed out but before its listing comes, and
            // that listing must be ignored in the middle of the batch.
            tree.removeNode(folders[2]);
            // A later listing's rows may make the first chunks grow after an earlier one's are
            // reserved.
            std::vector<NodeInsertion> many;
            for (std::size_t i = 0; i < 40; ++i)
                many.push_back(file(names[i], 2, 4096));
            const std::vector<DirectoryListing> listings{
                listing(folders[0], {file("x", 10, 4096, FileCategory::largeMedia)}, {group(3, 30, 8192)}),
                listing(folders[1], {}), listing(folders[1], many),
                listing(folders[2], {file("lost", 5, 4096)}), // removed: adds nothing
                listing(folders[3], {folder("d"), file("y", 7, 4096, FileCategory::archives)})};
            std::vector<NodeID> last;
            if (together) {
                // The single call returns the ids of the last listing only, which is also what the
                // loop below leaves in last. Hence the two ids, for d and y.
                last = tree.insertListings(listings, batch);
            } else {
                for (const auto& one : listings)
                    last = tree.insertListing(one, batch);
            }
            ASSERT_EQ(last.size(), 2u);
            EXPECT_EQ(tree.node(last[0])->name, "d");
            EXPECT_EQ(tree.node(last[1])->name, "y");
            // Rows are compared only after publishing, because a batch holds back folder
            // completion until then.
            tree.publish(batch);
            rows[together ? 1 : 0] = tree.allPersistedNodes();
            // The group in the same listing was given no category, so its 3 items don't count
            // here.
            EXPECT_EQ(aggregateOf(tree, FileCategory::largeMedia).itemCount, 1);
            EXPECT_EQ(states(tree)[folders[0].rawValue], ScanState::complete);
        }
        EXPECT_EQ(rows[1], rows[0]);
    }
    ScanTree tree("/r");
    ScanTree::InsertionBatch batch(tree);
    EXPECT_TRUE(tree.insertListings({}, batch).empty());
    EXPECT_EQ(tree.nodeCount(), 1u);
}

TEST(ScanTree, FolderCompletesOnceEveryPendingChildFinishesWhateverItsState) {
    for (const auto state : {ScanState::partial, ScanState::inaccessible, ScanState::skipped}) {
        ScanTree tree("/r");
        const auto ids = tree.insertListing(listing(NodeID::root, {folder("a"), folder("b")}));
        EXPECT_EQ(tree.rootState(), ScanState::scanning);
        EXPECT_EQ(tree.pendingDirectoryCount(), 3) << "the scanning root and its two folders";

        tree.finishDirectory(ids[0], state, NodeFlags::otherVolume);
        EXPECT_EQ(tree.rootState(), ScanState::scanning);
        EXPECT_EQ(tree.pendingDirectoryCount(), 2);
        EXPECT_TRUE(tree.allPersistedNodes()[1].flags.contains(NodeFlags::otherVolume));

        // This empty listing finishes b and, as b was the last child waited for, the root too. The
        // count therefore falls from 2 to 0 in one step.
        tree.insertListing(listing(ids[1], {}));
        EXPECT_EQ(states(tree), (std::vector<ScanState>{ScanState::complete, state, ScanState::complete}));
        EXPECT_EQ(tree.pendingDirectoryCount(), 0);
        EXPECT_TRUE(tree.isFinished());
    }
}

// A folder whose listing left out an entry it could not examine was read in part: it ends partial
// once nothing below it waits, and again after a rescan below it; listed again whole, it is complete.
// Its ancestors were read whole.
TEST(ScanTree, AFolderListedInPartEndsPartial) {
    ScanTree tree("/r");
    const auto top = tree.insertListing(listing(NodeID::root, {folder("a"), folder("b")}));
    const auto a = top[0];
    auto inPart = listing(a, {file("seen", 1, 1), folder("sub")});
    inPart.unexaminedFiles = 1;
    const auto sub = tree.insertListing(inPart)[1];
    EXPECT_EQ(states(tree)[a.rawValue], ScanState::scanning) << "its subfolder is still waited for";
    tree.insertListing(listing(sub, {}));
    tree.insertListing(listing(top[1], {}));
    // The states are in id order: the root, a, b, seen, sub.
    EXPECT_EQ(states(tree),
              (std::vector<ScanState>{ScanState::complete, ScanState::partial, ScanState::complete,
                                      ScanState::complete, ScanState::complete}));
    EXPECT_EQ(tree.pendingDirectoryCount(), 0);
    EXPECT_TRUE(tree.isFinished());

    // Reopening a folder also sets its finished ancestors back to scanning. The note that a was
    // read in part outlives this, so a returns to partial when sub is done.
    ASSERT_TRUE(tree.reopenDirectory(sub));
    EXPECT_EQ(states(tree)[a.rawValue], ScanState::scanning);
    tree.insertListing(listing(sub, {file("new", 1, 1)}));
    EXPECT_EQ(states(tree)[a.rawValue], ScanState::partial);
    EXPECT_EQ(tree.rootState(), ScanState::complete);

    // Reopening a itself is what lets the note go: the new listing reports nothing unexamined, so
    // a ends complete.
    ASSERT_TRUE(tree.reopenDirectory(a));
    tree.insertListing(listing(a, {file("seen", 1, 1)}));
    EXPECT_EQ(states(tree)[a.rawValue], ScanState::complete);
    EXPECT_TRUE(tree.isFinished());
}

// The entries a folder named but could not examine count, without a size, as the files or folders
// the listing named them, in it and every folder above it, and in no category: its totals are
// lower bounds. A rescan below it keeps them; listed again, it counts what the new listing names.
TEST(ScanTree, AFolderListedInPartCountsTheEntriesItCouldNotExamine) {
    ScanTree tree("/r");
    const auto a = tree.insertListing(listing(NodeID::root, {folder("a")}))[0];
    auto inPart = listing(a, {file("seen", 10, 20, FileCategory::logs), folder("sub")});
    inPart.unexaminedFiles = 3;
    inPart.unexaminedFolders = 1;
    const auto sub = tree.insertListing(inPart)[1];
    tree.insertListing(listing(sub, {file("deep", 1, 1)}));
    // Files are seen, deep and 3 unexamined, which makes 5; directories are sub and 1 unexamined,
    // which makes 2. The child count stays at 2 because only entries with a node are counted
    // there.
    EXPECT_EQ(totals(tree, a), (Totals{11, 21, 5, 2, 2}));
    EXPECT_EQ(totals(tree, NodeID::root), (Totals{11, 21, 5, 3, 1}));
    EXPECT_EQ(categoryItems(tree, FileCategory::logs), 1);
    EXPECT_EQ(tree.summary(0, {}).fileCount, 5);

    ASSERT_TRUE(tree.reopenDirectory(sub));
    tree.insertListing(listing(sub, {}));
    // Only deep leaves the totals: one file and the sizes 1 and 1. The 3 unexamined files and the
    // unexamined folder remain.
    EXPECT_EQ(totals(tree, a), (Totals{10, 20, 4, 2, 2}));

    ASSERT_TRUE(tree.reopenDirectory(a));
    // Reopening a clears everything below it, including the unexamined counts, and takes the same
    // amounts off the root. The root still counts a itself as one directory and one child.
    EXPECT_EQ(totals(tree, a), (Totals{}));
    EXPECT_EQ(totals(tree, NodeID::root), (Totals{0, 0, 0, 1, 1}));
    auto again = listing(a, {file("seen", 10, 20, FileCategory::logs)});
    again.unexaminedFiles = 1;
    tree.insertListing(again);
    // The two files are seen and the one unexamined now; the earlier 3 and 1 must not be added to
    // it.
    EXPECT_EQ(totals(tree, NodeID::root), (Totals{10, 20, 2, 1, 1}));

    tree.removeNode(a);
    // Removal has to subtract the unexamined file too, though it has no node of its own; otherwise
    // the root would be left with one file.
    EXPECT_EQ(totals(tree, NodeID::root), (Totals{}));
}

// Held in a batch, such a folder is unfinished until the batch is published, and then partial.
TEST(ScanTree, ABatchedFolderListedInPartEndsPartialWhenPublished) {
    ScanTree tree("/r");
    const auto a = tree.insertListing(listing(NodeID::root, {folder("a")}))[0];
    ScanTree::InsertionBatch batch(tree);
    std::vector<DirectoryListing> listings{listing(a, {file("seen", 1, 1)})};
    listings[0].unexaminedFolders = 1;
    tree.insertListings(listings, batch);
    EXPECT_EQ(states(tree)[a.rawValue], ScanState::scanning);
    tree.publish(batch);
    EXPECT_EQ(states(tree),
              (std::vector<ScanState>{ScanState::complete, ScanState::partial, ScanState::complete}));
    EXPECT_EQ(totals(tree, NodeID::root).logical, 1);
}

TEST(ScanTree, CascadeClimbsThroughEveryFinishedLevel) {
    ScanTree tree("/r");
    const auto a =
        tree.insertListing(listing(NodeID::root, {folder("a"), folder("done", ScanState::skipped)}))[0];
    const auto b = tree.insertListing(listing(a, {folder("b")}))[0];
    const auto c = tree.insertListing(listing(b, {folder("c")}))[0];
    EXPECT_EQ(tree.pendingDirectoryCount(), 4) << "the root, a and b are scanning, c waits; skipped is final";
    // Finishing c completes b, then a, then the root within this one call. The inaccessible state
    // stays on c, and the folders above it become complete because their own listings were whole.
    tree.finishDirectory(c, ScanState::inaccessible);
    EXPECT_EQ(states(tree),
              (std::vector<ScanState>{ScanState::complete, ScanState::complete, ScanState::skipped,
                                      ScanState::complete, ScanState::inaccessible}));
    EXPECT_EQ(tree.pendingDirectoryCount(), 0);
}

TEST(ScanTree, FinishingOnlyAppliesToPendingFolders) {
    ScanTree tree("/r");
    const auto ids = tree.insertListing(listing(NodeID::root, {folder("a"), file("f")}));
    tree.insertListing(listing(ids[0], {folder("deeper")})); // a is scanning now
    const auto generation = tree.generation();
    // The ids are a folder already scanning, a file and an unknown node. All are ignored without
    // an error, and the unchanged generation shows that nothing was touched.
    for (const auto id : {ids[0], ids[1], NodeID(1000)})
        tree.finishDirectory(id, ScanState::inaccessible);
    EXPECT_EQ(tree.generation(), generation);
    EXPECT_EQ(states(tree)[1], ScanState::scanning);

    // States that don't settle a folder from outside are refused by an exception, complete among
    // them. The node is still pending afterwards, so the check comes before any change.
    for (const auto state : {ScanState::pending, ScanState::scanning, ScanState::complete})
        EXPECT_THROW(tree.finishDirectory(NodeID(3), state), std::invalid_argument);
    EXPECT_EQ(states(tree)[3], ScanState::pending);
}

TEST(ScanTree, ListingOfAFinishedFolderAddsChildrenButKeepsItsState) {
    ScanTree tree("/r");
    const auto a = tree.insertListing(listing(NodeID::root, {folder("a")}))[0];
    tree.finishDirectory(a, ScanState::partial);
    const auto ids = tree.insertListing(listing(a, {file("late", 7, 8), folder("sub")}));
    EXPECT_EQ(ids.size(), 2u);
    EXPECT_EQ(states(tree)[1], ScanState::partial);
    EXPECT_EQ(totals(tree, NodeID::root).logical, 7);
    // Scanning folders count as well, so a count of exactly 1 also shows that neither a nor the
    // root was reopened by the late listing.
    EXPECT_EQ(tree.pendingDirectoryCount(), 1) << "the new pending folder is still waited for";
}

TEST(ScanTree, CancelSettlesEveryUnfinishedNode) {
    ScanTree tree("/r");
    const auto ids = tree.insertListing(listing(NodeID::root, {folder("a"), folder("b"), file("f")}));
    tree.insertListing(listing(ids[0], {folder("deep")}));
    // Clearing the earlier marks first means the later drain holds only what cancelling changed:
    // four folders, and not the file, which was already complete.
    tree.drainDirtyNodes();
    tree.cancelUnfinished();

    const auto all = states(tree);
    EXPECT_EQ(all, (std::vector<ScanState>{ScanState::partial, ScanState::partial, ScanState::partial,
                                           ScanState::complete, ScanState::partial}));
    EXPECT_EQ(tree.pendingDirectoryCount(), 0);
    EXPECT_TRUE(tree.isFinished());
    EXPECT_EQ(tree.drainDirtyNodes().size(), 4u) << "every settled node is saved again";

    const auto generation = tree.generation();
    tree.cancelUnfinished();
    EXPECT_EQ(tree.generation(), generation) << "nothing left to cancel";
    EXPECT_TRUE(tree.drainDirtyNodes().empty());
}

TEST(ScanTree, ClassificationChangesMoveCategoryTotals) {
    ScanTree tree("/r");
    const auto ids =
        tree.insertListing(listing(NodeID::root, {file("f", 100, 4096, FileCategory::caches), folder("d")}));
    tree.drainDirtyNodes();

    // The node's whole contribution moves: 4096 allocated, 100 logical and one item leave caches
    // and arrive in logs. Only the file's own row becomes dirty, since its ancestors' totals don't
    // depend on the category.
    tree.setClassification(ids[0], classified(FileCategory::logs));
    EXPECT_EQ(categoryItems(tree, FileCategory::caches), 0);
    EXPECT_EQ(aggregateOf(tree, FileCategory::logs), (CategoryAggregate{FileCategory::logs, 4096, 100, 1}));
    EXPECT_EQ(tree.drainDirtyNodes().size(), 1u);

    const auto before = tree.categoryAggregates();
    tree.setClassification(ids[1], classified(FileCategory::trash));
    EXPECT_EQ(tree.categoryAggregates(), before) << "a folder is not counted by category";
    EXPECT_EQ(tree.allPersistedNodes()[ids[1].rawValue].classification, classified(FileCategory::trash));

    const auto generation = tree.generation();
    tree.setClassification(ids[1], classified(FileCategory::trash));
    tree.setClassification(NodeID(77), classified(FileCategory::logs));
    EXPECT_EQ(tree.generation(), generation) << "the same classification or an unknown node changes nothing";
}

TEST(ScanTree, RefinedClassificationAndMarkersReplaceTheFolders) {
    ScanTree tree("/r");
    const auto a = tree.insertListing(listing(NodeID::root, {folder("a")}))[0];
    auto first = listing(a, {file("package.json")});
    first.markers = ProjectMarkers::nodePackage;
    first.refinedClassification = classified(FileCategory::developerArtifacts);
    tree.insertListing(first);
    auto row = tree.allPersistedNodes()[a.rawValue];
    EXPECT_EQ(row.markers, ProjectMarkers::nodePackage);
    EXPECT_EQ(row.classification, classified(FileCategory::developerArtifacts));

    // This listing carries no refined classification, so the earlier one is kept. Markers behave
    // differently: each listing replaces them outright, and nodePackage doesn't survive beside
    // cargo.
    auto second = listing(a, {});
    second.markers = ProjectMarkers::cargo;
    tree.insertListing(second);
    row = tree.allPersistedNodes()[a.rawValue];
    EXPECT_EQ(row.markers, ProjectMarkers::cargo);
    EXPECT_EQ(row.classification, classified(FileCategory::developerArtifacts));
}

TEST(ScanTree, OnlyPropagatingFlagsReachEveryAncestor) {
    ScanTree tree("/r");
    const auto ids = tree.insertListing(listing(NodeID::root, {folder("a"), folder("sibling")}));
    const auto b = tree.insertListing(listing(ids[0], {folder("b")}))[0];
    auto inner = listing(b, {});
    // Two flags that must not travel are mixed in with the 0x0180 bits. They are dropped even on
    // b, the folder being listed, and not just on the folders above it.
    inner.propagatingFlags = NodeFlags(0x0180) | NodeFlags::hidden | NodeFlags::removed;
    tree.insertListing(inner);
    const auto rows = tree.allPersistedNodes();
    for (const auto id : {NodeID::root, ids[0], b})
        EXPECT_EQ(rows[id.rawValue].flags, NodeFlags::directory | NodeFlags(0x0180)) << id.description();
    EXPECT_EQ(rows[ids[1].rawValue].flags, NodeFlags::directory);
}

// "No date" (0) and real dates before 2001 (negative seconds) are kept apart.
TEST(ScanTree, NewestTimeIsTheLatestRealDate) {
    struct Case {
        const char* what;
        double folderTime;
        std::vector<double> fileTimes;
        double groupTime;
        double expected;
    };
    // A plain maximum would fail the undated cases: with a folder at 0 and files at -500 and -100
    // it would give 0, although the latest real date is -100. Zero must be skipped, not compared.
    const std::vector<Case> cases{
        {"later file", 100, {50, 300}, 0, 300},
        {"later group", 100, {50}, 400, 400},
        {"no dates below", 100, {0, 0}, 0, 100},
        {"old files under an undated folder", 0, {-500, -100}, 0, -100},
        {"an old folder with undated files", -900, {0}, 0, -900},
        {"old folder, older file", -900, {-1000}, 0, -900},
        {"nothing dated", 0, {0}, 0, 0},
    };
    for (const auto& c : cases) {
        ScanTree tree("/r", CompactClassification::unclassified, c.folderTime);
        std::vector<NodeInsertion> entries;
        for (const double time : c.fileTimes)
            entries.push_back(file("f", 1, 1, FileCategory::unknown, time));
        tree.insertListing(
            listing(NodeID::root, entries, {group(2, 1, 1, FileCategory::unknown, c.groupTime)}));
        EXPECT_EQ(tree.allPersistedNodes()[0].newestModified, c.expected) << c.what;
    }
}

TEST(ScanTree, EveryChangeIsMarkedForTheNextDrain) {
    ScanTree tree("/r");
    // A new tree has its root marked already; draining it here keeps that mark out of the first
    // check.
    tree.drainDirtyNodes();
    const auto ids = tree.insertListing(listing(NodeID::root, {folder("a"), file("f")}));
    auto rows = tree.drainDirtyNodes();
    std::vector<std::uint32_t> drained;
    for (const auto& row : rows)
        drained.push_back(row.id);
    EXPECT_EQ(drained, (std::vector<std::uint32_t>{1, 2, 0})) << "new nodes, then the rolled-up folder";

    tree.insertListing(listing(ids[0], {file("g", 5, 5)}));
    drained.clear();
    for (const auto& row : tree.drainDirtyNodes())
        drained.push_back(row.id);
    // The new file comes first, then its folder, then the root, following the climb of the totals.
    // The file f, id 2, is not touched and so is not drained again.
    EXPECT_EQ(drained, (std::vector<std::uint32_t>{3, 1, 0}));
}

} // namespace
} // namespace sorvik

/*
 * Checks what can be read back from a ScanTree: node records, paths, path lookup, search, category
 * totals and the summary. The fixture fills one tree with two listings, the root's first and then
 * Library's, because a listing is addressed by the id that its folder got from an earlier one.
 * Those ids are then the keys for the checks, either through the tree's own calls or through the
 * reader that read() passes to a callback. Expected sizes and counts are written as sums of the
 * fixture's entries, so changing an entry there shifts the numbers in several tests.
 */
#include "ScanTreeBuilders.hpp"
#include "SorvikCore/ScanTree.hpp"
#include "SorvikCore/ScanTreeReader.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

namespace sorvik {
namespace {

using namespace sorvik::testing;

// The fixture stores one name with each spelling, so a lookup or search that compared raw bytes
// would miss one of them.
const std::string composedE = "\xC3\xA9";    // é as one scalar
const std::string decomposedE = "e\xCC\x81"; // e and a combining acute

// /Users/ann with Music, music, Library/Caches, a group of 37 small items and a few files.
class ScanTreeReading : public ::testing::Test {
protected:
    ScanTree tree{"/Users/ann"};
    NodeID music, musicLower, library, caches, group37, cafe, notes;

    void SetUp() override {
        // Ids come back in the order of the entries. The group gets a node too, but its id is not
        // among those used from the result, so it has to be worked out separately.
        const auto top =
            tree.insertListing(listing(NodeID::root,
                                       {folder("Music"), folder("music"), folder("Library"),
                                        file("caf" + decomposedE, 10, 4096, FileCategory::documents),
                                        file("notes.txt", 20, 4096, FileCategory::documents)},
                                       {group(37, 370, 37 * 4096)}));
        music = top[0];
        musicLower = top[1];
        library = top[2];
        cafe = top[3];
        notes = top[4];
        // The group is the last node this listing adds, so its id is the count less one: root 0,
        // five entries 1 to 5, group 6. This must be read before the next listing, which adds
        // nodes 7 and 8.
        group37 = NodeID(static_cast<std::uint32_t>(tree.nodeCount() - 1));
        caches =
            tree.insertListing(listing(library, {folder("Caches"), file("CACH" + composedE, 1, 8192)}))[0];
    }

    std::vector<std::string> names(const std::vector<FileNode>& nodes) {
        std::vector<std::string> all;
        for (const auto& node : nodes)
            all.push_back(node.name);
        return all;
    }
};

TEST(ScanTreeReader, AGroupOfOneSmallItemIsNamedInTheSingular) {
    ScanTree tree{"/home/ann"};
    tree.insertListing(listing(NodeID::root, {}, {group(1, 10, 4096)}));
    const auto group = tree.node(NodeID(static_cast<std::uint32_t>(tree.nodeCount() - 1)));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->name, "1 smaller item");
}

TEST_F(ScanTreeReading, NodeRecordsOfFoldersFilesAndGroups) {
    // Ids run from 0 without gaps, so the node count itself is the first id not in use and must
    // give no record.
    EXPECT_FALSE(tree.node(NodeID(static_cast<std::uint32_t>(tree.nodeCount()))));

    const auto group = tree.node(group37);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->name, "37 smaller items");
    // A group has no path of its own and reports that of the folder holding it.
    EXPECT_EQ(group->url, "/Users/ann");
    EXPECT_EQ(group->kind, NodeKind::smallItems);
    EXPECT_EQ(group->fileCount, 37);
    EXPECT_EQ(group->parentID, NodeID::root);
    EXPECT_EQ(group->depth, 1);

    const auto root = tree.node(NodeID::root);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, "ann");
    EXPECT_EQ(root->parentID, std::nullopt);
    EXPECT_EQ(root->depth, 0);
    EXPECT_EQ(root->kind, NodeKind::directory);
    EXPECT_EQ(root->scanState, ScanState::scanning);
    // A folder's size covers everything below it, at any depth: two documents of 4096, the group's
    // 37 * 4096 and the 8192 of the file inside Library, 167936 in total.
    EXPECT_EQ(root->allocatedByteSize, 4096 + 4096 + 37 * 4096 + 8192);
    // The group counts as its 37 items and not as one child. The two items inside Library are not
    // direct children and add nothing here.
    EXPECT_EQ(root->childCount, 5 + 37);

    const auto entry = tree.node(cafe);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->url, "/Users/ann/caf" + decomposedE);
    EXPECT_EQ(entry->kind, NodeKind::file);
    EXPECT_EQ(entry->category, FileCategory::documents);
    // With no classification set, the record still has the category given at insertion, but
    // classification is empty and the node is not protected.
    EXPECT_EQ(entry->classification, std::nullopt);
    EXPECT_FALSE(entry->isProtected);
    EXPECT_EQ(entry->modifiedAt, std::nullopt);
}

TEST_F(ScanTreeReading, ProtectedCompactSafetyMarksTheRecord) {
    tree.setClassification(notes, classified(FileCategory::userData, SafetyLevel::protected_));
    EXPECT_TRUE(tree.node(notes)->isProtected);
}

TEST(ScanTreeReader, PathsNeverHoldADoubledSlash) {
    struct Case {
        std::string root;
        std::vector<std::string> chain; // folder names from the root down
        std::string expected;
    };
    const std::vector<Case> cases{
        {"/", {}, "/"},
        {"/", {"Users"}, "/Users"},
        {"/", {"Users", "ann"}, "/Users/ann"},
        {"/Users/ann", {"Music"}, "/Users/ann/Music"},
        {"/Users/ann/", {"Music", "x"}, "/Users/ann/Music/x"},
        {"/", {"", "odd"}, "/odd"}, // an empty name, which no file system gives, adds nothing
    };
    for (const auto& c : cases) {
        ScanTree tree(c.root);
        auto node = NodeID::root;
        // Every pass lists one folder below the node of the previous pass, so the chain grows
        // downwards and node ends as the deepest folder. With an empty chain it stays the root.
        for (const auto& name : c.chain)
            node = tree.insertListing(listing(node, {folder(name)}))[0];
        EXPECT_EQ(tree.path(node), c.expected);
        tree.insertListing(listing(node, {}, {group(2)}));
        const auto groupID = NodeID(static_cast<std::uint32_t>(tree.nodeCount() - 1));
        EXPECT_EQ(tree.path(groupID), c.expected) << "a group has its folder's path";
    }
    // An unknown id gives no path, rather than the root's path or an exception.
    EXPECT_EQ(ScanTree("/").path(NodeID(5)), std::nullopt);
}

TEST_F(ScanTreeReading, NodeForPath) {
    struct Case {
        std::string path;
        std::optional<NodeID> expected;
    };
    // Lookup normalizes the path first (a trailing slash, "." and ".." steps), then matches whole
    // components. "/Users/annex" therefore fails although it begins with the root's text. Names
    // compare equal under Unicode canonical equivalence, yet letter case always counts, in the
    // root's part as well.
    const std::vector<Case> cases{
        {"/Users/ann", NodeID::root},
        {"/Users/ann/", NodeID::root},
        {"/users/ANN/", std::nullopt},
        {"/Users/ann/Music", music},
        {"/Users/ann/music", musicLower},            // an exact match wins over an earlier one ignoring case
        {"/Users/ann/Library/caches", std::nullopt}, // letter case tells names apart
        {"/Users/ann/./Library/../Library/Caches", caches},
        {"/Users/ann/caf" + composedE, cafe}, // canonically equivalent to the stored decomposed name
        {"/Users/ann/CAF" + composedE, std::nullopt},
        {"/Users/ann/Library/Caches/nothing", std::nullopt},
        {"/Users/bob", std::nullopt},
        {"/Users/annex", std::nullopt},
        {"relative/path", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tree.nodeIDForPath(c.path), c.expected) << c.path;

    // Here no second folder competes for the name, so a fallback that ignored case would have a
    // single candidate and would return it. The lookup must still give nothing.
    ScanTree single("/r");
    const auto music = single.insertListing(listing(NodeID::root, {folder("Music")}))[0];
    EXPECT_EQ(single.nodeIDForPath("/r/Music"), music);
    EXPECT_EQ(single.nodeIDForPath("/r/music"), std::nullopt) << "never another item of another case";
}

TEST(ScanTreeReader, NamesThatAreNotUtf8AreFoundByTheirBytes) {
    const std::string raw = "bad\xFF"
                            "Name";
    ScanTree tree("/r");
    const auto id = tree.insertListing(listing(NodeID::root, {file(raw)}))[0];
    EXPECT_EQ(tree.nodeIDForPath("/r/" + raw), id);
    // Letter case counts for these names as well, and the next check shows that two different
    // invalid bytes stay different. Decoding both to one replacement character would make \xFE
    // find the file stored with \xFF.
    EXPECT_EQ(tree.nodeIDForPath("/r/BAD\xFF"
                                 "NAME"),
              std::nullopt);
    EXPECT_EQ(tree.nodeIDForPath("/r/bad\xFE"
                                 "Name"),
              std::nullopt);
    EXPECT_EQ(tree.path(id), "/r/" + raw);
    // Search, unlike lookup, ignores case even here: the query's "n" matches the "N" that follows
    // the invalid byte.
    EXPECT_EQ(tree.search("\xFFn", 10).size(), 1u);
}

TEST_F(ScanTreeReading, SearchIgnoresCaseAndDiacriticsAndOrdersBySize) {
    // Spaces and tabs around the query are dropped, and "cache" matches the accented name because
    // the accent is ignored. That file comes first with 8192 allocated bytes, while the unlisted
    // Caches folder has none.
    EXPECT_EQ(names(tree.search("  cache\t ", 10)), (std::vector<std::string>{"CACH" + composedE, "Caches"}));
    EXPECT_EQ(names(tree.search("CAFE", 10)), (std::vector<std::string>{"caf" + decomposedE}));
    EXPECT_EQ(names(tree.search("music", 10)), (std::vector<std::string>{"Music", "music"}))
        << "equal sizes keep ascending ids";
    EXPECT_EQ(names(tree.search("music", 1)), (std::vector<std::string>{"Music"}));
    EXPECT_EQ(names(tree.search("o", 10)).front(), "notes.txt") << "largest allocated size first";

    // A query that is blank after trimming finds nothing, rather than every node. A newline is not
    // trimmed, so "cache\n" looks for a name that contains one.
    for (const std::string query : {"", "   ", "\t \t", "cache\n"})
        EXPECT_TRUE(tree.search(query, 10).empty()) << "[" << query << "]";
    EXPECT_TRUE(tree.search("cache", 0).empty());
}

TEST_F(ScanTreeReading, SearchNeverFindsTheRootGroupsOrRemovedNodes) {
    EXPECT_TRUE(tree.search("ann", 10).empty());
    EXPECT_TRUE(tree.search("smaller", 10).empty());
    // Removing Library also hides what is below it: both names that match "cache" disappear from
    // search, and the paths through it no longer resolve.
    tree.removeNode(library);
    EXPECT_TRUE(tree.search("cache", 10).empty());
    EXPECT_EQ(tree.nodeIDForPath("/Users/ann/Library"), std::nullopt);
    EXPECT_EQ(tree.nodeIDForPath("/Users/ann/Library/Caches"), std::nullopt);
}

TEST(ScanTreeReader, TimesStoredAsZeroAreUnknown) {
    ScanTree tree("/r");
    auto entry = file("f");
    // Zero marks a time as unknown, so the test for a known time must be "not zero" and not
    // "greater than zero", or this negative value would be lost.
    entry.modified = -3600; // a real date in 2000
    entry.accessed = 0;
    entry.created = 1.5;
    const auto id = tree.insertListing(listing(NodeID::root, {entry}))[0];
    tree.read([&](const ScanTreeReader& reader) {
        EXPECT_EQ(reader.modified(id), Date{-3600});
        EXPECT_EQ(reader.newestModified(id), Date{-3600});
        EXPECT_EQ(reader.accessed(id), std::nullopt);
        EXPECT_EQ(reader.created(id), Date{1.5});
    });
    const auto node = tree.node(id);
    EXPECT_EQ(node->accessedAt, std::nullopt);
    EXPECT_EQ(node->modifiedAt, Date{-3600});
}

TEST_F(ScanTreeReading, ReaderAccessors) {
    tree.read([&](const ScanTreeReader& reader) {
        EXPECT_TRUE(reader.contains(caches));
        EXPECT_FALSE(reader.contains(NodeID(static_cast<std::uint32_t>(reader.nodeCount()))));
        // The ancestry runs from the root down and includes the node itself, so its length is the
        // depth plus one: three ids for depth 2.
        EXPECT_EQ(reader.ancestry(caches), (std::vector<NodeID>{NodeID::root, library, caches}));
        EXPECT_EQ(reader.depth(caches), 2);
        EXPECT_EQ(reader.parent(NodeID::root), std::nullopt);
        EXPECT_EQ(reader.parent(caches), library);
        EXPECT_EQ(reader.children(caches), std::vector<NodeID>{});
        // The stored name of a group is empty. The "37 smaller items" text appears in the record
        // that tree.node() returns.
        EXPECT_EQ(reader.name(group37), "");
        EXPECT_EQ(reader.size(library, SizeMode::allocated), 8192);
        EXPECT_EQ(reader.size(library, SizeMode::logical), 1);
        EXPECT_EQ(reader.state(caches), ScanState::pending);
        EXPECT_FALSE(reader.isRemoved(caches));
    });
    EXPECT_EQ(names(tree.ancestors(caches)), (std::vector<std::string>{"ann", "Library", "Caches"}));
    EXPECT_TRUE(tree.ancestors(NodeID(500)).empty());
    // Children come largest first: the file of 8192 bytes precedes Caches, which was inserted
    // before it but has size 0.
    EXPECT_EQ(names(tree.children(library)), (std::vector<std::string>{"CACH" + composedE, "Caches"}));
    EXPECT_TRUE(tree.children(NodeID(500)).empty());
}

TEST_F(ScanTreeReading, FailureInAReadBlockReleasesTheLock) {
    // A body that only throws would be deduced as returning void, so the explicit int makes this
    // the form of read() that returns a value. The exception must reach the caller, and the tree
    // must still answer the next call.
    EXPECT_THROW(tree.read([](const ScanTreeReader&) -> int { throw std::runtime_error("body"); }),
                 std::runtime_error);
    EXPECT_EQ(tree.nodeCount(), 9u);
}

TEST_F(ScanTreeReading, CategoryAggregatesLeaveOutEmptyCategoriesLargestFirst) {
    const auto aggregates = tree.categoryAggregates();
    ASSERT_EQ(aggregates.size(), 2u);
    // After the category come allocated bytes, logical bytes and the item count. Unknown holds the
    // group and the file in Library: 370 + 1 logical bytes and 37 + 1 items. Folders are not
    // counted as items.
    EXPECT_EQ(aggregates[0], (CategoryAggregate{FileCategory::unknown, 37 * 4096 + 8192, 371, 38}));
    EXPECT_EQ(aggregates[1], (CategoryAggregate{FileCategory::documents, 8192, 30, 2}));
}

TEST_F(ScanTreeReading, SummaryCountsRemovedSlotsButNotTheirBytes) {
    tree.removeNode(notes);
    // The issue total is passed in on its own and is not derived from the map: it stays 3 although
    // the map's counts add up to 6.
    const auto summary = tree.summary(3, {{"permissionDenied", 2}, {"symlinkSkipped", 4}});
    EXPECT_EQ(summary.retainedNodeCount, 9);
    EXPECT_EQ(summary.allocatedBytes, 4096 + 37 * 4096 + 8192);
    EXPECT_EQ(summary.logicalBytes, 10 + 370 + 1);
    EXPECT_EQ(summary.fileCount, 1 + 37 + 1);
    // Music, music, Library and Caches; the root does not count itself.
    EXPECT_EQ(summary.directoryCount, 4);
    EXPECT_EQ(summary.issueCount, 3);
    EXPECT_EQ(summary.issueCounts.at("symlinkSkipped"), 4);
    EXPECT_EQ(summary.categories, tree.categoryAggregates());
    EXPECT_EQ(summary.categories[1], (CategoryAggregate{FileCategory::documents, 4096, 10, 1}));
}

} // namespace
} // namespace sorvik

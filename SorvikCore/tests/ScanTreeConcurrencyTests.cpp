// Writers inserting listings, readers reading and a drainer draining, all at once on one tree.
// Also built under ThreadSanitizer by scripts/test.
#include "ScanTreeBuilders.hpp"
#include "SorvikCore/ScanTree.hpp"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <gtest/gtest.h>
#include <mutex>
#include <random>
#include <thread>

namespace sorvik {
namespace {

using namespace sorvik::testing;

// A folder tree decided in advance, so that its totals are known without the scan tree.
struct ModelFolder {
    std::vector<NodeInsertion> entries;
    std::vector<std::size_t> subfolders; // model indices, in the order of the folder entries
    std::vector<SmallItemsSummary> groups;
    std::optional<ScanState> unlistable; // finished without a listing
    bool reached = true;                 // false below an unlistable folder
};

// The 32 slots are indexed by storage code. The model fills in only the figures of a slot, so the
// category itself has to be set separately before whole aggregates are compared.
struct Expected {
    Totals totals;
    std::array<CategoryAggregate, 32> categories{};
};

class Model {
public:
    // Builds the tree breadth first: open walks the folders already made while next numbers the
    // new ones. Every opened folder gets at least one subfolder until folderCount is reached, so
    // the walk cannot run dry early and 3000 asked for gives 3000 folders. A subfolder's index is
    // always greater than its parent's.
    explicit Model(std::size_t folderCount) {
        // A fixed seed makes the generator repeat its numbers, so a failure concerns the same tree
        // on the next run of the same build.
        std::mt19937 random(20240611);
        folders_.emplace_back();
        for (std::size_t next = 1, open = 0; open < folders_.size(); ++open) {
            const auto subfolders = next < folderCount ? 1 + random() % 4 : 0;
            for (std::size_t j = 0; j < subfolders && next < folderCount; ++j, ++next) {
                // Subfolders go in before the files, so the j-th subfolder is also the j-th entry.
                // The writers depend on this when they match returned node ids to model folders.
                folders_[open].entries.push_back(folder(kept("d" + std::to_string(next))));
                folders_[open].subfolders.push_back(next);
                // Growing the vector can move its elements, which is why the parent is looked up
                // by index each time and not held by reference.
                folders_.emplace_back();
                // The parent's fate was settled when it was created, before it was opened, so
                // reachability passes down correctly through any number of levels.
                folders_.back().reached = folders_[open].reached && !folders_[open].unlistable;
                // About one folder in 17 cannot be listed. The root is created before the loop and
                // never is. Such a folder still gets entries in the model, but they are neither
                // inserted nor counted.
                if (random() % 17 == 0)
                    folders_.back().unlistable = random() % 2 ? ScanState::inaccessible : ScanState::skipped;
            }
            for (std::uint32_t j = 0, files = random() % 25; j < files; ++j) {
                const auto category = static_cast<FileCategory>(random() % 21);
                folders_[open].entries.push_back(file(kept("file" + std::to_string(j) + ".dat"),
                                                      random() % 100000, 4096 * (random() % 30), category,
                                                      1000.0 + random() % 5000));
            }
            if (random() % 3 == 0)
                folders_[open].groups.push_back(group(1 + random() % 40, random() % 9000,
                                                      4096 * (1 + random() % 8),
                                                      static_cast<FileCategory>(random() % 21), 7.0));
        }
    }

    const ModelFolder& operator[](std::size_t index) const { return folders_[index]; }
    std::size_t size() const { return folders_.size(); }

    // Totals of the folder's subtree; adds the counted files of the subtree to `categories`.
    Totals totals(std::size_t index, std::array<CategoryAggregate, 32>& categories) const {
        const auto& folder = folders_[index];
        Totals sum;
        // Contributes nothing from within, yet its parent still counts the folder itself: 1 + 0
        // directories.
        if (folder.unlistable)
            return sum;
        // Adds to the category slot and the folder's sum in one place, so the two cannot drift
        // apart.
        const auto count = [&](FileCategory category, std::int64_t logical, std::int64_t allocated,
                               std::int64_t items) {
            auto& slot = categories[storageCode(category)];
            slot.logicalBytes += logical;
            slot.allocatedBytes += allocated;
            slot.itemCount += items;
            sum.logical += logical;
            sum.allocated += allocated;
            sum.files += items;
        };
        // Directories are passed over here and counted with their subtrees in the last loop.
        for (const auto& entry : folder.entries)
            if (!entry.isDirectory())
                count(entry.classification.category, entry.logicalSize, entry.allocatedSize, 1);
        for (const auto& group : folder.groups)
            count(group.classification.category, group.logicalSize, group.allocatedSize, group.count);
        for (const auto child : folder.subfolders) {
            const auto below = totals(child, categories);
            sum.logical += below.logical;
            sum.allocated += below.allocated;
            sum.files += below.files;
            sum.directories += 1 + below.directories;
        }
        return sum;
    }

private:
    // Keeps a name's bytes for the model's lifetime, as the listings only point at them.
    std::string_view kept(std::string name) { return names_.emplace_back(std::move(name)); }

    // A deque, because adding at its end leaves the existing strings in place. In a growing
    // vector, short strings would move together with their bytes and the views in the entries
    // would dangle.
    std::deque<std::string> names_;
    std::vector<ModelFolder> folders_;
};

// Every folder the writers reached holds the whole of its subtree and the state its listing gave.
template <typename NodeOf>
void expectEveryReachedFolderExact(const Model& model, const std::vector<PersistedNode>& rows,
                                   const NodeOf& nodeOf) {
    for (std::size_t index = 0; index < model.size(); ++index) {
        // Folders below an unlistable one never got a node; their slot in nodeOf would point to
        // the root.
        if (!model[index].reached)
            continue;
        std::array<CategoryAggregate, 32> ignored{};
        const auto want = model.totals(index, ignored);
        const auto& row = rows[nodeOf[index]];
        const auto got = totals(row);
        // Compared one by one because the model leaves the count of direct children at 0.
        ASSERT_EQ(got.logical, want.logical) << "folder " << index;
        ASSERT_EQ(got.allocated, want.allocated) << "folder " << index;
        ASSERT_EQ(got.files, want.files) << "folder " << index;
        ASSERT_EQ(got.directories, want.directories) << "folder " << index;
        ASSERT_EQ(row.state, model[index].unlistable.value_or(ScanState::complete)) << "folder " << index;
    }
}

// A last-in-first-out stack of folders to list, shared by the writers, as the scanning engine has.
class WorkStack {
public:
    // Counts the folder as outstanding as well as storing it. The count goes down in done(), not
    // in pop(), and so includes folders a writer is still working on.
    void push(std::size_t folder, NodeID id) {
        const std::lock_guard lock(mutex_);
        items_.push_back({folder, id});
        ++outstanding_;
        ready_.notify_one();
    }
    // The next folder, or none once every folder is done.
    std::optional<std::pair<std::size_t, NodeID>> pop() {
        std::unique_lock lock(mutex_);
        // An empty stack alone is not the end, since a busy writer may yet push subfolders. Only
        // when nothing is outstanding either can the waiting threads leave.
        ready_.wait(lock, [&] { return !items_.empty() || outstanding_ == 0; });
        if (items_.empty())
            return std::nullopt;
        auto item = items_.back();
        items_.pop_back();
        return item;
    }
    // Call once for each popped folder, after its subfolders have been pushed. Called earlier, the
    // count could touch 0 while work was still to come, and the idle writers would quit.
    void done() {
        const std::lock_guard lock(mutex_);
        // Wakes all the waiting threads, as each of them has to see that the work is over.
        if (--outstanding_ == 0)
            ready_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::pair<std::size_t, NodeID>> items_;
    std::size_t outstanding_ = 0;
};

TEST(ScanTreeConcurrency, EightWritersReadersAndADrainerAgreeOnEveryTotal) {
    // Past the first chunk of rows, insertions write their rows outside the lock.
    const Model model(3000);
    ScanTree tree("/stress");
    // Atomic slots because different writers fill them. Each starts at 0.
    std::vector<std::atomic<std::uint32_t>> nodeOf(model.size());
    nodeOf[0] = 0;

    WorkStack work;
    // Must come before the threads start: a writer finding nothing outstanding would take the scan
    // for finished and exit.
    work.push(0, NodeID::root);
    std::vector<std::thread> writers;
    for (int w = 0; w < 8; ++w)
        writers.emplace_back([&] {
            while (const auto item = work.pop()) {
                const auto [index, id] = *item;
                const auto& folder = model[index];
                if (folder.unlistable) {
                    // Ends the folder without a listing, so it no longer counts as pending and its
                    // parents can finish.
                    tree.finishDirectory(id, *folder.unlistable);
                } else {
                    const auto ids = tree.insertListing(listing(id, folder.entries, folder.groups));
                    // The ids come back in entry order, subfolders first. The files' ids further
                    // on are not needed.
                    for (std::size_t j = 0; j < folder.subfolders.size(); ++j) {
                        nodeOf[folder.subfolders[j]] = ids[j].rawValue;
                        work.push(folder.subfolders[j], ids[j]);
                    }
                }
                work.done();
            }
        });

    std::atomic<bool> writing = true;
    std::atomic<int> inconsistentReads = 0;
    std::vector<std::thread> readers;
    for (int r = 0; r < 2; ++r)
        readers.emplace_back([&] {
            while (writing) {
                // Each insertion is atomic: a folder's totals are always the sum of its children's.
                tree.read([&](const ScanTreeReader& reader) {
                    std::int64_t logical = 0, files = 0;
                    for (const auto child : reader.children(NodeID::root)) {
                        logical += reader.logicalSize(child);
                        files += reader.fileCount(child);
                    }
                    if (logical != reader.logicalSize(NodeID::root) ||
                        files != reader.fileCount(NodeID::root))
                        ++inconsistentReads;
                });
                // The results of this search and the next lookup are dropped; they are here to run
                // against the insertions. The lookup picks the last row, the one most likely to
                // have just been written.
                tree.search("file1", 5);
                tree.node(NodeID(static_cast<std::uint32_t>(tree.nodeCount() - 1)));
                // Every row, even one inserted a moment ago, is whole: its parent was there first.
                const auto rows = tree.allPersistedNodes();
                // Starts after the root, which has no parent to come before it.
                for (std::size_t i = 1; i < rows.size(); ++i)
                    if (rows[i].id != i || rows[i].parentID >= rows[i].id)
                        ++inconsistentReads;
            }
        });

    // The drainer keeps the newest row of each node, as storage does; every third save "fails" and
    // its rows are put back.
    std::vector<std::optional<PersistedNode>> stored;
    // Later rows overwrite earlier ones, so batches must be kept in the order they were drained.
    // One thread at a time calls this, which is why stored needs no lock.
    const auto keep = [&](std::vector<PersistedNode> rows) {
        for (auto& row : rows) {
            if (row.id >= stored.size())
                stored.resize(row.id + 1);
            stored[row.id] = std::move(row);
        }
    };
    std::thread drainer([&] {
        // Rounds 2, 5, 8 and so on give their rows back. A put-back row must not replace a newer
        // version of the same node, or the final comparison with the tree would fail.
        for (int round = 0; writing; ++round) {
            auto rows = tree.drainDirtyNodes();
            if (round % 3 == 2)
                tree.requeueDrained(rows);
            else
                keep(std::move(rows));
            std::this_thread::yield();
        }
    });

    // The order matters: readers and drainer keep going until no writer is left, and only then
    // does the flag stop them.
    for (auto& writer : writers)
        writer.join();
    writing = false;
    for (auto& reader : readers)
        reader.join();
    drainer.join();
    // Collects whatever changed or was put back after the drainer's last kept round. It is safe to
    // touch stored here because that thread has been joined.
    keep(tree.drainDirtyNodes());

    EXPECT_EQ(inconsistentReads, 0);
    EXPECT_TRUE(tree.isFinished());
    EXPECT_EQ(tree.rootState(), ScanState::complete);
    EXPECT_EQ(tree.pendingDirectoryCount(), 0);

    Expected expected;
    // Sets the label of each slot, which the model's sums leave untouched, so that whole
    // aggregates can be compared below.
    for (const auto category : fileCategoryTable.allCases())
        expected.categories[storageCode(category)].category = category;
    expected.totals = model.totals(0, expected.categories);
    const auto rows = tree.allPersistedNodes();
    const auto rootTotals = totals(rows[0]);
    EXPECT_EQ(rootTotals.logical, expected.totals.logical);
    EXPECT_EQ(rootTotals.allocated, expected.totals.allocated);
    EXPECT_EQ(rootTotals.files, expected.totals.files);
    EXPECT_EQ(rootTotals.directories, expected.totals.directories);

    expectEveryReachedFolderExact(model, rows, nodeOf);

    for (const auto& aggregate : tree.categoryAggregates())
        EXPECT_EQ(aggregate, expected.categories[storageCode(aggregate.category)]);
    // The loop above checks only the categories the tree reports. Counting the non-empty slots of
    // the model catches one that the tree left out.
    std::size_t presentCategories = 0;
    for (const auto& slot : expected.categories)
        presentCategories += slot.itemCount > 0 || slot.allocatedBytes > 0;
    EXPECT_EQ(tree.categoryAggregates().size(), presentCategories);

    // Storage holds the final row of every node, despite the failed saves.
    ASSERT_EQ(stored.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_TRUE(stored[i]) << "row " << i << " never reached storage";
        ASSERT_EQ(*stored[i], rows[i]) << "row " << i;
    }
}

// What a directory's children hold, against what the directory itself says.
struct ChildSums {
    std::int64_t logical = 0;
    std::int64_t files = 0;
};

// Call inside the same read that looks at the folder itself; across two reads an insertion could
// come in between and make the sums differ.
ChildSums childSums(const ScanTreeReader& reader, NodeID folder) {
    ChildSums sums;
    for (const auto child : reader.children(folder)) {
        sums.logical += reader.logicalSize(child);
        sums.files += reader.fileCount(child);
    }
    return sums;
}

// Inserts the model's folders on eight threads, each through a batch of its own, while `alongside`
// runs; gives the node of every model folder that got one (0 for none). As a scan does, each
// thread gathers a few listings of folders without subfolders and inserts them with the next.
template <class Alongside>
std::vector<std::uint32_t> insertBatched(const Model& model, ScanTree& tree, Alongside&& alongside) {
    std::vector<std::atomic<std::uint32_t>> nodeOf(model.size());
    WorkStack work;
    // The root's node is 0 and so is its untouched slot, so the slot is right without being set.
    work.push(0, NodeID::root);
    std::vector<std::thread> writers;
    for (int w = 0; w < 8; ++w)
        writers.emplace_back([&] {
            // One batch for each thread, kept across its insertions.
            ScanTree::InsertionBatch batch(tree);
            std::vector<DirectoryListing> gathered;
            while (const auto item = work.pop()) {
                const auto [index, id] = *item;
                const auto& folder = model[index];
                if (folder.unlistable) {
                    tree.finishDirectory(id, *folder.unlistable);
                } else {
                    gathered.push_back(listing(id, folder.entries, folder.groups));
                    // A folder without subfolders has nothing to push, so it can be marked done
                    // before its listing is in the tree. Up to three such listings wait; the
                    // fourth, or a folder whose subfolders need ids, sends them all in.
                    if (folder.subfolders.empty() && gathered.size() < 4) {
                        work.done();
                        continue;
                    }
                    const auto ids = tree.insertListings(gathered, batch);
                    gathered.clear();
                    // The ids are used for the folder just popped, whose listing is the last of
                    // those gathered. With no subfolders the loop does nothing.
                    for (std::size_t j = 0; j < ids.size() && j < folder.subfolders.size(); ++j) {
                        nodeOf[folder.subfolders[j]] = ids[j].rawValue;
                        // The node is recorded before the folder is pushed, so by the time any
                        // writer can pop it, the removal test's thread can find it.
                        work.push(folder.subfolders[j], ids[j]);
                    }
                }
                work.done();
            }
            // The stack can run dry while up to three listings are still waiting. Without this,
            // those folders would never be listed.
            tree.insertListings(gathered, batch);
        });
    std::atomic<bool> writing = true;
    std::thread beside([&] { alongside(writing, nodeOf); });
    for (auto& writer : writers)
        writer.join();
    // Cleared only once the writers are gone, so a loop on this flag covers the whole time of the
    // insertions.
    writing = false;
    beside.join();
    std::vector<std::uint32_t> nodes;
    for (const auto& node : nodeOf)
        nodes.push_back(node);
    return nodes;
}

TEST(ScanTreeConcurrency, BatchedTotalsLagButNeverLeadAndAreWholeOnceAFolderFinishes) {
    const Model model(3000);
    ScanTree tree("/stress");
    std::atomic<int> wrongReads = 0;
    std::atomic<int> finishedFoldersSeen = 0;
    const auto nodeOf = insertBatched(model, tree, [&](const std::atomic<bool>& writing, const auto&) {
        // Taken once before the loop, so the check after it asks whether the tree's generation
        // moved at any time during the writing.
        const auto lastGeneration = tree.generation();
        while (writing) {
            tree.read([&](const ScanTreeReader& reader) {
                for (std::uint32_t i = 0; i < reader.nodeCount(); ++i) {
                    const NodeID id(i);
                    if (!reader.flags(id).contains(NodeFlags::directory))
                        continue;
                    const auto sums = childSums(reader, id);
                    const bool whole =
                        sums.logical == reader.logicalSize(id) && sums.files == reader.fileCount(id);
                    // A folder may report less than its children hold while a batch waits, for
                    // example 0 files beside a child with 12, but never more and never a negative
                    // figure.
                    const bool behind = reader.logicalSize(id) >= 0 && reader.fileCount(id) >= 0 &&
                                        reader.logicalSize(id) <= sums.logical &&
                                        reader.fileCount(id) <= sums.files;
                    const bool finished = reader.state(id) == ScanState::complete;
                    // Lagging is allowed only while the folder is unfinished. Once it is complete,
                    // its totals must equal the children's.
                    wrongReads += behind && (whole || !finished) ? 0 : 1;
                    finishedFoldersSeen += finished ? 1 : 0;
                }
            });
            // A read of the whole tree holds the lock a while: the writers get it in between.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Publishing moved the totals while the writers wrote.
        if (tree.generation() == lastGeneration)
            ++wrongReads;
    });

    EXPECT_EQ(wrongReads, 0);
    // Shows that the stricter rule for finished folders was really put to the test; otherwise the
    // reader might have seen only unfinished ones.
    EXPECT_GT(finishedFoldersSeen, 0);
    EXPECT_EQ(tree.rootState(), ScanState::complete);
    EXPECT_EQ(tree.pendingDirectoryCount(), 0);
    expectEveryReachedFolderExact(model, tree.allPersistedNodes(), nodeOf);
}

TEST(ScanTreeConcurrency, RemovalBesideBatchedInsertionsTakesAwayExactlyWhatTheFoldersHold) {
    const Model model(3000);
    // Folders two levels down, none inside another, each removed as soon as it is in the tree:
    // some before their listing, some after, some while listings below them wait in batches.
    std::vector<std::size_t> removed;
    for (const auto top : model[0].subfolders)
        for (std::size_t j = 0; j < model[top].subfolders.size(); j += 2)
            if (model[model[top].subfolders[j]].reached)
                removed.push_back(model[top].subfolders[j]);
    ASSERT_FALSE(removed.empty());
    ScanTree tree("/stress");
    insertBatched(model, tree, [&](const std::atomic<bool>&, const auto& nodeOf) {
        for (const auto index : removed) {
            // Zero means the folder is not in the tree yet. No removed folder can have node 0, as
            // that is the root.
            while (nodeOf[index] == 0)
                std::this_thread::yield();
            // Writers may still hold or go on to list folders below this one. Their later
            // insertions must add nothing to the folders above it.
            tree.removeNode(NodeID(nodeOf[index]));
        }
    });

    Expected expected;
    auto want = model.totals(0, expected.categories);
    // Since no removed folder lies inside another, each subtree can be subtracted once in full.
    // The extra 1 is the folder itself, so an unlistable one still takes away one directory.
    for (const auto index : removed) {
        std::array<CategoryAggregate, 32> ignored{};
        const auto gone = model.totals(index, ignored);
        want.logical -= gone.logical;
        want.files -= gone.files;
        want.directories -= 1 + gone.directories;
    }
    const auto got = totals(tree.allPersistedNodes()[0]);
    EXPECT_EQ(got.logical, want.logical);
    EXPECT_EQ(got.files, want.files);
    EXPECT_EQ(got.directories, want.directories);
    EXPECT_TRUE(tree.isFinished());
    EXPECT_EQ(tree.pendingDirectoryCount(), 0);
    tree.read([&](const ScanTreeReader& reader) {
        for (std::uint32_t i = 0; i < reader.nodeCount(); ++i) {
            const NodeID id(i);
            if (reader.isRemoved(id) || !reader.flags(id).contains(NodeFlags::directory))
                continue;
            // Checks every remaining folder and not just the root, as a wrong subtraction halfway
            // down could be hidden by another that cancels it.
            const auto sums = childSums(reader, id);
            ASSERT_EQ(reader.logicalSize(id), sums.logical) << "node " << i;
            ASSERT_EQ(reader.fileCount(id), sums.files) << "node " << i;
        }
    });
}

TEST(ScanTreeConcurrency, CancelAfterAnInterruptedScanSettlesEveryFolder) {
    const Model model(1500);
    ScanTree tree("/stress");
    WorkStack work;
    work.push(0, NodeID::root);
    std::atomic<int> budget = 300; // listings before the scan is stopped
    std::vector<std::thread> writers;
    for (int w = 0; w < 8; ++w)
        writers.emplace_back([&] {
            while (const auto item = work.pop()) {
                const auto [index, id] = *item;
                const auto& folder = model[index];
                // fetch_sub gives the value before subtracting, so exactly 300 folders pass, with
                // values 300 down to 1. Later ones are popped and marked done without touching the
                // tree, which leaves them pending there while the stack still empties and the
                // writers can exit.
                if (budget.fetch_sub(1) > 0) {
                    if (folder.unlistable) {
                        tree.finishDirectory(id, *folder.unlistable);
                    } else {
                        const auto ids = tree.insertListing(listing(id, folder.entries, folder.groups));
                        for (std::size_t j = 0; j < folder.subfolders.size(); ++j)
                            work.push(folder.subfolders[j], ids[j]);
                    }
                }
                work.done();
            }
        });
    for (auto& writer : writers)
        writer.join();
    // Without unlisted folders the cancel would have nothing to settle and the checks below would
    // say little about it.
    ASSERT_GT(tree.pendingDirectoryCount(), 0) << "the stop left folders unlisted";

    tree.cancelUnfinished();
    EXPECT_EQ(tree.pendingDirectoryCount(), 0);
    // The root was listed itself, but folders beneath it were not, so it ends as partial and not
    // as complete.
    EXPECT_EQ(tree.rootState(), ScanState::partial);
    for (const auto state : states(tree))
        ASSERT_TRUE(isFinished(state));
}

} // namespace
} // namespace sorvik

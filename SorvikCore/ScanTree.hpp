// One whole scan: every node as one row across per-node columns indexed by NodeID, behind one
// lock. The scanning engine's workers insert listings concurrently, screens read through read
// blocks, and storage receives the rows changed since the last drain.
//
// Every public operation takes the lock for its whole run, so each change is atomic for readers.
// An insertion links and counts its new rows under the lock and writes them after it: any
// operation that may read them waits until no insertion is writing. The lock is not re-entrant:
// the body of a read block uses only its reader, never an operation of the same tree. Every change
// that alters anything raises `generation()` by one; screens poll it.
#pragma once

#include "SorvikCore/AdaptiveMutex.hpp"
#include "SorvikCore/AncestorSums.hpp"
#include "SorvikCore/AncestorTotals.hpp"
#include "SorvikCore/CacheLine.hpp"
#include "SorvikCore/CategoryAggregate.hpp"
#include "SorvikCore/CompactClassification.hpp"
#include "SorvikCore/DirectoryListing.hpp"
#include "SorvikCore/FileNode.hpp"
#include "SorvikCore/NodeFlags.hpp"
#include "SorvikCore/NodeID.hpp"
#include "SorvikCore/PersistedNode.hpp"
#include "SorvikCore/ScanState.hpp"
#include "SorvikCore/ScanSummary.hpp"
#include "SorvikCore/ScanTreeReader.hpp"
#include "SorvikCore/ScanTreeStorage.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace sorvik {

class ScanTree {
    struct Insertion; // one listing's part in an insertion

public:
    class InsertionBatch;

    // A tree of one pending root at the normalised root path, holding the root folder's own blocks.
    explicit ScanTree(std::string_view rootPath,
                      CompactClassification rootClassification = CompactClassification::unclassified,
                      double rootModified = 0, std::int64_t rootAllocated = 0);
    // Rebuilds a saved tree from its rows in ascending id order: finished, with nothing to drain.
    // A folder stored partial with entries stays partial after a rescan below it, until it is
    // listed again. Throws ScanTreeError when the rows do not describe a tree.
    ScanTree(std::string_view rootPath, std::span<const PersistedNode> rows);
    // Consecutive runs of a saved tree's rows.
    using RowRuns = std::function<void(std::span<const PersistedNode> rows)>;
    // The same rebuilding from rows that `read` hands, a run at a time, to the function it is given:
    // a restore need not hold every row at once.
    ScanTree(std::string_view rootPath, const std::function<void(const RowRuns& attach)>& read);

    ScanTree(const ScanTree&) = delete;
    ScanTree& operator=(const ScanTree&) = delete;

    // The normalised root path, fixed at creation.
    const std::string& rootPath() const { return rootPath_; }

    // -- Insertion and state

    // Adds the listing's entries and groups below its directory and adds their totals, subfolders'
    // own blocks included, to the directory and every ancestor. Gives the new entries' ids in listing order
    // (groups are not in it); a listing for an unknown or removed directory changes nothing and gives none.
    // The directory is the root or a folder that an earlier insertion gave. An incomplete listing's
    // directory counts the entries it could not examine, and finishes partial, now and whenever a
    // rescan below it finishes it again.
    std::vector<NodeID> insertListing(const DirectoryListing& listing);
    // The same, but what the listing adds to the directory's ancestors waits in the batch, and the
    // directory stays unfinished, until the batch is published.
    std::vector<NodeID> insertListing(const DirectoryListing& listing, InsertionBatch& batch);
    // The same for several listings in order, in one hold of the lock; gives the ids of the last
    // one's entries. A scan gathers the listings of folders without subfolders, whose ids it does
    // not need, and inserts them with the next.
    std::vector<NodeID> insertListings(std::span<const DirectoryListing> listings, InsertionBatch& batch);
    // Adds what the batch holds to the ancestors and finishes the folders it kept unfinished.
    void publish(InsertionBatch& batch);
    // Publishes the batch when it has waited long enough; takes no lock otherwise.
    void publishIfDue(InsertionBatch& batch);
    // Finishes a pending directory that was never listed, as partial, inaccessible or skipped (any
    // other state throws std::invalid_argument), adding the flags that say why.
    void finishDirectory(NodeID id, ScanState state, NodeFlags added = {});
    // Settles every pending or scanning node as partial; afterwards no folder waits for any other.
    void cancelUnfinished();
    // Replaces a node's compact classification, moving its share of the category totals.
    void setClassification(NodeID id, CompactClassification classification);

    std::uint64_t generation() const;
    // The root is complete, partial, inaccessible or skipped.
    bool isFinished() const;
    std::int64_t pendingDirectoryCount() const;

    // -- Reading

    // Runs the body with a reader under the lock and returns what it returns. An exception from the
    // body releases the lock and passes on unchanged.
    template <class Body> std::invoke_result_t<Body&, const ScanTreeReader&> read(Body&& body) const {
        const auto lock = settledLock();
        const ScanTreeReader reader(storage_, rootPath_);
        return body(reader);
    }

    std::optional<FileNode> node(NodeID id) const;
    // The children in child-list order; empty for an unknown id.
    std::vector<FileNode> children(NodeID id) const;
    // From the root down to the node; empty for an unknown id.
    std::vector<FileNode> ancestors(NodeID id) const;
    std::optional<std::string> path(NodeID id) const;
    // The node at the path: each component matched by its bytes, else by the first child canonically
    // equivalent to it; letter case always counts. None outside the root or when missing.
    std::optional<NodeID> nodeIDForPath(std::string_view path) const;
    // Nodes whose name contains the query (trimmed of spaces and tabs) ignoring case and diacritics,
    // largest allocated size first, at most `limit` of them; never the root, groups or removed nodes.
    std::vector<FileNode> search(std::string_view query, std::size_t limit) const;
    // Categories that hold items or bytes, largest allocated size first.
    std::vector<CategoryAggregate> categoryAggregates() const;
    ScanSummary summary(std::int64_t issueCount,
                        const std::map<std::string, std::int64_t>& issueCounts) const;
    std::size_t nodeCount() const;
    ScanState rootState() const;
    // Bytes held by the tree's columns and names, used or not.
    std::size_t storageBytes() const;

    // -- Removal, rescan and snapshots

    // Takes a node and its subtree out of the tree and out of every total; the root, unknown and
    // already removed nodes are left alone.
    void removeNode(NodeID id);
    // Empties a finished folder and sets it pending again for a new listing, its finished ancestors
    // scanning. False, with nothing changed, for anything but a finished folder still in the tree.
    bool reopenDirectory(NodeID id);
    // The rows of the nodes changed since the last drain, in the order they were first marked,
    // each once; their marks are cleared.
    std::vector<PersistedNode> drainDirtyNodes();
    // The number of rows the next drain would give now.
    std::size_t dirtyNodeCount() const;
    // Marks the nodes of drained rows changed again, so that the next drain gives them once more:
    // for a caller whose save of those rows failed. Rows of unknown ids are ignored.
    void requeueDrained(std::span<const PersistedNode> rows);
    // The row of every node in id order; the marks stay as they are.
    std::vector<PersistedNode> allPersistedNodes() const;

    // One inserting thread's listings, whose totals reach the ancestors of their folders together:
    // the folders near the root, which every listing passes, are written once for many listings
    // instead of once for each, in fewer and shorter holds of the lock. Until then a listing's
    // folder stays unfinished, so that the totals of every finished folder are whole; meanwhile the
    // totals above it lag behind, never ahead. A batch publishes itself when it holds many
    // listings or old ones, and when it is destroyed; the tree publishes every batch before it
    // removes, reopens or settles folders. Belongs to one thread and lives no longer than its tree.
    class InsertionBatch {
    public:
        explicit InsertionBatch(ScanTree& tree);
        ~InsertionBatch();
        InsertionBatch(const InsertionBatch&) = delete;
        InsertionBatch& operator=(const InsertionBatch&) = delete;

    private:
        friend class ScanTree;

        ScanTree& tree_;
        // The owner's room for the listings it inserts at once, kept from one insertion to the next.
        std::vector<Insertion> insertions_;
        // The tree's lock guards these two.
        std::vector<std::pair<NodeID, AncestorTotals>> shares_; // by the parent of the listed folder
        std::vector<NodeID> heldFolders_;                       // listed folders kept unfinished
        // When the oldest listing waiting came, in steady clock ticks; 0 while none waits. Written
        // under the lock, read by the owner without it.
        std::atomic<std::chrono::steady_clock::rep> oldest_ = 0;
    };

    // A batch publishes itself once it holds this many listings, or listings this old.
    static constexpr std::size_t batchListings = 64;
    static constexpr std::chrono::milliseconds batchAge{4};

private:
    struct ListingTotals;

    // The lock, taken once no insertion is writing rows outside it; insertions wait meanwhile.
    std::unique_lock<AdaptiveMutex> settledLock() const;
    // Waits, the lock held, until no insertion is writing rows outside it.
    void waitUntilSettled(std::unique_lock<AdaptiveMutex>& lock) const;
    // False when the listing adds nothing: its directory is unknown or removed, or the ids ran out
    // for its rows (the directory then ends partial). The lock is held.
    bool admitsListing(const DirectoryListing& listing, std::size_t rowCount);
    static bool fillsOutsideTheLock(const ListingTotals& totals, std::size_t rowCount);
    // Appends and writes a listing's rows under the lock, for listings that cannot be written
    // outside it, the first one followed by `sibling`; gives the first row's id.
    NodeID appendRowsLocked(const ScanTreeStorage::NewRows& newRows, NodeID directory, NodeID sibling);
    // Links the rows into the directory's child list, marks them changed, adds every total and
    // settles the directory's state; the lock is held. The rows' own columns, the first one's next
    // sibling included, are the writer's.
    void publishLocked(const DirectoryListing& listing, const ListingTotals& totals, NodeID first,
                       InsertionBatch* batch);
    std::vector<NodeID> insert(std::span<const DirectoryListing> listings, InsertionBatch* batch);
    // Adds the totals to the folder's own; the lock is held.
    void addToFolder(NodeID folder, const AncestorTotals& totals);
    static bool isOld(const InsertionBatch& batch);
    // Publishes one batch, or every batch; the lock is held.
    void publishBatchLocked(InsertionBatch& batch);
    void publishAllLocked();
    // Spare chunks missing now, claimed for this thread to make; the lock is held.
    std::uint64_t claimSpares();
    // Makes the missing chunks outside the lock and hands them to the columns.
    void prepareSpares(std::uint64_t missing);
    // Finishes the node, and each ancestor left with nothing pending as complete; a folder whose
    // listing was incomplete finishes partial instead.
    void markFinished(NodeID id, ScanState state);
    void adjustCategoryTotals(NodeID id, int sign);
    void replaceClassification(NodeID id, CompactClassification classification);
    void removeSubtree(NodeID id);
    void unlinkChild(NodeID child, NodeID parent);
    PersistedNode persistedNode(NodeID id) const;
    bool countsInCategories(NodeID id) const;
    std::vector<CategoryAggregate> collectCategoryAggregates() const;
    // Checks and attaches the rows that follow those attached.
    void attachRows(std::span<const PersistedNode> rows);
    void attachRow(const PersistedNode& row);

    std::string rootPath_;
    // The lock, the counters that insertions change outside it and the rows' bookkeeping lie on
    // cache lines of their own: eight threads take the lock in turn, and a line they share moves
    // between processors at each turn.
    alignas(cacheLineSize) mutable AdaptiveMutex mutex_;
    // Signalled when the last insertion writing outside the lock is done, and when the last
    // operation waiting for that has it.
    mutable std::condition_variable_any settled_;
    // Insertions writing their rows outside the lock: raised under it, lowered outside it.
    alignas(cacheLineSize) std::atomic<int> filling_ = 0;
    // Operations waiting for them to finish; changed under the lock.
    mutable std::atomic<int> awaiting_ = 0;
    alignas(cacheLineSize) ScanTreeStorage storage_;
    // Insertions making spare chunks outside the lock.
    static constexpr int maxPreparing = 2;
    // Rows a drain fills under one hold of the lock.
    static constexpr std::size_t drainRun = 4096;
    int preparing_ = 0;
    // Every batch of the tree, and the sums their publication gathers; the lock guards both.
    std::vector<InsertionBatch*> batches_;
    AncestorSums ancestorSums_;
    // Folders whose listing left out an entry it could not examine, until they are listed again;
    // the lock guards it. Few, and met only on the failure path: a set beside the columns rather
    // than a column of its own. A tree rebuilt from rows starts with every folder stored partial
    // that has entries.
    std::unordered_set<NodeID> listedInPart_;
};

} // namespace sorvik

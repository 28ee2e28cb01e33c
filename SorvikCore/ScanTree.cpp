// Creation, insertion of listings with the roll-up of totals, the finishing cascade and
// classification changes.
#include "SorvikCore/ScanTree.hpp"

#include "SorvikCore/PathUtilities.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <new>
#include <optional>
#include <stdexcept>

namespace sorvik {

// The root becomes row 0, pending and without children. Its own blocks open the allocated total,
// with a negative size taken as 0.
ScanTree::ScanTree(std::string_view rootPath, CompactClassification rootClassification, double rootModified,
                   std::int64_t rootAllocated)
    : rootPath_(PathUtilities::normalize(rootPath)) {
    storage_.append({.name = PathUtilities::lastComponent(rootPath_),
                     .parent = ScanTreeStorage::none,
                     .flags = NodeFlags::directory,
                     .state = ScanState::pending,
                     .logical = 0,
                     .allocated = std::max<std::int64_t>(rootAllocated, 0),
                     .fileCount = 0,
                     .directoryCount = 0,
                     .childCount = 0,
                     .modified = rootModified,
                     .newestModified = rootModified,
                     .accessed = 0,
                     .created = 0,
                     .fileIdentifier = 0,
                     .classification = rootClassification,
                     .markers = {}},
                    ScanTreeStorage::none, true);
    // The root itself is the first folder waited for; markFinished takes it off again.
    storage_.pendingDirectoryTotal = 1;
}

// A listing's new rows and what they add to their folder and to the category totals, summed
// before the lock is taken. Sizes are never negative, so summing them first saturates where adding
// each would.
struct ScanTree::ListingTotals {
    std::vector<SmallItemsSummary> groups; // those of at least one item, which become nodes
    AncestorTotals added;                  // to the folder and every folder above, flags aside
    // Subfolders still to be listed. One that arrives already finished, such as a skipped folder,
    // is never waited for.
    std::int64_t pendingDirectories = 0;
    // Items inside the groups, not the groups themselves; they enter the folder's child count.
    std::int64_t smallItems = 0;
    std::size_t nameBytes = 0;
    bool namesFitARun = true;
    std::uint32_t categoriesUsed = 0; // one bit per category slot
    std::array<std::int64_t, ScanTreeStorage::categorySlots> categoryAllocated{};
    std::array<std::int64_t, ScanTreeStorage::categorySlots> categoryLogical{};
    std::array<std::int64_t, ScanTreeStorage::categorySlots> categoryItems{};

    // A slot of 32 or more would have no bit in `categoriesUsed`.
    static_assert(ScanTreeStorage::categorySlots <= 32);

    explicit ListingTotals(const DirectoryListing& listing) {
        for (const auto& entry : listing.entries) {
            nameBytes += entry.name.size();
            namesFitARun = namesFitARun && entry.name.size() <= NameArena::longestRunName;
            if (entry.isDirectory()) {
                // A folder's own blocks count as du counts them; they belong to no category.
                added.allocated = saturatingAdd(added.allocated, entry.allocatedSize);
                ++added.directories;
                pendingDirectories += entry.state == ScanState::pending ? 1 : 0;
            } else {
                count(entry.classification.category, entry.logicalSize, entry.allocatedSize, 1,
                      entry.modified);
            }
        }
        for (const auto& group : listing.smallItems) {
            if (group.count <= 0)
                continue;
            groups.push_back(group);
            // The 64-bit count is kept here, while `count` takes the one limited to 32 bits.
            smallItems = saturatingAdd(smallItems, group.count);
            count(group.classification.category, group.logicalSize, group.allocatedSize,
                  limitedCount(group.count), group.newestModified);
        }
        // Named but not examined: counted without a size, so that the totals read as lower bounds.
        added.files = saturatingAdd<std::int64_t>(added.files, listing.unexaminedFiles);
        added.directories = saturatingAdd<std::int64_t>(added.directories, listing.unexaminedFolders);
    }

    // Adds one file, or one group of `items` files, to the folder's totals and to its category's
    // slot. Slot 3, for example, sets the bit worth 8, which tells publishLocked to visit that
    // slot.
    void count(FileCategory category, std::int64_t logicalSize, std::int64_t allocatedSize,
               std::int32_t items, double modified) {
        added.files = saturatingAdd<std::int64_t>(added.files, items);
        added.logical = saturatingAdd(added.logical, logicalSize);
        added.allocated = saturatingAdd(added.allocated, allocatedSize);
        added.newest = laterTime(added.newest, modified);
        const auto slot = storageCode(category);
        categoriesUsed |= std::uint32_t{1} << slot;
        categoryAllocated[slot] = saturatingAdd(categoryAllocated[slot], allocatedSize);
        categoryLogical[slot] = saturatingAdd(categoryLogical[slot], logicalSize);
        categoryItems[slot] = saturatingAdd<std::int64_t>(categoryItems[slot], items);
    }
};

// Without a batch every folder above gets the new totals before this returns.
std::vector<NodeID> ScanTree::insertListing(const DirectoryListing& listing) {
    return insert(std::span(&listing, 1), nullptr);
}

// With a batch the folder itself is updated at once, while the folders above it wait until the
// batch is published.
std::vector<NodeID> ScanTree::insertListing(const DirectoryListing& listing, InsertionBatch& batch) {
    return insert(std::span(&listing, 1), &batch);
}

// Inserts several listings under one hold of the lock; the identifiers returned are those of the
// last listing's entries.
std::vector<NodeID> ScanTree::insertListings(std::span<const DirectoryListing> listings,
                                             InsertionBatch& batch) {
    return insert(listings, &batch);
}

// What one listing carries from the summing before the lock, through reservation under it, to the
// writing after it.
struct ScanTree::Insertion {
    explicit Insertion(const DirectoryListing& listing) : totals(listing) {}
    ListingTotals totals;
    std::optional<ScanTreeStorage::ReservedRows> rows; // to write outside the lock
    // The folder's first child before this listing, to which the new rows are linked.
    NodeID sibling;
    std::optional<NodeID> first; // none when the listing adds nothing
};

// Works in four steps: sum the listings without the lock, reserve rows and publish totals under
// it, write the rows after releasing it, then prepare spare room if some is missing. The result is
// empty when the last listing was not admitted.
std::vector<NodeID> ScanTree::insert(std::span<const DirectoryListing> listings, InsertionBatch* batch) {
    if (listings.empty())
        return {};
    std::vector<Insertion> unbatched;
    // A batch lends its own vector, so the room is reused from call to call. It is filled before
    // the lock is taken, so two threads must not insert with the same batch at once.
    auto& insertions = batch ? batch->insertions_ : unbatched;
    insertions.clear();
    std::size_t rowCount = 0;
    for (const auto& listing : listings) {
        const auto& totals = insertions.emplace_back(listing).totals;
        rowCount += listing.entries.size() + totals.groups.size();
    }
    const auto newRows = [&](std::size_t i) {
        return ScanTreeStorage::NewRows{.entries = listings[i].entries,
                                        .groups = insertions[i].totals.groups};
    };

    bool filling = false;
    std::uint64_t missingSpares = 0;
    {
        std::unique_lock lock(mutex_);
        // New insertions hold back while a thread waits for the writers to end; otherwise a steady
        // stream of them could keep it waiting for good.
        settled_.wait(lock, [&] { return awaiting_ == 0; });
        // Rows reserved for writing after the lock would move with a later listing's rows.
        const bool rowsMove = storage_.rowsWouldMove(rowCount);
        // Growing would move rows that other threads are still writing, so they finish first. This
        // call's own rows are then all written under the lock.
        if (rowsMove)
            waitUntilSettled(lock);
        for (std::size_t i = 0; i < listings.size(); ++i) {
            const auto& listing = listings[i];
            auto& insertion = insertions[i];
            const auto rows = newRows(i).size();
            // A listing that is not admitted adds no rows and no totals, and the others go on.
            if (!admitsListing(listing, rows))
                continue;
            // Read before publishLocked replaces it. When two listings in one call name the same
            // folder, the second finds the last row of the first here and links to it.
            insertion.sibling = storage_.firstChild[listing.directory.rawValue];
            if (!rowsMove && fillsOutsideTheLock(insertion.totals, rows)) {
                insertion.rows = storage_.reserveRows(rows, insertion.totals.nameBytes);
                insertion.first = insertion.rows->first;
                filling = true;
            } else {
                insertion.first = appendRowsLocked(newRows(i), listing.directory, insertion.sibling);
            }
            // Published before the rows are written, in the same hold of the lock: every reader that
            // may reach them waits until no insertion is writing.
            publishLocked(listing, insertion.totals, *insertion.first, batch);
            if (batch && (batch->heldFolders_.size() >= batchListings || isOld(*batch)))
                publishBatchLocked(*batch);
        }
        // Raised once per call, however many listings are left to write, and before the lock is
        // released, so no reader slips in between.
        filling_ += filling ? 1 : 0;
        missingSpares = claimSpares();
    }
    if (filling) {
        // Writing the rows is most of an insertion: the other threads insert meanwhile.
        for (std::size_t i = 0; i < listings.size(); ++i)
            if (const auto& insertion = insertions[i]; insertion.rows)
                storage_.fillRows(*insertion.rows, newRows(i), 0, listings[i].directory, insertion.sibling);
        // Only the last writer signals, and only when a thread waits.
        if (filling_.fetch_sub(1) == 1 && awaiting_ != 0) {
            // Taken so that a waiter between its check and its wait still hears the signal.
            const std::lock_guard lock(mutex_);
            settled_.notify_all();
        }
    }
    // Inserting threads make the next chunks while the others go on inserting; two at once keep
    // ahead of eight threads inserting.
    if (missingSpares != 0)
        prepareSpares(missingSpares);
    const auto first = insertions.back().first;
    if (!first)
        return {};
    // Entries take the first identifiers of a listing's run and groups the rest. With first 40,
    // three entries and one group, the result is 40, 41 and 42, and 43 is the group.
    std::vector<NodeID> ids(listings.back().entries.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        ids[i] = NodeID(first->rawValue + static_cast<std::uint32_t>(i));
    return ids;
}

// Returns holding the lock at a moment when no insertion is writing rows, so every row may be read
// or changed.
std::unique_lock<AdaptiveMutex> ScanTree::settledLock() const {
    std::unique_lock lock(mutex_);
    waitUntilSettled(lock);
    return lock;
}

// The caller holds the lock, which the wait gives up meanwhile. Raising `awaiting_` keeps new
// insertions out, so `filling_` can only fall.
void ScanTree::waitUntilSettled(std::unique_lock<AdaptiveMutex>& lock) const {
    if (filling_ == 0)
        return;
    ++awaiting_;
    settled_.wait(lock, [&] { return filling_ == 0; });
    // The same condition wakes the insertions held back in `insert`, once the last waiter is
    // through.
    if (--awaiting_ == 0)
        settled_.notify_all();
}

// Needs the lock. A result other than 0 takes one of the `maxPreparing` places and must be
// followed by prepareSpares, which gives it back.
std::uint64_t ScanTree::claimSpares() {
    if (preparing_ >= maxPreparing)
        return 0;
    const auto missing = storage_.missingSpares();
    preparing_ += missing != 0 ? 1 : 0;
    return missing;
}

// Allocates before taking the lock, so other threads are not held up by it.
void ScanTree::prepareSpares(std::uint64_t missing) {
    std::optional<ScanTreeStorage::Room> room;
    try {
        room = ScanTreeStorage::prepareRoom(missing);
    } catch (const std::bad_alloc&) {
        // Spares only keep work out of the lock: without them the columns grow when they must.
    }
    const std::lock_guard lock(mutex_);
    // Given back after a failed allocation too, or that place would stay taken and no spares would
    // be claimed in the end.
    --preparing_;
    if (room)
        storage_.adoptRoom(*room);
}

// Needs the lock. Refuses a listing whose folder is unknown or removed, or whose rows would pass
// the highest node count.
bool ScanTree::admitsListing(const DirectoryListing& listing, std::size_t rowCount) {
    const NodeID directory = listing.directory;
    auto& s = storage_;
    if (!s.contains(directory) || s.flags[directory.rawValue].contains(NodeFlags::removed))
        return false;
    // Compares the room left instead of a sum, which cannot overflow: with room for 3, a listing
    // of 4 rows is refused whole.
    if (ScanTreeStorage::maxNodeCount - s.count() >= rowCount)
        return true;
    // No room for the listing's identifiers: the folder ends as a listing cut short.
    if (s.states[directory.rawValue] == ScanState::pending) {
        // Also tells the folders above, which would otherwise wait for this one. A folder that
        // already had a listing keeps its state.
        markFinished(directory, ScanState::partial);
        ++s.mutationGeneration;
    }
    return false;
}

// True when a single reservation can hold the listing: at least one row, no more than a chunk of
// them, and names that fit one block. Anything else goes through appendRowsLocked.
bool ScanTree::fillsOutsideTheLock(const ListingTotals& totals, std::size_t rowCount) {
    return rowCount != 0 && rowCount <= ChunkedRows<NodeID>::chunkSize && totals.namesFitARun &&
           totals.nameBytes <= NameArena::blockSize;
}

// Writes the rows under the lock, a chunk at most at a time, and returns the first identifier.
// Without rows it reserves nothing.
NodeID ScanTree::appendRowsLocked(const ScanTreeStorage::NewRows& newRows, NodeID directory, NodeID sibling) {
    const NodeID first(static_cast<std::uint32_t>(storage_.count()));
    for (std::size_t done = 0; done < newRows.size();) {
        const auto rows = storage_.reserveRows(
            std::min(newRows.size() - done, ChunkedRows<NodeID>::chunkSize), std::nullopt);
        storage_.fillRows(rows, newRows, done, directory, sibling);
        // The next part links to the last row of this one, so all parts form one chain of
        // siblings.
        sibling = NodeID(rows.first.rawValue + static_cast<std::uint32_t>(rows.count) - 1);
        done += rows.count;
    }
    return first;
}

// Makes a listing count, with the lock held: links its rows, adds its totals to the folder and the
// categories, passes them to the folders above or to the batch, and finishes the folder if nothing
// is left to wait for.
void ScanTree::publishLocked(const DirectoryListing& listing, const ListingTotals& totals, NodeID first,
                             InsertionBatch* batch) {
    auto& s = storage_;
    const NodeID directory = listing.directory;
    const auto d = directory.rawValue;
    const auto rowCount = static_cast<std::uint32_t>(listing.entries.size() + totals.groups.size());
    // Noted before the folder can finish below, because markFinished looks here to turn complete
    // into partial.
    if (listing.incomplete())
        listedInPart_.insert(directory);
    if (rowCount != 0) {
        // The chain is entered at the last new row and leads back to the older children. With rows
        // 10 to 13 the folder now points at 13.
        s.firstChild[d] = NodeID(first.rawValue + rowCount - 1);
        s.dirtyList.append(
            rowCount, [&](std::size_t i) { return NodeID(first.rawValue + static_cast<std::uint32_t>(i)); });
    }
    s.pendingChildren[d] = limitedCount(std::int64_t{s.pendingChildren[d]} + totals.pendingDirectories);
    s.pendingDirectoryTotal += totals.pendingDirectories;
    // Visits just the slots in use, as each round clears the lowest set bit: bits 1 and 3 give
    // slot 1, then slot 3.
    for (auto used = totals.categoriesUsed; used != 0; used &= used - 1) {
        const auto slot = static_cast<std::size_t>(std::countr_zero(used));
        s.categoryAllocated[slot] = saturatingAdd(s.categoryAllocated[slot], totals.categoryAllocated[slot]);
        s.categoryLogical[slot] = saturatingAdd(s.categoryLogical[slot], totals.categoryLogical[slot]);
        s.categoryItems[slot] = saturatingAdd(s.categoryItems[slot], totals.categoryItems[slot]);
    }

    // Counts items rather than rows: three entries and one group of 20 make 23.
    s.childCounts[d] =
        limitedCount(saturatingAdd(static_cast<std::int64_t>(listing.entries.size()), totals.smallItems));
    s.markers[d] = listing.markers;
    if (listing.refinedClassification)
        replaceClassification(directory, *listing.refinedClassification);
    // A folder that has already finished stays so when a listing comes late. The unfinished total
    // is unchanged here, as it covers scanning folders too.
    if (s.states[d] == ScanState::pending)
        s.states[d] = ScanState::scanning;

    auto added = totals.added;
    // Flags outside the propagating set stay with the entry that has them.
    added.flags = listing.propagatingFlags & NodeFlags::propagating;
    addToFolder(directory, added);
    const auto parent = s.parents[d];
    if (batch && parent != ScanTreeStorage::none) {
        // The first share starts the batch's age; 0 stands for an empty batch.
        if (batch->shares_.empty())
            batch->oldest_.store(std::chrono::steady_clock::now().time_since_epoch().count(),
                                 std::memory_order_relaxed);
        // Only the latest share is compared, so listings of neighbouring folders under one parent,
        // inserted in a row, merge into one share.
        if (!batch->shares_.empty() && batch->shares_.back().first == parent)
            batch->shares_.back().second.add(added);
        else
            batch->shares_.emplace_back(parent, added);
        // Finished only once its ancestors hold what it adds.
        batch->heldFolders_.push_back(directory);
        // The hold is counted as one more pending child, which publishBatchLocked takes off again.
        s.pendingChildren[d] = saturatingAdd(s.pendingChildren[d], 1);
    } else {
        for (auto node = parent; node != ScanTreeStorage::none; node = s.parents[node.rawValue])
            addToFolder(node, added);
    }

    // A folder without pending subfolders finishes here at once, which may finish folders above it
    // too.
    if (s.pendingChildren[d] == 0 && s.states[d] == ScanState::scanning)
        markFinished(directory, ScanState::complete);
    ++s.mutationGeneration;
}

// Sums saturate, the later time wins and flags are united, so shares may arrive in any order with
// the same result.
void ScanTree::addToFolder(NodeID folder, const AncestorTotals& totals) {
    auto& s = storage_;
    const auto n = folder.rawValue;
    // Every insertion passes the folders near the root, whose values other threads' insertions
    // change too: a value that stays as it is is not written, so its line is not taken from them.
    const auto update = [](auto& slot, auto value) {
        if (slot != value)
            slot = value;
    };
    update(s.logical[n], saturatingAdd(s.logical[n], totals.logical));
    update(s.allocated[n], saturatingAdd(s.allocated[n], totals.allocated));
    update(s.fileCounts[n], limitedCount(s.fileCounts[n] + totals.files));
    update(s.directoryCounts[n], limitedCount(s.directoryCounts[n] + totals.directories));
    update(s.newestModified[n], laterTime(s.newestModified[n], totals.newest));
    update(s.flags[n], s.flags[n] | totals.flags);
    s.markDirty(folder);
}

// Registers itself with the tree so that publishAllLocked can reach what it holds. The tree must
// outlive it.
ScanTree::InsertionBatch::InsertionBatch(ScanTree& tree) : tree_(tree) {
    // Room for every listing it waits for, so that an insertion allocates nothing under the lock.
    shares_.reserve(batchListings);
    heldFolders_.reserve(batchListings);
    const std::lock_guard lock(tree_.mutex_);
    tree_.batches_.push_back(this);
}

// Publishes what is still held before leaving the list; otherwise the folders above would lack
// those totals and the held folders would never finish.
ScanTree::InsertionBatch::~InsertionBatch() {
    const std::lock_guard lock(tree_.mutex_);
    tree_.publishBatchLocked(*this);
    std::erase(tree_.batches_, this);
}

// Callable without the lock, since it reads one atomic. The test for 0 is needed because an empty
// batch would otherwise look very old.
bool ScanTree::isOld(const InsertionBatch& batch) {
    const auto oldest = batch.oldest_.load(std::memory_order_relaxed);
    const auto age =
        std::chrono::steady_clock::now().time_since_epoch() - std::chrono::steady_clock::duration(oldest);
    return oldest != 0 && age >= batchAge;
}

// An empty batch returns without touching the lock, so frequent calls cost little.
void ScanTree::publish(InsertionBatch& batch) {
    if (batch.oldest_.load(std::memory_order_relaxed) == 0)
        return;
    const std::lock_guard lock(mutex_);
    publishBatchLocked(batch);
}

// Lets a thread that inserts nothing for a while still pass on what its batch holds.
void ScanTree::publishIfDue(InsertionBatch& batch) {
    if (isOld(batch))
        publish(batch);
}

// Needs the lock. Shares that meet in a folder above are summed there first, so the folders near
// the root are written once per batch instead of once per share.
void ScanTree::publishBatchLocked(InsertionBatch& batch) {
    // Shares and held folders are added together, so no shares means no held folders either.
    if (batch.shares_.empty())
        return;
    auto& s = storage_;
    auto& sums = ancestorSums_;
    sums.clear();
    for (const auto& [parent, added] : batch.shares_)
        for (auto node = parent; node != ScanTreeStorage::none; node = s.parents[node.rawValue])
            sums.add(node, added);
    for (const auto& [folder, added] : sums.entries())
        addToFolder(folder, added);
    // Comes after the sums, so a folder is not shown as finished while the folders above lack its
    // totals.
    for (const auto folder : batch.heldFolders_) {
        auto& pending = s.pendingChildren[folder.rawValue];
        pending = std::max(pending - 1, 0);
        // A folder with subfolders still pending goes on waiting, and the last of them finishes
        // it.
        if (pending == 0 && s.states[folder.rawValue] == ScanState::scanning)
            markFinished(folder, ScanState::complete);
    }
    batch.shares_.clear();
    batch.heldFolders_.clear();
    batch.oldest_.store(0, std::memory_order_relaxed);
    ++s.mutationGeneration;
}

void ScanTree::publishAllLocked() {
    for (auto* batch : batches_)
        publishBatchLocked(*batch);
}

// Finishes a folder and climbs as long as that was the last thing its parent waited for. With two
// pending subfolders the first to finish takes the parent from 2 to 1 and stops; the second takes
// it to 0 and finishes the parent as well.
void ScanTree::markFinished(NodeID id, ScanState state) {
    auto& s = storage_;
    for (auto node = id;;) {
        // Only complete is replaced; inaccessible and skipped stay as given.
        const bool inPart =
            state == ScanState::complete && !listedInPart_.empty() && listedInPart_.contains(node);
        s.states[node.rawValue] = inPart ? ScanState::partial : state;
        s.pendingChildren[node.rawValue] = 0;
        s.pendingDirectoryTotal = std::max<std::int64_t>(s.pendingDirectoryTotal - 1, 0);
        s.markDirty(node);

        const auto parent = s.parents[node.rawValue];
        if (parent == ScanTreeStorage::none)
            return;
        auto& pending = s.pendingChildren[parent.rawValue];
        pending = std::max(pending - 1, 0);
        // A batch's hold counts as pending too, so a parent whose own totals are still held is not
        // finished from below.
        if (pending != 0 || s.states[parent.rawValue] != ScanState::scanning)
            return;
        node = parent;
        // A parent ends complete even when the child did not: partial describes a folder's own
        // listing, not its subtree.
        state = ScanState::complete;
    }
}

// For a folder that gets no listing. An unknown folder, or one no longer pending, is left alone,
// so a second call changes nothing. The added flags stay on the folder and are not passed up.
void ScanTree::finishDirectory(NodeID id, ScanState state, NodeFlags added) {
    if (!sorvik::isFinished(state) || state == ScanState::complete)
        throw std::invalid_argument("a directory that was never listed finishes as partial, inaccessible "
                                    "or skipped");
    const auto lock = settledLock();
    auto& s = storage_;
    if (!s.contains(id) || s.states[id.rawValue] != ScanState::pending)
        return;
    s.flags[id.rawValue] |= added;
    markFinished(id, state);
    ++s.mutationGeneration;
}

// Ends the scan where it stands: every row not yet finished becomes partial, and nothing is waited
// for any more.
void ScanTree::cancelUnfinished() {
    const auto lock = settledLock();
    // Must come first: totals held by batches reach the folders above, and folders waiting only
    // for their batch end complete instead of partial.
    publishAllLocked();
    auto& s = storage_;
    bool changed = s.pendingDirectoryTotal != 0;
    for (std::size_t i = 0; i < s.count(); ++i) {
        // A finished folder may still count subfolders of a listing that came after it finished;
        // those are settled here too, so nothing is left to wait for.
        s.pendingChildren[i] = 0;
        if (sorvik::isFinished(s.states[i]))
            continue;
        s.states[i] = ScanState::partial;
        s.markDirty(NodeID(static_cast<std::uint32_t>(i)));
        changed = true;
    }
    s.pendingDirectoryTotal = 0;
    if (changed)
        ++s.mutationGeneration;
}

// An unknown node or an equal classification returns early, without marking the row or raising the
// generation.
void ScanTree::setClassification(NodeID id, CompactClassification classification) {
    const auto lock = settledLock();
    auto& s = storage_;
    if (!s.contains(id) || s.classifications[id.rawValue] == classification)
        return;
    replaceClassification(id, classification);
    s.markDirty(id);
    ++s.mutationGeneration;
}

// Takes the node out of its old category and puts it into the new one. The order matters, because
// adjustCategoryTotals finds the slot through the stored classification.
void ScanTree::replaceClassification(NodeID id, CompactClassification classification) {
    const bool counted = countsInCategories(id);
    if (counted)
        adjustCategoryTotals(id, -1);
    storage_.classifications[id.rawValue] = classification;
    if (counted)
        adjustCategoryTotals(id, +1);
}

// Folders are left out because their sizes include the files below, which are counted already.
bool ScanTree::countsInCategories(NodeID id) const {
    const auto flags = storage_.flags[id.rawValue];
    return !flags.contains(NodeFlags::directory) && !flags.contains(NodeFlags::removed);
}

// Adds for a positive sign and subtracts otherwise. The item count comes from the node's file
// count, so a group moves with all its items.
void ScanTree::adjustCategoryTotals(NodeID id, int sign) {
    auto& s = storage_;
    const auto slot = storageCode(s.classifications[id.rawValue].category);
    const auto i = id.rawValue;
    if (sign > 0) {
        s.categoryAllocated[slot] = saturatingAdd(s.categoryAllocated[slot], s.allocated[i]);
        s.categoryLogical[slot] = saturatingAdd(s.categoryLogical[slot], s.logical[i]);
        s.categoryItems[slot] = saturatingAdd<std::int64_t>(s.categoryItems[slot], s.fileCounts[i]);
    } else {
        s.categoryAllocated[slot] = saturatingSubtract(s.categoryAllocated[slot], s.allocated[i]);
        s.categoryLogical[slot] = saturatingSubtract(s.categoryLogical[slot], s.logical[i]);
        s.categoryItems[slot] = saturatingSubtract<std::int64_t>(s.categoryItems[slot], s.fileCounts[i]);
    }
}

// Needs only the plain lock, as it reads no row that an insertion may be writing.
std::uint64_t ScanTree::generation() const {
    const std::lock_guard lock(mutex_);
    return storage_.mutationGeneration;
}

// The root is the last to finish in the cascade, so its state speaks for the scan. The qualifier
// is needed because this member hides the free function.
bool ScanTree::isFinished() const {
    return sorvik::isFinished(rootState());
}

// Covers folders being scanned as well as those not yet listed, the root included.
std::int64_t ScanTree::pendingDirectoryCount() const {
    const std::lock_guard lock(mutex_);
    return storage_.pendingDirectoryTotal;
}

// Measures the capacity held, not just the part in use.
std::size_t ScanTree::storageBytes() const {
    const std::lock_guard lock(mutex_);
    return storage_.capacityBytes();
}

} // namespace sorvik

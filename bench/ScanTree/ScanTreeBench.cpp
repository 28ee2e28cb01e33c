// The scan tree under a scan's load: about a million nodes inserted as listings of 30 entries with
// names of 12 bytes from eight threads, then the queries and the saves that read such a tree.
#include "SorvikCore/ScanTree.hpp"

#include <benchmark/benchmark.h>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace sorvik {
namespace {

constexpr std::size_t entriesPerListing = 30;
constexpr std::size_t foldersPerListing = 4;
constexpr std::size_t deepestListing = 8;    // folders below this depth hold files only
// That makes 999,991 nodes, the 1 being the root.
constexpr std::size_t listingCount = 33'333; // 1 + 30 × 33,333 nodes

// Folders still to list, last in first out, as the scanning engine keeps them.
class WorkStack {
public:
    struct Folder {
        NodeID id;
        std::size_t depth;
    };

    // The root is itself one of the listings, so only the others remain to be given out as
    // subfolders. The count must be at least 1, or the unsigned subtraction wraps.
    explicit WorkStack(std::size_t folders) : unassigned_(folders - 1) {
        items_.push_back({NodeID::root, 0});
    }

    std::optional<Folder> pop() {
        std::unique_lock lock(mutex_);
        // An empty stack is not yet the end, because a listing in progress may still add folders.
        // Only when it is empty and nobody is listing can no more work appear, and every worker
        // then gets nullopt.
        ready_.wait(lock, [&] { return !items_.empty() || listing_ == 0; });
        if (items_.empty())
            return std::nullopt;
        const auto folder = items_.back();
        items_.pop_back();
        // Counted under the same lock as the removal, so other workers never see the folder as
        // neither waiting nor in progress and stop too early.
        ++listing_;
        return folder;
    }
    // How many of a listing's entries are folders, given out while the budget lasts.
    std::size_t claimFolders(const Folder& folder) {
        const std::lock_guard lock(mutex_);
        // Depths 0 to 8 with 4 folders per listing have room for 87,381 listings, so the budget
        // runs out before the depth does and the tree reaches its full listing count in whatever
        // order threads work.
        const auto folders = folder.depth < deepestListing ? std::min(foldersPerListing, unassigned_) : 0;
        unassigned_ -= folders;
        return folders;
    }
    void finish(const Folder& listed, const std::vector<NodeID>& subfolders) {
        const std::lock_guard lock(mutex_);
        for (const auto id : subfolders)
            items_.push_back({id, listed.depth + 1});
        --listing_;
        // Wakes all waiting workers: several folders may have arrived, and after the last listing
        // each of them has to notice the end.
        ready_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<Folder> items_;
    std::size_t listing_ = 0;
    std::size_t unassigned_;
};

// Writes a 7-digit number into a name "f0000000.dat" in place, so listings allocate nothing.
void number(std::string& name, std::size_t value) {
    // Fills from the last digit back to index 1, leaving the letter and extension alone: 123 turns
    // "f0000000.dat" into "f0000123.dat". Higher digits of a number above 9,999,999 would be
    // dropped.
    for (std::size_t i = 7; i >= 1; --i, value /= 10)
        name[i] = static_cast<char>('0' + value % 10);
}

// The loop of one worker: take a folder, make up its entries, insert them in one call and hand the
// new subfolders back. The listing and its name buffers are reused from round to round.
void listFolders(ScanTree& tree, WorkStack& work, std::atomic<std::size_t>& serial) {
    DirectoryListing listing;
    listing.entries.resize(entriesPerListing);
    std::vector<std::string> names(entriesPerListing, std::string(12, ' ')); // the entries' bytes
    std::vector<NodeID> folders;
    while (const auto folder = work.pop()) {
        listing.directory = folder->id;
        const auto folderCount = work.claimFolders(*folder);
        // Reserves 30 consecutive numbers in one atomic step, so names and file identifiers stay
        // unique across threads: a base of 60 covers 60 to 89.
        const auto base = serial.fetch_add(entriesPerListing);
        for (std::size_t j = 0; j < entriesPerListing; ++j) {
            auto& entry = listing.entries[j];
            names[j] = j < folderCount ? "d0000000.dir" : "f0000000.dat";
            number(names[j], base + j);
            entry.name = names[j];
            const bool isFolder = j < folderCount;
            entry.flags = isFolder ? NodeFlags::directory : NodeFlags();
            // A folder stays pending because its own listing is still to come, while a file has
            // nothing left to scan.
            entry.state = isFolder ? ScanState::pending : ScanState::complete;
            entry.logicalSize = isFolder ? 0 : static_cast<std::int64_t>(1000 + j * 37);
            entry.allocatedSize = isFolder ? 0 : 4096;
            entry.modified = entry.accessed = entry.created = 7.0e8 + static_cast<double>(j);
            entry.fileIdentifier = base + j;
            entry.classification.category = static_cast<FileCategory>(j % 21);
        }
        const auto ids = tree.insertListing(listing);
        // Folders occupy the first entries of the listing, so the first ids are theirs, given that
        // ids come back in entry order.
        folders.assign(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(folderCount));
        // Called only after the insertion, as the subfolders' ids must exist before another worker
        // can list into them.
        work.finish(*folder, folders);
    }
}

std::unique_ptr<ScanTree> buildTree(unsigned threads) {
    auto tree = std::make_unique<ScanTree>("/bench");
    WorkStack work(listingCount);
    std::atomic<std::size_t> serial = 0;
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] { listFolders(*tree, work, serial); });
    // The workers hold references to the stack and the counter on this frame, so all must end
    // before the function returns.
    for (auto& worker : workers)
        worker.join();
    return tree;
}

std::int64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0, resident = 0;
    // The second field is the resident size in pages; the first is read only to get past it.
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

void insertion(benchmark::State& state) {
    const auto threads = static_cast<unsigned>(state.range(0));
    std::size_t nodes = 0, storage = 0;
    std::int64_t resident = 0;
    for (auto _ : state) {
        const auto before = residentBytes();
        auto tree = buildTree(threads);
        // Measured while the tree is still alive. The counters below report the last iteration's
        // figures, not an average.
        resident = residentBytes() - before;
        nodes = tree->nodeCount();
        storage = tree->storageBytes();
        if (!tree->isFinished())
            state.SkipWithError("the tree did not finish");
        // Freeing the tree is kept out of the measured time.
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["entries/s"] = benchmark::Counter(
        static_cast<double>(nodes) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["storage B/node"] = static_cast<double>(storage) / static_cast<double>(nodes);
    state.counters["RSS B/node"] = static_cast<double>(resident) / static_cast<double>(nodes);
}
// Wall time is used because the work runs in threads the benchmark starts itself, which the main
// thread's processor time would not show.
BENCHMARK(insertion)
    ->Name("ScanTree/insert1MThreads")
    ->Arg(8)
    ->Arg(1)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Built once, by the first benchmark that asks, and kept until the process ends. Callers fetch it
// before their timing loop, so the build is not measured.
ScanTree& sharedTree() {
    static const auto tree = buildTree(8);
    return *tree;
}

void search(benchmark::State& state) {
    auto& tree = sharedTree();
    // Generated names start with a small "f", so the capital in the query matches them only where
    // case is ignored.
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.search("F00123", 100));
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(tree.nodeCount()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(search)->Name("ScanTree/search1M")->Unit(benchmark::kMillisecond);

void lookupByPath(benchmark::State& state) {
    auto& tree = sharedTree();
    // The highest id, taking ids to run from 0 without gaps. Its path becomes the label, so the
    // output shows how deep the lookup went.
    const auto deepest = NodeID(static_cast<std::uint32_t>(tree.nodeCount() - 1));
    const auto path = *tree.path(deepest);
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.nodeIDForPath(path));
    state.SetLabel(path);
}
BENCHMARK(lookupByPath)->Name("ScanTree/nodeIDForPath");

void drainAndRebuild(benchmark::State& state) {
    // The rows are taken once, ahead of the loop, so the time covers only building a tree from
    // them and destroying it.
    const auto rows = sharedTree().allPersistedNodes();
    for (auto _ : state) {
        const ScanTree rebuilt("/bench", rows);
        benchmark::DoNotOptimize(rebuilt.nodeCount());
    }
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(rows.size()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(drainAndRebuild)->Name("ScanTree/rebuild1MRows")->Unit(benchmark::kMillisecond);

void drain(benchmark::State& state) {
    std::size_t rows = 0;
    for (auto _ : state) {
        // Every iteration needs a fresh tree whose nodes have not been drained yet; building and
        // freeing it stay outside the measured time.
        state.PauseTiming();
        auto tree = buildTree(8);
        state.ResumeTiming();
        rows = tree->drainDirtyNodes().size();
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["rows/s"] = benchmark::Counter(
        static_cast<double>(rows) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// The fixed count limits how often the costly untimed build is repeated.
BENCHMARK(drain)->Name("ScanTree/drain1MRows")->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace sorvik

BENCHMARK_MAIN();

// The store under a scan's load: the rows of the generated tree of about 1,000,000 entries, built
// in memory as a scan builds it and drained in the batches a scan run writes, are saved, loaded and
// rebuilt into a tree. Each step prints its rows per second beside the time of a plain parallel
// listing walk of the same tree on disk, so the ratios can be read. Last, reopening the file is
// timed beside SQLite's quick check of its pages.
#include "GeneratedTree/GeneratedTree.hpp"
#include "GeneratedTree/ParallelWalk.hpp"
#include "SorvikCore/ScanTree.hpp"
#include "SorvikPersistence/SQLiteConnection.hpp"
#include "SorvikPersistence/SQLiteStore.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik {
namespace {

// A scan run writes the nodes changed in each interval of this length.
constexpr double persistInterval = 2.0;
constexpr int walkRounds = 5;
constexpr int openRounds = 7;

double secondsOf(const std::function<void()>& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double medianOf(std::vector<double> times) {
    const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    std::nth_element(times.begin(), middle, times.end());
    return *middle;
}

// Median elapsed time of the bare walk, after one walk that fills the kernel's caches.
double plainWalkSeconds() {
    bench::walk(bench::listBare);
    std::vector<double> times;
    for (int round = 0; round < walkRounds; ++round)
        times.push_back(secondsOf([] {
            if (bench::walk(bench::listBare).entries != bench::entryCount)
                throw std::runtime_error("the generated tree is incomplete");
        }));
    return medianOf(times);
}

// An entry only views its name, so the names live as long as the build.
std::vector<std::string> namesOf(int count, std::string (*name)(int)) {
    std::vector<std::string> names;
    for (int index = 0; index < count; ++index)
        names.push_back(name(index));
    return names;
}

NodeInsertion folderEntry(std::string_view name) {
    NodeInsertion entry;
    entry.name = name;
    entry.flags = NodeFlags::directory;
    entry.state = ScanState::pending;
    return entry;
}

NodeInsertion fileEntry(std::string_view name, int index, std::uint64_t identifier) {
    NodeInsertion entry;
    entry.name = name;
    entry.logicalSize = bench::fileSize(index);
    entry.allocatedSize = (entry.logicalSize + 4095) / 4096 * 4096;
    entry.modified = 700'000'000 + index;
    entry.fileIdentifier = identifier;
    return entry;
}

// Builds the generated tree's shape listing by listing and hands over the changed rows whenever
// as many entries went in as the walk lists in one interval.
void buildDrainingInBatches(ScanTree& tree, std::int64_t entriesPerBatch,
                            const std::function<void(std::vector<PersistedNode>)>& save) {
    std::int64_t sinceDrain = 0;
    const auto insert = [&](DirectoryListing listing) {
        sinceDrain += std::ssize(listing.entries);
        auto ids = tree.insertListing(listing);
        if (sinceDrain >= entriesPerBatch) {
            save(tree.drainDirtyNodes());
            sinceDrain = 0;
        }
        return ids;
    };
    std::uint64_t identifier = 2;
    const auto listingOf = [](NodeID directory) {
        DirectoryListing listing;
        listing.directory = directory;
        return listing;
    };
    const auto topNames = namesOf(bench::topFolders, bench::topFolderName);
    const auto folderNames = namesOf(bench::foldersEach, bench::folderName);
    const auto fileNames = namesOf(bench::filesEach, bench::fileName);
    auto top = listingOf(NodeID::root);
    for (const auto& name : topNames)
        top.entries.push_back(folderEntry(name));
    for (const auto topID : insert(top)) {
        auto folders = listingOf(topID);
        for (const auto& name : folderNames)
            folders.entries.push_back(folderEntry(name));
        for (const auto folderID : insert(folders)) {
            auto files = listingOf(folderID);
            for (int index = 0; index < bench::filesEach; ++index)
                files.entries.push_back(fileEntry(fileNames[index], index, identifier++));
            insert(files);
        }
    }
    save(tree.drainDirtyNodes());
}

void run() {
    bench::prepareTree();
    const double walkSeconds = plainWalkSeconds();
    const auto entriesPerBatch =
        static_cast<std::int64_t>(static_cast<double>(bench::entryCount) * persistInterval / walkSeconds);
    std::printf("Plain scan of the generated tree (bare parallel listing walk, %d threads): %.3f s for %lld "
                "entries, median of %d\n",
                bench::walkThreads, walkSeconds, static_cast<long long>(bench::entryCount), walkRounds);

    FixtureBuilder fixture("StoreBench");
    const auto path = fixture.path("data/Sorvik.sqlite");
    ScanSession session;
    session.id = Uuid::random();
    session.scope =
        ScanScope::make(ScanScopeKind::custom, bench::treeRoot().string(), std::nullopt, false, false, {}, 0);
    session.startedAt = Date::now();

    std::int64_t savedRows = 0;
    int batches = 0;
    double saveSeconds = 0;
    ScanTree tree(bench::treeRoot().string());
    {
        SQLiteStore store(path);
        store.saveSession(session);
        buildDrainingInBatches(tree, entriesPerBatch, [&](std::vector<PersistedNode> rows) {
            if (rows.empty())
                return;
            saveSeconds += secondsOf([&] { store.saveNodes(rows, session.id); });
            savedRows += std::ssize(rows);
            ++batches;
        });
    }
    std::printf("Save: %lld rows in %d batches (one per %.0f s at the walk's pace): %.3f s, %.0f rows/s, "
                "%.2f × the walk\n",
                static_cast<long long>(savedRows), batches, persistInterval, saveSeconds,
                static_cast<double>(savedRows) / saveSeconds, saveSeconds / walkSeconds);

    std::optional<SQLiteStore> store(std::in_place, path);
    std::vector<PersistedNode> rows;
    const double loadSeconds = secondsOf([&] { rows = store->loadNodes(session.id); });
    const auto count = static_cast<double>(rows.size());
    std::printf("Load: %zu rows: %.3f s, %.0f rows/s, %.2f × the walk\n", rows.size(), loadSeconds,
                count / loadSeconds, loadSeconds / walkSeconds);
    std::optional<ScanTree> rebuilt;
    const double rebuildSeconds = secondsOf([&] { rebuilt.emplace(bench::treeRoot().string(), rows); });
    std::printf("Rebuild: %zu nodes: %.3f s, %.0f rows/s, %.2f × the walk\n", rebuilt->nodeCount(),
                rebuildSeconds, count / rebuildSeconds, rebuildSeconds / walkSeconds);
    if (rebuilt->summary(0, {}) != tree.summary(0, {}))
        throw std::runtime_error("the rebuilt tree differs from the saved one");
    store.reset();

    // An intact file opens without reading its pages; the quick check reads every one of them.
    std::vector<double> opens;
    std::vector<double> checks;
    for (int round = 0; round < openRounds; ++round) {
        opens.push_back(secondsOf([&] { store.emplace(path); }));
        store.reset();
        checks.push_back(secondsOf([&] {
            SQLiteConnection connection(path);
            connection.prepare("PRAGMA quick_check").step();
        }));
    }
    std::printf("Reopening the %.0f MB file: %.4f s; the quick check of its pages: %.3f s (medians of %d)\n",
                static_cast<double>(std::filesystem::file_size(path)) / 1e6, medianOf(opens),
                medianOf(checks), openRounds);
}

} // namespace
} // namespace sorvik

int main() {
    sorvik::run();
}

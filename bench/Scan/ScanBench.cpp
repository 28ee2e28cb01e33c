// The whole scan against the bare system calls, on two trees of about 1,000,000 entries: the regular
// generated tree (100 × 100 folders of 99 files) and the realistic home of the tree generator. The
// scan engine on 8 threads fills a scan tree, classifying every node (no small files folded, every
// container entered, so that each entry is a node), and in alternating rounds the bare getdents64 +
// statx walk on 8 threads stores nothing. Prints the median times, their ratio and the growth of the
// process's peak memory per node during each scan, measured after the memory that earlier rounds
// freed went back to the system, and judged on the largest round. Then, in alternating rounds, the scan
// alone, the scan as the application runs it (through the scan coordinator into an SQLite store with the
// periodic saves and the final write), the store's own save of the same rows into a new database,
// and the restore of the stored session. "--scan-only" skips the store; "--tree=regular" or
// "--tree=realistic" measures one tree. "--alone=scan" or "--alone=walk" only repeats that one, so
// that a counter of the whole process (perf stat) sees nothing else.
#include "GeneratedTree/GeneratedTree.hpp"
#include "GeneratedTree/ParallelWalk.hpp"
#include "GeneratedTree/RealisticTree.hpp"
#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikClassification/RuleCatalog.hpp"
#include "SorvikPersistence/SQLiteStore.hpp"
#include "SorvikScanner/AncestorContextResolver.hpp"
#include "SorvikScanner/BulkFileEnumerator.hpp"
#include "SorvikScanner/ScanCoordinator.hpp"
#include "SorvikScanner/ScanEngine.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik {
namespace {

using namespace sorvik::bench;

constexpr int rounds = 7;
constexpr int persistedRounds = 5;
constexpr double timeBar = 1.3;
constexpr double persistedBar = 1.5;
constexpr double memoryBar = 150;
constexpr auto persistInterval = std::chrono::seconds(2);

struct BenchTree {
    std::string name;
    std::filesystem::path root;
    void (*prepare)();
    // The entries the walk must see; none when the walk's own count is taken.
    std::optional<std::int64_t> entries;
};

// Processor time of the whole process, user and system: less disturbed than the elapsed time when
// other programs share the processors.
double processorSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The process's peak resident memory, in bytes.
std::int64_t peakResident() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::stoll(line.substr(6)) * 1024;
    return 0;
}

// Lets the peak start again from the memory in use now, once the allocator has given back what
// earlier rounds freed: a round then grows as a scan in a fresh process does, not into pages kept.
void resetPeak() {
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + std::ssize(values) / 2, values.end());
    return values[values.size() / 2];
}

const char* verdict(bool met) {
    return met ? "met" : "MISSED";
}

ScanScope scopeOf(const BenchTree& tree) {
    return ScanScope::make(ScanScopeKind::custom, tree.root.string(), std::nullopt, false, true, {}, 0);
}

struct Scanned {
    double seconds = 0;
    double processorSeconds = 0;
    std::size_t nodes = 0;
    std::int64_t peakGrowth = 0;
    bool finished = false;
};

Scanned scanOnce(const BenchTree& benchTree, const ClassificationEngine& classifier,
                 const FileEnumerator& enumerator) {
    const auto root = benchTree.root.string();
    const auto now = Date::now();
    const auto context = AncestorContextResolver(classifier, enumerator).rootContext(root, now);
    auto configuration = ScanConfiguration::make(scopeOf(benchTree), classifier.homeDirectory(), walkThreads);
    resetPeak();
    const auto before = peakResident();
    const auto start = std::chrono::steady_clock::now();
    const auto startProcessor = processorSeconds();
    ScanTree tree(root, context.classification, context.modified);
    IssueCollector issues(IssueCollector::defaultSamplesPerKind);
    ScanEngine engine(tree, classifier, std::move(configuration), enumerator, issues, now);
    engine.run({context.workItem(classifier, root)});
    Scanned scanned{.seconds = seconds(start),
                    .processorSeconds = processorSeconds() - startProcessor,
                    .nodes = tree.nodeCount(),
                    .peakGrowth = peakResident() - before,
                    .finished = tree.isFinished()};
    return scanned;
}

struct Persisted {
    double scanSeconds = 0;
    double saveSeconds = 0;
    double restoreSeconds = 0;
    std::size_t nodes = 0;
    std::size_t restoredNodes = 0;
    bool stored = false; // completed, with no failed write
};

// The store's own save of the rows: one saveNodes of all of them into a new database.
double saveSeconds(const FixtureBuilder& data, const ScanSession& session,
                   const std::vector<PersistedNode>& rows) {
    SQLiteStore store(data.path("save/Sorvik.sqlite"));
    store.saveSession(session);
    const auto start = std::chrono::steady_clock::now();
    store.saveNodes(rows, session.id);
    return seconds(start);
}

// A scan as the application runs it, from prepareScan until run returns, into a new database; the
// store's own save of the scan's rows into another one; then the restore of the session from the
// reopened database.
Persisted persistOnce(const BenchTree& tree, const ClassificationEngine& classifier,
                      const std::shared_ptr<const FileEnumerator>& enumerator) {
    FixtureBuilder data("ScanBench");
    const auto database = data.path("data/Sorvik.sqlite");
    Persisted persisted;
    Uuid id;
    {
        std::vector<PersistedNode> rows;
        ScanSession session;
        {
            const ScanCoordinator coordinator(std::make_shared<SQLiteStore>(database), classifier, enumerator,
                                              MetadataCollector(), persistInterval, walkThreads);
            const auto start = std::chrono::steady_clock::now();
            const auto run = coordinator.prepareScan(scopeOf(tree), std::nullopt, Date::now());
            const auto result = run->run();
            persisted.scanSeconds = seconds(start);
            persisted.nodes = run->tree()->nodeCount();
            persisted.stored =
                result.session.state == ScanSessionState::completed && !result.persistenceError;
            session = result.session;
            rows = run->tree()->allPersistedNodes();
        }
        persisted.saveSeconds = saveSeconds(data, session, rows);
        id = session.id;
    }
    const ScanCoordinator coordinator(std::make_shared<SQLiteStore>(database), classifier, enumerator,
                                      MetadataCollector(), persistInterval, walkThreads);
    const auto start = std::chrono::steady_clock::now();
    const auto restored = coordinator.restoreSession(id, Date::now());
    persisted.restoreSeconds = seconds(start);
    persisted.restoredNodes = restored ? restored->tree->nodeCount() : 0;
    return persisted;
}

struct Figures {
    double bare = 0;
    double scan = 0;
    double perNode = 0;
    std::optional<double> persistedScan, persistedScanAlone, save, restore;

    bool scanMet() const { return scan / bare <= timeBar; }
    bool memoryMet() const { return perNode <= memoryBar; }
    double persistedRatio() const { return *persistedScan / std::max(*persistedScanAlone, *save); }
};

// The scan against the bare walk; nothing when the walks did not see the whole tree.
std::optional<Figures> measureScan(const BenchTree& tree, const ClassificationEngine& classifier,
                                   const FileEnumerator& enumerator) {
    walk(tree.root, listBare); // fills the kernel's caches
    std::vector<double> bare, whole, bareProcessor, wholeProcessor, perNode;
    std::optional<std::int64_t> seen = tree.entries;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const auto walked = walk(tree.root, listBare);
        bare.push_back(seconds(start));
        bareProcessor.push_back(walked.processorSeconds);
        const auto scanned = scanOnce(tree, classifier, enumerator);
        whole.push_back(scanned.seconds);
        wholeProcessor.push_back(scanned.processorSeconds);
        perNode.push_back(static_cast<double>(scanned.peakGrowth) / static_cast<double>(scanned.nodes));
        std::cout << "round " << round + 1 << ": bare walk " << bare.back() << " s (" << walked.entries
                  << " entries), scan " << whole.back() << " s (" << scanned.nodes << " nodes"
                  << (scanned.finished ? "" : ", NOT FINISHED") << "), peak growth " << perNode.back()
                  << " B/node\n";
        seen = seen.value_or(walked.entries);
        if (walked.entries != *seen || scanned.nodes != static_cast<std::size_t>(*seen) + 1) {
            std::cout << "the walks did not see the whole tree\n";
            return std::nullopt;
        }
    }
    Figures figures;
    figures.bare = median(bare);
    figures.scan = median(whole);
    figures.perNode = *std::ranges::max_element(perNode);
    std::cout << "\nMedians of " << rounds << " rounds on " << walkThreads << " threads\n"
              << "bare walk " << figures.bare << " s, whole scan " << figures.scan << " s, ratio "
              << figures.scan / figures.bare << " (bar " << timeBar << ": " << verdict(figures.scanMet())
              << ")\n"
              << "processor time: bare walk " << median(bareProcessor) << " s, whole scan "
              << median(wholeProcessor) << " s, ratio " << median(wholeProcessor) / median(bareProcessor)
              << "\n"
              << "peak memory growth, largest round " << figures.perNode << " B/node (bar " << memoryBar
              << ": " << verdict(figures.memoryMet()) << ")\n\n";
    return figures;
}

// The scan into the store against the scan alone and the store's own save, and the restore;
// false when a stored scan was not whole.
bool measureStore(const BenchTree& tree, const ClassificationEngine& classifier,
                  const std::shared_ptr<const FileEnumerator>& enumerator, Figures& figures) {
    std::vector<double> alone, scan, save, restore;
    for (int round = 0; round < persistedRounds; ++round) {
        alone.push_back(scanOnce(tree, classifier, *enumerator).seconds);
        const auto persisted = persistOnce(tree, classifier, enumerator);
        scan.push_back(persisted.scanSeconds);
        save.push_back(persisted.saveSeconds);
        restore.push_back(persisted.restoreSeconds);
        std::cout << "round " << round + 1 << ": scan " << alone.back() << " s, scan into the store "
                  << persisted.scanSeconds << " s (" << persisted.nodes << " nodes"
                  << (persisted.stored ? "" : ", NOT STORED") << "), the store's save of its rows "
                  << persisted.saveSeconds << " s, restore " << persisted.restoreSeconds << " s ("
                  << persisted.restoredNodes << " nodes)\n";
        if (!persisted.stored || persisted.restoredNodes != persisted.nodes) {
            std::cout << "the stored scan is not whole\n";
            return false;
        }
    }
    figures.persistedScanAlone = median(alone);
    figures.persistedScan = median(scan);
    figures.save = median(save);
    figures.restore = median(restore);
    return true;
}

void printStore(const Figures& figures) {
    const double ratio = figures.persistedRatio();
    std::cout << "scan " << *figures.persistedScanAlone << " s, scan into the store "
              << *figures.persistedScan << " s (saving every "
              << std::chrono::duration<double>(persistInterval).count() << " s), the store's save "
              << *figures.save << " s: ratio to the larger " << ratio << " (bar " << persistedBar << ": "
              << verdict(ratio <= persistedBar) << ")\n"
              << "restore " << *figures.restore << " s against the scan " << *figures.persistedScanAlone
              << " s (bar: less: " << verdict(*figures.restore < *figures.persistedScanAlone) << ")\n";
}

// Repeats the scan or the bare walk alone and prints its median time.
void repeatAlone(std::string_view which, const BenchTree& tree, const ClassificationEngine& classifier,
                 const FileEnumerator& enumerator) {
    walk(tree.root, listBare); // fills the kernel's caches
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        if (which == "walk") {
            const auto start = std::chrono::steady_clock::now();
            walk(tree.root, listBare);
            times.push_back(seconds(start));
        } else {
            times.push_back(scanOnce(tree, classifier, enumerator).seconds);
        }
    }
    std::cout << which << " alone: median of " << rounds << " rounds " << median(times) << " s\n";
}

} // namespace
} // namespace sorvik

int main(int argc, char** argv) {
    using namespace sorvik;
    bool scanOnly = false;
    std::optional<std::string_view> only, alone;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--scan-only")
            scanOnly = true;
        else if (argument.starts_with("--tree="))
            only = argument.substr(7);
        else if (argument.starts_with("--alone="))
            alone = argument.substr(8);
    }
    const std::vector<BenchTree> trees{
        {"regular", treeRoot(), &prepareTree, entryCount},
        {"realistic", realisticTreeRoot(), &prepareRealisticTree, std::nullopt},
    };
    const auto shared = std::make_shared<const BulkFileEnumerator>();
    std::vector<std::pair<std::string, Figures>> results;
    for (const auto& tree : trees) {
        if (only && *only != tree.name)
            continue;
        tree.prepare();
        std::cout << "== the " << tree.name << " tree, " << tree.root.string() << "\n";
        // The home folder is the tree's root, so that home-anchored rules are tried as in a home scan.
        const ClassificationEngine classifier(tree.root.string(), RuleCatalog::builtIn());
        if (alone) {
            repeatAlone(*alone, tree, classifier, *shared);
            continue;
        }
        auto figures = measureScan(tree, classifier, *shared);
        if (!figures)
            return 1;
        if (!scanOnly) {
            if (!measureStore(tree, classifier, shared, *figures))
                return 1;
            std::cout << "\nMedians of " << persistedRounds << " rounds\n";
            printStore(*figures);
            std::cout << "\n";
        }
        results.emplace_back(tree.name, *figures);
    }
    std::cout << "== Summary\n";
    for (const auto& [name, figures] : results) {
        std::cout << name << ": scan / bare walk " << figures.scan / figures.bare << " ("
                  << verdict(figures.scanMet()) << "), " << figures.perNode << " B/node ("
                  << verdict(figures.memoryMet()) << ")";
        if (figures.persistedScan)
            std::cout << ", scan into the store / larger of scan and save " << figures.persistedRatio()
                      << " (" << verdict(figures.persistedRatio() <= persistedBar) << "), restore / scan "
                      << *figures.restore / *figures.persistedScanAlone << " ("
                      << verdict(*figures.restore < *figures.persistedScanAlone) << ")";
        std::cout << "\n";
    }
}

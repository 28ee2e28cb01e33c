// Reclassifying a restored home-like tree of about 600,000 nodes under the built-in catalogue:
// one pass in id order, against the same rule evaluations done with every location split from its
// full path, so the saving of building locations from the parent's shows.
#include "SorvikScanner/TreeReclassifier.hpp"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace sorvik {
namespace {

const std::string home = "/Users/ann";
constexpr int filesPerFolder = 24;
constexpr int foldersPerFolder = 4;
constexpr int depth = 6; // 4^6 folders at the bottom of each of the four subtrees

// Names a scan of a home meets: caches, build outputs, dependencies, documents.
const std::vector<std::string> subtreeRoots{
    "Library/Caches/com.example.editor",
    "Projects/app/node_modules",
    "Projects/tool/build",
    "Documents/Archive",
};

void fill(ScanTree& tree, NodeID folder, int level) {
    DirectoryListing listing;
    listing.directory = folder;
    for (int i = 0; i < filesPerFolder; ++i) {
        NodeInsertion file;
        file.name = "file" + std::to_string(i) + (i % 3 == 0 ? ".log" : ".dat");
        file.logicalSize = 1000 + i;
        file.allocatedSize = 4096;
        file.modified = 700'000'000;
        listing.entries.push_back(std::move(file));
    }
    const int folders = level < depth ? foldersPerFolder : 0;
    for (int i = 0; i < folders; ++i) {
        NodeInsertion sub;
        sub.name = "folder" + std::to_string(i);
        sub.flags = NodeFlags::directory;
        sub.state = ScanState::pending;
        listing.entries.push_back(std::move(sub));
    }
    const auto ids = tree.insertListing(listing);
    for (int i = 0; i < folders; ++i)
        fill(tree, ids[filesPerFolder + i], level + 1);
}

// The chain of folders down to a subtree root, each listed with that one folder.
NodeID chain(ScanTree& tree, const std::string& relative) {
    auto folder = NodeID::root;
    std::size_t start = 0;
    while (start < relative.size()) {
        const auto end = std::min(relative.find('/', start), relative.size());
        const auto name = relative.substr(start, end - start);
        const auto existing = tree.nodeIDForPath(*tree.path(folder) + "/" + name);
        if (existing) {
            folder = *existing;
        } else {
            NodeInsertion sub;
            sub.name = name;
            sub.flags = NodeFlags::directory;
            sub.state = ScanState::pending;
            DirectoryListing listing;
            listing.directory = folder;
            listing.entries.push_back(sub);
            folder = tree.insertListing(listing).front();
        }
        start = end + 1;
    }
    return folder;
}

std::unique_ptr<ScanTree> homeTree() {
    auto tree = std::make_unique<ScanTree>(home);
    for (const auto& relative : subtreeRoots)
        fill(*tree, chain(*tree, relative), 0);
    return tree;
}

const ClassificationEngine& engine() {
    static const ClassificationEngine built(home, RuleCatalog::builtIn());
    return built;
}

const Date now{800'000'000};

void PendingChanges(benchmark::State& state) {
    const auto tree = homeTree();
    for (auto _ : state) {
        auto changes = tree->read([](const ScanTreeReader& reader) {
            return TreeReclassifier::pendingChanges(reader, engine(), now);
        });
        benchmark::DoNotOptimize(changes);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * tree->nodeCount()));
    state.counters["nodes"] = static_cast<double>(tree->nodeCount());
}

// The same rule evaluations with every location built from the full path, the inherited
// classification left out: the floor a pass that split paths would cost.
void ContextsFromFullPaths(benchmark::State& state) {
    const auto tree = homeTree();
    for (auto _ : state) {
        tree->read([](const ScanTreeReader& reader) {
            for (std::uint32_t raw = 0; raw < reader.nodeCount(); ++raw) {
                const NodeID id(raw);
                const auto flags = reader.flags(id);
                ClassificationContext context(engine().location(reader.path(id)),
                                              std::string(reader.name(id)), flags.kind(), flags,
                                              reader.logicalSize(id), reader.allocatedSize(id));
                benchmark::DoNotOptimize(engine().compactClassification(context, nullptr, now));
            }
        });
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * tree->nodeCount()));
}

BENCHMARK(PendingChanges)->Unit(benchmark::kMillisecond);
BENCHMARK(ContextsFromFullPaths)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace sorvik

BENCHMARK_MAIN();

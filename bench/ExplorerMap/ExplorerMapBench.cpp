// The explorer on the generated tree's shape of about a million entries, built in memory, with one
// more top folder of 100,000 files: the snapshot of the root, the snapshot of that flat folder, and
// painting the storage map of a snapshot into an offscreen 1600 by 1000 image.
#include "GeneratedTree/GeneratedTree.hpp"
#include "Sorvik/Controllers/ExplorerSnapshotBuilder.hpp"
#include "Sorvik/Explorer/MapLayout.hpp"
#include "Sorvik/Explorer/MapPainter.hpp"
#include "SorvikCore/ScanTree.hpp"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace sorvik {
namespace {

constexpr int flatFiles = 100'000;
const std::string flatName = "flat";

NodeInsertion entry(std::string_view name, bool folder, int index) {
    NodeInsertion made;
    made.name = name;
    made.flags = folder ? NodeFlags::directory : NodeFlags{};
    made.state = folder ? ScanState::pending : ScanState::complete;
    if (!folder) {
        made.logicalSize = bench::fileSize(index);
        made.allocatedSize = (made.logicalSize + 4095) / 4096 * 4096;
    }
    // Rule-less, so every folder is coloured by its largest content: the most work for a build.
    made.classification.category = static_cast<FileCategory>(index % 21);
    return made;
}

std::vector<std::string> namesOf(int count, const std::function<std::string(int)>& name) {
    std::vector<std::string> names;
    for (int index = 0; index < count; ++index)
        names.push_back(name(index));
    return names;
}

DirectoryListing listingOf(NodeID directory) {
    DirectoryListing listing;
    listing.directory = directory;
    return listing;
}

// The generated tree's folders and files, listing by listing as a scan inserts them.
struct Tree {
    std::unique_ptr<ScanTree> tree = std::make_unique<ScanTree>(bench::treeRoot().string());
    NodeID flat;

    Tree() {
        const auto tops = namesOf(bench::topFolders, bench::topFolderName);
        const auto folders = namesOf(bench::foldersEach, bench::folderName);
        const auto files = namesOf(bench::filesEach, bench::fileName);
        const auto flatNames =
            namesOf(flatFiles, [](int index) { return "item-" + std::to_string(index) + ".dat"; });
        DirectoryListing top = listingOf(NodeID::root);
        for (int index = 0; index < bench::topFolders; ++index)
            top.entries.push_back(entry(tops[static_cast<std::size_t>(index)], true, index));
        top.entries.push_back(entry(flatName, true, 0));
        const auto topIDs = tree->insertListing(top);
        flat = topIDs.back();
        for (std::size_t t = 0; t + 1 < topIDs.size(); ++t) {
            auto middle = listingOf(topIDs[t]);
            for (int index = 0; index < bench::foldersEach; ++index)
                middle.entries.push_back(entry(folders[static_cast<std::size_t>(index)], true, index));
            for (const auto leaf : tree->insertListing(middle)) {
                auto bottom = listingOf(leaf);
                for (int index = 0; index < bench::filesEach; ++index)
                    bottom.entries.push_back(entry(files[static_cast<std::size_t>(index)], false, index));
                tree->insertListing(bottom);
            }
        }
        auto many = listingOf(flat);
        for (int index = 0; index < flatFiles; ++index)
            many.entries.push_back(entry(flatNames[static_cast<std::size_t>(index)], false, index));
        tree->insertListing(many);
    }
};

Tree& shared() {
    static Tree tree;
    return tree;
}

ExplorerSnapshot snapshotOf(NodeID focus) {
    return *shared().tree->read([&](const ScanTreeReader& reader) {
        return ExplorerSnapshotBuilder(reader, SizeMode::allocated).build(focus, 1);
    });
}

void BM_RootSnapshot(benchmark::State& state) {
    shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(snapshotOf(NodeID::root));
}
BENCHMARK(BM_RootSnapshot)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_FlatFolderSnapshot(benchmark::State& state) {
    const auto flat = shared().flat;
    for (auto _ : state)
        benchmark::DoNotOptimize(snapshotOf(flat));
}
BENCHMARK(BM_FlatFolderSnapshot)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// One frame of the map as its widget paints it: the layout, each node tile's path read for the
// review mark, then the background and every tile with its inner tiles, painted on the pool.
void BM_PaintMap(benchmark::State& state, bool flatFolder, bool firstFrame) {
    const auto snapshot = snapshotOf(flatFolder ? shared().flat : NodeID::root);
    const auto& tree = *shared().tree;
    const auto selected = snapshot.tiles.front().identity;
    const auto hovered = snapshot.tiles.back().identity;
    const std::set<std::string> review{*tree.path(*snapshot.tiles[1].identity.node)};
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    SymbolPixmapCache symbols;
    auto fills = std::make_unique<MapFillCache>();
    TileView::Context context{.accent = QColor(10, 120, 250), .symbols = &symbols, .fills = fills.get()};
    const auto flags = [&](const MapTile& tile) {
        const auto path = tile.identity.node ? tree.path(*tile.identity.node) : std::nullopt;
        return TileView::Flags{.isSelected = tile.identity == selected,
                               .isHovered = tile.identity == hovered,
                               .isInReview = path && review.contains(*path)};
    };
    for (auto _ : state) {
        const auto placed = MapLayout::place(snapshot.tiles, QRectF(image.rect()));
        std::vector<TileView::Flags> tileFlags;
        tileFlags.reserve(placed.size());
        for (const auto& tile : placed)
            tileFlags.push_back(flags(*tile.tile));
        MapPainter::prepareSymbols(placed, tileFlags, context);
        if (firstFrame) {
            fills = std::make_unique<MapFillCache>();
            context.fills = fills.get();
        }
        fills->beginFrame();
        MapPainter::paintOnPool(image, [&](QPainter& painter) {
            MapPainter::paintBackground(painter, QRectF(image.rect()), Appearance::light);
            MapPainter::paintTiles(painter, placed, tileFlags, context);
        });
    }
}
// A frame drawn again, as for a hover or a turn of the spinner, finds the tiles' fills kept; the
// first frame of a folder, or one at a new size, works them out. The frame is painted on other
// threads, so its time is the wall clock's.
BENCHMARK_CAPTURE(BM_PaintMap, root, false, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_PaintMap, flat, true, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_PaintMap, rootFirstFrame, false, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace
} // namespace sorvik

int main(int argc, char** argv) {
    // Fonts and pixmaps need an application; no screen is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

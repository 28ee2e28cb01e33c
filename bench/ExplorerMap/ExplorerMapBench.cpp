// The explorer on the generated tree's shape of about a million entries, built in memory, with
// three more top folders of 100,000 files each, named in Latin, Cyrillic and CJK letters: the
// snapshot of the root, the snapshot of a flat folder, and painting the storage map of a snapshot
// into an offscreen 1600 by 1000 image while the cleanup review holds 5,000 items, some of them on
// the map. Each frame prints its bar and verdict.
#include "Bars/BarReporter.hpp"
#include "GeneratedTree/GeneratedTree.hpp"
#include "GeneratedTree/ScriptNames.hpp"
#include "Review/ManyItemReview.hpp"
#include "Sorvik/Controllers/ExplorerSnapshotBuilder.hpp"
#include "Sorvik/Explorer/MapLayout.hpp"
#include "Sorvik/Explorer/MapPainter.hpp"
#include "Sorvik/Explorer/MapTileSprites.hpp"
#include "SorvikCore/ScanTree.hpp"

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace sorvik {
namespace {

constexpr int flatFiles = 100'000;
constexpr std::array scripts{bench::NameScript::ascii, bench::NameScript::cyrillic, bench::NameScript::cjk};
// A frame of the map at most.
constexpr double frameBar = 4.0;
// One file in this many of each flat folder is in the review.
constexpr std::size_t reviewedEvery = 60;

std::string flatName(bench::NameScript script) {
    return "flat-" + std::to_string(static_cast<int>(script));
}

NodeInsertion entry(std::string_view name, bool folder, int index, std::int64_t size = 0) {
    NodeInsertion made;
    made.name = name;
    made.flags = folder ? NodeFlags::directory : NodeFlags{};
    made.state = folder ? ScanState::pending : ScanState::complete;
    if (!folder) {
        made.logicalSize = size;
        made.allocatedSize = (made.logicalSize + 4095) / 4096 * 4096;
    }
    // Rule-less, so every folder is coloured by its largest content: the most work for a build.
    made.classification.category = static_cast<FileCategory>(index % 21);
    return made;
}

// The largest files of a flat folder hold most of its space, as a few large files do in a real
// one: its map shows a tile with a name for each, not one group of small items.
std::int64_t flatFileSize(int index) {
    constexpr int largeFiles = 100;
    return index < largeFiles ? std::int64_t{largeFiles - index} << 26 : bench::fileSize(index);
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

// The generated tree's folders and files, listing by listing as a scan inserts them, and the
// review holding some files of each flat folder.
struct Tree {
    std::unique_ptr<ScanTree> tree = std::make_unique<ScanTree>(bench::treeRoot().string());
    std::array<NodeID, scripts.size()> flats;
    std::unique_ptr<CleanupController> cleanup;

    Tree() {
        const auto tops = namesOf(bench::topFolders, bench::topFolderName);
        const auto folders = namesOf(bench::foldersEach, bench::folderName);
        const auto files = namesOf(bench::filesEach, bench::fileName);
        DirectoryListing top = listingOf(NodeID::root);
        for (int index = 0; index < bench::topFolders; ++index)
            top.entries.push_back(entry(tops[static_cast<std::size_t>(index)], true, index));
        for (const auto script : scripts)
            top.entries.push_back(entry(flatName(script), true, 0));
        const auto topIDs = tree->insertListing(top);
        std::copy(topIDs.end() - std::ssize(scripts), topIDs.end(), flats.begin());
        for (std::size_t t = 0; t + scripts.size() < topIDs.size(); ++t) {
            auto middle = listingOf(topIDs[t]);
            for (int index = 0; index < bench::foldersEach; ++index)
                middle.entries.push_back(entry(folders[static_cast<std::size_t>(index)], true, index));
            for (const auto leaf : tree->insertListing(middle)) {
                auto bottom = listingOf(leaf);
                for (int index = 0; index < bench::filesEach; ++index)
                    bottom.entries.push_back(
                        entry(files[static_cast<std::size_t>(index)], false, index, bench::fileSize(index)));
                tree->insertListing(bottom);
            }
        }
        std::vector<std::string> reviewed;
        for (std::size_t s = 0; s < scripts.size(); ++s) {
            const auto names = namesOf(flatFiles, [script = scripts[s]](int index) {
                return bench::scriptName(script, static_cast<std::uint32_t>(index));
            });
            auto many = listingOf(flats[s]);
            for (int index = 0; index < flatFiles; ++index)
                many.entries.push_back(
                    entry(names[static_cast<std::size_t>(index)], false, index, flatFileSize(index)));
            const auto ids = tree->insertListing(many);
            for (std::size_t index = 0; index < ids.size(); index += reviewedEvery)
                reviewed.push_back(*tree->path(ids[index]));
        }
        const auto home = bench::treeRoot().string();
        cleanup = bench::reviewController(
            home, (std::filesystem::temp_directory_path() / "SorvikMapTrash").string());
        bench::fillReview(*cleanup, reviewed, 1, home);
    }
};

// Made at its first use and ended by main before the QApplication goes: a function's static would
// outlive the application that its review's controller lives in.
std::optional<Tree> generated;

Tree& shared() {
    if (!generated)
        generated.emplace();
    return *generated;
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
    const auto flat = shared().flats.front();
    for (auto _ : state)
        benchmark::DoNotOptimize(snapshotOf(flat));
}
BENCHMARK(BM_FlatFolderSnapshot)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// One still picture of the map as its widget paints it: the layout and the tiles' flags, then the
// background and every tile with its inner tiles, painted on the pool, without the scanning spinners
// that the widget draws over it apart. The review marks are read from the tree once, as the widget
// reads them when the snapshot or the review changes. Each frame moves the hover to the next tile, as
// the pointer's moves do, and counts the tiles it copied from the pixels kept since an earlier frame
// and those it painted.
void BM_PaintMap(benchmark::State& state, std::optional<bench::NameScript> flatFolder, bool firstFrame) {
    const auto snapshot =
        snapshotOf(flatFolder ? shared().flats[static_cast<std::size_t>(*flatFolder)] : NodeID::root);
    const auto& tree = *shared().tree;
    const auto& review = *shared().cleanup;
    const auto selected = snapshot.tiles.front().identity;
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    SymbolPixmapCache symbols;
    auto fills = std::make_unique<MapFillCache>();
    auto sprites = std::make_unique<MapTileSprites>();
    TileView::Context context{.accent = QColor(10, 120, 250),
                              .spinnerAngle = std::nullopt,
                              .symbols = &symbols,
                              .fills = fills.get(),
                              .sprites = sprites.get()};
    std::unordered_set<NodeID> reviewed;
    for (const auto& tile : snapshot.tiles)
        if (const auto& node = tile.identity.node; node && review.containsPath(*tree.path(*node)))
            reviewed.insert(*node);
    std::size_t frame = 0;
    std::size_t painted = 0;
    std::size_t copied = 0;
    for (auto _ : state) {
        const auto placed = MapLayout::place(snapshot.tiles, QRectF(image.rect()));
        const auto hovered = placed[frame % placed.size()].tile->identity;
        std::vector<TileView::Flags> tileFlags;
        tileFlags.reserve(placed.size());
        for (const auto& tile : placed) {
            const auto& node = tile.tile->identity.node;
            tileFlags.push_back({.isSelected = tile.tile->identity == selected,
                                 .isHovered = tile.tile->identity == hovered,
                                 .isInReview = node && reviewed.contains(*node)});
        }
        MapPainter::prepareSymbols(placed, tileFlags, context);
        if (firstFrame) {
            fills = std::make_unique<MapFillCache>();
            sprites = std::make_unique<MapTileSprites>();
            context.fills = fills.get();
            context.sprites = sprites.get();
        }
        fills->beginFrame();
        sprites->beginFrame();
        MapPainter::paintOnPool(
            image,
            [&](QPainter& painter) {
                MapPainter::paintBackground(painter, QRectF(image.rect()), Appearance::light);
            },
            placed, tileFlags, context);
        const auto copies = sprites->copiedInFrame();
        copied += copies;
        painted += placed.size() - copies;
        ++frame;
    }
    state.counters["painted"] =
        benchmark::Counter(static_cast<double>(painted), benchmark::Counter::kAvgIterations);
    state.counters["copied"] =
        benchmark::Counter(static_cast<double>(copied), benchmark::Counter::kAvgIterations);
}
// A frame drawn again, for the hover's move, finds the fills and pixels of
// the tiles whose look is unchanged kept; the first frame of a folder, or one at a new size, works
// them out. The frame is painted on other threads, so its time is the wall clock's.
#define PAINT_BENCHMARK(label, flatFolder, firstFrame)                                                       \
    BENCHMARK_CAPTURE(BM_PaintMap, label, flatFolder, firstFrame)                                            \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->UseRealTime()                                                                                      \
        ->Repetitions(9)                                                                                     \
        ->ReportAggregatesOnly(true)
PAINT_BENCHMARK(root, std::nullopt, false);
PAINT_BENCHMARK(flat, bench::NameScript::ascii, false);
PAINT_BENCHMARK(flatCyrillic, bench::NameScript::cyrillic, false);
PAINT_BENCHMARK(flatCJK, bench::NameScript::cjk, false);
PAINT_BENCHMARK(rootFirstFrame, std::nullopt, true);
PAINT_BENCHMARK(flatCJKFirstFrame, bench::NameScript::cjk, true);

} // namespace
} // namespace sorvik

int main(int argc, char** argv) {
    // Fonts and pixmaps need an application; no screen is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    sorvik::bench::BarReporter bars({{"BM_PaintMap", sorvik::frameBar}});
    benchmark::RunSpecifiedBenchmarks(&bars);
    benchmark::Shutdown();
    sorvik::generated.reset();
    return bars.met() ? 0 : 1;
}

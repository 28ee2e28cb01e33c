// The node table over a folder of 100,000 children of mixed names, sizes, categories, safety levels
// and dates: sorting by each sortable column, taking a new snapshot, and answering the first
// screen of rows, as data and as the view paints it into an offscreen 1200 by 900 image.
#include "Sorvik/Explorer/NodeTableDelegate.hpp"
#include "Sorvik/Explorer/NodeTableModel.hpp"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <random>
#include <string>

namespace sorvik {
namespace {

constexpr int children = 100'000;
// Rows of 28 points in a table 900 points high, and a few more partly shown.
constexpr int firstScreenRows = 34;

const ExplorerSnapshot& flatFolder() {
    static const ExplorerSnapshot snapshot = [] {
        ExplorerSnapshot made;
        made.focus.id = NodeID::root;
        made.focus.kind = NodeKind::directory;
        std::mt19937 random(7);
        std::int64_t total = 0;
        for (std::uint32_t index = 1; index <= children; ++index) {
            FileNode node;
            node.id = NodeID(index);
            node.parentID = NodeID::root;
            const auto number = random() % 1'000'000;
            node.name = (number % 3 == 0 ? "Item " : "item-") + std::to_string(number) + ".dat";
            node.url = "/home/ann/flat/" + node.name;
            node.kind = number % 10 == 0 ? NodeKind::directory : NodeKind::file;
            node.byteSize = static_cast<std::int64_t>(random() % 50'000'000);
            node.allocatedByteSize = (node.byteSize + 4095) / 4096 * 4096;
            node.fileCount = node.kind == NodeKind::directory ? random() % 5000 : 1;
            node.modifiedAt = Date{700'000'000.0 + random() % 90'000'000};
            node.compactClassification.category = static_cast<FileCategory>(random() % 21);
            node.compactClassification.safety = static_cast<SafetyLevel>(random() % 6);
            node.depth = 1;
            total += *node.allocatedByteSize;
            made.rows.push_back(std::move(node));
        }
        // The controller hands the rows over largest first.
        std::ranges::stable_sort(made.rows, std::greater{},
                                 [](const FileNode& node) { return *node.allocatedByteSize; });
        made.focus.byteSize = total;
        made.focus.allocatedByteSize = total;
        for (std::size_t index = 0; index < 1000; ++index)
            made.effectiveSafety.emplace(made.rows[index].id, SafetyLevel::reviewRequired);
        return made;
    }();
    return snapshot;
}

NodeTableModel& sharedModel() {
    static NodeTableModel model([](const std::string&) { return false; });
    static const bool set = (model.setSnapshot(&flatFolder()), true);
    (void)set;
    return model;
}

// Each iteration sorts the whole folder, alternating the direction so that no sort finds the rows
// already in order.
void BM_SortBy(benchmark::State& state, NodeTableModel::Column column) {
    auto& model = sharedModel();
    bool ascending = true;
    for (auto _ : state) {
        model.sort(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        ascending = !ascending;
    }
    model.setSortOrder(NodeTableModel::initialSortOrder());
}
#define SORT_BENCHMARK(column)                                                                               \
    BENCHMARK_CAPTURE(BM_SortBy, column, NodeTableModel::column)                                             \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->Repetitions(9)                                                                                     \
        ->ReportAggregatesOnly(true)
SORT_BENCHMARK(name);
SORT_BENCHMARK(size);
SORT_BENCHMARK(category);
SORT_BENCHMARK(safety);
SORT_BENCHMARK(modified);
SORT_BENCHMARK(items);

// A new snapshot of the folder: its rows, their keys and the sort.
void BM_SetSnapshot(benchmark::State& state) {
    NodeTableModel model([](const std::string&) { return false; });
    for (auto _ : state)
        model.setSnapshot(&flatFolder());
}
BENCHMARK(BM_SetSnapshot)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Every value the delegate and the view read for the rows on screen, freshly each time.
void BM_FirstScreenData(benchmark::State& state) {
    auto& model = sharedModel();
    const int roles[] = {Qt::DisplayRole,
                         Qt::TextAlignmentRole,
                         NodeTableModel::categoryRole,
                         NodeTableModel::safetyRole,
                         NodeTableModel::fractionRole,
                         NodeTableModel::inReviewRole};
    for (auto _ : state)
        for (int row = 0; row < firstScreenRows; ++row)
            for (int column = 0; column < NodeTableModel::columns; ++column)
                for (const auto role : roles)
                    benchmark::DoNotOptimize(model.data(model.index(row, column), role));
}
BENCHMARK(BM_FirstScreenData)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The whole first screen painted by a table view with the node table's delegate.
void BM_FirstScreenPaint(benchmark::State& state) {
    auto& model = sharedModel();
    QTableView view;
    NodeTableDelegate delegate;
    view.setModel(&model);
    view.setItemDelegate(&delegate);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(28);
    view.resize(1200, 900);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    for (auto _ : state)
        view.render(&image);
}
BENCHMARK(BM_FirstScreenPaint)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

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

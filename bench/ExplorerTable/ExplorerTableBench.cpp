// The explorer's table over a folder of 100,000 children of mixed names (Latin, Cyrillic or CJK),
// sizes, categories, safety levels and dates, while the application's cleanup review holds 5,000
// items, some of them in the folder: sorting by each sortable column, taking a new snapshot, and
// answering the first screen of rows, as data and as the explorer's table view paints it into an
// offscreen 1200 by 900 image. Sorting prints its bar and verdict.
#include "Bars/BarReporter.hpp"
#include "GeneratedTree/ScriptNames.hpp"
#include "Review/LiveApplication.hpp"
#include "Review/ManyItemReview.hpp"
#include "Sorvik/Explorer/NodeTableView.hpp"

#include <QApplication>
#include <QImage>
#include <array>
#include <benchmark/benchmark.h>
#include <map>
#include <optional>
#include <random>
#include <string>

namespace sorvik {
namespace {

constexpr int children = 100'000;
// Rows of 28 points in a table 900 points high, and a few more partly shown.
constexpr int firstScreenRows = 34;
// The sort of the whole folder by any column at most.
constexpr double sortBar = 50.0;
// One child in this many is in the review.
constexpr std::size_t reviewedEvery = 40;
const std::string folder = "/home/ann/flat/";

ExplorerSnapshot makeFlatFolder(bench::NameScript script) {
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
        node.name = bench::scriptName(script, static_cast<std::uint32_t>(number));
        node.url = folder + node.name;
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
}

const ExplorerSnapshot& flatFolder(bench::NameScript script) {
    static std::map<bench::NameScript, ExplorerSnapshot> snapshots;
    auto found = snapshots.find(script);
    if (found == snapshots.end())
        found = snapshots.emplace(script, makeFlatFolder(script)).first;
    return found->second;
}

// The explorer's table view over the live application, its review filled with some of every
// folder's children.
struct TableOverApplication {
    bench::LiveApplication live{"ExplorerTableBench"};
    ExplorerContext context;
    NodeTableView view;
    std::optional<bench::NameScript> shown;

    TableOverApplication() : context(filledContext(live)), view(context) {}

    static ExplorerContext filledContext(bench::LiveApplication& live) {
        std::vector<std::string> shown;
        for (const auto script :
             {bench::NameScript::ascii, bench::NameScript::cyrillic, bench::NameScript::cjk})
            for (const auto& node : flatFolder(script).rows)
                shown.push_back(node.url);
        bench::fillReview(live.model().cleanup(), shown, reviewedEvery, "/home/ann");
        return live.context();
    }
};

// Made at its first use and ended by main before the QApplication goes: a function's static would
// outlive the application, and the application's background work with it.
std::optional<TableOverApplication> table;

// The explorer's table view, showing the folder's snapshot.
NodeTableView& sharedView(bench::NameScript script) {
    if (!table)
        table.emplace();
    if (table->shown != script) {
        table->view.tableModel().setSnapshot(&flatFolder(script));
        table->shown = script;
    }
    return table->view;
}

// Each iteration sorts the whole folder, alternating the direction so that no sort finds the rows
// already in order.
void BM_SortBy(benchmark::State& state, NodeTableModel::Column column, bench::NameScript script) {
    auto& model = sharedView(script).tableModel();
    bool ascending = true;
    for (auto _ : state) {
        model.sort(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        ascending = !ascending;
    }
    model.setSortOrder(NodeTableModel::initialSortOrder());
}
#define SORT_BENCHMARK(column, script)                                                                       \
    BENCHMARK_CAPTURE(BM_SortBy, column##_##script, NodeTableModel::column, bench::NameScript::script)       \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->Repetitions(9)                                                                                     \
        ->ReportAggregatesOnly(true)
SORT_BENCHMARK(name, ascii);
SORT_BENCHMARK(name, cyrillic);
SORT_BENCHMARK(name, cjk);
SORT_BENCHMARK(size, ascii);
SORT_BENCHMARK(category, ascii);
SORT_BENCHMARK(safety, ascii);
SORT_BENCHMARK(modified, ascii);
SORT_BENCHMARK(items, ascii);

// A new snapshot of the folder: its rows, their keys and the sort.
void BM_SetSnapshot(benchmark::State& state) {
    auto& model = sharedView(bench::NameScript::ascii).tableModel();
    for (auto _ : state)
        model.setSnapshot(&flatFolder(bench::NameScript::ascii));
}
BENCHMARK(BM_SetSnapshot)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Every value the delegate and the view read for the rows on screen, freshly each time.
void BM_FirstScreenData(benchmark::State& state) {
    auto& model = sharedView(bench::NameScript::ascii).tableModel();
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

// The whole first screen painted by the explorer's table view.
void BM_FirstScreenPaint(benchmark::State& state, bench::NameScript script) {
    auto& view = sharedView(script);
    view.resize(1200, 900);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    for (auto _ : state)
        view.render(&image);
}
#define PAINT_BENCHMARK(script)                                                                              \
    BENCHMARK_CAPTURE(BM_FirstScreenPaint, script, bench::NameScript::script)                                \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->Repetitions(9)                                                                                     \
        ->ReportAggregatesOnly(true)
PAINT_BENCHMARK(ascii);
PAINT_BENCHMARK(cyrillic);
PAINT_BENCHMARK(cjk);

} // namespace
} // namespace sorvik

int main(int argc, char** argv) {
    // Fonts and pixmaps need an application; no screen is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    sorvik::bench::BarReporter bars({{"BM_SortBy", sorvik::sortBar}});
    benchmark::RunSpecifiedBenchmarks(&bars);
    benchmark::Shutdown();
    sorvik::table.reset();
    return bars.met() ? 0 : 1;
}

// A scan of the generated tree of about a million entries through the application's model, in
// rounds of three: with the explorer's storage map on screen (offscreen), following the scan's tree
// and painting the frames its spinners ask for as in the window; with the same map kept still, as
// with reduced motion, painting a frame only when the tree's snapshot changes; and with no screen.
// Prints each scan's wall and processor time (the whole process's, every thread's), their medians,
// and the ratios of the turning map's to the still map's. The bar: the map's frames cost the scan at
// most 5% more of either.
#include "GeneratedTree/GeneratedTree.hpp"
#include "Review/LiveApplication.hpp"
#include "Sorvik/Explorer/ExplorerView.hpp"
#include "Sorvik/Services/RecordingWorkspaceActions.hpp"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFutureWatcher>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <vector>

namespace sorvik {
namespace {

constexpr int rounds = 9;
constexpr double bar = 1.05;

double processorSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double median(std::vector<double> values) {
    std::ranges::nth_element(values, values.begin() + std::ssize(values) / 2);
    return values[values.size() / 2];
}

// Counts the paint events of the widget it watches.
class FrameCounter : public QObject {
public:
    int frames = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        frames += event->type() == QEvent::Paint;
        return false;
    }
};

struct Round {
    double wall = 0;
    double processor = 0;
    int frames = 0;
};

// From the scan's start until its results show, the store's final writes included.
Round scanOnce(AppModel& model, QWidget* screen) {
    const auto scope =
        ScanScope::make(ScanScopeKind::custom, bench::treeRoot().string(), std::nullopt, false, true, {}, 0);
    FrameCounter counter;
    if (screen) {
        auto* map = screen->findChild<QWidget*>("storageMap");
        if (map)
            map->installEventFilter(&counter);
    }
    QEventLoop shown;
    bool started = false;
    const auto results = QObject::connect(&model.scan(), &ScanController::phaseChanged, &shown, [&] {
        started = started || model.scan().phase().isScanning();
        if (started && !model.scan().phase().isScanning())
            shown.quit();
    });
    const auto start = std::chrono::steady_clock::now();
    const auto startProcessor = processorSeconds();
    const auto scanned = model.scan().startScan(scope);
    shown.exec();
    Round round{.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                .processor = processorSeconds() - startProcessor,
                .frames = counter.frames};
    QObject::disconnect(results);
    if (model.scan().phase() != ScanPhase::finished())
        throw std::runtime_error("the scan did not finish");
    // The store prunes the older sessions' nodes after the results show.
    QFutureWatcher<void> stored;
    QEventLoop pruned;
    QObject::connect(&stored, &QFutureWatcher<void>::finished, &pruned, &QEventLoop::quit);
    stored.setFuture(scanned);
    if (!scanned.isFinished())
        pruned.exec();
    return round;
}

int run(int argc, char** argv) {
    // Fonts and pixmaps need an application; no screen is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bench::prepareTree();
    bench::LiveApplication live("MapDuringScanBench");
    auto& model = live.model();
    model.explorer().setMode(ExplorerMode::map);
    RecordingWorkspaceActions workspace;
    const ExplorerContext context{model.explorer(), model.scan(), model.settings(),
                                  model.cleanup(),  workspace,    model};

    enum Arm { none, still, turning };
    constexpr const char* names[] = {"no screen", "map still", "map turning"};
    std::vector<double> walls[3];
    std::vector<double> processors[3];
    // One unmeasured scan first: the store's file and the page cache are warm for every round.
    scanOnce(model, nullptr);
    for (int index = 0; index < 3 * rounds; ++index) {
        // Each round takes the arms in another order, so that none gains from the order.
        const auto arm = static_cast<Arm>((index + index / 3) % 3);
        std::unique_ptr<ExplorerView> screen;
        if (arm != none) {
            screen = std::make_unique<ExplorerView>(context, arm == still);
            screen->resize(1200, 800);
            screen->show();
            QApplication::processEvents();
        }
        const auto round = scanOnce(model, screen.get());
        screen.reset();
        walls[arm].push_back(round.wall);
        processors[arm].push_back(round.processor);
        std::printf("%-12s wall %6.2f s  processor %6.2f s", names[arm], round.wall, round.processor);
        if (arm != none)
            std::printf("  %d frames (%.0f a second)", round.frames, round.frames / round.wall);
        std::printf("\n");
        std::fflush(stdout);
    }
    for (const auto arm : {none, still, turning})
        std::printf("%-12s medians of %d: wall %.2f s, processor %.2f s\n", names[arm], rounds,
                    median(walls[arm]), median(processors[arm]));
    const double wallRatio = median(walls[turning]) / median(walls[still]);
    const double processorRatio = median(processors[turning]) / median(processors[still]);
    const bool met = wallRatio <= bar && processorRatio <= bar;
    std::printf("the map's frames: turning against still, wall %.3f, processor %.3f (bar %.2f: %s)\n",
                wallRatio, processorRatio, bar, met ? "met" : "MISSED");
    return met ? 0 : 1;
}

} // namespace
} // namespace sorvik

int main(int argc, char** argv) {
    return sorvik::run(argc, argv);
}

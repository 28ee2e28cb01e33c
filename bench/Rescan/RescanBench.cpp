// Times the window's longest stall while "Rescan Folder" starts right after a scan whose end makes
// the store prune the nodes of an older session of about a million nodes (a whole scan of the
// generated tree): a watchdog on the event loop records the longest gap between its turns from the
// moment the rescan is asked for until it has finished. The bar: no stall over 50 ms, in any round
// whose prune was still running when the rescan was asked for; a round without is not measured.
#include "GeneratedTree/GeneratedTree.hpp"
#include "Sorvik/Controllers/ScanController.hpp"
#include "Sorvik/Services/RecordingAnnouncer.hpp"
#include "SorvikClassification/RuleCatalog.hpp"
#include "SorvikPersistence/SQLiteStore.hpp"
#include "SorvikScanner/BulkFileEnumerator.hpp"
#include "SorvikScanner/ScanCoordinator.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace sorvik {
namespace {

constexpr int rounds = 3;
constexpr double stallBar = 50;
// Asked for this long after the scan's results show, so that the prune has reached the store.
constexpr int rescanDelay = 50;

ScanScope scopeOf(const std::string& root) {
    return ScanScope::make(ScanScopeKind::custom, root, std::nullopt, false, true, {}, 0);
}

void waitFor(const QFuture<void>& future) {
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished())
        loop.exec();
}

struct Round {
    // The longest gap between the watchdog's turns, in milliseconds.
    double stall = 0;
    // From the scan's results to the end of its prune, in milliseconds.
    double prune = 0;
    double rescan = 0;
    // Whether the prune was still running when the rescan was asked for: without it the rescan had
    // nothing to wait for, and its stall says nothing of the bar.
    bool contended = false;
};

// A scan of the small folder whose results show while the store prunes, then the rescan of one of
// its folders, with the watchdog running.
Round measure(ScanController& scan, const std::string& small) {
    Round round;
    QElapsedTimer clock;
    // The results show twice: the empty tree as the scan starts, the whole one as it ends.
    QEventLoop shown;
    const auto results = QObject::connect(&scan, &ScanController::phaseChanged, &shown, [&] {
        if (!scan.phase().isScanning())
            shown.quit();
    });
    const auto scanned = scan.startScan(scopeOf(small));
    shown.exec();
    QObject::disconnect(results);
    if (scan.phase() != ScanPhase::finished())
        throw std::runtime_error("the scan of the small folder did not finish");
    clock.start();
    QFutureWatcher<void> pruned;
    QObject::connect(&pruned, &QFutureWatcher<void>::finished,
                     [&] { round.prune = static_cast<double>(clock.elapsed()); });
    pruned.setFuture(scanned);

    qint64 last = clock.elapsed();
    qint64 longest = 0;
    QTimer watchdog;
    watchdog.setInterval(1);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        const auto now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    QEventLoop rescanned;
    qint64 asked = 0;
    QTimer::singleShot(rescanDelay, [&] {
        round.contended = !scanned.isFinished();
        asked = clock.elapsed();
        last = asked;
        longest = 0;
        watchdog.start();
        auto* watcher = new QFutureWatcher<void>(&rescanned);
        QObject::connect(watcher, &QFutureWatcher<void>::finished, &rescanned, &QEventLoop::quit);
        watcher->setFuture(scan.rescanFolder(scan.tree()->nodeIDForPath(small + "/folder").value()));
    });
    rescanned.exec();
    watchdog.stop();
    round.rescan = static_cast<double>(clock.elapsed() - asked);
    round.stall = static_cast<double>(longest);
    waitFor(scanned);
    QCoreApplication::processEvents();
    return round;
}

int run(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    bench::prepareTree();
    FixtureBuilder fixture("RescanBench");
    for (int index = 0; index < 200; ++index)
        fixture.file("small/folder/file-" + std::to_string(index) + ".bin", 4096);
    const auto small = fixture.path("small");
    const auto store = std::make_shared<SQLiteStore>(fixture.path("data/Sorvik.sqlite"));
    const ClassificationEngine classifier(bench::treeRoot().string(), RuleCatalog::builtIn());
    const auto coordinator = std::make_shared<const ScanCoordinator>(
        store, classifier, std::make_shared<const BulkFileEnumerator>(), MetadataCollector(),
        ScanController::persistInterval);
    ScanController scan(store, coordinator, std::make_shared<RecordingAnnouncer>());

    std::vector<Round> measured;
    // Every scan must have been stored whole for the prune to have the large session to remove.
    const auto stored = [](const ScanResult& result) {
        if (result.persistenceError)
            throw std::runtime_error("the store failed: " + *result.persistenceError);
    };
    for (int index = 0; index < rounds; ++index) {
        // The large session, then as many newer ones as the store keeps nodes for: the last of them
        // prunes the large one.
        const auto large =
            coordinator->prepareScan(scopeOf(bench::treeRoot().string()), std::nullopt, Date::now());
        stored(large->run());
        for (std::size_t newer = 1; newer < ScanController::keptNodeSessions; ++newer)
            waitFor(scan.startScan(scopeOf(small)));
        measured.push_back(measure(scan, small));
        std::printf("round %d: a session of %zu nodes pruned in %.0f ms; rescan %.0f ms, longest stall %.0f ms%s\n",
                    index + 1, large->tree()->nodeCount(), measured.back().prune, measured.back().rescan,
                    measured.back().stall,
                    measured.back().contended ? "" : " (the prune had ended before the rescan: not measured)");
    }
    std::vector<double> stalls;
    for (const auto& round : measured)
        if (round.contended)
            stalls.push_back(round.stall);
    if (stalls.empty()) {
        std::printf("longest window stall during a rescan while the store prunes: not measured (every prune had "
                    "ended before its rescan)\n");
        return 1;
    }
    const auto worst = std::ranges::max(stalls);
    const bool met = worst <= stallBar;
    std::printf("longest window stall during a rescan while the store prunes: %.0f ms over %zu of %d rounds (bar "
                "%.0f ms: %s)\n",
                worst, stalls.size(), rounds, stallBar, met ? "met" : "MISSED");
    return met ? 0 : 1;
}

} // namespace
} // namespace sorvik

int main(int argc, char** argv) {
    return sorvik::run(argc, argv);
}

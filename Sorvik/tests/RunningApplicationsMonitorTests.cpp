/*
 * Checks a monitor that reads the running applications through a function it is given, repeats the
 * read at an interval and hands out the latest result. A fake table shared by test and reader
 * plays the system. An interval of ten milliseconds lets polls be awaited; one of an hour leaves
 * just the reads made by construction and by refresh.
 */
#include "Sorvik/Services/RunningApplicationsMonitor.hpp"

#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>

namespace sorvik {
namespace {

using Identifiers = RunningApplicationsMonitor::Identifiers;

// The process table as a test sets it; read from the pool like the real one.
struct FakeProcessTable {
    Identifiers read() {
        // Counted without the lock, as the counter is atomic; the set itself is copied out while
        // the lock is held.
        ++reads;
        const std::lock_guard lock(mutex);
        return running;
    }
    void set(Identifiers identifiers) {
        const std::lock_guard lock(mutex);
        running = std::move(identifiers);
    }

    std::mutex mutex;
    Identifiers running;
    std::atomic<int> reads = 0;
};

constexpr std::chrono::milliseconds fast{10};

TEST(RunningApplicationsMonitor, TheFirstReadHappensBeforeConstructionReturns) {
    // Shared with the reader by value, so the table lives as long as the function that reads it.
    auto table = std::make_shared<FakeProcessTable>();
    table->set({"org.gnome.Nautilus", "Firefox"});
    const RunningApplicationsMonitor monitor([table] { return table->read(); }, std::chrono::hours(1));
    EXPECT_EQ(table->reads, 1);
    // Stored as reported: matching without regard to case is the inventory's.
    EXPECT_EQ(monitor.identifiers(), (Identifiers{"Firefox", "org.gnome.Nautilus"}));
}

TEST(RunningApplicationsMonitor, PollsFollowLaunchesAndQuits) {
    auto table = std::make_shared<FakeProcessTable>();
    table->set({"org.gnome.Nautilus"});
    const RunningApplicationsMonitor monitor([table] { return table->read(); }, fast);

    table->set({"org.gnome.Nautilus", "org.mozilla.firefox"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return monitor.identifiers().contains("org.mozilla.firefox"); }));

    table->set({"org.mozilla.firefox"});
    // set replaces the whole value, so the read that drops Nautilus also holds exactly what
    // remains and the next check needs no wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !monitor.identifiers().contains("org.gnome.Nautilus"); }));
    EXPECT_EQ(monitor.identifiers(), Identifiers{"org.mozilla.firefox"});
}

TEST(RunningApplicationsMonitor, AQuitApplicationStaysUntilTheNextRead) {
    auto table = std::make_shared<FakeProcessTable>();
    table->set({"org.gimp.GIMP"});
    RunningApplicationsMonitor monitor([table] { return table->read(); }, std::chrono::hours(1));
    table->set({});
    EXPECT_EQ(monitor.identifiers(), Identifiers{"org.gimp.GIMP"});
    // Checked without waiting, so refresh must have read and stored by the time it returns.
    monitor.refresh();
    EXPECT_TRUE(monitor.identifiers().empty());
}

TEST(RunningApplicationsMonitor, TheSnapshotReaderOutlivesTheMonitor) {
    std::function<Identifiers()> reader;
    {
        const RunningApplicationsMonitor monitor([] { return Identifiers{"org.kde.dolphin"}; }, fast);
        reader = monitor.snapshotReader();
        EXPECT_EQ(reader(), Identifiers{"org.kde.dolphin"});
    }
    EXPECT_EQ(reader(), Identifiers{"org.kde.dolphin"});
}

} // namespace
} // namespace sorvik

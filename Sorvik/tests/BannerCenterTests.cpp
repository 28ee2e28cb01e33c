/*
 * Exercises the life of a banner: show sets the current one, announces its message and starts a
 * timer that later clears it. The tests use real timers, so they must keep the event loop running
 * through qWaitFor or qWait for a banner to expire. Short lives are used where expiry matters, and
 * one hour where it must not interfere.
 */
#include "Sorvik/Services/BannerCenter.hpp"
#include "Sorvik/Services/RecordingAnnouncer.hpp"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

using namespace std::chrono_literals;

struct BannerCenterTest : testing::Test {
    std::shared_ptr<RecordingAnnouncer> announcer = std::make_shared<RecordingAnnouncer>();
};

TEST_F(BannerCenterTest, ABannerLivesThreeSecondsByDefault) {
    EXPECT_EQ(BannerCenter::defaultLife, 3s);
}

TEST_F(BannerCenterTest, ShowingSetsAnnouncesAndClearsAfterItsLife) {
    BannerCenter center(announcer, 100ms);
    QSignalSpy changes(&center, &BannerCenter::currentChanged);
    // Started before show, so the measured time covers the whole life and cannot fall below 100 ms
    // unless the banner is cleared early.
    QElapsedTimer clock;
    clock.start();
    center.show("Moved 3 items to the Trash", "trash");
    ASSERT_TRUE(center.current());
    EXPECT_EQ(center.current()->message, "Moved 3 items to the Trash");
    EXPECT_EQ(center.current()->symbolName, "trash");
    EXPECT_EQ(announcer->messages(), QStringList{"Moved 3 items to the Trash"});

    EXPECT_TRUE(QTest::qWaitFor([&] { return !center.current(); }));
    EXPECT_GE(clock.elapsed(), 100);
    // One change for showing the banner and one for clearing it.
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(BannerCenterTest, AReplacedBannerNeverClearsItsSuccessor) {
    BannerCenter center(announcer, 300ms);
    center.show("First", "checkmark");
    const auto first = *center.current();
    // Uses up half of the first banner's life. If its timer cleared the second banner, that would
    // happen about 150 ms after the clock starts, and the check for at least 300 ms would fail.
    QTest::qWait(150);
    QElapsedTimer clock;
    clock.start();
    center.show("Second", "checkmark");
    const auto second = *center.current();
    EXPECT_NE(first.id, second.id);

    EXPECT_TRUE(QTest::qWaitFor([&] { return !center.current(); }));
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_EQ(announcer->messages(), (QStringList{"First", "Second"}));
}

TEST_F(BannerCenterTest, TheSameMessageTwiceMakesTwoBanners) {
    BannerCenter center(announcer, 1h);
    QSignalSpy changes(&center, &BannerCenter::currentChanged);
    center.show("Saved", "checkmark");
    const auto first = *center.current();
    center.show("Saved", "checkmark");
    // Identical text still gets a new id, which is what tells a repeated banner from the one it
    // replaces.
    EXPECT_NE(center.current()->id, first.id);
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(BannerCenterTest, SettingTheSameBannerNotifiesNobody) {
    BannerCenter center(announcer, 1h);
    QSignalSpy changes(&center, &BannerCenter::currentChanged);
    // The centre starts empty, so this changes nothing; of the three calls, just the first with
    // the banner emits the signal.
    center.setCurrent(std::nullopt);
    const BannerCenter::Banner banner{Uuid::random(), "Done", "checkmark", std::nullopt};
    center.setCurrent(banner);
    center.setCurrent(banner);
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(BannerCenterTest, ACentreGoneBeforeItsTimerIsNotTouched) {
    auto center = std::make_unique<BannerCenter>(announcer, 10ms);
    center->show("Gone", "xmark");
    // Destroys the centre before the event loop runs again, while its 10 ms timer is still
    // pending.
    center.reset();
    // A timer started after the centre's runs after the centre's would have.
    bool past = false;
    QObject context;
    QTimer::singleShot(10ms, Qt::PreciseTimer, &context, [&] { past = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return past; }));
    EXPECT_EQ(announcer->messages(), QStringList{"Gone"});
}

} // namespace
} // namespace sorvik

/*
 * Drives the banner overlay only through the banner center it watches. Each test builds its own
 * center, column and overlay, shows or clears a banner on the center, then reads the overlay's
 * message, visibility, geometry or mouse transparency. Text and mouse transparency are read
 * straight after the change, while position and hiding are polled, so they may settle as the event
 * loop runs.
 */
#include "FuturesForTests.hpp"
#include "Sorvik/Components/BannerOverlay.hpp"
#include "Sorvik/Services/RecordingAnnouncer.hpp"

#include <QTest>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

using testing::eventually;

// Declaration order matters: the overlay is constructed from the center and the column, so both
// must come before it, and it is destroyed ahead of them.
struct Overlay {
    Overlay()
        : banners(std::make_shared<RecordingAnnouncer>(), std::chrono::hours(1)), overlay(banners, column) {
        column.resize(800, 600);
        column.show();
    }

    BannerCenter banners;
    QWidget column;
    BannerOverlay overlay;
};

TEST(BannerOverlay, IsEmptyWithoutABanner) {
    Overlay overlay;
    EXPECT_TRUE(overlay.overlay.message().isEmpty());
    EXPECT_FALSE(overlay.overlay.isVisible());
}

TEST(BannerOverlay, ShowsTheBannerCentredTenPointsBelowTheTop) {
    Overlay overlay;
    overlay.banners.show("Moved 3 items to the Trash.", "trash");
    EXPECT_EQ(overlay.overlay.message(), "Moved 3 items to the Trash.");
    EXPECT_EQ(overlay.overlay.accessibleName(), "Moved 3 items to the Trash.");
    EXPECT_EQ(overlay.overlay.objectName(), "banner");
    EXPECT_TRUE(overlay.overlay.isVisible());

    ASSERT_TRUE(
        eventually([&] { return overlay.overlay.capsuleGeometry().top() == BannerOverlay::topOffset; }));
    const auto capsule = overlay.overlay.capsuleGeometry();
    // QRect::center rounds down to whole points. A capsule 200 wide centred in the 800 wide column
    // spans 300 to 499 and reports 399, hence the tolerance of 1.
    EXPECT_NEAR(capsule.center().x(), 400, 1);
    EXPECT_GT(capsule.width(), overlay.overlay.fontMetrics().horizontalAdvance(overlay.overlay.message()));
}

TEST(BannerOverlay, ANewBannerReplacesTheMessageAndNoneLeavesNothing) {
    Overlay overlay;
    overlay.banners.show("First", "checkmark.circle");
    overlay.banners.show("A longer second message", "info.circle");
    EXPECT_EQ(overlay.overlay.message(), "A longer second message");
    overlay.banners.setCurrent(std::nullopt);
    EXPECT_TRUE(overlay.overlay.message().isEmpty());
    EXPECT_TRUE(eventually([&] { return !overlay.overlay.isVisible(); }));
}

TEST(BannerOverlay, FollowsTheColumnWidth) {
    Overlay overlay;
    overlay.banners.show("Saved scan data deleted.", "checkmark.circle");
    // Waits until the capsule rests at its final height, so the later checks see only what the
    // resize does.
    ASSERT_TRUE(
        eventually([&] { return overlay.overlay.capsuleGeometry().top() == BannerOverlay::topOffset; }));
    overlay.column.resize(500, 400);
    // A window's new size arrives through the event loop.
    EXPECT_TRUE(
        eventually([&] { return std::abs(overlay.overlay.capsuleGeometry().center().x() - 250) <= 1; }));
    EXPECT_EQ(overlay.overlay.capsuleGeometry().top(), BannerOverlay::topOffset);
}

TEST(BannerOverlay, OnlyABannerThatOpensASectionTakesAClick) {
    Overlay overlay;
    std::vector<AppSection> opened;
    QObject::connect(&overlay.overlay, &BannerOverlay::opened,
                     [&](AppSection section) { opened.push_back(section); });
    // The capsule's geometry is in the column's coordinates, while mouseClick expects the
    // overlay's own, so the overlay's position is subtracted.
    const auto click = [&] {
        QTest::mouseClick(&overlay.overlay, Qt::LeftButton, {},
                          overlay.overlay.capsuleGeometry().center() - overlay.overlay.pos());
    };
    overlay.banners.show("Moved 3 items to the Trash.", "trash");
    EXPECT_TRUE(overlay.overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
    overlay.banners.show("Open me.", "info.circle", AppSection::diagnostics);
    EXPECT_FALSE(overlay.overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
    click();
    EXPECT_EQ(opened, std::vector{AppSection::diagnostics});
    // With the banner gone the overlay must let clicks through again, or it would go on catching
    // those meant for the column beneath.
    overlay.banners.setCurrent(std::nullopt);
    EXPECT_TRUE(overlay.overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
}

} // namespace
} // namespace sorvik

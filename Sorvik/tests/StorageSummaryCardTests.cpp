#include "Sorvik/Scan/StorageSummaryCard.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

constexpr std::int64_t GB = 1'000'000'000;

ScanSession sessionOf(std::string root, std::int64_t measured, std::optional<VolumeInfo> volume) {
    ScanSession session;
    session.scope.rootURL = std::move(root);
    session.summary.allocatedBytes = measured;
    session.summary.fileCount = 1'234'567;
    session.summary.directoryCount = 0;
    session.volume = std::move(volume);
    return session;
}

VolumeInfo volumeOf(std::optional<std::int64_t> total, std::optional<std::int64_t> available,
                    std::optional<std::int64_t> important = std::nullopt) {
    VolumeInfo volume;
    volume.name = "Data <disk>";
    volume.totalCapacity = total;
    volume.availableCapacity = available;
    volume.availableForImportantUsage = important;
    return volume;
}

struct StorageSummaryCardTest : ::testing::Test {
    IcuDefaults icu{"en_US", "UTC"};
};

TEST_F(StorageSummaryCardTest, TheTilesShowWhatTheScanMeasured) {
    const StorageSummaryCard card(sessionOf("/Users/me", 12'345'678'901, std::nullopt));
    EXPECT_EQ(card.objectName(), "storageSummaryCard");
    EXPECT_EQ(card.scannedTile().value(), "12.35 GB");
    EXPECT_EQ(card.scannedTile().accessibleName(), "Scanned, 12.35 GB, on disk");
    EXPECT_EQ(card.filesTile().value(), "1,234,567");
    EXPECT_EQ(card.filesTile().accessibleName(), "Files, 1,234,567");
    EXPECT_EQ(card.foldersTile().value(), "0");
}

TEST_F(StorageSummaryCardTest, TheVolumeBlockNeedsATotalOfAtLeastOneByte) {
    struct Case {
        const char* name;
        std::optional<VolumeInfo> volume;
        bool shown;
    };
    const Case cases[] = {
        {"no volume record", std::nullopt, false},      {"no total", volumeOf(std::nullopt, 5 * GB), false},
        {"a total of zero", volumeOf(0, 0), false},     {"one byte", volumeOf(1, 0), true},
        {"a disk", volumeOf(500 * GB, 100 * GB), true},
    };
    for (const auto& c : cases) {
        const StorageSummaryCard card(sessionOf("/", 600 * GB, c.volume));
        EXPECT_EQ(card.usageBar() != nullptr, c.shown) << c.name;
        EXPECT_EQ(card.usageText() != nullptr, c.shown) << c.name;
        if (!c.shown) {
            EXPECT_EQ(card.unmeasuredNote(), nullptr) << c.name;
        }
    }
}

TEST_F(StorageSummaryCardTest, TheUsageTextAndBarReadUsedTotalAndAvailable) {
    struct Case {
        const char* name;
        VolumeInfo volume;
        QString text;
        QString bar;
        double usedShare;
    };
    const Case cases[] = {
        {"the important-use figure", volumeOf(500 * GB, 100 * GB, 150 * GB),
         "Data <disk>: 350 GB used of 500 GB · 150 GB available", "350 GB used of 500 GB", 0.7},
        {"the plain figure alone", volumeOf(500 * GB, 100 * GB),
         "Data <disk>: 400 GB used of 500 GB · 100 GB available", "400 GB used of 500 GB", 0.8},
        {"no free figure", volumeOf(500 * GB, std::nullopt),
         "Data <disk>: Zero KB used of 500 GB · Zero KB available", "Zero KB used of 500 GB", 0},
    };
    for (const auto& c : cases) {
        const StorageSummaryCard card(sessionOf("/Users/me", 40 * GB, c.volume));
        ASSERT_NE(card.usageText(), nullptr) << c.name;
        EXPECT_EQ(card.usageText()->text(), c.text) << c.name;
        EXPECT_EQ(card.usageText()->textFormat(), Qt::PlainText);
        EXPECT_EQ(card.usageBar()->accessibleName(), c.bar) << c.name;
        EXPECT_DOUBLE_EQ(card.usageBar()->usedShare(), c.usedShare) << c.name;
    }
}

TEST_F(StorageSummaryCardTest, TheUnmeasuredNoteOnlyForTheWholeStartupDiskThatMeasuredLess) {
    struct Case {
        const char* name;
        std::string root;
        std::int64_t measured;
        std::optional<QString> note;
        double measuredShare;
    };
    const Case cases[] = {
        {"startup disk", "/", 300 * GB,
         "100 GB not measured: space the system keeps for itself (snapshots, virtual memory, its own "
         "volumes) "
         "and folders Sorvik could not read, listed in Diagnostics.",
         0.6},
        {"a folder however large the gap", "/Users", 1 * GB, std::nullopt, 0.002},
        {"measured beyond used is capped at used", "/", 450 * GB, std::nullopt, 0.8},
    };
    for (const auto& c : cases) {
        const StorageSummaryCard card(sessionOf(c.root, c.measured, volumeOf(500 * GB, 100 * GB)));
        ASSERT_EQ(card.unmeasuredNote() != nullptr, c.note.has_value()) << c.name;
        if (c.note) {
            EXPECT_EQ(card.unmeasuredNote()->text(), *c.note);
            EXPECT_EQ(card.unmeasuredNote()->objectName(), "unmeasuredSpace");
        }
        EXPECT_DOUBLE_EQ(card.usageBar()->measuredShare(), c.measuredShare) << c.name;
    }
}

} // namespace
} // namespace sorvik

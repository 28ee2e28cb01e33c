/*
 * Checks the figures, labels and bars that a StorageSummaryCard shows for a scan session. Each
 * test fills a ScanSession through sessionOf, with or without a VolumeInfo, hands it to the card's
 * constructor and reads the finished tiles, usage text, usage bar and note back. The expected
 * strings depend on the ICU defaults, so a locale is set before a card is built. The last test
 * replaces the invented volume with a mounted ext4 image and compares the card with what DiskFree
 * reports for the same mount point.
 */
#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Scan/StorageSummaryCard.hpp"
#include "SorvikScanner/MetadataCollector.hpp"
#include "SorvikTestSupport/DiskFree.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"
#include "SorvikTestSupport/LoopVolume.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

namespace sorvik {
namespace {

// Decimal rather than 1 << 30, because the card's text counts in powers of ten: 500 * GB has to
// read as exactly "500 GB".
constexpr std::int64_t GB = 1'000'000'000;

// The file count is long enough to need grouping separators and the folder count is zero, so a
// test that leaves them alone covers both ends of the count formatting.
ScanSession sessionOf(std::string root, std::int64_t measured, std::optional<VolumeInfo> volume) {
    ScanSession session;
    session.scope.rootURL = std::move(root);
    session.summary.allocatedBytes = measured;
    session.summary.fileCount = 1'234'567;
    session.summary.directoryCount = 0;
    session.volume = std::move(volume);
    return session;
}

// A figure left as std::nullopt is unknown, which is not the same as zero. The name carries angle
// brackets so that text read as markup would differ from the plain text expected.
VolumeInfo volumeOf(std::optional<std::int64_t> total, std::optional<std::int64_t> available,
                    std::optional<std::int64_t> important = std::nullopt,
                    std::optional<std::int64_t> free = std::nullopt) {
    VolumeInfo volume;
    volume.freeCapacity = free;
    volume.name = "Data <disk>";
    volume.totalCapacity = total;
    volume.availableCapacity = available;
    volume.availableForImportantUsage = important;
    return volume;
}

struct StorageSummaryCardTest : ::testing::Test {
    // Lives as long as the test, since the expected strings use English separators and must not
    // depend on the machine's own locale.
    IcuDefaults icu{"en_US", "UTC"};
};

TEST_F(StorageSummaryCardTest, TheTilesShowWhatTheScanMeasured) {
    const StorageSummaryCard card(sessionOf("/Users/me", 12'345'678'901, std::nullopt));
    EXPECT_EQ(card.objectName(), "storageSummaryCard");
    // 12,345,678,901 bytes are 12.3457 GB, rounded to two decimals.
    EXPECT_EQ(card.scannedTile().value(), "12.35 GB");
    EXPECT_EQ(card.scannedTile().accessibleName(), "Scanned, 12.35 GB, on disk");
    EXPECT_EQ(card.filesTile().value(), "1,234,567");
    EXPECT_EQ(card.filesTile().accessibleName(), "Files, 1,234,567");
    EXPECT_EQ(card.foldersTile().value(), "0");
}

// Totals that leave out a folder the scan could not read are lower bounds, in the explorer's words.
TEST_F(StorageSummaryCardTest, TotalsThatLeaveOutWhatWasNotReadAreLowerBounds) {
    const StorageSummaryCard card(sessionOf("/Users/me", 12'345'678'901, std::nullopt), true);
    EXPECT_EQ(card.scannedTile().value(), "At least 12.35 GB");
    EXPECT_EQ(card.scannedTile().accessibleName(), "Scanned, At least 12.35 GB, on disk");
    EXPECT_EQ(card.filesTile().value(), "At least 1,234,567");
    EXPECT_EQ(card.foldersTile().value(), "At least 0");
}

// The counts read as the explorer's header reads them, grouped, in the C locale of a plain
// environment too (ICU's en_US_POSIX, which groups nothing of its own).
TEST_F(StorageSummaryCardTest, TheCountsAreGroupedForTheLocale) {
    struct Case {
        const char* locale;
        QString files;
        QString folders;
    };
    const Case cases[] = {
        {"en_US_POSIX", "91,614", "7,648"}, {"en_US", "91,614", "7,648"}, {"de_DE", "91.614", "7.648"}};
    for (const auto& c : cases) {
        // Takes over from the fixture's en_US and has to exist before the card, whose counts are
        // expected in this locale.
        const IcuDefaults locale(c.locale, "UTC");
        auto session = sessionOf("/home/me", 31'300'000, std::nullopt);
        session.summary.fileCount = 91'614;
        session.summary.directoryCount = 7'648;
        const StorageSummaryCard card(session);
        EXPECT_EQ(card.filesTile().value(), c.files) << c.locale;
        EXPECT_EQ(card.foldersTile().value(), c.folders) << c.locale;
    }
}

TEST_F(StorageSummaryCardTest, TheVolumeBlockNeedsATotalOfAtLeastOneByte) {
    struct Case {
        const char* name;
        std::optional<VolumeInfo> volume;
        bool shown;
    };
    // The boundary lies between a total of 0 and a total of 1. The measured 600 GB exceeds even
    // the 500 GB disk, which must not hide the block.
    const Case cases[] = {
        {"no volume record", std::nullopt, false},      {"no total", volumeOf(std::nullopt, 5 * GB), false},
        {"a total of zero", volumeOf(0, 0), false},     {"one byte", volumeOf(1, 0), true},
        {"a disk", volumeOf(500 * GB, 100 * GB), true},
    };
    for (const auto& c : cases) {
        const StorageSummaryCard card(sessionOf("/", 600 * GB, c.volume));
        EXPECT_EQ(card.usageBar() != nullptr, c.shown) << c.name;
        EXPECT_EQ(card.usageText() != nullptr, c.shown) << c.name;
        // Without a usable total there is no used figure to hold the measured bytes against, so
        // the note has to be absent as well.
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
    // Used is the total less the free figure that applies. The important-use figure wins over the
    // plain one: 500 - 150 = 350 GB used, a share of 0.7. A free capacity above the available one
    // reveals a reserve: 500 - 100 = 400 GB used and 100 - 75 = 25 GB reserved. When both are
    // equal the reserve is zero and its clause is left out. With no figure at all, used reads as 0
    // rather than as a full disk.
    const Case cases[] = {
        {"the important-use figure", volumeOf(500 * GB, 100 * GB, 150 * GB),
         "Data <disk>: 350 GB used of 500 GB · 150 GB available", "350 GB used of 500 GB", 0.7},
        {"the plain figure alone", volumeOf(500 * GB, 100 * GB),
         "Data <disk>: 400 GB used of 500 GB · 100 GB available", "400 GB used of 500 GB", 0.8},
        {"no free figure", volumeOf(500 * GB, std::nullopt),
         "Data <disk>: 0 bytes used of 500 GB · 0 bytes available", "0 bytes used of 500 GB", 0},
        {"a root reserve", volumeOf(500 * GB, 75 * GB, std::nullopt, 100 * GB),
         "Data <disk>: 400 GB used of 500 GB · 75 GB available · 25 GB reserved for the system",
         "400 GB used of 500 GB", 0.8},
        {"free and available alike", volumeOf(500 * GB, 100 * GB, std::nullopt, 100 * GB),
         "Data <disk>: 400 GB used of 500 GB · 100 GB available", "400 GB used of 500 GB", 0.8},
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
    // Every case has 400 GB used of 500 GB. Measuring 300 GB leaves 100 GB for the note and a
    // share of 300 / 500 = 0.6. Measuring 450 GB exceeds what is used, so the bar stops at 400 /
    // 500 = 0.8 and no note appears.
    const Case cases[] = {
        {"startup disk", "/", 300 * GB,
         "100 GB not measured: what the system keeps outside the scan (other file systems mounted below "
         "it and the files they cover, snapshots, deleted files still open) and folders Sorvik could not "
         "read, listed in Diagnostics.",
         0.6},
        {"a folder however large the gap", "/Users", 1 * GB, std::nullopt, 0.002},
        {"measured beyond used is capped at used", "/", 450 * GB, std::nullopt, 0.8},
    };
    for (const auto& c : cases) {
        const StorageSummaryCard card(sessionOf(c.root, c.measured, volumeOf(500 * GB, 100 * GB)));
        // An assertion rather than an expectation, because the lines below dereference the note.
        ASSERT_EQ(card.unmeasuredNote() != nullptr, c.note.has_value()) << c.name;
        if (c.note) {
            EXPECT_EQ(card.unmeasuredNote()->text(), *c.note);
            EXPECT_EQ(card.unmeasuredNote()->objectName(), "unmeasuredSpace");
        }
        EXPECT_DOUBLE_EQ(card.usageBar()->measuredShare(), c.measuredShare) << c.name;
    }
}

// The card's figures for a real volume with ext4's root reserve are those of df.
TEST_F(StorageSummaryCardTest, AVolumeWithARootReserveReadsAsDf) {
    FixtureBuilder fixture("StorageCard");
    // A 64 MiB image whose file system keeps 5 percent of its blocks for root, so free and
    // available space really differ.
    const LoopVolume volume(fixture, "volume", {"mkfs.ext4", "-q", "-m", "5"}, 64 << 20);
    if (!volume.unavailable.empty())
        GTEST_SKIP() << volume.unavailable;
    // Declared after the volume and therefore destroyed before it, while the volume object still
    // exists.
    FixtureBuilder inside("StorageCard", volume.mountPoint());
    // The file is written and synced before the card's figures and those of df are read, so that
    // pending writes do not fall between the two readings.
    inside.patternFile("data", 5, 8 << 20);
    ::sync();
    auto session =
        sessionOf(volume.mountPoint(), 8 << 20, MetadataCollector().volumeInfo(volume.mountPoint()));
    const auto df = DiskFree::of(volume.mountPoint());
    ASSERT_TRUE(session.volume);
    ASSERT_TRUE(df);

    const StorageSummaryCard card(session);
    const auto bytes = [](std::int64_t count) { return DisplayFormat::bytes(count); };
    ASSERT_NE(card.usageText(), nullptr);
    // The reserve is what remains of the size once used and available are taken off. It must be
    // above zero here, or the card would leave out the clause this text expects.
    EXPECT_EQ(card.usageText()->text(),
              QString("%1: %2 used of %3 · %4 available · %5 reserved for the system")
                  .arg(QString::fromStdString(session.volume->name), bytes(df->used), bytes(df->size),
                       bytes(df->available), bytes(df->size - df->used - df->available)));
    EXPECT_DOUBLE_EQ(card.usageBar()->usedShare(),
                     static_cast<double>(df->used) / static_cast<double>(df->size));
}

} // namespace
} // namespace sorvik

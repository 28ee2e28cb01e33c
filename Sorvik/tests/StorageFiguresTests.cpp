/*
 * Checks the arithmetic that turns a scan's measured bytes and its volume record into the figures
 * and bar shares shown for storage. The helpers build a session and a volume with just the values
 * that matter, and each test passes them through StorageFigures::of. The first test compares whole
 * results, the second looks at the available figure as text shows it, and the third at the two
 * shares of the bar. Much of the ground covered is missing, zero, negative or contradictory input,
 * which must give neither a negative figure nor an overflow.
 */
#include "Sorvik/Scan/StorageFigures.hpp"

#include <gtest/gtest.h>
#include <limits>

namespace sorvik {
namespace {

// A decimal gigabyte, not 2^30 bytes.
constexpr std::int64_t GB = 1'000'000'000;

ScanSession sessionOf(std::string root, std::int64_t measured, std::optional<VolumeInfo> volume) {
    ScanSession session;
    session.scope.rootURL = std::move(root);
    session.summary.allocatedBytes = measured;
    session.volume = std::move(volume);
    return session;
}

// The free capacity comes last and is absent by default, so only the cases about a root reserve
// need to give it.
VolumeInfo volumeOf(std::optional<std::int64_t> total, std::optional<std::int64_t> available,
                    std::optional<std::int64_t> important, std::optional<std::int64_t> free = std::nullopt) {
    VolumeInfo volume;
    volume.freeCapacity = free;
    volume.name = "Macintosh HD";
    volume.totalCapacity = total;
    volume.availableCapacity = available;
    volume.availableForImportantUsage = important;
    return volume;
}

TEST(StorageFigures, UsedMeasuredAndUnmeasuredFromTheVolumeRecord) {
    struct Case {
        const char* name;
        std::string root;
        std::int64_t measured;
        std::optional<VolumeInfo> volume;
        // The values stand in the order total, available, used, measured, unmeasured and root
        // reserve. An empty optional means that the figure is not shown, which differs from a
        // zero.
        StorageFigures expected;
    };
    // Used is the total less the free space, kept between zero and the total. With 500 GB in total
    // and 150 GB for important use, 350 GB are used. With a free capacity of 100 GB and only 75 GB
    // available, used is 500 - 100 = 400, the reserve 100 - 75 = 25, and the gap after measuring
    // 300 is 100. The gap appears only for a scan of "/", however the path is spelled, and only
    // when it is above zero. Subtracting -1 from the largest integer would overflow, so that
    // result stays at the total.
    const Case cases[] = {
        {"no volume record",
         "/",
         40 * GB,
         std::nullopt,
         {std::nullopt, std::nullopt, 0, 40 * GB, std::nullopt, std::nullopt}},
        {"no total",
         "/",
         40 * GB,
         volumeOf(std::nullopt, 10 * GB, std::nullopt),
         {std::nullopt, std::nullopt, 0, 40 * GB, std::nullopt, std::nullopt}},
        {"a total of zero",
         "/",
         40 * GB,
         volumeOf(0, 0, 0),
         {std::nullopt, std::nullopt, 0, 40 * GB, std::nullopt, std::nullopt}},
        {"the important-use figure wins",
         "/Users/me",
         40 * GB,
         volumeOf(500 * GB, 100 * GB, 150 * GB),
         {500 * GB, 150 * GB, 350 * GB, 40 * GB, std::nullopt, std::nullopt}},
        {"only the plain free figure",
         "/Users/me",
         40 * GB,
         volumeOf(500 * GB, 100 * GB, std::nullopt),
         {500 * GB, 100 * GB, 400 * GB, 40 * GB, std::nullopt, std::nullopt}},
        {"no free figure counts nothing as used",
         "/",
         40 * GB,
         volumeOf(500 * GB, std::nullopt, std::nullopt),
         {500 * GB, std::nullopt, 0, 40 * GB, std::nullopt, std::nullopt}},
        {"the startup disk shows what the scan did not see",
         "/",
         300 * GB,
         volumeOf(500 * GB, 100 * GB, std::nullopt),
         {500 * GB, 100 * GB, 400 * GB, 300 * GB, 100 * GB, std::nullopt}},
        {"the startup disk by an unnormalised path",
         "//./",
         300 * GB,
         volumeOf(500 * GB, 100 * GB, std::nullopt),
         {500 * GB, 100 * GB, 400 * GB, 300 * GB, 100 * GB, std::nullopt}},
        {"a folder never shows the gap",
         "/Users",
         1 * GB,
         volumeOf(500 * GB, 100 * GB, std::nullopt),
         {500 * GB, 100 * GB, 400 * GB, 1 * GB, std::nullopt, std::nullopt}},
        {"measured beyond used leaves no gap",
         "/",
         450 * GB,
         volumeOf(500 * GB, 100 * GB, std::nullopt),
         {500 * GB, 100 * GB, 400 * GB, 450 * GB, std::nullopt, std::nullopt}},
        {"measured equal to used leaves no gap",
         "/",
         400 * GB,
         volumeOf(500 * GB, 100 * GB, std::nullopt),
         {500 * GB, 100 * GB, 400 * GB, 400 * GB, std::nullopt, std::nullopt}},
        {"more free than total is never negative",
         "/",
         0,
         volumeOf(500 * GB, 600 * GB, std::nullopt),
         {500 * GB, 600 * GB, 0, 0, std::nullopt, std::nullopt}},
        {"a corrupt negative free figure does not overflow",
         "/",
         0,
         volumeOf(std::numeric_limits<std::int64_t>::max(), -1, std::nullopt),
         {std::numeric_limits<std::int64_t>::max(), -1, std::numeric_limits<std::int64_t>::max(), 0,
          std::numeric_limits<std::int64_t>::max(), std::nullopt}},
        // A Linux volume: the root reserve is free, not used, and shown apart; the gap of a scan of
        // "/" is what remains of the used space.
        {"the startup disk with a root reserve",
         "/",
         300 * GB,
         volumeOf(500 * GB, 75 * GB, std::nullopt, 100 * GB),
         {500 * GB, 75 * GB, 400 * GB, 300 * GB, 100 * GB, 25 * GB}},
        {"a volume without a reserve",
         "/home/me",
         40 * GB,
         volumeOf(500 * GB, 100 * GB, std::nullopt, 100 * GB),
         {500 * GB, 100 * GB, 400 * GB, 40 * GB, std::nullopt, std::nullopt}},
    };
    // The whole result is compared at once, so a figure that should be absent is checked just like
    // one that should be present.
    for (const auto& c : cases)
        EXPECT_EQ(StorageFigures::of(sessionOf(c.root, c.measured, c.volume)), c.expected) << c.name;
}

// The unknown figure becomes zero only in what is shown; the figure itself stays empty, as the
// case without a free figure above expects. A known value passes through unchanged.
TEST(StorageFigures, TheAvailableFigureInTextIsZeroWhenUnknown) {
    EXPECT_EQ(StorageFigures::of(sessionOf("/", 0, volumeOf(500 * GB, std::nullopt, std::nullopt)))
                  .availableShown(),
              0);
    EXPECT_EQ(StorageFigures::of(sessionOf("/", 0, volumeOf(500 * GB, 7, std::nullopt))).availableShown(), 7);
}

TEST(StorageFigures, TheMeasuredPartOfTheBarNeverPassesTheUsedPart) {
    struct Case {
        std::int64_t measured;
        std::optional<std::int64_t> available;
        double used;
        double measuredShare;
    };
    // With 500 GB in total and 100 GB available, used is 400 / 500 = 0.8. Measuring 100 GB gives
    // 0.2, while 450 GB would give 0.9 and is cut to 0.8. A negative measurement counts as zero.
    // Without a free figure nothing counts as used, so the cap is zero and the measured share
    // falls with it.
    const Case cases[] = {
        {100 * GB, 100 * GB, 0.8, 0.2},
        {450 * GB, 100 * GB, 0.8, 0.8},
        // Without a free figure the bar shows its track only.
        {100 * GB, std::nullopt, 0, 0},
        {-5, 100 * GB, 0.8, 0},
    };
    for (const auto& c : cases) {
        const auto figures =
            StorageFigures::of(sessionOf("/", c.measured, volumeOf(500 * GB, c.available, std::nullopt)));
        EXPECT_DOUBLE_EQ(figures.usedShare(), c.used) << c.measured;
        EXPECT_DOUBLE_EQ(figures.measuredShare(), c.measuredShare) << c.measured;
    }
    // Figures made without a volume have no total to divide by, and the shares must then be zero
    // and not the result of a division by zero.
    EXPECT_EQ(StorageFigures{}.usedShare(), 0);
    EXPECT_EQ(StorageFigures{}.measuredShare(), 0);
}

} // namespace
} // namespace sorvik

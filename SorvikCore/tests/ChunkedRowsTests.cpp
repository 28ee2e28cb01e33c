/*
 * Tests rows that are claimed as a run first and may be written later, after further rows were
 * claimed. The caller tells the container how many rows are in use, and those must survive when
 * the first chunk grows. Once that chunk has its full size, growth no longer moves elements, which
 * is what keeps an unwritten run valid.
 */
#include "SorvikCore/ChunkedRows.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

constexpr std::size_t chunk = ChunkedRows<int>::chunkSize;

// Claims `count` rows after `used` and writes value into each.
void claimAndFill(ChunkedRows<int>& rows, std::size_t used, std::size_t count, int value) {
    rows.claim(used, count).fill([&](std::size_t) { return value; });
}

TEST(ChunkedRows, AClaimedRunWrittenAfterTheRowsGrewLandsInPlace) {
    struct Case {
        std::size_t before;
        std::size_t count;
        std::size_t headCount;
    };
    // `headCount` is the part of the run that fits into the chunk where it starts: from 2 * chunk
    // - 4, ten rows split into 4 and 6; from chunk + 1, a run of `chunk` rows has chunk - 1 in its
    // head.
    for (const auto& c : {Case{chunk, 10, 10}, Case{2 * chunk - 4, 10, 4}, Case{2 * chunk - 4, 4, 4},
                          Case{chunk + 1, chunk, chunk - 1}}) {
        ChunkedRows<int> rows;
        claimAndFill(rows, 0, c.before, -1);
        // The run is written only after more claims, so its rows must not move in between.
        ASSERT_FALSE(rows.wouldMove(c.before + c.count));
        const auto run = rows.claim(c.before, c.count);
        EXPECT_EQ(run.headCount, c.headCount) << c.before;
        for (std::size_t used = c.before + c.count; used < c.before + c.count + 3 * chunk; used += chunk)
            claimAndFill(rows, used, chunk, -2);
        run.fill([&](std::size_t i) { return static_cast<int>(i); });
        // The rows just before and after the run show that the late write did not pass its ends.
        EXPECT_EQ(rows[c.before - 1], -1);
        for (std::size_t i = 0; i < c.count; ++i)
            ASSERT_EQ(rows[c.before + i], static_cast<int>(i)) << c.before << " " << i;
        EXPECT_EQ(rows[c.before + c.count], -2);
    }
}

TEST(ChunkedRows, OnlyTheGrowingFirstChunkMovesElementsAndItKeepsThoseInUse) {
    ChunkedRows<int> rows;
    // Claiming no rows on an empty container must not take memory.
    EXPECT_EQ(rows.claim(0, 0).count, 0u);
    EXPECT_EQ(rows.capacityBytes(), 0u);
    rows.claim(0, 3).fill([](std::size_t i) { return static_cast<int>(i) + 1; });
    // Growing the first chunk keeps the rows in use.
    EXPECT_TRUE(rows.wouldMove(chunk - 1));
    rows.ensureRoom(3, chunk - 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rows[static_cast<std::size_t>(i)], i + 1);
    EXPECT_TRUE(rows.wouldMove(chunk));
    // This brings the first chunk to its full size. From then on even 4 * chunk rows are reached
    // by adding chunks, so nothing would move.
    rows.reserve(chunk - 1, chunk);
    EXPECT_FALSE(rows.wouldMove(chunk));
    EXPECT_FALSE(rows.wouldMove(4 * chunk));
    EXPECT_EQ(rows[2], 3);
    EXPECT_EQ(rows.capacityBytes(), chunk * sizeof(int));
    rows.reserve(chunk, 2 * chunk + 1);
    EXPECT_EQ(rows.capacityBytes(), 3 * chunk * sizeof(int));
}

} // namespace
} // namespace sorvik

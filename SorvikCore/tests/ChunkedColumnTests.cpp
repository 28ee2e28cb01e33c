/*
 * Tests a growing column that stores its elements in chunks: values on both sides of chunk limits,
 * addresses that stay valid, the room it reports, and a chunk prepared in advance. The expected
 * capacities are whole chunks in bytes, except for a column with a single element, whose room must
 * be below one chunk.
 */
#include "SorvikCore/ChunkedColumn.hpp"

#include <cstdint>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

// Taken from the int column but used for the other element types too, so the tests rely on a chunk
// having the same number of elements for them.
constexpr std::size_t chunk = ChunkedColumn<int>::chunkSize;

TEST(ChunkedColumn, KeepsValuesAcrossChunkBoundaries) {
    ChunkedColumn<std::uint32_t> column;
    for (std::uint32_t i = 0; i < 3 * chunk + 5; ++i)
        column.push_back(i * 7);
    ASSERT_EQ(column.size(), 3 * chunk + 5);
    // The first and last elements and the places where a chunk begins or ends.
    for (const std::size_t i : {std::size_t{0}, chunk - 1, chunk, 2 * chunk, 3 * chunk + 4})
        EXPECT_EQ(column[i], i * 7) << i;
    column[chunk] = 1;
    EXPECT_EQ(column[chunk], 1u);
    EXPECT_EQ(column[chunk - 1], (chunk - 1) * 7);
}

TEST(ChunkedColumn, ElementsStayInPlaceWhileTheColumnGrows) {
    ChunkedColumn<int> column;
    for (std::size_t i = 0; i < chunk; ++i)
        column.push_back(1);
    // The address is taken when the first chunk is full, so the growth that follows needs further
    // chunks.
    const int* first = &column[0];
    for (std::size_t i = 0; i < 2 * chunk; ++i)
        column.push_back(2);
    EXPECT_EQ(first, &column[0]);
}

TEST(ChunkedColumn, RoomBeyondTheLastElementIsAtMostOneChunk) {
    ChunkedColumn<std::int64_t> column;
    column.push_back(1);
    EXPECT_LT(column.capacityBytes(), chunk * sizeof(std::int64_t));
    for (std::size_t i = 1; i < 5 * chunk + 1; ++i)
        column.push_back(1);
    // 5 * chunk + 1 elements need a sixth chunk for the last one.
    EXPECT_EQ(column.capacityBytes(), 6 * chunk * sizeof(std::int64_t));
}

TEST(ChunkedColumn, ReserveThenFillAndClearKeepingRoom) {
    ChunkedColumn<int> column;
    column.reserve(2 * chunk + 1);
    const auto reserved = column.capacityBytes();
    // 2 * chunk + 1 elements are rounded up to three whole chunks; filling and clearing must then
    // leave this figure unchanged.
    EXPECT_EQ(reserved, 3 * chunk * sizeof(int));
    for (std::size_t i = 0; i < 2 * chunk + 1; ++i)
        column.push_back(static_cast<int>(i));
    EXPECT_EQ(column.capacityBytes(), reserved);
    EXPECT_EQ(column[2 * chunk], static_cast<int>(2 * chunk));
    column.clear();
    EXPECT_TRUE(column.empty());
    EXPECT_EQ(column.capacityBytes(), reserved);
    column.push_back(42);
    EXPECT_EQ(column[0], 42);
}

TEST(ChunkedColumn, ASpareChunkIsTheRoomOfTheNextChunk) {
    ChunkedColumn<int> column;
    for (std::size_t i = 0; i < chunk; ++i)
        column.push_back(1);
    auto spare = ChunkedColumn<int>::preparedChunk();
    // Noted before the move, to show later that the column uses this very memory instead of
    // copying into a chunk of its own.
    const int* room = spare.data();
    column.addSpare(std::move(spare));
    EXPECT_TRUE(column.hasSpare());
    // The spare counts as room as soon as it is added, so the figure is the same after the next
    // element has taken it into use.
    EXPECT_EQ(column.capacityBytes(), 2 * chunk * sizeof(int));
    column.push_back(2);
    EXPECT_EQ(&column[chunk], room);
    EXPECT_FALSE(column.hasSpare());
    EXPECT_EQ(column.capacityBytes(), 2 * chunk * sizeof(int));
    EXPECT_EQ(column[chunk - 1], 1);
    EXPECT_EQ(column[chunk], 2);
}

TEST(ChunkedColumn, BooleansKeepTheirValuesAcrossChunks) {
    ChunkedColumn<bool> column;
    for (std::size_t i = 0; i < chunk + 3; ++i)
        column.push_back(i == 1);
    column[chunk + 1] = true;
    EXPECT_TRUE(column[1]);
    EXPECT_FALSE(column[chunk]);
    EXPECT_TRUE(column[chunk + 1]);
    EXPECT_FALSE(column[chunk + 2]);
    // One byte for each boolean: chunk + 3 of them take two chunks of `chunk` bytes, not packed
    // bits.
    EXPECT_EQ(column.capacityBytes(), 2 * chunk);
}

} // namespace
} // namespace sorvik

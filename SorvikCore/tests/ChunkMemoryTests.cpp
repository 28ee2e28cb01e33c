/*
 * Tests an allocator that carves blocks out of larger regions: the sizes it takes, alignment,
 * reuse, and blocks that stay apart, also between threads. Damage is found by content, as a block
 * is filled with a mark and checked after other blocks have been written. Each block is given back
 * with the size it was taken with.
 */
#include "SorvikCore/ChunkMemory.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <vector>

namespace sorvik {
namespace {

TEST(ChunkMemory, CarvesOnlyTheSizesOfFullChunks) {
    // Both limits belong to the carved range; one byte below the smallest or above the largest
    // does not.
    const struct {
        std::size_t bytes;
        bool carves;
    } table[]{
        {0, false},
        {ChunkMemory::smallestBlock - 1, false},
        {ChunkMemory::smallestBlock, true},
        {std::size_t{96} << 10, true},
        {ChunkMemory::largestBlock, true},
        {ChunkMemory::largestBlock + 1, false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.bytes);
        EXPECT_EQ(ChunkMemory::carves(row.bytes), row.carves);
    }
}

// Blocks of one size, more than a region holds, written whole: none may overlap another.
TEST(ChunkMemory, BlocksNeverOverlapAcrossRegions) {
    for (const std::size_t size : {ChunkMemory::smallestBlock, std::size_t{96} << 10, std::size_t{100000}}) {
        SCOPED_TRACE(size);
        // Two regions hold at most 2 * regionSize / size blocks, so the three extra ones force a
        // third region into use.
        const auto count = 2 * ChunkMemory::regionSize / size + 3;
        std::vector<unsigned char*> blocks;
        for (std::size_t i = 0; i < count; ++i) {
            auto* block = static_cast<unsigned char*>(ChunkMemory::allocate(size));
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0U);
            std::memset(block, static_cast<int>(i & 0xFF), size);
            blocks.push_back(block);
        }
        // The check waits until the last block is filled, since an overlap shows only once a later
        // write has spoiled an earlier block.
        for (std::size_t i = 0; i < count; ++i) {
            const auto* block = blocks[i];
            EXPECT_TRUE(std::all_of(block, block + size, [&](unsigned char c) { return c == (i & 0xFF); }))
                << "block " << i;
        }
        // Marks repeat after 256 blocks, so the content alone could miss one address given out
        // twice with the same mark; the set of addresses finds it.
        std::set<unsigned char*> distinct(blocks.begin(), blocks.end());
        EXPECT_EQ(distinct.size(), count);
        for (auto* block : blocks)
            ChunkMemory::deallocate(block, size);
    }
}

TEST(ChunkMemory, AFreedBlockIsGivenAgainWhileItsRegionIsInUse) {
    const auto size = ChunkMemory::smallestBlock;
    // `kept` stays allocated until the end, so the region is still in use when the other block is
    // freed.
    auto* kept = ChunkMemory::allocate(size);
    auto* freed = ChunkMemory::allocate(size);
    ChunkMemory::deallocate(freed, size);
    auto* again = ChunkMemory::allocate(size);
    EXPECT_EQ(again, freed);
    ChunkMemory::deallocate(again, size);
    ChunkMemory::deallocate(kept, size);
}

// Threads taking and giving back blocks at once, mapping and unmapping regions as they go: every
// block stays whole until it is given back.
TEST(ChunkMemory, ThreadsSharingRegionsNeverShareABlock) {
    const auto size = ChunkMemory::largestBlock;
    std::vector<std::thread> threads;
    // Each thread counts in its own element, so the counting needs no lock; the sums are read
    // after the joins.
    std::vector<int> damaged(8, 0);
    // `t` is captured by value because the loop goes on changing it while the threads run. It is
    // also the mark of the thread, so a write from another thread shows as a wrong byte.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                std::vector<unsigned char*> blocks;
                for (int i = 0; i < 9; ++i) {
                    blocks.push_back(static_cast<unsigned char*>(ChunkMemory::allocate(size)));
                    std::memset(blocks.back(), t, size);
                }
                for (auto* block : blocks) {
                    // The check has to precede the deallocation: afterwards another thread may own
                    // and overwrite the block.
                    damaged[t] +=
                        std::all_of(block, block + size, [&](unsigned char c) { return c == t; }) ? 0 : 1;
                    ChunkMemory::deallocate(block, size);
                }
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(damaged, std::vector<int>(8, 0));
}

} // namespace
} // namespace sorvik

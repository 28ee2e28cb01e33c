// The memory of the scan tree's full column chunks, carved out of 2 MiB regions that the kernel
// may back with huge pages: filling a million-node tree then costs a few dozen page faults per
// column instead of thousands, which on a busy machine is a large part of a scan. A region goes
// back to the system as soon as none of its blocks is in use. Safe to use from any thread.
#pragma once

#include <cstddef>

namespace sorvik::ChunkMemory {

inline constexpr std::size_t regionSize = std::size_t{2} << 20;
// Only blocks in this range of sizes come from regions; others are ordinary allocations.
inline constexpr std::size_t smallestBlock = std::size_t{64} << 10;
inline constexpr std::size_t largestBlock = std::size_t{256} << 10;

constexpr bool carves(std::size_t bytes) {
    return bytes >= smallestBlock && bytes <= largestBlock;
}

// A block of at least `bytes` bytes (carves(bytes) holds), aligned for any scalar; throws
// std::bad_alloc when no region can be mapped.
void* allocate(std::size_t bytes);
// Returns a block that allocate gave for the same size.
void deallocate(void* block, std::size_t bytes) noexcept;

} // namespace sorvik::ChunkMemory

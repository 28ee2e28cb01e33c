/*
 * Asks the kernel to back a large buffer with memory in one go, advising huge pages before
 * populating it.
 */
#include "SorvikCore/PageMapping.hpp"

#include <cstdint>
#include <sys/mman.h>

namespace sorvik::PageMapping {

namespace {

constexpr std::uintptr_t pageSize = 4096;
constexpr std::uintptr_t hugePageSize = std::uintptr_t{2} << 20;
// Smaller buffers fault in few enough pages.
constexpr std::size_t smallestMapped = std::size_t{1} << 20;

#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23; // Linux 5.14
#endif

} // namespace

bool mapAtOnce(void* begin, std::size_t bytes) noexcept {
    if (bytes < smallestMapped)
        return false;
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const auto end = start + bytes;
    // Rounded inwards to whole huge pages inside the buffer: one spanning 1 MiB to 5 MiB gives 2
    // MiB to 4 MiB.
    const auto hugeStart = (start + hugePageSize - 1) & ~(hugePageSize - 1);
    const auto hugeEnd = end & ~(hugePageSize - 1);
    if (hugeStart < hugeEnd)
        ::madvise(reinterpret_cast<void*>(hugeStart), hugeEnd - hugeStart, MADV_HUGEPAGE);
    // madvise needs a page-aligned start, so this rounds down and takes in the whole first page.
    const auto pagesStart = start & ~(pageSize - 1);
    return ::madvise(reinterpret_cast<void*>(pagesStart), end - pagesStart, MADV_POPULATE_WRITE) == 0;
}

} // namespace sorvik::PageMapping

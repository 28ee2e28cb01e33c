#include "SorvikCore/ChunkMemory.hpp"

#include "SorvikCore/PageMapping.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <vector>

namespace sorvik::ChunkMemory {

namespace {

constexpr std::size_t pageSize = 4096;

std::size_t blockSizeFor(std::size_t bytes) {
    return (bytes + pageSize - 1) / pageSize * pageSize;
}

struct Region {
    std::size_t blockSize;
    std::size_t carved = 0; // blocks handed out at least once, from the start of the region
    std::size_t inUse = 0;
    std::vector<char*> free;
};

// A region-aligned mapping of regionSize bytes, marked for huge pages where the system allows them.
char* mapRegion() {
    const std::size_t span = 2 * regionSize;
    void* mapped = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const auto aligned = (start + regionSize - 1) & ~(std::uintptr_t{regionSize} - 1);
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    if (const auto tail = start + span - (aligned + regionSize); tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + regionSize), tail);
    // Only a hint: without huge pages the region is ordinary memory, mapped in one call.
    PageMapping::mapAtOnce(reinterpret_cast<void*>(aligned), regionSize);
    return reinterpret_cast<char*>(aligned);
}

class Pool {
public:
    // Regions are mapped and unmapped outside the lock: mapping one writes all its pages, and
    // threads taking blocks from other regions need not wait for that.
    void* allocate(std::size_t bytes) {
        const auto size = blockSizeFor(bytes);
        {
            const std::lock_guard lock(mutex_);
            for (auto& [base, region] : regions_)
                if (region.blockSize == size)
                    if (auto* block = take(base, region))
                        return block;
        }
        auto* base = mapRegion();
        const std::lock_guard lock(mutex_);
        auto& region = regions_.emplace(base, Region{.blockSize = size, .carved = 0, .inUse = 0, .free = {}})
                           .first->second;
        return take(base, region);
    }

    void deallocate(void* block, std::size_t) noexcept {
        auto* bytes = static_cast<char*>(block);
        char* unused = nullptr;
        {
            const std::lock_guard lock(mutex_);
            auto found = std::prev(regions_.upper_bound(bytes));
            auto& region = found->second;
            if (--region.inUse != 0) {
                region.free.push_back(bytes);
                return;
            }
            unused = found->first;
            regions_.erase(found);
        }
        ::munmap(unused, regionSize);
    }

private:
    static char* take(char* base, Region& region) {
        if (!region.free.empty()) {
            auto* block = region.free.back();
            region.free.pop_back();
            ++region.inUse;
            return block;
        }
        if ((region.carved + 1) * region.blockSize > regionSize)
            return nullptr;
        ++region.inUse;
        return base + region.blockSize * region.carved++;
    }

    std::mutex mutex_;
    std::map<char*, Region> regions_; // by base address
};

Pool& pool() {
    static Pool shared;
    return shared;
}

} // namespace

void* allocate(std::size_t bytes) {
    return pool().allocate(bytes);
}

void deallocate(void* block, std::size_t bytes) noexcept {
    pool().deallocate(block, bytes);
}

} // namespace sorvik::ChunkMemory

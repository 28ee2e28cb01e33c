// The allocator of the scan tree's column chunks: a full chunk of `fullCount` elements comes from
// ChunkMemory's regions when its size suits them; anything else (the first chunk while it grows,
// a column of bits) from the ordinary heap, so that a small tree holds little.
#pragma once

#include "SorvikCore/ChunkMemory.hpp"

#include <cstddef>
#include <memory>

namespace sorvik {

// Under AddressSanitizer every chunk is a heap block of its own, which the sanitizer watches; inside
// a region it could not tell a freed chunk from a live one.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool chunksFromRegions = false;
#else
inline constexpr bool chunksFromRegions = true;
#endif

template <class T, std::size_t fullCount> struct ChunkAllocator {
    using value_type = T;
    template <class U> struct rebind { using other = ChunkAllocator<U, fullCount>; };

    ChunkAllocator() = default;
    template <class U> ChunkAllocator(const ChunkAllocator<U, fullCount>&) noexcept {}

    T* allocate(std::size_t count) {
        if (fromRegions(count))
            return static_cast<T*>(ChunkMemory::allocate(count * sizeof(T)));
        return std::allocator<T>().allocate(count);
    }
    void deallocate(T* block, std::size_t count) noexcept {
        if (fromRegions(count))
            ChunkMemory::deallocate(block, count * sizeof(T));
        else
            std::allocator<T>().deallocate(block, count);
    }

    template <class U> bool operator==(const ChunkAllocator<U, fullCount>&) const noexcept { return true; }

private:
    static constexpr bool fromRegions(std::size_t count) {
        return chunksFromRegions && count == fullCount && ChunkMemory::carves(count * sizeof(T));
    }
};

} // namespace sorvik

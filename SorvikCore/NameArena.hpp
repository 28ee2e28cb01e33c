// The bytes of every node name of a scan tree in a few large blocks, so that a node holds one
// 64-bit handle instead of a string of its own. Names are stored exactly as given (file-system
// bytes, any length); stored names never move. Spare blocks made ahead of need (preparedBlock,
// addSpare) are the next blocks, so that its owner can pay for fresh memory outside its lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace sorvik {

class NameArena {
public:
    using Handle = std::uint64_t;

    // Size of an ordinary block; a name that does not fit in the current block starts a new one.
    static constexpr std::size_t blockSize = std::size_t{1} << 20;

    Handle store(std::string_view name);

    // Room for names stored one after another, `bytes` (at most blockSize) in all, each shorter
    // than longestRunName + 1 bytes. The room stays in place while the arena grows, so the names
    // may be copied in without the owner's lock.
    struct Run {
        char* bytes = nullptr;
        Handle base = 0;
    };
    static constexpr std::size_t longestRunName = 65534;
    Run reserve(std::size_t bytes);
    // The handle of a name of `length` bytes copied to `offset` in the run.
    static Handle handleIn(const Run& run, std::size_t offset, std::size_t length) {
        return length == 0 ? 0 : run.base + (Handle{offset} << lengthBits) + Handle{length};
    }
    std::string_view name(Handle handle) const {
        const auto length = static_cast<std::size_t>(handle & lengthMask);
        const auto block = static_cast<std::size_t>(handle >> (lengthBits + offsetBits));
        if (length == 0)
            return {};
        if (length == lengthMask) // a block of its own, as long as the name
            return {blocks_[block].bytes.get(), blocks_[block].size};
        const auto offset = static_cast<std::size_t>((handle >> lengthBits) & offsetMask);
        return {blocks_[block].bytes.get() + offset, length};
    }

    // A block with every page already written once, for addSpare.
    static std::unique_ptr<char[]> preparedBlock();
    bool hasSpare() const { return !spares_.empty(); }
    void addSpare(std::unique_ptr<char[]> block) { spares_.push_back(std::move(block)); }

    // Bytes held for names, used or not.
    std::size_t capacityBytes() const;

private:
    // A handle packs the block index (28 bits), the offset in the block (20 bits) and the length
    // (16 bits). Names of 65535 bytes or more get a block of their own, marked by the length 65535.
    static constexpr unsigned lengthBits = 16;
    static constexpr unsigned offsetBits = 20;
    static constexpr std::uint64_t lengthMask = (std::uint64_t{1} << lengthBits) - 1;
    static constexpr std::uint64_t offsetMask = (std::uint64_t{1} << offsetBits) - 1;
    static_assert(longestRunName == lengthMask - 1);

    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t size;
    };

    Handle storeAlone(std::string_view name);
    // An ordinary block with its pages mapped at once where the system allows.
    static std::unique_ptr<char[]> freshBlock();

    std::vector<Block> blocks_;
    std::vector<std::unique_ptr<char[]>> spares_; // of blockSize bytes each
    std::size_t used_ = blockSize; // bytes used in the last ordinary block; full when there is none
    std::size_t current_ = 0;      // index of the last ordinary block
};

} // namespace sorvik

/*
 * Packs names into large blocks and hands out a number that encodes where each one lies. Short
 * names are placed one after another in the current block, while longer ones get a block of their
 * own.
 */
#include "SorvikCore/NameArena.hpp"

#include "SorvikCore/PageMapping.hpp"

#include <cstring>

namespace sorvik {

NameArena::Handle NameArena::store(std::string_view name) {
    if (name.empty())
        return 0;
    if (name.size() > longestRunName)
        return storeAlone(name);
    const auto run = reserve(name.size());
    std::memcpy(run.bytes, name.data(), name.size());
    return handleIn(run, 0, name.size());
}

NameArena::Run NameArena::reserve(std::size_t bytes) {
    if (bytes == 0)
        return {};
    // A run does not span blocks, so the rest of the old block stays unused. The request must not
    // exceed blockSize, as a new block holds no more.
    if (blockSize - used_ < bytes) {
        if (hasSpare()) {
            blocks_.push_back({std::move(spares_.back()), blockSize});
            spares_.pop_back();
        } else {
            blocks_.push_back({freshBlock(), blockSize});
        }
        // Remembered by index because storeAlone also appends blocks, and later runs must go on in
        // this one.
        current_ = blocks_.size() - 1;
        used_ = 0;
    }
    const Run run{.bytes = blocks_[current_].bytes.get() + used_,
                  .base = (Handle{current_} << (lengthBits + offsetBits)) | (Handle{used_} << lengthBits)};
    used_ += bytes;
    return run;
}

NameArena::Handle NameArena::storeAlone(std::string_view name) {
    blocks_.push_back({std::make_unique_for_overwrite<char[]>(name.size()), name.size()});
    std::memcpy(blocks_.back().bytes.get(), name.data(), name.size());
    // The length bits hold lengthMask and the offset bits 0; the true length is kept as the
    // block's size.
    return (Handle{blocks_.size() - 1} << (lengthBits + offsetBits)) | lengthMask;
}

std::unique_ptr<char[]> NameArena::freshBlock() {
    auto block = std::make_unique_for_overwrite<char[]>(blockSize);
    PageMapping::mapAtOnce(block.get(), blockSize);
    return block;
}

std::unique_ptr<char[]> NameArena::preparedBlock() {
    auto block = std::make_unique_for_overwrite<char[]>(blockSize);
    // When mapping fails, writing zeros touches the memory now instead of at the first store.
    if (!PageMapping::mapAtOnce(block.get(), blockSize))
        std::memset(block.get(), 0, blockSize);
    return block;
}

std::size_t NameArena::capacityBytes() const {
    std::size_t bytes = spares_.size() * blockSize;
    for (const auto& block : blocks_)
        bytes += block.size;
    return bytes;
}

} // namespace sorvik

// A growable array kept in fixed-size chunks, the storage of one per-node column of the scan tree.
// Elements never move once written, so growing costs no copy of what is there, and the room held
// beyond the last element is at most one chunk (the first chunk grows geometrically up to its full
// size, so a small tree holds little). Spare chunks made ahead of need (preparedChunk, addSpare)
// are used before any new allocation, so that the owner can pay for fresh memory outside its lock.
#pragma once

#include "SorvikCore/ChunkAllocator.hpp"

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace sorvik {

template <class T> class ChunkedColumn {
public:
    static constexpr std::size_t chunkBits = 14;
    static constexpr std::size_t chunkSize = std::size_t{1} << chunkBits;
    using Chunk = std::vector<T, ChunkAllocator<T, chunkSize>>;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    decltype(auto) operator[](std::size_t index) { return chunks_[index >> chunkBits][index & mask]; }
    decltype(auto) operator[](std::size_t index) const { return chunks_[index >> chunkBits][index & mask]; }

    void push_back(const T& value) {
        const auto chunk = size_ >> chunkBits;
        if (chunk == chunks_.size())
            addChunk();
        chunks_[chunk].push_back(value);
        ++size_;
    }

    // Appends valueAt(0) to valueAt(count - 1), a chunk's run at a time: one column filled after
    // another in tight loops costs less than every column's push_back for each element.
    template <class ValueAt> void append(std::size_t count, ValueAt&& valueAt) {
        for (std::size_t done = 0; done < count;) {
            if ((size_ >> chunkBits) == chunks_.size())
                addChunk();
            auto& chunk = chunks_[size_ >> chunkBits];
            const auto run = std::min(count - done, chunkSize - (size_ & mask));
            if constexpr (std::is_same_v<T, bool>) {
                for (std::size_t i = 0; i < run; ++i)
                    chunk.push_back(valueAt(done + i));
            } else {
                const auto start = chunk.size();
                chunk.resize(start + run);
                auto* out = chunk.data() + start;
                for (std::size_t i = 0; i < run; ++i)
                    out[i] = valueAt(done + i);
            }
            done += run;
            size_ += run;
        }
    }

    // Makes room for at least count elements in whole chunks.
    void reserve(std::size_t count) {
        if (count == 0)
            return;
        while (chunks_.size() < ((count - 1) >> chunkBits) + 1)
            addChunk();
        if (count > size_ && chunks_.size() == 1)
            chunks_.front().reserve(count < chunkSize ? count : chunkSize);
    }

    // A chunk's room with every page already written once, for addSpare: its first touch, the
    // costly part of growing, happens wherever this is called.
    static Chunk preparedChunk() {
        Chunk chunk(chunkSize);
        chunk.clear();
        return chunk;
    }
    bool hasSpare() const { return !spares_.empty(); }
    // Room that a new chunk takes instead of allocating its own.
    void addSpare(Chunk chunk) { spares_.push_back(std::move(chunk)); }

    // Empties the column and keeps its room.
    void clear() {
        for (auto& chunk : chunks_)
            chunk.clear();
        size_ = 0;
    }

    // Bytes held for elements, used or not.
    std::size_t capacityBytes() const {
        std::size_t elements = 0;
        for (const auto& chunk : chunks_)
            elements += chunk.capacity();
        for (const auto& spare : spares_)
            elements += spare.capacity();
        if constexpr (std::is_same_v<T, bool>)
            return (elements + 7) / 8;
        else
            return elements * sizeof(T);
    }

private:
    static constexpr std::size_t mask = chunkSize - 1;

    // Every chunk but the first is made at its full size at once; the first grows as it is filled.
    void addChunk() {
        if (hasSpare() && !chunks_.empty()) {
            chunks_.front().reserve(chunkSize);
            chunks_.push_back(std::move(spares_.back()));
            spares_.pop_back();
            return;
        }
        chunks_.emplace_back();
        if (chunks_.size() > 1) {
            chunks_.front().reserve(chunkSize);
            chunks_.back().reserve(chunkSize);
        }
    }

    std::vector<Chunk> chunks_;
    std::vector<Chunk> spares_;
    std::size_t size_ = 0;
};

} // namespace sorvik

// The room of a growable array kept in fixed-size chunks, whose count of elements its owner keeps:
// the columns of one table grow together, so one count serves them all, and giving a column more
// rows writes nothing of the column unless it needs another chunk. Elements never move once the
// first chunk is full, so growing costs no copy of what is there, and the room held beyond the last
// element is at most one chunk (the first chunk grows geometrically up to its full size, so a small
// table holds little). Spare chunks made ahead of need (preparedChunk, addSpare) are used before any
// new allocation, so that the owner can pay for fresh memory outside its lock; a run of claimed
// elements can likewise be written outside it.
#pragma once

#include "SorvikCore/ChunkAllocator.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

namespace sorvik {

template <class T> class ChunkedRows {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "elements are copied as bytes and never destroyed one by one");

public:
    static constexpr std::size_t chunkBits = 14;
    static constexpr std::size_t chunkSize = std::size_t{1} << chunkBits;

    // Room for elements, written before they are read.
    class Chunk {
    public:
        Chunk() = default;
        explicit Chunk(std::size_t capacity) : data_(Allocator().allocate(capacity)), capacity_(capacity) {}
        Chunk(Chunk&& other) noexcept
            : data_(std::exchange(other.data_, nullptr)), capacity_(std::exchange(other.capacity_, 0)) {}
        Chunk& operator=(Chunk&& other) noexcept {
            std::swap(data_, other.data_);
            std::swap(capacity_, other.capacity_);
            return *this;
        }
        ~Chunk() {
            if (data_ != nullptr)
                Allocator().deallocate(data_, capacity_);
        }

        T* data() const { return data_; }
        std::size_t capacity() const { return capacity_; }

    private:
        using Allocator = ChunkAllocator<T, chunkSize>;
        T* data_ = nullptr;
        std::size_t capacity_ = 0;
    };

    // Elements given out by claim, in at most two pieces: the end of one chunk and the start of the
    // next. Their memory stays where it is while the rows grow, so they may be written without the
    // owner's lock as long as nothing reads them meanwhile.
    struct Run {
        T* head = nullptr;
        std::size_t headCount = 0;
        T* tail = nullptr;
        std::size_t count = 0;

        // Writes valueAt(0) to valueAt(count - 1) in order.
        template <class ValueAt> void fill(ValueAt&& valueAt) const {
            for (std::size_t i = 0; i < headCount; ++i)
                head[i] = valueAt(i);
            for (std::size_t i = headCount; i < count; ++i)
                tail[i - headCount] = valueAt(i);
        }
    };

    T& operator[](std::size_t index) { return chunks_[index >> chunkBits].data()[index & mask]; }
    const T& operator[](std::size_t index) const { return chunks_[index >> chunkBits].data()[index & mask]; }

    // Room for `count` elements, of which the first `used` are kept where the first chunk grows.
    void ensureRoom(std::size_t used, std::size_t count) {
        if (count <= capacity_)
            return;
        if (capacity_ < chunkSize)
            growFirst(used, std::min(chunkSize, std::max(count, 2 * capacity_)));
        while (capacity_ < count)
            addChunk();
    }

    // The room of elements `first` to `first + count - 1` (count at most chunkSize), the elements
    // before `first` being those in use. It stays in place until a growth moves the elements (see
    // wouldMove).
    Run claim(std::size_t first, std::size_t count) {
        if (count == 0)
            return {};
        ensureRoom(first, first + count);
        const auto offset = first & mask;
        Run run{.head = &(*this)[first],
                .headCount = std::min(count, chunkSize - offset),
                .tail = nullptr,
                .count = count};
        if (run.headCount < count)
            run.tail = chunks_[(first >> chunkBits) + 1].data();
        return run;
    }
    // True when making room for `count` elements moves those already there: only the first chunk
    // ever moves, while it grows to its full size.
    bool wouldMove(std::size_t count) const { return count > capacity_ && capacity_ < chunkSize; }

    // Makes room for at least `count` elements in whole chunks, keeping the first `used`.
    void reserve(std::size_t used, std::size_t count) {
        if (count > chunkSize)
            ensureRoom(used, count);
        else if (count > capacity_)
            growFirst(used, count);
    }

    // A chunk's room with every page already written once, for addSpare: its first touch, the
    // costly part of growing, happens wherever this is called.
    static Chunk preparedChunk() {
        Chunk chunk(chunkSize);
        std::memset(static_cast<void*>(chunk.data()), 0, chunkSize * sizeof(T));
        return chunk;
    }
    bool hasSpare() const { return !spares_.empty(); }
    // Room that a new chunk takes instead of allocating its own.
    void addSpare(Chunk chunk) { spares_.push_back(std::move(chunk)); }

    // Bytes held for elements, used or not.
    std::size_t capacityBytes() const { return (capacity_ + spares_.size() * chunkSize) * sizeof(T); }

private:
    static constexpr std::size_t mask = chunkSize - 1;

    // Every chunk but the first is made at its full size at once; the first grows as it is filled.
    void growFirst(std::size_t used, std::size_t capacity) {
        Chunk grown(capacity);
        if (!chunks_.empty())
            std::memcpy(static_cast<void*>(grown.data()), chunks_.front().data(), used * sizeof(T));
        else
            chunks_.emplace_back();
        chunks_.front() = std::move(grown);
        capacity_ = capacity;
    }

    void addChunk() {
        if (hasSpare()) {
            chunks_.push_back(std::move(spares_.back()));
            spares_.pop_back();
        } else {
            chunks_.emplace_back(chunkSize);
        }
        capacity_ += chunkSize;
    }

    std::vector<Chunk> chunks_;
    std::vector<Chunk> spares_;
    std::size_t capacity_ = 0; // room in all chunks; the first alone holds less than a full chunk
};

} // namespace sorvik

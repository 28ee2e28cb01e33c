// A growable array kept in fixed-size chunks that keeps its own count: chunked rows (see
// ChunkedRows) for a list that grows alone, such as the scan tree's list of changed rows.
#pragma once

#include "SorvikCore/ChunkedRows.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace sorvik {

template <class T> class ChunkedColumn {
public:
    using Chunk = typename ChunkedRows<T>::Chunk;
    static constexpr std::size_t chunkSize = ChunkedRows<T>::chunkSize;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    T& operator[](std::size_t index) { return rows_[index]; }
    const T& operator[](std::size_t index) const { return rows_[index]; }

    void push_back(const T& value) {
        rows_.ensureRoom(size_, size_ + 1);
        rows_[size_] = value;
        ++size_;
    }

    // Appends valueAt(0) to valueAt(count - 1), a chunk's run at a time: one column filled after
    // another in tight loops costs less than every column's push_back for each element.
    template <class ValueAt> void append(std::size_t count, ValueAt&& valueAt) {
        rows_.ensureRoom(size_, size_ + count);
        for (std::size_t done = 0; done < count;) {
            auto* out = &rows_[size_];
            const auto run = std::min(count - done, chunkSize - (size_ % chunkSize));
            for (std::size_t i = 0; i < run; ++i)
                out[i] = valueAt(done + i);
            done += run;
            size_ += run;
        }
    }

    // Makes room for at least count elements in whole chunks.
    void reserve(std::size_t count) { rows_.reserve(size_, count); }

    static Chunk preparedChunk() { return ChunkedRows<T>::preparedChunk(); }
    bool hasSpare() const { return rows_.hasSpare(); }
    void addSpare(Chunk chunk) { rows_.addSpare(std::move(chunk)); }

    // Empties the column and keeps its room.
    void clear() { size_ = 0; }

    // Bytes held for elements, used or not.
    std::size_t capacityBytes() const { return rows_.capacityBytes(); }

private:
    ChunkedRows<T> rows_;
    std::size_t size_ = 0;
};

} // namespace sorvik

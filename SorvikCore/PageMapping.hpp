// Maps the pages of a large fresh buffer in one call, in huge pages where the system allows them,
// instead of one fault per 4 KiB page on first touch. Filling a vector of a million rows otherwise
// spends most of its time in those faults, on virtual machines above all.
#pragma once

#include <cstddef>
#include <vector>

namespace sorvik::PageMapping {

// True when the pages are mapped. Otherwise (a small buffer, or a kernel without the call) they are
// faulted in as they are touched. Mapping pages never changes their contents.
bool mapAtOnce(void* begin, std::size_t bytes) noexcept;

// Makes room for `count` elements and maps it.
template <class T> void reserveMapped(std::vector<T>& vector, std::size_t count) {
    vector.reserve(count);
    mapAtOnce(vector.data(), vector.capacity() * sizeof(T));
}

} // namespace sorvik::PageMapping

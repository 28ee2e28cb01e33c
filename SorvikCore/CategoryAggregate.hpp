// The totals of one category: bytes in both size modes and the number of files counted.
#pragma once

#include "SorvikCore/FileCategory.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikCore/SizeMode.hpp"

#include <cstdint>
#include <functional>

namespace sorvik {

struct CategoryAggregate {
    FileCategory category = FileCategory::unknown; // also the row's identity
    std::int64_t allocatedBytes = 0;
    std::int64_t logicalBytes = 0;
    std::int64_t itemCount = 0;

    // The figure of the mode as recorded; a logical size above the allocated one (sparse or
    // compressed files) is not clamped.
    constexpr std::int64_t bytes(SizeMode mode) const {
        return mode == SizeMode::logical ? logicalBytes : allocatedBytes;
    }

    friend bool operator==(const CategoryAggregate&, const CategoryAggregate&) = default;
};

void to_json(Json& json, const CategoryAggregate& aggregate);
// All four keys are required.
void from_json(const Json& json, CategoryAggregate& aggregate);

} // namespace sorvik

template <> struct std::hash<sorvik::CategoryAggregate> {
    std::size_t operator()(const sorvik::CategoryAggregate& aggregate) const noexcept;
};

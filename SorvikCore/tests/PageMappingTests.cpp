#include "SorvikCore/PageMapping.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <vector>

namespace sorvik {
namespace {

// Mapping asks the kernel for pages as if they were written; it must never change what they hold,
// whether the buffer is filled already, misaligned or too small to map.
TEST(PageMapping, MappingKeepsTheBytesOfAnyBuffer) {
    for (const std::size_t size : {std::size_t{100}, std::size_t{3} << 20, (std::size_t{9} << 20) + 13}) {
        SCOPED_TRACE(size);
        std::vector<std::uint8_t> bytes(size + 1);
        std::iota(bytes.begin(), bytes.end(), std::uint8_t{7});
        const auto expected = bytes;
        PageMapping::mapAtOnce(bytes.data() + 1, size);
        EXPECT_TRUE(bytes == expected);
    }
}

TEST(PageMapping, ReservedRoomTakesTheRowsUnchanged) {
    std::vector<std::string> rows{"kept"};
    PageMapping::reserveMapped(rows, 200'000);
    EXPECT_GE(rows.capacity(), 200'000u);
    for (int row = 0; row < 200'000; ++row)
        rows.push_back(std::to_string(row));
    EXPECT_EQ(rows.front(), "kept");
    EXPECT_EQ(rows.back(), "199999");
}

} // namespace
} // namespace sorvik

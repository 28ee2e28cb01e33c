#include "SorvikCore/FileHashRecord.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(FileHashRecord, MatchesOnlyTheSameFileUnchanged) {
    const FileHashRecord record{"/a/b.bin", 77, 4096, 1000.0, "p", "f"};
    const struct {
        std::uint64_t identifier;
        std::int64_t size;
        double modified;
        bool matches;
    } cases[] = {
        {77, 4096, 1000.0, true},    {77, 4096, 1000.0005, true},     {77, 4096, 999.9995, true},
        {77, 4096, 1000.002, false}, {77, 4096, 998.9, false},        {77, 4097, 1000.0, false},
        {78, 4096, 1000.0, false},   {77, 4096, std::nan(""), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(record.matches(c.identifier, c.size, c.modified), c.matches)
            << c.identifier << " " << c.size << " " << c.modified;
}

} // namespace
} // namespace sorvik

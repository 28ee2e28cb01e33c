/*
 * Checks how a name gets its number for a repeated item, and how a long name is shortened to fit a
 * limit.
 */
#include "SorvikCleanup/TrashNames.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(TrashNames, NumberedNames) {
    // The number goes before the last dot. A dot that starts or ends the name marks no extension,
    // so there the number goes at the end.
    const std::tuple<const char*, std::size_t, const char*> rows[] = {
        {"report.txt", 1, "report.txt"},   {"report.txt", 2, "report 2.txt"},
        {"report.txt", 3, "report 3.txt"}, {"Makefile", 2, "Makefile 2"},
        {".bashrc", 2, ".bashrc 2"},       {"archive.tar.gz", 2, "archive.tar 2.gz"},
        {"trailing.", 2, "trailing. 2"},
    };
    for (const auto& [name, number, expected] : rows)
        EXPECT_EQ(TrashNames::numbered(name, number), expected);
}

TEST(TrashNames, CutToTheLimitKeepingNumberAndExtension) {
    const std::string stem(300, 'x');
    // " 12.log" takes 7 bytes, which leaves 238 of the 245 for the stem.
    EXPECT_EQ(TrashNames::numbered(stem + ".log", 12, 245), std::string(245 - 7, 'x') + " 12.log");
    // Number 1 adds nothing, but the limit still applies.
    EXPECT_EQ(TrashNames::numbered(stem, 1, 245).size(), 245u);
    EXPECT_EQ(TrashNames::numbered("short.txt", 2, 245), "short 2.txt");
}

} // namespace
} // namespace sorvik

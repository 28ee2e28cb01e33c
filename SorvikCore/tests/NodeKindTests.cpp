/*
 * Ties the NodeKind enum to its table of names: order, spelling, container property and JSON form
 * must agree. The numeric values matter beyond this type, because they have to match the positions
 * in the table.
 */
#include "SorvikCore/NodeKind.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(NodeKind, CasesInOrderWithNamesAndContainment) {
    const struct {
        NodeKind kind;
        const char* name;
        bool container;
    } table[]{
        {NodeKind::directory, "directory", true},    {NodeKind::file, "file", false},
        {NodeKind::package, "package", true},        {NodeKind::symbolicLink, "symbolicLink", false},
        {NodeKind::smallItems, "smallItems", false},
    };
    // The sizes must match before the loop, which uses one index for both lists.
    ASSERT_EQ(nodeKindTable.allCases().size(), std::size(table));
    for (std::size_t i = 0; i < std::size(table); ++i) {
        const auto& row = table[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(nodeKindTable.allCases()[i], row.kind);
        // The enum value equals its position, so inserting a case in the middle shifts the numbers
        // of those after it.
        EXPECT_EQ(static_cast<std::size_t>(row.kind), i);
        EXPECT_EQ(rawValue(row.kind), row.name);
        EXPECT_EQ(nodeKindFromRawValue(row.name), row.kind);
        EXPECT_EQ(isContainer(row.kind), row.container);
        EXPECT_EQ(Json(row.kind), Json(row.name));
        EXPECT_EQ(json::decode<NodeKind>(Json(row.name)), row.kind);
    }
}

TEST(NodeKind, OnlyExactNamesAreRead) {
    // Matching is exact: no case folding, no trimming, and no fallback kind for unknown text.
    for (const char* text : {"Directory", "FILE", "symboliclink", "", " file", "link"}) {
        EXPECT_EQ(nodeKindFromRawValue(text), std::nullopt) << text;
        EXPECT_THROW(json::decode<NodeKind>(Json(text)), DecodingError) << text;
    }
    EXPECT_THROW(json::decode<NodeKind>(Json(1)), DecodingError);
}

} // namespace
} // namespace sorvik

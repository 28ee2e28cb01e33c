/*
 * Pins NodeID as a plain 32-bit number with two special values: zero for the root and all ones for
 * "no node" in stored form. Conversions from wider or signed integers and from JSON must refuse
 * what doesn't fit, since a wrapped value would silently point at another node.
 */
#include "SorvikCore/NodeID.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <unordered_set>

namespace sorvik {
namespace {

TEST(NodeID, RootIsZeroAndTheAbsentValueIsAllOnes) {
    EXPECT_EQ(NodeID::root.rawValue, 0u);
    // A default NodeID is the root, not the absent value; absence is expressed with an empty
    // optional and becomes all ones only when stored.
    EXPECT_EQ(NodeID{}, NodeID::root);
    EXPECT_EQ(NodeID::absentRawValue, 4294967295u);
    EXPECT_EQ(NodeID::storedRawValue(std::nullopt), 4294967295u);
    EXPECT_EQ(NodeID::storedRawValue(NodeID(7)), 7u);
    EXPECT_EQ(NodeID::fromStoredRawValue(4294967295u), std::nullopt);
    EXPECT_EQ(NodeID::fromStoredRawValue(0), NodeID::root);
}

TEST(NodeID, DescriptionIsHashAndPlainDecimal) {
    const struct {
        std::uint32_t raw;
        const char* expected;
    } cases[]{{0, "#0"}, {7, "#7"}, {1000000, "#1000000"}, {4294967295u, "#4294967295"}};
    for (const auto& c : cases)
        EXPECT_EQ(NodeID(c.raw).description(), c.expected);
}

TEST(NodeID, CheckedConversionRefusesValuesOutsideTheRawRange) {
    EXPECT_EQ(NodeID::checked(0), NodeID::root);
    // The largest raw value passes the range check even though it equals absentRawValue; checked
    // looks at the range alone.
    EXPECT_EQ(NodeID::checked(std::int64_t{4294967295}), NodeID(4294967295u));
    EXPECT_EQ(NodeID::checked(std::size_t{12}), NodeID(12));
    // A plain cast would turn -1 into 4294967295, the absent value, and 4294967296 into 0, the
    // root.
    EXPECT_THROW(NodeID::checked(-1), std::out_of_range);
    EXPECT_THROW(NodeID::checked(std::int64_t{4294967296}), std::out_of_range);
    EXPECT_THROW(NodeID::checked(std::numeric_limits<std::int64_t>::min()), std::out_of_range);
    EXPECT_THROW(NodeID::checked(std::numeric_limits<std::uint64_t>::max()), std::out_of_range);
}

TEST(NodeID, OrdersAndHashesByRawValue) {
    EXPECT_LT(NodeID(1), NodeID(2));
    EXPECT_LT(NodeID::root, NodeID(4294967295u));
    EXPECT_NE(NodeID(1), NodeID(2));
    const std::unordered_set<NodeID> ids{NodeID(1), NodeID(1), NodeID(2)};
    EXPECT_EQ(ids.size(), 2u);
}

TEST(NodeID, JsonIsTheBareUnsignedNumber) {
    EXPECT_EQ(Json(NodeID(4294967295u)).dump(), "4294967295");
    EXPECT_EQ(json::decode<NodeID>(Json(42)), NodeID(42));
    // Null is refused too: an absent node is written as its number.
    for (const char* bad : {"-1", "4294967296", "1.5", "\"1\"", "null", "true"})
        EXPECT_THROW(json::decode<NodeID>(json::parse(bad)), DecodingError) << bad;
}

} // namespace
} // namespace sorvik

/*
 * Holds each trait flag to one fixed bit, then checks that set operations, hashing and JSON work
 * on the resulting byte.
 */
#include "SorvikCore/ClassificationTraits.hpp"

#include <gtest/gtest.h>
#include <unordered_set>

namespace sorvik {
namespace {

using Traits = ClassificationTraits;

TEST(ClassificationTraits, NamedBits) {
    // The bits are part of the stored form, since JSON carries the raw number; moving one would
    // change what saved values mean.
    const struct {
        Traits trait;
        std::uint8_t bit;
        const char* name;
    } table[]{
        {Traits::matchedRule, 0x01, "matchedRule"},
        {Traits::inherited, 0x02, "inherited"},
        {Traits::coversContents, 0x04, "coversContents"},
        {Traits::protectedPath, 0x08, "protectedPath"},
        {Traits::recentlyActive, 0x10, "recentlyActive"},
        {Traits::unmodifiedLongEnough, 0x20, "unmodifiedLongEnough"},
        {Traits::reproducible, 0x40, "reproducible"},
        {Traits::fallback, 0x80, "fallback"},
    };
    for (const auto& row : table)
        EXPECT_EQ(row.trait.rawValue, row.bit) << row.name;
}

TEST(ClassificationTraits, AlgebraHashingAndJsonOnTheRawByte) {
    // Step by step: 0x01, 0x40 and 0x80 make 0xC1, removing 0x01 leaves 0xC0, and adding 0x02
    // gives 0xC2.
    const Traits inheritedView =
        (Traits{Traits::matchedRule, Traits::reproducible, Traits::fallback} - Traits::matchedRule) |
        Traits::inherited;
    EXPECT_EQ(inheritedView.rawValue, 0xC2);
    EXPECT_EQ((Traits(0xFF) - Traits::fallback).rawValue, 0x7F);
    // Traits::fallback and Traits(0x80) are equal, so three entries leave two.
    const std::unordered_set<Traits> set{Traits::fallback, Traits(0x80), Traits::inherited};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(Json(Traits{Traits::fallback, Traits::reproducible}).dump(), "192");
    EXPECT_EQ(json::decode<Traits>(Json(255)).rawValue, 0xFF);
    // Numbers outside one byte are refused, not wrapped.
    for (const char* bad : {"256", "-1", "\"fallback\"", "null"})
        EXPECT_THROW(json::decode<Traits>(json::parse(bad)), DecodingError) << bad;
}

} // namespace
} // namespace sorvik

/*
 * Tests the totals kept for one file category: the choice between allocated and logical bytes,
 * equality and hashing, and the JSON form. The reader requires all four keys with the right types
 * and ignores keys it does not know.
 */
#include "SorvikCore/CategoryAggregate.hpp"

#include <gtest/gtest.h>
#include <unordered_set>

namespace sorvik {
namespace {

TEST(CategoryAggregate, BytesFollowTheModeWithoutClamping) {
    // Sparse files: the logical figure exceeds the allocated one and is returned as is.
    const CategoryAggregate sparse{FileCategory::virtualMachines, 4096, 1LL << 40, 1};
    EXPECT_EQ(sparse.bytes(SizeMode::logical), 1LL << 40);
    EXPECT_EQ(sparse.bytes(SizeMode::allocated), 4096);
}

TEST(CategoryAggregate, EqualityAndHashingCoverEveryField) {
    const CategoryAggregate base{FileCategory::caches, 10, 20, 3};
    // The first four variants change one field each. The last swaps the two byte figures, which a
    // comparison of their sum would miss.
    const CategoryAggregate variants[]{
        {FileCategory::logs, 10, 20, 3},   {FileCategory::caches, 11, 20, 3},
        {FileCategory::caches, 10, 21, 3}, {FileCategory::caches, 10, 20, 4},
        {FileCategory::caches, 20, 10, 3},
    };
    std::unordered_set<CategoryAggregate> set{base, base};
    for (const auto& other : variants) {
        EXPECT_NE(base, other);
        set.insert(other);
    }
    // `base` was put in twice but counts once, so with the five variants the set holds 6.
    EXPECT_EQ(set.size(), 1 + std::size(variants));
}

TEST(CategoryAggregate, JsonRoundTripsAndRequiresEveryKey) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the test fails if the figure
    // passes through floating point. The -1 shows that negative figures are carried unchanged.
    const CategoryAggregate aggregate{FileCategory::packageManagerCaches, 9007199254740993LL, -1, 42};
    const Json json = aggregate;
    EXPECT_EQ(json, json::parse(R"({"category": "packageManagerCaches", "allocatedBytes": 9007199254740993,
                                    "logicalBytes": -1, "itemCount": 42})"));
    EXPECT_EQ(json::decode<CategoryAggregate>(json), aggregate);

    // No key is optional here: null is refused just as a missing key is.
    for (const char* key : {"category", "allocatedBytes", "logicalBytes", "itemCount"}) {
        Json missing = json;
        missing.erase(key);
        EXPECT_THROW(json::decode<CategoryAggregate>(missing), DecodingError) << key;
        Json null = json;
        null[key] = nullptr;
        EXPECT_THROW(json::decode<CategoryAggregate>(null), DecodingError) << key;
    }
    // The values must not be converted to fit: "1" is not read as a number, and 1.5 is not cut to
    // 1.
    for (const char* bad :
         {R"({"category": "Caches", "allocatedBytes": 1, "logicalBytes": 1, "itemCount": 1})",
          R"({"category": 3, "allocatedBytes": 1, "logicalBytes": 1, "itemCount": 1})",
          R"({"category": "caches", "allocatedBytes": "1", "logicalBytes": 1, "itemCount": 1})",
          R"({"category": "caches", "allocatedBytes": 1, "logicalBytes": 1.5, "itemCount": 1})", R"([])"})
        EXPECT_THROW(json::decode<CategoryAggregate>(json::parse(bad)), DecodingError) << bad;

    Json extra = json;
    extra["future"] = true;
    EXPECT_EQ(json::decode<CategoryAggregate>(extra), aggregate);
}

} // namespace
} // namespace sorvik

/*
 * Fixes the default, the equality and hash, and the JSON form of a small classification record.
 * One constant, cacheRule, is the base: tests copy it or its JSON and change a single field, so a
 * failure points to that field. Rule index 0 stands for no rule, and confidence is held as a whole
 * percentage and read as a fraction.
 */
#include "SorvikCore/CompactClassification.hpp"

#include <gtest/gtest.h>
#include <unordered_set>

namespace sorvik {
namespace {

using Traits = ClassificationTraits;

// The two traits combine to the bit value 5 in the JSON test.
const CompactClassification cacheRule{412, FileCategory::caches, SafetyLevel::lowRisk, 85,
                                      Traits{Traits::matchedRule, Traits::coversContents}};

TEST(CompactClassification, UnclassifiedIsTheDefault) {
    const auto& value = CompactClassification::unclassified;
    EXPECT_EQ(value.ruleIndex, 0);
    EXPECT_EQ(value.category, FileCategory::unknown);
    EXPECT_EQ(value.safety, SafetyLevel::unknown);
    EXPECT_EQ(value.confidencePercent, 20);
    EXPECT_EQ(value.traits, Traits::fallback);
    EXPECT_FALSE(value.hasRule());
    EXPECT_DOUBLE_EQ(value.confidence(), 0.2);
    EXPECT_EQ(CompactClassification{}, value);
}

TEST(CompactClassification, ConfidenceAndRule) {
    EXPECT_TRUE(cacheRule.hasRule());
    EXPECT_DOUBLE_EQ(cacheRule.confidence(), 0.85);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_DOUBLE_EQ((CompactClassification{1, FileCategory::logs, SafetyLevel::safe, 100, {}}).confidence(),
                     1.0);
    EXPECT_DOUBLE_EQ((CompactClassification{1, FileCategory::logs, SafetyLevel::safe, 0, {}}).confidence(),
                     0.0);
}

TEST(CompactClassification, EqualityAndHashingCoverEveryField) {
    // Applies the given change to a copy of cacheRule, so each variant differs from it in one
    // field.
    auto variant = [](auto change) {
        auto copy = cacheRule;
        change(copy);
        return copy;
    };
    const CompactClassification variants[]{
        variant([](auto& c) { c.ruleIndex = 413; }),
        variant([](auto& c) { c.category = FileCategory::logs; }),
        variant([](auto& c) { c.safety = SafetyLevel::safe; }),
        variant([](auto& c) { c.confidencePercent = 84; }),
        variant([](auto& c) { c.traits.insert(Traits::reproducible); }),
    };
    std::unordered_set<CompactClassification> set{cacheRule, cacheRule};
    for (const auto& other : variants) {
        EXPECT_NE(other, cacheRule);
        set.insert(other);
    }
    // cacheRule goes in twice but counts once, which needs equal values to hash alike; with five
    // variants the size is six.
    EXPECT_EQ(set.size(), 1 + std::size(variants));
}

TEST(CompactClassification, JsonNamesTheCategoryAndNumbersTheRest) {
    // The variable does not hide the json namespace, because variables are ignored when a name
    // before :: is looked up.
    const Json json = cacheRule;
    EXPECT_EQ(json, json::parse(R"({"ruleIndex": 412, "category": "caches", "safety": 1,
                                    "confidencePercent": 85, "traits": 5})"));
    EXPECT_EQ(json::decode<CompactClassification>(json), cacheRule);
    EXPECT_EQ(json::decode<CompactClassification>(Json(CompactClassification::unclassified)),
              CompactClassification::unclassified);
}

TEST(CompactClassification, JsonRefusesMissingKeysAndBadValues) {
    const Json good = cacheRule;
    for (const char* key : {"ruleIndex", "category", "safety", "confidencePercent", "traits"}) {
        Json missing = good;
        missing.erase(key);
        EXPECT_THROW(json::decode<CompactClassification>(missing), DecodingError) << key;
    }
    // 65536 and 256 are one above the 16-bit and 8-bit unsigned maximum, so a reader that narrowed
    // without checking would take them as 0.
    const struct {
        const char* key;
        const char* value;
    } bad[]{
        {"ruleIndex", "65536"}, {"ruleIndex", "-1"},       {"category", "\"Caches\""},   {"category", "3"},
        {"safety", "6"},        {"safety", "\"lowRisk\""}, {"confidencePercent", "256"}, {"traits", "256"},
        {"traits", "null"},
    };
    for (const auto& row : bad) {
        Json changed = good;
        // Parsing the text lets a row hold any JSON value; null is stored here as a value, not
        // treated as removal.
        changed[row.key] = json::parse(row.value);
        EXPECT_THROW(json::decode<CompactClassification>(changed), DecodingError)
            << row.key << " " << row.value;
    }
}

} // namespace
} // namespace sorvik

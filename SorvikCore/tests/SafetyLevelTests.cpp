#include "SorvikCore/L10n.hpp"
#include "SorvikCore/SafetyLevel.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

using enum SafetyLevel;

TEST(SafetyLevel, LevelsNamesSymbolsRisksAndTitles) {
    const struct {
        SafetyLevel level;
        std::uint8_t raw;
        const char* name;
        const char* titleKey;
        const char* title;
        const char* symbol;
        double risk;
    } table[]{
        {safe, 0, "safe", "safety.safe.title", "Safe to remove", "checkmark.seal", 0.05},
        {lowRisk, 1, "lowRisk", "safety.lowRisk.title", "Low risk", "leaf", 0.2},
        {reviewRequired, 2, "reviewRequired", "safety.review.title", "Review required", "eye", 0.5},
        {unknown, 3, "unknown", "safety.unknown.title", "Unknown — review required", "questionmark.diamond",
         0.6},
        {highRisk, 4, "highRisk", "safety.highRisk.title", "High risk", "exclamationmark.triangle", 0.85},
        {protected_, 5, "protected", "safety.protected.title", "Protected", "lock.shield", 1.0},
    };
    ASSERT_EQ(safetyLevelTable.allCases().size(), std::size(table));
    for (std::size_t i = 0; i < std::size(table); ++i) {
        const auto& row = table[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(safetyLevelTable.allCases()[i], row.level);
        EXPECT_EQ(rawValue(row.level), row.raw);
        EXPECT_EQ(safetyLevelFromRawValue(row.raw), row.level);
        EXPECT_EQ(name(row.level), row.name);
        EXPECT_EQ(titleKey(row.level), row.titleKey);
        EXPECT_EQ(title(row.level), row.title);
        EXPECT_EQ(L10n::string(row.titleKey, "(missing)"), row.title);
        EXPECT_EQ(symbolName(row.level), row.symbol);
        EXPECT_EQ(baseRisk(row.level), row.risk);
        EXPECT_EQ(allowsRemoval(row.level), row.level != protected_);
        EXPECT_EQ(Json(row.level), Json(row.raw));
        EXPECT_EQ(json::decode<SafetyLevel>(Json(row.raw)), row.level);
    }
}

TEST(SafetyLevel, Summaries) {
    const struct {
        SafetyLevel level;
        const char* key;
        const char* english;
    } table[]{
        {safe, "safety.safe.summary", "Strong evidence it can be rebuilt and is not in use."},
        {lowRisk, "safety.lowRisk.summary",
         "Rebuilt when needed. Removing it may mean re-downloads or a slower next launch."},
        {reviewRequired, "safety.review.summary", "Probably removable — only you can confirm."},
        {unknown, "safety.unknown.summary", "Not recognized. Review it before removing anything."},
        {highRisk, "safety.highRisk.summary", "Likely your data or settings. Not suggested for cleanup."},
        {protected_, "safety.protected.summary",
         "Part of the system or your credentials. Never offered for removal."},
    };
    for (const auto& row : table) {
        EXPECT_EQ(summaryKey(row.level), row.key);
        EXPECT_EQ(summary(row.level), row.english);
        EXPECT_EQ(L10n::string(row.key, "(missing)"), row.english);
    }
}

TEST(SafetyLevel, OrderIsStrictnessWithUnknownBetweenReviewAndHighRisk) {
    EXPECT_LT(reviewRequired, unknown);
    EXPECT_LT(unknown, highRisk);
    EXPECT_LE(unknown, unknown);
    EXPECT_GT(protected_, highRisk);
    EXPECT_GE(safe, safe);
    const struct {
        SafetyLevel a, b, stricter;
    } table[]{
        {lowRisk, protected_, protected_},
        {protected_, lowRisk, protected_},
        {unknown, reviewRequired, unknown},
        {unknown, highRisk, highRisk},
        {safe, safe, safe},
    };
    for (const auto& row : table)
        EXPECT_EQ(atLeast(row.a, row.b), row.stricter) << name(row.a) << " " << name(row.b);
}

TEST(SafetyLevel, RawValuesOutsideTheLevelsGiveNone) {
    for (const int raw : {6, 200, 255}) {
        EXPECT_EQ(safetyLevelFromRawValue(static_cast<std::uint8_t>(raw)), std::nullopt) << raw;
        EXPECT_THROW(json::decode<SafetyLevel>(Json(raw)), DecodingError) << raw;
    }
    for (const char* bad : {"-1", "256", "\"safe\"", "0.5"})
        EXPECT_THROW(json::decode<SafetyLevel>(json::parse(bad)), DecodingError) << bad;
}

TEST(SafetyLevel, ParseIgnoresLetterCaseOnly) {
    const struct {
        const char* text;
        std::optional<SafetyLevel> expected;
    } table[]{
        {"Protected", protected_},   {"reviewrequired", reviewRequired},
        {"HIGHRISK", highRisk},      {"highrisk", highRisk},
        {"lowRisk", lowRisk},        {"SAFE", safe},
        {"unknown", unknown},        {"", std::nullopt},
        {"review", std::nullopt},    {" safe", std::nullopt},
        {"high risk", std::nullopt}, {"3", std::nullopt},
        {"\xff", std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(parseSafetyLevel(row.text), row.expected) << row.text;
}

} // namespace
} // namespace sorvik

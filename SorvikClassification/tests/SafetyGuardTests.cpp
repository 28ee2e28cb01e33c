/*
 * Checks how SafetyGuard::merge combines a base classification with a refined one, and how
 * mergedEvidence joins their evidence. Each test starts from the same default fields, changes only
 * what its case needs, builds a ClassificationResult from each side and compares the merged result
 * with expected values. Cases that differ only in their inputs sit in tables walked by a loop,
 * while the protected base and the text fields are checked one by one. The tests share no mutable
 * state, so they can run in any order.
 */
#include "SorvikClassification/SafetyGuard.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

using Kind = Evidence::Kind;
using enum RecommendedAction;
using SafetyLevel::highRisk, SafetyLevel::lowRisk, SafetyLevel::reviewRequired, SafetyLevel::safe;

// Both sides of a merge start from these values, so they have the same explanation, rule
// identifier, category and path. A test that must show which side won has to overwrite the field
// on at least one of them first.
ClassificationResult::Fields fields(SafetyLevel safety, RecommendedAction action, double confidence = 0.5,
                                    double risk = 0.5) {
    // Designated initializers must follow the order in which Fields declares its members. Members
    // not named here, such as evidence, knowledge and origin, keep their defaults.
    return {.category = FileCategory::caches,
            .categoryPath = std::vector<std::string>{"Caches"},
            .safetyLevel = safety,
            .confidence = confidence,
            .riskScore = risk,
            .explanation = "Base explanation.",
            .recommendedAction = action,
            .ruleIdentifier = "cache.test"};
}

// Each flag turns on one input of the confidence rules by itself, so that a row can combine them
// freely. A single conflict stands for sources that disagree.
KnowledgeAssessment knowledge(bool conflicts, bool communityOnly, bool recognizedUnknown) {
    KnowledgeAssessment assessment;
    if (conflicts)
        assessment.conflicts.push_back({.summary = "Sources disagree."});
    assessment.isCommunityOnly = communityOnly;
    assessment.recognizedUnknownItem = recognizedUnknown;
    return assessment;
}

TEST(SafetyGuard, SafetyActionAndConfidence) {
    // The using declarations above leave out SafetyLevel's unknown and protected_. A bare
    // protected_ in the table is therefore the recommended action, and the safety level is always
    // spelled in full.
    const auto unknownLevel = SafetyLevel::unknown;
    const struct {
        const char* label;
        ClassificationResult::Fields base;
        ClassificationResult::Fields refined;
        // Kept apart from the refined fields so that a row can say std::nullopt for a refinement
        // without knowledge; the loop puts it into a copy.
        std::optional<KnowledgeAssessment> refinedKnowledge;
        // The stricter level of the two is expected: lowRisk with safe stays lowRisk, and safe
        // with highRisk becomes highRisk. An unknown base gives way to the refined level, but to
        // nothing milder than reviewRequired: refined lowRisk gives reviewRequired, refined
        // highRisk stays highRisk.
        SafetyLevel safety;
        // The more careful action is expected, whichever side it comes from: moveToTrash with
        // ignore gives ignore, archive with keep gives keep. When both sides say moveToTrash but
        // the merged level is highRisk, the result is archive.
        RecommendedAction action;
        // The refined confidence is expected unless something bounds it. A protected base keeps
        // its own 0.95 against 0.99. Conflicts take the lower of the two, so 0.4 and 0.9 give 0.4.
        // Community-only knowledge of a recognized item caps at 0.7. With both bounds, 0.8 and
        // 0.95 first give 0.8, then 0.7.
        double confidence;
    } table[]{
        {"protected base keeps everything careful", fields(SafetyLevel::protected_, protected_, 0.95, 0.4),
         fields(safe, moveToTrash, 0.99, 0.1), std::nullopt, SafetyLevel::protected_, protected_, 0.95},
        {"unknown base, refined low risk to the Trash", fields(unknownLevel, review, 0.25),
         fields(lowRisk, moveToTrash, 0.8), std::nullopt, reviewRequired, review, 0.8},
        {"unknown base, refined high risk archive", fields(unknownLevel, review, 0.25),
         fields(highRisk, archive, 0.8), std::nullopt, highRisk, archive, 0.8},
        {"unknown base, refined safe and ignore", fields(unknownLevel, review, 0.25),
         fields(safe, ignore, 0.8), std::nullopt, reviewRequired, ignore, 0.8},
        {"unknown base, refined unknown keep", fields(unknownLevel, review, 0.25),
         fields(unknownLevel, keep, 0.4), std::nullopt, unknownLevel, keep, 0.4},
        {"unknown base, refined protected", fields(unknownLevel, review, 0.25),
         fields(SafetyLevel::protected_, protected_, 0.9), std::nullopt, SafetyLevel::protected_, protected_,
         0.9},
        {"low-risk base takes the more conservative action", fields(lowRisk, moveToTrash),
         fields(safe, ignore), std::nullopt, lowRisk, ignore, 0.5},
        {"review base with a removable refinement", fields(reviewRequired, review), fields(safe, moveToTrash),
         std::nullopt, reviewRequired, review, 0.5},
        {"stricter refinement raises safety; the constructor forces archive", fields(safe, moveToTrash),
         fields(highRisk, moveToTrash), std::nullopt, highRisk, archive, 0.5},
        {"high-risk base with a keep refinement", fields(highRisk, archive), fields(lowRisk, keep),
         std::nullopt, highRisk, keep, 0.5},
        {"higher refined confidence is taken without knowledge", fields(safe, moveToTrash, 0.4),
         fields(safe, moveToTrash, 0.9), std::nullopt, safe, moveToTrash, 0.9},
        {"knowledge without conflicts keeps the refined confidence", fields(safe, moveToTrash, 0.4),
         fields(safe, moveToTrash, 0.9), knowledge(false, true, false), safe, moveToTrash, 0.9},
        {"conflicts bound confidence by the base", fields(safe, moveToTrash, 0.4),
         fields(safe, moveToTrash, 0.9), knowledge(true, false, false), safe, moveToTrash, 0.4},
        {"conflicts with a lower refined confidence", fields(safe, moveToTrash, 0.6),
         fields(safe, moveToTrash, 0.3), knowledge(true, false, false), safe, moveToTrash, 0.3},
        {"community-only recognition capped at 0.7", fields(unknownLevel, review, 0.25),
         fields(lowRisk, review, 0.95), knowledge(false, true, true), reviewRequired, review, 0.7},
        {"community-only without recognition is not capped", fields(unknownLevel, review, 0.25),
         fields(lowRisk, review, 0.95), knowledge(false, true, false), reviewRequired, review, 0.95},
        {"both bounds", fields(lowRisk, review, 0.8), fields(lowRisk, review, 0.95),
         knowledge(true, true, true), lowRisk, review, 0.7},
    };
    for (const auto& row : table) {
        // The expectations don't stop the loop, so a failure needs the label to show which row it
        // belongs to.
        SCOPED_TRACE(row.label);
        // The table is const, so the knowledge goes into a copy of the row's fields.
        auto refinedFields = row.refined;
        refinedFields.knowledge = row.refinedKnowledge;
        const auto merged =
            SafetyGuard::merge(ClassificationResult(row.base), ClassificationResult(refinedFields), false);
        EXPECT_EQ(merged.safetyLevel(), row.safety);
        EXPECT_EQ(merged.recommendedAction(), row.action);
        EXPECT_DOUBLE_EQ(merged.confidence(), row.confidence);
        // The higher risk counts, even under a protected base: the first row has 0.4 against 0.1
        // and expects 0.4. The other rows have 0.5 on both sides.
        EXPECT_DOUBLE_EQ(merged.riskScore(), std::max(row.base.riskScore, row.refined.riskScore));
        // Knowledge passes through unchanged, also when it lowered the confidence, and its absence
        // stays an absence.
        EXPECT_EQ(merged.knowledge(), row.refinedKnowledge);
    }
}

// A protected base decides what the item is and how it is described, while the refinement still
// adds its sources. The two sides differ in nearly every field, so a value taken from the wrong
// one shows up.
TEST(SafetyGuard, ProtectedBaseKeepsItsVerdict) {
    auto base = fields(SafetyLevel::protected_, protected_, 0.95, 0.4);
    base.category = FileCategory::systemData;
    base.categoryPath = std::vector<std::string>{"System Data"};
    base.explanation = "Protected.";
    base.origin = "macOS";
    base.ruleIdentifier = "policy.systemLocation";
    // Set on both sides, yet the merged result is expected not to be reproducible: under
    // protection neither flag gets through.
    base.isReproducible = true;
    // The refined risk of 0.9 is above the base's 0.4, the opposite of the protected row in the
    // table, so the maximum is tested in both directions.
    auto refined = fields(safe, moveToTrash, 0.99, 0.9);
    refined.explanation = "A refined explanation.";
    refined.origin = "Tool";
    refined.isReproducible = true;
    refined.appearsActivelyUsed = true;
    refined.providerIdentifier = "knowledge";
    // One default reference is enough to make the list differ from an empty one.
    refined.sourceReferences = {SourceReference{}};
    refined.evidenceTier = EvidenceTier::officialDocumentation;
    refined.lastVerifiedAt = Date{1000};
    refined.knowledgeEntryID = Uuid::random();

    // Passes true to prefer the refined category; the base's category and path must hold all the
    // same.
    const auto merged = SafetyGuard::merge(ClassificationResult(base), ClassificationResult(refined), true);
    EXPECT_EQ(merged.category(), FileCategory::systemData);
    EXPECT_EQ(merged.categoryPath(), std::vector<std::string>{"System Data"});
    EXPECT_EQ(merged.explanation(), "Protected.");
    EXPECT_EQ(merged.origin(), "macOS");
    EXPECT_EQ(merged.ruleIdentifier(), "policy.systemLocation");
    EXPECT_EQ(merged.providerIdentifier(), "heuristic");
    EXPECT_FALSE(merged.isReproducible());
    // Only the refined side claimed active use, and under a protected base that claim is dropped.
    EXPECT_FALSE(merged.appearsActivelyUsed());
    EXPECT_DOUBLE_EQ(merged.riskScore(), 0.9);
    // From here on the expected values are the refined side's: where the knowledge came from is
    // kept even though its verdict is not.
    EXPECT_EQ(merged.sourceReferences(), refined.sourceReferences);
    EXPECT_EQ(merged.evidenceTier(), EvidenceTier::officialDocumentation);
    EXPECT_EQ(merged.lastVerifiedAt(), refined.lastVerifiedAt);
    EXPECT_EQ(merged.knowledgeEntryID(), refined.knowledgeEntryID);
}

TEST(SafetyGuard, CategoryExplanationOriginAndFlags) {
    const auto path = [](const char* label) { return std::optional(std::vector<std::string>{label}); };
    const struct {
        const char* label;
        FileCategory baseCategory;
        FileCategory refinedCategory;
        // Handed to merge as its third argument, which lets a refined category replace a known
        // one.
        bool prefer;
        FileCategory category;
        // The path must come from the same side as the category. When both categories are equal
        // the refined path wins, even without the preference.
        std::vector<std::string> categoryPath;
    } table[]{
        {"base category kept",
         FileCategory::caches,
         FileCategory::logs,
         false,
         FileCategory::caches,
         {"Base"}},
        {"preferred refined category",
         FileCategory::caches,
         FileCategory::logs,
         true,
         FileCategory::logs,
         {"Refined"}},
        {"unknown base takes the refined category",
         FileCategory::unknown,
         FileCategory::logs,
         false,
         FileCategory::logs,
         {"Refined"}},
        {"equal categories take the refined path",
         FileCategory::caches,
         FileCategory::caches,
         false,
         FileCategory::caches,
         {"Refined"}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.label);
        auto base = fields(safe, moveToTrash);
        base.category = row.baseCategory;
        base.categoryPath = path("Base");
        auto refined = fields(safe, moveToTrash);
        refined.category = row.refinedCategory;
        refined.categoryPath = path("Refined");
        const auto merged =
            SafetyGuard::merge(ClassificationResult(base), ClassificationResult(refined), row.prefer);
        EXPECT_EQ(merged.category(), row.category);
        EXPECT_EQ(merged.categoryPath(), row.categoryPath);
    }

    // The second half covers the text fields and the active-use flag, with a base that is not
    // protected.
    auto base = fields(lowRisk, review);
    base.origin = "Base App";
    base.isReproducible = false;
    base.appearsActivelyUsed = true;
    auto refined = fields(safe, review);
    refined.explanation = "";
    refined.ruleIdentifier = "knowledge.entry";
    refined.providerIdentifier = "knowledge";
    auto merged = SafetyGuard::merge(ClassificationResult(base), ClassificationResult(refined), false);
    EXPECT_EQ(merged.explanation(), "Base explanation.");
    // The refined side has no origin yet, so the base's remains.
    EXPECT_EQ(merged.origin(), "Base App");
    // The rule and provider stay those of the base although the refinement names its own.
    EXPECT_EQ(merged.ruleIdentifier(), "cache.test");
    EXPECT_EQ(merged.providerIdentifier(), "heuristic");
    EXPECT_TRUE(merged.appearsActivelyUsed());

    // With its own explanation and origin, the refinement now replaces both. Each merge builds its
    // results anew from the fields, so the same two objects can be changed and used again.
    refined.explanation = "Refined explanation.";
    refined.origin = "Refined App";
    merged = SafetyGuard::merge(ClassificationResult(base), ClassificationResult(refined), false);
    EXPECT_EQ(merged.explanation(), "Refined explanation.");
    EXPECT_EQ(merged.origin(), "Refined App");
}

TEST(SafetyGuard, Reproducibility) {
    const struct {
        bool base;
        bool refined;
        // Given to the refined side. As the base is safe, the stricter level is this one, so it is
        // also the merged level.
        SafetyLevel mergedSafety;
        // A reproducible base is enough. A refined claim alone counts from reviewRequired upwards:
        // at lowRisk it gives false, at reviewRequired and highRisk true.
        bool expected;
    } table[]{
        {true, false, safe, true},     {false, true, lowRisk, false},   {false, true, reviewRequired, true},
        {false, true, highRisk, true}, {false, false, highRisk, false},
    };
    for (const auto& row : table) {
        auto base = fields(safe, review);
        base.isReproducible = row.base;
        auto refined = fields(row.mergedSafety, review);
        refined.isReproducible = row.refined;
        EXPECT_EQ(SafetyGuard::merge(ClassificationResult(base), ClassificationResult(refined), false)
                      .isReproducible(),
                  row.expected);
    }
}

TEST(SafetyGuard, MergedEvidence) {
    auto base = fields(safe, review);
    // The location line appears twice on purpose: the base's own lines are kept as they are,
    // repeats included.
    base.evidence = {{Kind::location, "In Caches.", 0, 0},
                     {Kind::reproducibility, "Recreated.", 0, -0.05},
                     {Kind::location, "In Caches.", 0, 0}};
    auto refined = fields(safe, review);
    // A refined line is a repeat when kind and text match an earlier one, whatever its numbers.
    // The first matches the base despite its 0.3 values, and the third matches the second despite
    // 0.2 against 0.1. The last shares only its text with a base line, so it stays.
    refined.evidence = {{Kind::location, "In Caches.", 0.3, 0.3},
                        {Kind::knowledgeBase, "Documented by the vendor.", 0.1, 0},
                        {Kind::knowledgeBase, "Documented by the vendor.", 0.2, 0},
                        {Kind::protection, "In Caches.", 0, 0}};
    // Base lines come first in their order, then the two refined lines that are new: three and two
    // make five.
    const std::vector<Evidence> expected{{Kind::location, "In Caches.", 0, 0},
                                         {Kind::reproducibility, "Recreated.", 0, -0.05},
                                         {Kind::location, "In Caches.", 0, 0},
                                         {Kind::knowledgeBase, "Documented by the vendor.", 0.1, 0},
                                         {Kind::protection, "In Caches.", 0, 0}};
    const ClassificationResult baseResult(base);
    const ClassificationResult refinedResult(refined);
    EXPECT_EQ(SafetyGuard::mergedEvidence(baseResult, refinedResult), expected);
    // The full merge must carry the same list that mergedEvidence returns.
    EXPECT_EQ(SafetyGuard::merge(baseResult, refinedResult, false).evidence(), expected);
    // A base without evidence keeps the refined lines once each, also when it is protected.
    const std::vector<Evidence> refinedOnce{refined.evidence[0], refined.evidence[1], refined.evidence[3]};
    const ClassificationResult protectedBase(fields(SafetyLevel::protected_, protected_));
    EXPECT_EQ(SafetyGuard::merge(protectedBase, refinedResult, false).evidence(), refinedOnce);
}

} // namespace
} // namespace sorvik

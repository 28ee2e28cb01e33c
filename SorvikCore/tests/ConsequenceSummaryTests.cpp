/*
 * Checks which sentence ConsequenceSummary gives for a classification, one table row per case. A
 * row describes a Verdict, build() expands it into a full ClassificationResult, and the summary of
 * that result is compared word for word with the expected sentence. The rows also fix the
 * precedence between safety level, matched knowledge and the reproducible flag, so a change to the
 * wording or to the order of the rules shows up here.
 */
#include "SorvikCore/ConsequenceSummary.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

using enum SafetyLevel;
using Kind = KnowledgeContentKind;

// Holds just the inputs that vary between rows. Rows fill it by position, so the member order
// matters, and omitted members keep their defaults: {safe} alone means no knowledge, not
// reproducible and no origin.
struct Verdict {
    SafetyLevel level = safe;
    std::optional<Kind> matched{}; // the content kind of a primary knowledge match
    // Matters when matched is empty: it attaches an assessment with no matches. With matched set,
    // an assessment is attached anyway.
    bool hasAssessment = false;
    bool reproducible = false;
    // A plain pointer (none when null): g++ 12 at -O3 takes a table of optional texts for
    // uninitialised.
    const char* origin = nullptr;
};

// Fills the remaining fields with fixed values, so differences between results come from the
// Verdict alone. A null origin becomes an empty optional.
ClassificationResult build(const Verdict& v) {
    ClassificationResult::Fields fields{.category = FileCategory::caches,
                                        .safetyLevel = v.level,
                                        .confidence = 0.8,
                                        .riskScore = 0.2,
                                        .explanation = "x",
                                        .recommendedAction = RecommendedAction::review,
                                        .origin =
                                            v.origin ? std::optional<std::string>(v.origin) : std::nullopt,
                                        .ruleIdentifier = "rule",
                                        .isReproducible = v.reproducible};
    if (v.hasAssessment || v.matched) {
        KnowledgeAssessment assessment{.packIdentifier = "builtin", .packVersion = 1};
        // Without a matched kind the assessment keeps an empty match list, which for an unknown
        // level leads to the same sentence as no assessment at all.
        if (v.matched)
            assessment.matches = {KnowledgeAssessment::Match{
                .entry = KnowledgeEntry({.title = "Entry", .contentKind = *v.matched}), .isPrimary = true}};
        fields.knowledge = assessment;
    }
    return ClassificationResult(fields);
}

// Protection comes first, even over a cache match. Next a matched content kind decides ahead of
// the level: a cache at high risk still gets the rebuild sentence. Without a match, unknown and
// reviewRequired share one sentence and highRisk has its own; for safe and lowRisk the
// reproducible flag picks between recreation and a general text for the level. The origin replaces
// "The app" or "It" in some sentences, while those for temporary data and user data leave it out.
TEST(ConsequenceSummary, PicksTheFirstRuleThatApplies) {
    const struct {
        const char* name;
        Verdict verdict;
        std::string sentence;
    } cases[] = {
        {"protected beats knowledge", {protected_, Kind::cache}, "Sorvik will not offer it for removal."},
        {"protected", {protected_}, "Sorvik will not offer it for removal."},
        {"settings with owner",
         {reviewRequired, Kind::settings, false, false, "Xcode"},
         "Xcode goes back to its default settings."},
        {"settings without owner",
         {reviewRequired, Kind::settings},
         "The app goes back to its default settings."},
        {"cache at high risk",
         {highRisk, Kind::cache},
         "It is rebuilt when it is needed again, so the next launch may be slower."},
        {"cache with owner",
         {safe, Kind::cache, false, false, "Safari"},
         "Safari rebuilds it when it needs it again, so the next launch may be slower."},
        {"temporary data with owner",
         {safe, Kind::temporaryData, false, false, "Safari"},
         "Working files that are recreated as they are needed."},
        {"generated output",
         {lowRisk, Kind::generatedOutput},
         "It can be produced again by running the build, download or index that made it."},
        {"logs",
         {safe, Kind::logs},
         "Past diagnostic records are gone; new ones are written as they are needed."},
        {"application support",
         {reviewRequired, Kind::applicationSupport},
         "The app may lose data it keeps here and behave as if freshly installed."},
        {"application support with owner",
         {reviewRequired, Kind::applicationSupport, false, false, "Mail"},
         "Mail may lose data it keeps here and behave as if freshly installed."},
        {"user data with owner",
         {highRisk, Kind::userData, false, false, "Photos"},
         "Content you created can be lost; it cannot be downloaded again."},
        {"mixed",
         {unknown, Kind::mixed},
         "This holds disposable and important data together, so what is lost depends on what is inside."},
        {"assessment without matches",
         {unknown, std::nullopt, true},
         "Sorvik cannot tell what is inside, so check it before removing it."},
        {"unknown", {unknown}, "Sorvik cannot tell what is inside, so check it before removing it."},
        {"review", {reviewRequired}, "Sorvik cannot tell what is inside, so check it before removing it."},
        {"high risk", {highRisk}, "It may hold data or settings you would have to recreate by hand."},
        {"reproducible with owner",
         {safe, std::nullopt, false, true, "Docker"},
         "Docker recreates it when it needs it again."},
        {"reproducible", {lowRisk, std::nullopt, false, true}, "It is recreated when it is needed again."},
        {"low risk, not reproducible",
         {lowRisk, std::nullopt, false, false, "Docker"},
         "Rebuilt when needed. Removing it may mean re-downloads or a slower next launch."},
        {"safe, not reproducible", {safe}, "Strong evidence it can be rebuilt and is not in use."},
    };
    // The row name goes into the failure message, since several rows expect the same sentence.
    for (const auto& c : cases)
        EXPECT_EQ(ConsequenceSummary::summary(build(c.verdict)), c.sentence) << c.name;
}

} // namespace
} // namespace sorvik

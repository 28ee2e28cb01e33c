// Entries, matches and base verdicts for the tests of the knowledge rules.
#pragma once

#include "SorvikCore/ClassificationResult.hpp"
#include "SorvikCore/KnowledgeAssessment.hpp"

#include <string>
#include <vector>

namespace sorvik::testing {

// Builds the title before publisher is moved from. This works because braced initialisers run in
// the order written, and that order has to follow the members' declaration order. The id is
// random, so two calls with equal arguments still give sources that differ.
inline SourceReference source(EvidenceTier tier, std::string publisher, std::string url) {
    return SourceReference{.id = Uuid::random(),
                           .title = publisher + " page",
                           .url = std::move(url),
                           .publisher = std::move(publisher),
                           .tier = tier,
                           .retrievedAt = Date{700000000}};
}

// The URL stays the same whatever publisher is passed, so official sources differ from one another
// in id, publisher and title but not in address.
inline SourceReference official(std::string publisher = "Apple") {
    return source(EvidenceTier::officialDocumentation, std::move(publisher),
                  "https://developer.apple.com/caches");
}

inline SourceReference forum(std::string host) {
    return source(EvidenceTier::communityConsensus, host, "https://" + host + "/thread");
}

// Returns plain fields rather than a finished entry, so a test can still change them, for instance
// by adding sources, before matchOf turns them into an entry.
inline KnowledgeEntry::Fields entryFields(std::string title, KnowledgeContentKind kind,
                                          SafetyLevel maximum = SafetyLevel::safe) {
    // The title also forms the pattern and the summary: "pip" gives "~/Library/Caches/pip" and
    // "pip keeps things.".
    return KnowledgeEntry::Fields{.id = Uuid::random(),
                                  .pattern = "~/Library/Caches/" + title,
                                  .category = FileCategory::caches,
                                  .purposeSummary = title + " keeps things.",
                                  .confidence = 0.9,
                                  .maximumRecommendedSafetyLevel = maximum,
                                  .lastVerifiedAt = Date{720000000},
                                  .title = title,
                                  .contentKind = kind};
}

// A fresh direct match whose tier and counts are the entry's own.
inline KnowledgeAssessment::Match matchOf(const KnowledgeEntry::Fields& fields) {
    // The entry is built first because tier and counts are asked of it, which keeps the match
    // consistent with the fields it came from.
    const KnowledgeEntry entry(fields);
    return KnowledgeAssessment::Match{.entry = entry,
                                      .tier = entry.effectiveTier(),
                                      .independentSourceCount =
                                          static_cast<std::int64_t>(entry.independentSourceCount()),
                                      .independentCommunitySourceCount =
                                          static_cast<std::int64_t>(entry.independentCommunitySourceCount())};
}

// Varies in level and confidence alone; category, risk score, explanation and rule identifier are
// fixed, so a test can compare a changed verdict against known values.
inline ClassificationResult baseResult(SafetyLevel level, double confidence = 0.6) {
    return ClassificationResult(ClassificationResult::Fields{.category = FileCategory::caches,
                                                             .safetyLevel = level,
                                                             .confidence = confidence,
                                                             .riskScore = 0.1,
                                                             .explanation = "Apps rebuild this cache.",
                                                             .ruleIdentifier = "cache.user"});
}

} // namespace sorvik::testing

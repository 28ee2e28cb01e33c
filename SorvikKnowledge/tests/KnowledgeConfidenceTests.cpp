/*
 * Checks the two results KnowledgeConfidence derives from an assessment: the safety level it
 * supports and the refined confidence number. The helpers build matches of differing strength, and
 * assessed turns them into an assessment, running the real conflict resolver so that conflicts
 * arise from the matches themselves. The tests then compare tables of cases with expected levels
 * or with arithmetic written out factor by factor. Two tests fill the assessment by hand, to
 * isolate conflicts from matches and to control which match is primary.
 */
#include "KnowledgeMatchBuilders.hpp"
#include "SorvikKnowledge/KnowledgeConfidence.hpp"
#include "SorvikKnowledge/KnowledgeConflictResolver.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

using namespace sorvik::testing;
using Applicability = KnowledgeAssessment::VersionApplicability;
using Match = KnowledgeAssessment::Match;

// The assessment of the matches, with the conflicts the resolver finds against the base.
KnowledgeAssessment assessed(std::vector<Match> matches, const ClassificationResult& base) {
    KnowledgeAssessment assessment;
    // Conflicts must be found before the matches are moved into the assessment further down,
    // because the vector is not usable for this afterwards.
    assessment.conflicts = KnowledgeConflictResolver::conflicts(matches, &base, std::nullopt);
    // The check for emptiness is needed because all_of is true for an empty range, which would
    // label an assessment without matches as community only.
    assessment.isCommunityOnly =
        !matches.empty() && std::all_of(matches.begin(), matches.end(),
                                        [](const Match& match) { return match.entry.isCommunityOnly(); });
    assessment.matches = std::move(matches);
    // The first match becomes the primary one, so the order in which a test lists its matches
    // decides which of them drives the confidence.
    if (!assessment.matches.empty())
        assessment.matches.front().isPrimary = true;
    return assessment;
}

KnowledgeEntry::Fields documented(std::string title, KnowledgeContentKind kind, SafetyLevel maximum) {
    auto fields = entryFields(std::move(title), kind, maximum);
    fields.sources = {official()};
    return fields;
}

// The weak counterpart of documented: the same kind and maximum, but backed by one community
// report, so that a pair of cases differs only in its evidence.
KnowledgeEntry::Fields singleReport(std::string title, KnowledgeContentKind kind, SafetyLevel maximum) {
    auto fields = entryFields(std::move(title), kind, maximum);
    fields.sources = {source(EvidenceTier::singleCommunityReport, "forum", "https://forum.example/t/1")};
    return fields;
}

// Sets the flag and the age directly, so the tests do not depend on a clock or on the limit at
// which an entry becomes stale.
Match stale(Match match) {
    match.isStale = true;
    match.daysSinceVerification = 600;
    return match;
}

Match macOSUnverified(Match match) {
    match.macOSApplicability = Applicability::notVerifiedForThisVersion;
    return match;
}

// Settings and user data are kinds where a strong claim can raise the level to highRisk. When the
// claim is weak, through a single report, staleness or an unverified version, the level becomes
// unknown over a milder base instead. An unknown version does not count as weak, and a base that
// is already highRisk stays there even with weak evidence.
TEST(KnowledgeConfidence, SupportedLevelOfImportantEntries) {
    const auto settings =
        matchOf(documented("Preferences", KnowledgeContentKind::settings, SafetyLevel::highRisk));
    const auto weakSettings =
        matchOf(singleReport("Preferences", KnowledgeContentKind::settings, SafetyLevel::highRisk));
    auto appUnverified = settings;
    appUnverified.applicationApplicability = Applicability::notVerifiedForThisVersion;
    auto versionUnknown = settings;
    versionUnknown.macOSApplicability = Applicability::versionUnknown;
    const auto userData = matchOf(documented("Mail", KnowledgeContentKind::userData, SafetyLevel::highRisk));
    const auto cache = matchOf(documented("Cache", KnowledgeContentKind::cache, SafetyLevel::safe));

    const struct {
        const char* name;
        std::vector<Match> matches;
        SafetyLevel base, expected;
    } cases[] = {
        {"documented fresh settings over a safe rule", {settings}, SafetyLevel::safe, SafetyLevel::highRisk},
        {"single community report", {weakSettings}, SafetyLevel::safe, SafetyLevel::unknown},
        {"stale", {stale(settings)}, SafetyLevel::safe, SafetyLevel::unknown},
        {"macOS not verified", {macOSUnverified(settings)}, SafetyLevel::lowRisk, SafetyLevel::unknown},
        {"application not verified", {appUnverified}, SafetyLevel::safe, SafetyLevel::unknown},
        {"version unknown is not weak", {versionUnknown}, SafetyLevel::safe, SafetyLevel::highRisk},
        {"a strict base takes a weak claim whole",
         {weakSettings},
         SafetyLevel::highRisk,
         SafetyLevel::highRisk},
        {"cache and documented user data",
         {cache, userData},
         SafetyLevel::reviewRequired,
         SafetyLevel::highRisk},
        {"cache and weak user data",
         {cache, stale(userData)},
         SafetyLevel::reviewRequired,
         SafetyLevel::unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same base goes into the conflict search and into the level calculation; with two
        // different bases the conflicts would not describe the case under test.
        const auto base = baseResult(c.base);
        EXPECT_EQ(KnowledgeConfidence::safetyLevel(assessed(c.matches, base), base), c.expected);
    }
}

// All entries here claim safe over a safe base, so a stricter result comes from something else: a
// disputed status, an unmet requirement, or a kind that needs review whatever its entry claims.
// With no match the base level passes through unchanged.
TEST(KnowledgeConfidence, SupportedLevelOfOtherEntries) {
    auto disputed = documented("Cache", KnowledgeContentKind::cache, SafetyLevel::safe);
    disputed.status = KnowledgeStatus::disputed;
    auto withDatabase = matchOf(documented("Cache", KnowledgeContentKind::cache, SafetyLevel::safe));
    withDatabase.unmetRequirements = {{KnowledgeRequirement::Kind::noDatabaseFiles, std::nullopt}};

    const struct {
        const char* name;
        std::vector<Match> matches;
        SafetyLevel expected;
    } cases[] = {
        {"nothing matched", {}, SafetyLevel::safe},
        {"plain cache",
         {matchOf(documented("Cache", KnowledgeContentKind::cache, SafetyLevel::safe))},
         SafetyLevel::safe},
        {"disputed cache", {matchOf(disputed)}, SafetyLevel::reviewRequired},
        {"cache holding a database", {withDatabase}, SafetyLevel::reviewRequired},
        {"application support",
         {matchOf(documented("Support", KnowledgeContentKind::applicationSupport, SafetyLevel::safe))},
         SafetyLevel::reviewRequired},
        {"mixed",
         {matchOf(documented("Mixed", KnowledgeContentKind::mixed, SafetyLevel::safe))},
         SafetyLevel::reviewRequired},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto base = baseResult(SafetyLevel::safe);
        EXPECT_EQ(KnowledgeConfidence::safetyLevel(assessed(c.matches, base), base), c.expected);
    }
}

// The assessment holds a conflict and no matches, so the rise from safe is due to the conflict
// alone. Contradiction between entries or with a built-in rule leads to unknown, while the other
// three kinds ask for review.
TEST(KnowledgeConfidence, ConflictsRaiseTheSupportedLevel) {
    using Kind = KnowledgeAssessment::Conflict::Kind;
    const struct {
        Kind kind;
        SafetyLevel expected;
    } cases[] = {
        {Kind::betweenEntries, SafetyLevel::unknown},
        {Kind::withBuiltInRule, SafetyLevel::unknown},
        {Kind::withLocalEvidence, SafetyLevel::reviewRequired},
        {Kind::disputedEntry, SafetyLevel::reviewRequired},
        {Kind::withUserFeedback, SafetyLevel::reviewRequired},
    };
    const auto base = baseResult(SafetyLevel::safe);
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.kind));
        KnowledgeAssessment assessment;
        assessment.conflicts = {{c.kind, "summary", {}}};
        EXPECT_EQ(KnowledgeConfidence::safetyLevel(assessment, base), c.expected);
    }
}

TEST(KnowledgeConfidence, RefinedConfidence) {
    const auto officialCache = matchOf(documented("Cache", KnowledgeContentKind::cache, SafetyLevel::safe));
    // Full confidence on purpose: the expected 0.585 is 0.55 * 0.7 + 0.2, so agreement between
    // forums counts as 0.7 even when the entry claims 1.0.
    auto consensus = entryFields("Cache", KnowledgeContentKind::cache);
    consensus.confidence = 1.0;
    consensus.sources = {forum("one.example"), forum("two.example")};
    auto versionUnknown = officialCache;
    versionUnknown.applicationApplicability = Applicability::versionUnknown;
    // One version is unverified (factor 0.6) and the other unknown (factor 0.9). The expected
    // strength is 0.9 * 0.6 = 0.54, so the lower factor applies alone and the two are not
    // multiplied.
    auto bothVersions = macOSUnverified(officialCache);
    bothVersions.applicationApplicability = Applicability::versionUnknown;
    auto unmet = officialCache;
    unmet.unmetRequirements = {{KnowledgeRequirement::Kind::isDirectory, std::nullopt}};
    // Zero confidence over a zero base gives a raw result of 0, which exercises the lower limit of
    // 0.05.
    auto doubted = entryFields("Cache", KnowledgeContentKind::cache);
    doubted.confidence = 0;
    doubted.sources = {official()};

    const auto reviewed = baseResult(SafetyLevel::reviewRequired);
    const auto safe = baseResult(SafetyLevel::safe);
    const auto conflicting = assessed(
        {officialCache, matchOf(documented("Data", KnowledgeContentKind::userData, SafetyLevel::highRisk))},
        reviewed);
    // Without a conflict the 0.4464 row would fail for a misleading reason, so the setup is
    // verified first.
    ASSERT_TRUE(conflicting.hasConflicts());

    // An adopted result is 0.55 * strength + 0.2 and ignores the base: 0.55 * 0.9 + 0.2 = 0.695.
    // Otherwise the base moves towards 1: 0.6 + 0.4 * 0.9 * 0.4 = 0.744. Staleness multiplies the
    // strength by 0.7, an unmet requirement by 0.7 and the version by 0.6 or 0.9. A conflict
    // multiplies the whole sum by 0.6, as in 0.744 * 0.6 = 0.4464.
    const struct {
        const char* name;
        KnowledgeAssessment assessment;
        bool adopt;
        // Results are held between 0.05 and 0.95: a base of 0.99 would give 0.9936 and is cut to
        // 0.95. With no match the limits do not apply and 0.99 is returned as it came.
        double base, expected;
    } cases[] = {
        {"adopted", assessed({officialCache}, reviewed), true, 0.6, 0.695},
        {"not adopted", assessed({officialCache}, reviewed), false, 0.6, 0.744},
        {"conflicting", conflicting, false, 0.6, 0.4464},
        {"community consensus adopted", assessed({matchOf(consensus)}, reviewed), true, 0.3, 0.585},
        {"stale", assessed({stale(officialCache)}, reviewed), false, 0.6, 0.6 + 0.4 * 0.63 * 0.4},
        {"not verified", assessed({macOSUnverified(officialCache)}, reviewed), true, 0.6, 0.55 * 0.54 + 0.2},
        {"version unknown", assessed({versionUnknown}, reviewed), true, 0.6, 0.55 * 0.81 + 0.2},
        {"one version factor only", assessed({bothVersions}, reviewed), true, 0.6, 0.55 * 0.54 + 0.2},
        // The unmet requirement of a cache entry is also a conflict.
        {"unmet requirement", assessed({unmet}, reviewed), true, 0.6, (0.55 * 0.63 + 0.2) * 0.6},
        {"all factors", assessed({stale(macOSUnverified(unmet))}, safe), true, 0.6,
         (0.55 * 0.9 * 0.7 * 0.6 * 0.7 + 0.2) * 0.6},
        {"capped above", assessed({officialCache}, reviewed), false, 0.99, 0.95},
        {"limited below", assessed({matchOf(doubted)}, safe), false, 0.0, 0.05},
        {"no match keeps the base", KnowledgeAssessment{}, true, 0.99, 0.99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected values are floating-point products, so they are compared with a tiny
        // tolerance and not for exact equality.
        EXPECT_NEAR(KnowledgeConfidence::confidence(c.assessment, c.adopt, c.base), c.expected, 1e-12);
    }
}

TEST(KnowledgeConfidence, UsesThePrimaryMatch) {
    auto weak = matchOf(singleReport("Weak", KnowledgeContentKind::cache, SafetyLevel::safe));
    auto strong = matchOf(documented("Strong", KnowledgeContentKind::cache, SafetyLevel::safe));
    strong.isPrimary = true;
    KnowledgeAssessment assessment;
    // Filled by hand because assessed would mark the first match as primary, and here the primary
    // one has to come second.
    assessment.matches = {weak, strong};
    EXPECT_NEAR(KnowledgeConfidence::confidence(assessment, true, 0.5), 0.695, 1e-12);
    assessment.matches[1].isPrimary = false;
    // With no match marked as primary the first one is used. It rests on a single report, which
    // halves its strength: 0.55 * 0.5 * 0.9 + 0.2 = 0.4475 instead of 0.695.
    EXPECT_NEAR(KnowledgeConfidence::confidence(assessment, true, 0.5), 0.55 * 0.5 * 0.9 + 0.2, 1e-12);
}

} // namespace
} // namespace sorvik

/*
 * Checks how matched entries, an optional rule result and optional user feedback turn into a list
 * of conflicts, and how a single match is worded as a claim. Tests build entry fields, wrap them
 * with matchOf, and compare the resulting kinds, summaries and claims word for word. Expected
 * entry claims are mostly produced by calling claim itself, so their exact wording is spelled out
 * only in the first test. A null base or missing feedback switches off the inputs a test does not
 * study, which keeps one cause of conflict from adding to another.
 */
#include "KnowledgeMatchBuilders.hpp"
#include "SorvikCore/DateFormatting.hpp"
#include "SorvikKnowledge/KnowledgeConflictResolver.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

using namespace sorvik::testing;
using Kind = KnowledgeAssessment::Conflict::Kind;
using Requirement = KnowledgeRequirement::Kind;
using KnowledgeConflictResolver::claim;
using KnowledgeConflictResolver::conflicts;

// Keeps the order and the repeats, so one comparison covers which conflicts were found, how many
// there are and in what sequence.
std::vector<Kind> kinds(const std::vector<KnowledgeAssessment::Conflict>& found) {
    std::vector<Kind> out;
    for (const auto& conflict : found)
        out.push_back(conflict.kind);
    return out;
}

// The creation date is fixed because the conflict summary prints it; the feedback test formats the
// same 725000000 for its expected text. The random id takes no part in a comparison.
ClassificationFeedback feedback(FeedbackVerdict verdict) {
    return ClassificationFeedback{.id = Uuid::random(),
                                  .createdAt = Date{725000000},
                                  .genericPattern = "~/Library/Caches/<name>",
                                  .ruleIdentifier = "cache.user",
                                  .verdict = verdict,
                                  .appVersion = "1.0"};
}

TEST(KnowledgeConflictResolver, ClaimNamesPublishersTierAndPurpose) {
    auto fields = entryFields("Thumbnails", KnowledgeContentKind::cache);
    // Apple is cited twice to show that a publisher is named once, at its first position: four
    // sources give three names. The tier in brackets stays "Apple docs" although a forum is among
    // the sources.
    fields.sources = {official("Apple"), forum("forum.example"), official("Apple"), official("GNOME")};
    EXPECT_EQ(claim(matchOf(fields)), "Apple, forum.example, GNOME (Apple docs): Thumbnails keeps things.");

    // With nothing to cite, a fixed phrase takes the place of the publisher list and the tier
    // reads "Inferred".
    fields.sources = {};
    EXPECT_EQ(claim(matchOf(fields)),
              "Sorvik inference \u2014 no source cited (Inferred): Thumbnails keeps things.");
}

TEST(KnowledgeConflictResolver, RegenerableAndImportantEntriesDisagree) {
    auto cache = entryFields("Cache", KnowledgeContentKind::cache);
    cache.sources = {official()};
    auto data = entryFields("Library", KnowledgeContentKind::userData, SafetyLevel::reviewRequired);
    data.sources = {official("Vendor")};
    const std::vector matches{matchOf(cache), matchOf(data)};
    // At reviewRequired the rule does not clash with an important entry, so the disagreement
    // between the two entries is the only conflict left to find.
    const auto base = baseResult(SafetyLevel::reviewRequired);

    const auto found = conflicts(matches, &base, std::nullopt);
    // This has to be an ASSERT: with an empty list, the found[0] below would read out of bounds.
    ASSERT_EQ(kinds(found), std::vector<Kind>{Kind::betweenEntries});
    EXPECT_EQ(found[0].summary, "Sorvik has sources that disagree about this location: some describe it as "
                                "regenerable, others as data you would miss.");
    // The important entry's claim comes before the regenerable one's, although data is second in
    // the input.
    EXPECT_EQ(found[0].claims, (std::vector<std::string>{claim(matches[1]), claim(matches[0])}));

    // Neither group: application support with a low level; a second regenerable entry agrees.
    auto support = entryFields("Support", KnowledgeContentKind::applicationSupport, SafetyLevel::lowRisk);
    auto logs = entryFields("Logs", KnowledgeContentKind::logs, SafetyLevel::unknown);
    // A conflict needs an entry on each side. The important side stays empty here, because an
    // unknown level does not make the logs entry important.
    EXPECT_TRUE(conflicts({matchOf(cache), matchOf(support), matchOf(logs)}, &base, std::nullopt).empty());
    // A high own level makes a cache important.
    auto guarded = entryFields("Guarded", KnowledgeContentKind::cache, SafetyLevel::highRisk);
    EXPECT_EQ(kinds(conflicts({matchOf(cache), matchOf(guarded)}, &base, std::nullopt)),
              std::vector<Kind>{Kind::betweenEntries});
}

TEST(KnowledgeConflictResolver, RuleThatAllowsRemovalMeetsAnImportantEntry) {
    auto settings = entryFields("Preferences", KnowledgeContentKind::settings, SafetyLevel::highRisk);
    // Two sources show that the summary names just the first publisher, Vendor, while the claim
    // for the same match lists both.
    settings.sources = {official("Vendor"), official("Apple")};
    const std::vector matches{matchOf(settings)};

    for (const auto level : {SafetyLevel::safe, SafetyLevel::lowRisk}) {
        const auto base = baseResult(level);
        const auto found = conflicts(matches, &base, std::nullopt);
        ASSERT_EQ(kinds(found), std::vector<Kind>{Kind::withBuiltInRule});
        EXPECT_EQ(found[0].summary, "Sorvik's own rule treats this as removable, but Vendor describes it as "
                                    "something you would miss.");
        EXPECT_EQ(found[0].claims,
                  (std::vector<std::string>{"Sorvik rule cache.user: Apps rebuild this cache.",
                                            claim(matches[0])}));
    }
    // Unknown belongs with the stricter levels: a rule that has not called the item removable does
    // not contradict an important entry.
    for (const auto level : {SafetyLevel::reviewRequired, SafetyLevel::unknown, SafetyLevel::highRisk}) {
        const auto base = baseResult(level);
        EXPECT_TRUE(conflicts(matches, &base, std::nullopt).empty());
    }
    // A null base means there is no rule to disagree with; it is not treated as a rule that allows
    // removal.
    EXPECT_TRUE(conflicts(matches, nullptr, std::nullopt).empty());

    // Without a source the tier speaks.
    settings.sources = {};
    const auto base = baseResult(SafetyLevel::safe);
    // at(0) throws on an empty list, so a missing conflict fails the test instead of reading past
    // the end.
    EXPECT_EQ(conflicts({matchOf(settings)}, &base, std::nullopt).at(0).summary,
              "Sorvik's own rule treats this as removable, but Sorvik inference \u2014 no source cited "
              "describes it "
              "as something you would miss.");
}

TEST(KnowledgeConflictResolver, DisputedEntriesAndLocalEvidence) {
    auto disputed = entryFields("Shared cache", KnowledgeContentKind::cache);
    disputed.status = KnowledgeStatus::disputed;
    auto cache = entryFields("Browser cache", KnowledgeContentKind::cache);
    auto withDatabase = matchOf(cache);
    // Each unmet requirement becomes one sentence, in this order, after the entry's own claim. The
    // 30 supplies the day count in the second sentence; the database requirement carries no
    // number.
    withDatabase.unmetRequirements = {{Requirement::noDatabaseFiles, std::nullopt},
                                      {Requirement::unmodifiedForDays, 30}};
    // Only content that comes back by itself is contradicted by what lies inside.
    auto support = matchOf(entryFields("Support", KnowledgeContentKind::applicationSupport));
    support.unmetRequirements = {{Requirement::noDatabaseFiles, std::nullopt}};

    // Both caches are regenerable and the support entry is on neither side, so no conflict between
    // entries joins the two expected here.
    const auto found = conflicts({matchOf(disputed), withDatabase, support}, nullptr, std::nullopt);
    ASSERT_EQ(kinds(found), (std::vector<Kind>{Kind::disputedEntry, Kind::withLocalEvidence}));
    EXPECT_EQ(found[0].summary, "The entry \u201CShared cache\u201D is marked as disputed: its sources do "
                                "not agree with each other.");
    EXPECT_EQ(found[0].claims, std::vector<std::string>{claim(matchOf(disputed))});
    EXPECT_EQ(
        found[1].summary,
        "What is actually inside this item does not match the description of \u201CBrowser cache\u201D.");
    EXPECT_EQ(found[1].claims,
              (std::vector<std::string>{claim(withDatabase),
                                        "It contains database files, which do not fit this description.",
                                        "Something inside changed in the last 30 day(s)."}));
}

TEST(KnowledgeConflictResolver, OnlyFeedbackMarkedWrongConflicts) {
    const auto cache = matchOf(entryFields("Cache", KnowledgeContentKind::cache));
    EXPECT_TRUE(conflicts({cache}, nullptr, feedback(FeedbackVerdict::accurate)).empty());

    // The empty list shows that this conflict needs no match at all; feedback alone raises it.
    for (const auto& matches : {std::vector<KnowledgeAssessment::Match>{}, std::vector{cache}}) {
        const auto found = conflicts(matches, nullptr, feedback(FeedbackVerdict::inaccurate));
        ASSERT_EQ(kinds(found), std::vector<Kind>{Kind::withUserFeedback});
        EXPECT_EQ(found[0].summary, "You reported an explanation like this one as wrong on " +
                                        DateFormatting::abbreviated(Date{725000000}) +
                                        ", so Sorvik asks you to review it.");
        // No entry is quoted even when a match is present, since the conflict is with the user's
        // report.
        EXPECT_TRUE(found[0].claims.empty());
    }
}

TEST(KnowledgeConflictResolver, ConflictsComeInTheirFixedOrder) {
    auto cache = entryFields("Cache", KnowledgeContentKind::cache);
    cache.status = KnowledgeStatus::disputed;
    auto withRepository = matchOf(cache);
    withRepository.unmetRequirements = {{Requirement::noSourceControl, std::nullopt}};
    auto data = entryFields("Data", KnowledgeContentKind::userData, SafetyLevel::highRisk);
    data.status = KnowledgeStatus::disputed;
    const auto base = baseResult(SafetyLevel::safe);

    // One input triggers every kind used in this file: cache against data gives betweenEntries,
    // the two disputed statuses give one conflict each, the safe rule meets the highRisk data
    // entry, the unmet source control requirement sits on a regenerable entry, and the feedback is
    // marked inaccurate. That makes six conflicts, with disputedEntry appearing twice.
    EXPECT_EQ(kinds(conflicts({withRepository, matchOf(data)}, &base, feedback(FeedbackVerdict::inaccurate))),
              (std::vector<Kind>{Kind::betweenEntries, Kind::disputedEntry, Kind::disputedEntry,
                                 Kind::withBuiltInRule, Kind::withLocalEvidence, Kind::withUserFeedback}));
}

} // namespace
} // namespace sorvik

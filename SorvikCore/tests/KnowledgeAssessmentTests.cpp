/*
 * Tests the assessment record that gathers knowledge entries matched to an item, along with
 * conflicts between them and notes. The helpers nest: sources go into an entry, an entry into a
 * match, and matches into an assessment, each with fixed values that a test overrides where it
 * matters. The first two tests cover the JSON form, once for exact keys and round trips and once
 * for refusal of damaged input. The others check what is derived from the matches, such as the
 * primary match, the merged source list and the source counts, and the fixed texts for conflicts
 * and versions.
 */
#include "JsonExpectations.hpp"
#include "SorvikCore/KnowledgeAssessment.hpp"

#include <gtest/gtest.h>
#include <set>

namespace sorvik {
namespace {

using Applicability = KnowledgeAssessment::VersionApplicability;
using ConflictKind = KnowledgeAssessment::Conflict::Kind;

// Pads the number to the twelve digits of the last group, so 7 ends in 000000000007. The number
// must not be negative: a minus sign would make the text unparsable, and the result is
// dereferenced without a check.
Uuid id(int n) {
    return *Uuid::parse("00000000-0000-4000-8000-" + std::string(12 - std::to_string(n).size(), '0') +
                        std::to_string(n));
}

SourceReference source(int n, EvidenceTier tier, std::string publisher, std::string url) {
    return SourceReference{.id = id(n),
                           .title = "Source " + std::to_string(n),
                           .url = std::move(url),
                           .publisher = std::move(publisher),
                           .tier = tier,
                           .retrievedAt = Date{650000000}};
}

// Entry IDs start above 1000, so entry 1 (ID 1001) cannot be confused with source 1.
KnowledgeEntry entry(int n, std::vector<SourceReference> sources) {
    return KnowledgeEntry({.id = id(1000 + n),
                           .pattern = "~/Library/Caches/app" + std::to_string(n),
                           .category = FileCategory::caches,
                           .purposeSummary = "Cache",
                           .confidence = 0.9,
                           .maximumRecommendedSafetyLevel = SafetyLevel::safe,
                           .sources = std::move(sources),
                           .lastVerifiedAt = Date{700000000},
                           .title = "App cache",
                           .contentKind = KnowledgeContentKind::cache});
}

// Fields not named here keep their defaults. There is no ancestor path, so the match counts as
// direct. The source counts are fixed numbers and are not worked out from the entry's sources.
KnowledgeAssessment::Match match(KnowledgeEntry matched, bool primary = false) {
    return KnowledgeAssessment::Match{.entry = std::move(matched),
                                      .tier = EvidenceTier::vendorDocumentation,
                                      .independentSourceCount = 2,
                                      .independentCommunitySourceCount = 1,
                                      .daysSinceVerification = 30,
                                      .macOSApplicability = Applicability::notVerifiedForThisVersion,
                                      .applicationApplicability = Applicability::versionUnknown,
                                      .isPrimary = primary};
}

// Leaves conflicts, notes and the flags at their defaults, so tests can set them one by one.
KnowledgeAssessment assessment(std::vector<KnowledgeAssessment::Match> matches) {
    return KnowledgeAssessment{.packIdentifier = "builtin",
                               .packVersion = 42,
                               .matches = std::move(matches),
                               .tier = EvidenceTier::vendorDocumentation,
                               .headline = "An app cache",
                               .uncertaintyExplanation = "Nothing much."};
}

TEST(KnowledgeAssessment, RecordsRoundTripWithTheirExactKeys) {
    // Fills in what the helper leaves out: an ancestor path, an unmet requirement and staleness.
    // The round trip would not notice a lost field that still had its default value.
    auto ancestor =
        match(entry(1, {source(1, EvidenceTier::vendorDocumentation, "V", "https://v.example/a")}));
    ancestor.matchedAncestorPath = "/Users/me/Library/Caches/app1";
    ancestor.unmetRequirements = {{KnowledgeRequirement::Kind::unmodifiedForDays, 14}};
    ancestor.isStale = true;
    const KnowledgeAssessment::Conflict conflict{ConflictKind::withBuiltInRule, "Rule says logs", {"a", "b"}};
    // Match 0 is the one below an ancestor and match 1 the direct, primary one; the cases below
    // rely on these positions.
    auto full = assessment({ancestor, match(entry(2, {}), true)});
    full.conflicts = {conflict};
    full.notes = {"note"};
    full.isCommunityInformed = true;
    full.tightenedSafety = true;
    full.recognizedUnknownItem = true;
    const auto empty = assessment({});

    const std::set<std::string> matchKeys{"entry",
                                          "tier",
                                          "independentSourceCount",
                                          "independentCommunitySourceCount",
                                          "daysSinceVerification",
                                          "isStale",
                                          "macOSApplicability",
                                          "applicationApplicability",
                                          "unmetRequirements",
                                          "isPrimary"};
    // The ancestor path is the one key that depends on the value: it is written when set and left
    // out otherwise.
    auto ancestorKeys = matchKeys;
    ancestorKeys.insert("matchedAncestorPath");
    // The full and the empty assessment share this set, so empty lists and false flags are written
    // too. Reading depends on that, as it refuses a missing key.
    const std::set<std::string> assessmentKeys{"packIdentifier",
                                               "packVersion",
                                               "matches",
                                               "conflicts",
                                               "tier",
                                               "isCommunityInformed",
                                               "isCommunityOnly",
                                               "headline",
                                               "uncertaintyExplanation",
                                               "notes",
                                               "tightenedSafety",
                                               "recognizedUnknownItem"};

    // The rows hold different record types, so each one does its own decoding and stores just the
    // outcome. A decoding that throws would therefore end the test while the table is being built,
    // before any row is named.
    const struct {
        const char* name;
        Json written;
        std::set<std::string> keys;
        bool readsBack;
    } cases[] = {
        {"full assessment", full, assessmentKeys,
         json::decode<KnowledgeAssessment>(json::parse(Json(full).dump())) == full},
        {"empty assessment", empty, assessmentKeys,
         json::decode<KnowledgeAssessment>(json::parse(Json(empty).dump())) == empty},
        {"match below an ancestor", ancestor, ancestorKeys,
         json::decode<KnowledgeAssessment::Match>(Json(ancestor)) == ancestor},
        {"direct match", full.matches[1], matchKeys,
         json::decode<KnowledgeAssessment::Match>(Json(full.matches[1])) == full.matches[1]},
        {"conflict",
         conflict,
         {"kind", "summary", "claims"},
         json::decode<KnowledgeAssessment::Conflict>(Json(conflict)) == conflict},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keysOf(c.written), c.keys);
        EXPECT_TRUE(c.readsBack);
    }
    const Json written = full;
    // Enumerations are written by name rather than number, so renaming one changes the stored
    // form.
    EXPECT_EQ(written["matches"][0]["macOSApplicability"], "notVerifiedForThisVersion");
    EXPECT_EQ(written["matches"][0]["entry"]["maximumRecommendedSafetyLevel"], "safe");
    EXPECT_EQ(written["conflicts"][0]["kind"], "withBuiltInRule");
    EXPECT_EQ(written["tier"], "vendorDocumentation");
}

TEST(KnowledgeAssessment, ReadingIsStrict) {
    auto full = assessment({match(entry(1, {}))});
    full.conflicts = {{ConflictKind::disputedEntry, "S", {}}};
    const Json valid = full;
    // Takes the keys from the written form itself, so a key added later is tested without changing
    // this loop. Each round starts from a valid copy and removes one key, so the failure can only
    // come from that key.
    for (const auto& key : keysOf(valid)) {
        auto broken = valid;
        broken.erase(key);
        EXPECT_THROW(json::decode<KnowledgeAssessment>(broken), DecodingError) << key;
    }
    // The match was built without an ancestor path, so its optional key is not among those removed
    // here.
    for (const auto& key : keysOf(valid["matches"][0])) {
        auto broken = valid;
        broken["matches"][0].erase(key);
        EXPECT_THROW(json::decode<KnowledgeAssessment>(broken), DecodingError) << key;
    }
    for (const auto& key : keysOf(valid["conflicts"][0])) {
        auto broken = valid;
        broken["conflicts"][0].erase(key);
        EXPECT_THROW(json::decode<KnowledgeAssessment>(broken), DecodingError) << key;
    }
    // Pointers reach into nested objects. Each value is of the wrong type or is an unknown name:
    // names are case-sensitive, 0 is not false, and 1.5 is not a whole number of days. The
    // ancestor path may be absent, but when present it must be text.
    const struct {
        Json::json_pointer pointer;
        Json value;
    } faults[] = {
        {Json::json_pointer("/packVersion"), "42"},
        {Json::json_pointer("/tier"), "VendorDocumentation"},
        {Json::json_pointer("/notes"), "one"},
        {Json::json_pointer("/isCommunityOnly"), 0},
        {Json::json_pointer("/matches/0/macOSApplicability"), "Applies"},
        {Json::json_pointer("/matches/0/daysSinceVerification"), 1.5},
        {Json::json_pointer("/matches/0/matchedAncestorPath"), 7},
        {Json::json_pointer("/conflicts/0/kind"), "disputed"},
    };
    for (const auto& fault : faults) {
        auto broken = valid;
        broken[fault.pointer] = fault.value;
        EXPECT_THROW(json::decode<KnowledgeAssessment>(broken), DecodingError) << fault.pointer.to_string();
    }
    // Null counts as absent for the optional path, so the result equals the original, which has
    // none.
    auto nullAncestor = valid;
    nullAncestor["matches"][0]["matchedAncestorPath"] = nullptr;
    EXPECT_EQ(json::decode<KnowledgeAssessment>(nullAncestor), full);
}

TEST(KnowledgeAssessment, PicksThePrimaryMatch) {
    const auto first = match(entry(1, {}));
    const auto second = match(entry(2, {}), true);
    const auto third = match(entry(3, {}), true);
    // With no matches there is nothing to point to, so callers must be ready for a null pointer.
    EXPECT_EQ(assessment({}).primaryMatch(), nullptr);
    // Two matches are marked primary, and the earlier of them in the list wins.
    const auto marked = assessment({first, second, third});
    ASSERT_NE(marked.primaryMatch(), nullptr);
    EXPECT_EQ(marked.primaryMatch()->id(), second.id());
    // With none marked, the first match in the list is used.
    const auto unmarked = assessment({first, match(entry(2, {}))});
    ASSERT_NE(unmarked.primaryMatch(), nullptr);
    EXPECT_EQ(unmarked.primaryMatch()->id(), first.id());
}

TEST(KnowledgeAssessment, ListsDistinctSourcesByTierThenPublisher) {
    using enum EvidenceTier;
    // Listed under both entries, but must appear once in the merged list and count once.
    const auto shared = source(1, communityConsensus, "forum", "https://forum.example/t/1");
    // The entries list 1, 2, 3 and 4, 1, 5, 6: seven listings of six distinct sources. Vendor
    // documentation comes first (4, 3, 6), then community consensus (5, 1), then inference (2).
    // Source 3 precedes 6 because both have the publisher "beta" and 3 is met first.
    const auto a = assessment({
        match(entry(1, {shared, source(2, modelInference, "Sorvik", "https://sorvik.example/x"),
                        source(3, vendorDocumentation, "beta", "https://beta.example/docs/")})),
        match(entry(2, {source(4, vendorDocumentation, "Beta", "https://beta.example/docs"), shared,
                        source(5, communityConsensus, "Forum", "https://other.example/t"),
                        source(6, vendorDocumentation, "beta", "https://beta.example/more")})),
    });
    // Sources 3 and 4 both stay in this list although they point to one place. Merging by place
    // applies just to the independent count below, which turns six sources into five. The inferred
    // source 2 is part of those five, while the community count takes only 1 and 5.
    std::vector<Uuid> order;
    for (const auto& listed : a.distinctSources())
        order.push_back(listed.id);
    // Capitals sort first; equal publishers keep their first-seen order.
    EXPECT_EQ(order, (std::vector{id(4), id(3), id(6), id(5), id(1), id(2)}));
    // beta.example/docs with and without its trailing slash is one place.
    EXPECT_EQ(a.independentSourceCount(), 5U);
    // Inference is left out of the community count.
    EXPECT_EQ(a.independentCommunitySourceCount(), 2U);
}

TEST(KnowledgeAssessment, NamesConflictsAndVersionNotes) {
    const KnowledgeAssessment::Conflict disputed{ConflictKind::disputedEntry, "S", {}};
    // The ID joins the kind's name and the summary. The claims play no part, so conflicts
    // differing only in their claims share an ID.
    EXPECT_EQ(disputed.id(), "disputedEntry|S");
    EXPECT_FALSE(assessment({}).hasConflicts());
    auto withConflict = assessment({});
    withConflict.conflicts = {disputed};
    EXPECT_TRUE(withConflict.hasConflicts());

    // Ties each kind to its stored name and its displayed title. The name must stay stable for
    // stored data to be readable, whereas the title is only shown.
    const struct {
        ConflictKind kind;
        const char *name, *title;
    } kinds[] = {
        {ConflictKind::betweenEntries, "betweenEntries", "Sources disagree"},
        {ConflictKind::withBuiltInRule, "withBuiltInRule", "Sources disagree with Sorvik's rule"},
        {ConflictKind::withLocalEvidence, "withLocalEvidence",
         "What is inside does not match the description"},
        {ConflictKind::disputedEntry, "disputedEntry", "This entry is disputed"},
        {ConflictKind::withUserFeedback, "withUserFeedback", "You reported this explanation as wrong"},
    };
    for (const auto& k : kinds) {
        EXPECT_EQ(title(k.kind), k.title);
        EXPECT_EQ(conflictKindFromRawValue(k.name), k.kind);
    }
    // Information that applies needs no caveat, so there is no text at all rather than an empty
    // one.
    EXPECT_EQ(explanation(Applicability::applies), std::nullopt);
    EXPECT_EQ(explanation(Applicability::notVerifiedForThisVersion),
              "This information was not verified for the version you are running, so it may be out of date.");
    EXPECT_EQ(
        explanation(Applicability::versionUnknown),
        "Sorvik could not determine which version created this data, so the information may not apply.");
    EXPECT_EQ(versionApplicabilityFromRawValue("versionUnknown"), Applicability::versionUnknown);
    // Names must match exactly, including case. An unknown name gives an empty result here, while
    // decoding a record turns it into an error.
    EXPECT_EQ(versionApplicabilityFromRawValue("VersionUnknown"), std::nullopt);
}

} // namespace
} // namespace sorvik

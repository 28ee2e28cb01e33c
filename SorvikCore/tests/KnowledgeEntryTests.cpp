/*
 * Checks how knowledge entries and their requirements are written to and read from JSON, and what
 * an entry works out from its fields: evidence tier, effective safety level, age and wording.
 * Tests of derived values change a copy of the Fields, build an entry from it and ask the entry.
 * The JSON tests mostly write an entry, alter the document and decode it again. Both ways start
 * from the two field builders below, so changing a value there affects many tests.
 */
#include "JsonExpectations.hpp"
#include "SorvikCore/KnowledgeEntry.hpp"

#include <gtest/gtest.h>
#include <set>

namespace sorvik {
namespace {

// Draws a new random id on each call, so two sources with the same address still differ. Tests
// that expect two sources to count as one place therefore depend on the address, not on the id.
SourceReference source(EvidenceTier tier, std::string url) {
    return SourceReference{.id = Uuid::random(),
                           .title = "A page",
                           .url = std::move(url),
                           .publisher = "Someone",
                           .tier = tier,
                           .retrievedAt = Date{700000000}};
}

// Sets only the fields an entry is given here by default and leaves the rest as Fields initialises
// them. The id is fixed, and its text must stay a valid UUID because the parse result is
// dereferenced without a check.
KnowledgeEntry::Fields bareFields() {
    return KnowledgeEntry::Fields{.id = *Uuid::parse("0F0F0F0F-1111-4222-8333-444444444444"),
                                  .pattern = "~/Library/Caches/com.example.app",
                                  .category = FileCategory::caches,
                                  .purposeSummary = "Downloaded thumbnails.",
                                  .confidence = 0.8,
                                  .maximumRecommendedSafetyLevel = SafetyLevel::safe,
                                  .lastVerifiedAt = Date{720000000},
                                  .title = "Example cache",
                                  .contentKind = KnowledgeContentKind::cache};
}

// Gives the remaining fields values that differ from what a missing JSON key yields, so a key lost
// in a round trip makes the entries unequal. Each call creates a source with a new id, so a
// comparison must reuse one entry rather than call this twice.
KnowledgeEntry::Fields fullFields() {
    auto fields = bareFields();
    fields.applicationIdentifier = "com.example.app";
    fields.safetyConditions = {"Quit the app first."};
    fields.contraindications = {"Offline mode needs it."};
    fields.sources = {source(EvidenceTier::vendorDocumentation, "https://example.com/docs")};
    fields.macOSVersions = {"14+"};
    fields.applicationVersions = {"3-5"};
    fields.status = KnowledgeStatus::disputed;
    fields.appliesToDescendants = true;
    fields.creator = "curator";
    fields.regenerability = Regenerability::automatic;
    // One requirement has a number of days and one has none, so both written forms occur inside an
    // entry.
    fields.requirements = {{KnowledgeRequirement::Kind::unmodifiedForDays, 30},
                           {KnowledgeRequirement::Kind::isDirectory, std::nullopt}};
    return fields;
}

TEST(KnowledgeEntry, RecordsRoundTripWithTheirExactKeys) {
    // These keys are written even when the list is empty or the value is the default. Only
    // applicationIdentifier and creator are left out when they have no value, which is why they
    // are added for the full entry alone.
    const std::set<std::string> always{"id",
                                       "pattern",
                                       "category",
                                       "purposeSummary",
                                       "safetyConditions",
                                       "contraindications",
                                       "confidence",
                                       "maximumRecommendedSafetyLevel",
                                       "sources",
                                       "lastVerifiedAt",
                                       "macOSVersions",
                                       "applicationVersions",
                                       "status",
                                       "title",
                                       "contentKind",
                                       "appliesToDescendants",
                                       "regenerability",
                                       "requirements"};
    auto all = always;
    all.insert({"applicationIdentifier", "creator"});
    const KnowledgeRequirement withDays{KnowledgeRequirement::Kind::unmodifiedForDays, 7};
    const KnowledgeRequirement withoutDays{KnowledgeRequirement::Kind::noSourceControl, std::nullopt};

    const KnowledgeEntry bare(bareFields());
    const KnowledgeEntry full(fullFields());

    // The rows cover two types, so each typed round trip is done while the table is built and only
    // its result is kept. Entries also pass through dump() and parse(), which shows that dates and
    // fractions survive as text.
    const struct {
        const char* name;
        Json written;
        std::set<std::string> keys;
        bool readsBack;
    } cases[] = {
        {"bare entry", bare, always, json::decode<KnowledgeEntry>(json::parse(Json(bare).dump())) == bare},
        {"full entry", full, all, json::decode<KnowledgeEntry>(json::parse(Json(full).dump())) == full},
        {"requirement with days",
         withDays,
         {"kind", "days"},
         json::decode<KnowledgeRequirement>(Json(withDays)) == withDays},
        {"requirement without days",
         withoutDays,
         {"kind"},
         json::decode<KnowledgeRequirement>(Json(withoutDays)) == withoutDays},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing whole sets makes an unexpected extra key fail just as a missing one does.
        EXPECT_EQ(keysOf(c.written), c.keys);
        EXPECT_TRUE(c.readsBack);
    }

    const Json written = full;
    // Enum values are written as names. For the safety level this matters because reading also
    // accepts numbers.
    EXPECT_EQ(written["maximumRecommendedSafetyLevel"], "safe");
    EXPECT_EQ(written["category"], "caches");
    EXPECT_EQ(written["status"], "disputed");
    EXPECT_EQ(written["contentKind"], "cache");
    EXPECT_EQ(written["regenerability"], "automatic");
    EXPECT_EQ(written["requirements"][0]["kind"], "unmodifiedForDays");
    // The enumerator ends in an underscore because protected is a C++ keyword; the JSON name must
    // not carry it.
    auto protectedEntry = bareFields();
    protectedEntry.maximumRecommendedSafetyLevel = SafetyLevel::protected_;
    EXPECT_EQ(Json(KnowledgeEntry(protectedEntry))["maximumRecommendedSafetyLevel"], "protected");
}

TEST(KnowledgeEntry, LenientKeysTakeTheirDefaults) {
    // Starts from the full entry, whose values differ from the defaults, so the results below can
    // only come from the defaults once the keys are gone.
    Json minimal = KnowledgeEntry(fullFields());
    for (const char* key : {"applicationIdentifier", "safetyConditions", "contraindications", "sources",
                            "macOSVersions", "applicationVersions", "status", "appliesToDescendants",
                            "creator", "regenerability", "requirements"})
        minimal.erase(key);
    // Puts an erased key back as null, which must read the same as a missing key. The unknown key
    // after it must be ignored rather than refused.
    minimal["creator"] = nullptr;
    minimal["unknownKey"] = {1, 2};
    const auto entry = json::decode<KnowledgeEntry>(minimal);
    // An entry without a status counts as verified, not as a draft.
    EXPECT_EQ(entry.status(), KnowledgeStatus::verified);
    EXPECT_EQ(entry.regenerability(), Regenerability::onDemand);
    EXPECT_FALSE(entry.appliesToDescendants());
    EXPECT_FALSE(entry.applicationIdentifier());
    EXPECT_FALSE(entry.creator());
    EXPECT_TRUE(entry.safetyConditions().empty());
    EXPECT_TRUE(entry.contraindications().empty());
    EXPECT_TRUE(entry.sources().empty());
    EXPECT_TRUE(entry.macOSVersions().empty());
    EXPECT_TRUE(entry.applicationVersions().empty());
    EXPECT_TRUE(entry.requirements().empty());
}

TEST(KnowledgeEntry, RequiredKeysWrongTypesAndUnknownCasesFail) {
    const Json valid = KnowledgeEntry(fullFields());
    // The first nine rows cover the keys an entry cannot do without. The others show that a
    // default replaces only an absent value: an optional key holding a wrong type or an unknown
    // name fails the whole entry, and so does one bad element in a list. Neither 1 passes for a
    // boolean nor true for a level number.
    const JsonFault faults[] = {
        {"id", nullptr},
        {"pattern", nullptr},
        {"category", nullptr},
        {"purposeSummary", nullptr},
        {"confidence", nullptr},
        {"maximumRecommendedSafetyLevel", nullptr},
        {"lastVerifiedAt", nullptr},
        {"title", nullptr},
        {"contentKind", nullptr},
        {"category", "Caches"},
        {"contentKind", "temporary"},
        {"status", "Verified"},
        {"regenerability", "never"},
        {"confidence", "high"},
        {"safetyConditions", "one"},
        {"safetyConditions", {1}},
        {"appliesToDescendants", 1},
        {"sources", {{{"title", "no id"}}}},
        {"requirements", {{{"kind", "isFolder"}}}},
        {"requirements", {{{"days", 3}}}},
        {"maximumRecommendedSafetyLevel", true},
        {"maximumRecommendedSafetyLevel", 6},
        {"applicationIdentifier", 3},
    };
    expectFaultsRefused<KnowledgeEntry>(valid, faults);
}

TEST(KnowledgeEntry, ReadsTheMaximumLevelAsNameInAnyCaseOrAsNumber) {
    // Level names ignore case, unlike the category, content kind and status names, which must
    // match exactly. Numbers work as well: 4 and "HIGHRISK" both give highRisk.
    const struct {
        Json value;
        SafetyLevel level;
    } cases[] = {
        {"HIGHRISK", SafetyLevel::highRisk},
        {4, SafetyLevel::highRisk},
        {"Protected", SafetyLevel::protected_},
        {"reviewrequired", SafetyLevel::reviewRequired},
        {0, SafetyLevel::safe},
    };
    Json json = KnowledgeEntry(bareFields());
    for (const auto& c : cases) {
        // Overwrites the same key in one shared document, so no row depends on the one before it.
        json["maximumRecommendedSafetyLevel"] = c.value;
        EXPECT_EQ(json::decode<KnowledgeEntry>(json).maximumRecommendedSafetyLevel(), c.level) << c.value;
    }
    json["maximumRecommendedSafetyLevel"] = "risky";
    // Catches the error by hand because its text is checked too, and the failure line covers the
    // case where nothing is thrown. The message repeats the refused value between curly quotation
    // marks, written as UTF-8 bytes. The hex escape before the word ends there only because r is
    // not a hex digit; a word starting with a to f would need a split literal.
    try {
        json::decode<KnowledgeEntry>(json);
        ADD_FAILURE() << "read an unknown level";
    } catch (const DecodingError& error) {
        EXPECT_STREQ(error.what(), "Unknown safety level \xE2\x80\x9Crisky\xE2\x80\x9D");
    }
}

TEST(KnowledgeEntry, ClampsConfidenceOnCreationAndReading) {
    // Values outside 0 to 1 move to the nearer bound, so -0.2 becomes 0 and 1.7 becomes 1. NaN
    // needs its own handling, since every ordering comparison with it is false and a plain clamp
    // would let it through; it becomes 0.
    const struct {
        double given, stored;
    } cases[] = {{-0.2, 0}, {1.7, 1}, {0.45, 0.45}, {0, 0}, {1, 1}, {std::nan(""), 0}};
    for (const auto& c : cases) {
        auto fields = bareFields();
        fields.confidence = c.given;
        EXPECT_EQ(KnowledgeEntry(fields).confidence(), c.stored) << c.given;
    }
    Json json = KnowledgeEntry(bareFields());
    // Reading clamps as well instead of refusing the number, and a whole number is accepted where
    // a fraction is usual.
    json["confidence"] = 3;
    EXPECT_EQ(json::decode<KnowledgeEntry>(json).confidence(), 1);
    json["confidence"] = -4.5;
    EXPECT_EQ(json::decode<KnowledgeEntry>(json).confidence(), 0);
}

TEST(KnowledgeEntry, GradesItsSources) {
    using enum EvidenceTier;
    // In these rows, any documentation sets the tier, and the strongest one wins whatever its
    // position. Without documentation the number of separate places decides: two give
    // communityConsensus and one gives singleCommunityReport, whatever tier the sources claim.
    // With no sources the tier is modelInference, and the entry still counts as community only.
    const struct {
        const char* name;
        std::vector<SourceReference> sources;
        EvidenceTier tier;
        // Both counts are of places, not of sources. Two addresses that differ only in scheme, a
        // leading www and a trailing slash are one place. Model inferences fall on the community
        // side, so two of them on two hosts give 2 and 2.
        std::size_t independent, community;
        bool communityOnly;
    } cases[] = {
        {"no sources", {}, modelInference, 0, 0, true},
        {"official and vendor",
         {source(vendorDocumentation, "https://vendor.example/a"),
          source(officialDocumentation, "https://developer.apple.com/b")},
         officialDocumentation,
         2,
         0,
         false},
        {"documentation beats community",
         {source(communityConsensus, "https://forum.example/a"),
          source(openSourceDocumentation, "https://project.example/readme")},
         openSourceDocumentation,
         2,
         1,
         false},
        {"one place reported twice",
         {source(singleCommunityReport, "https://forum.example/thread/1"),
          source(singleCommunityReport, "http://www.forum.example/thread/1/")},
         singleCommunityReport,
         1,
         1,
         true},
        {"inferences on two hosts",
         {source(modelInference, "https://a.example/x"), source(modelInference, "https://b.example/x")},
         communityConsensus,
         2,
         2,
         true},
        // The same page with its accented letter composed and decomposed is one place.
        {"one page in two Unicode forms",
         {source(singleCommunityReport, "https://forum.example/caf%C3%A9"),
          source(singleCommunityReport, "https://forum.example/cafe%CC%81")},
         singleCommunityReport,
         1,
         1,
         true},
        {"claimed consensus from one place",
         {source(communityConsensus, "https://forum.example/t")},
         singleCommunityReport,
         1,
         1,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto fields = bareFields();
        fields.sources = c.sources;
        const KnowledgeEntry entry(fields);
        EXPECT_EQ(entry.effectiveTier(), c.tier);
        EXPECT_EQ(entry.independentSourceCount(), c.independent);
        EXPECT_EQ(entry.independentCommunitySourceCount(), c.community);
        EXPECT_EQ(entry.isCommunityOnly(), c.communityOnly);
        // The two lists keep repeated places, so they must add up to the number of sources given.
        // The page reported twice has an independent count of 1 but still contributes 2 here.
        EXPECT_EQ(entry.documentedSources().size() + entry.communityOrInferredSources().size(),
                  c.sources.size());
    }
}

TEST(KnowledgeEntry, RaisesTheMaximumLevelByTierAndContent) {
    const auto documented = source(EvidenceTier::officialDocumentation, "https://developer.apple.com/a");
    const auto community = source(EvidenceTier::communityConsensus, "https://forum.example/a");
    // The effective level is the highest of three: the entry's own maximum, a floor of
    // reviewRequired when no documentation backs it, and the floor of its content kind. A cache
    // has the floor safe, so the community cache reaches reviewRequired through its source alone,
    // while documented settings reach highRisk through their kind alone. Unknown takes its place
    // in this order above reviewRequired and below highRisk, so mixed contents leave it as it is
    // and user data lifts it.
    const struct {
        const char* name;
        SafetyLevel maximum;
        std::vector<SourceReference> sources;
        KnowledgeContentKind kind;
        SafetyLevel effective;
    } cases[] = {
        {"documented cache", SafetyLevel::safe, {documented}, KnowledgeContentKind::cache, SafetyLevel::safe},
        {"community cache",
         SafetyLevel::safe,
         {community},
         KnowledgeContentKind::cache,
         SafetyLevel::reviewRequired},
        {"documented settings",
         SafetyLevel::safe,
         {documented},
         KnowledgeContentKind::settings,
         SafetyLevel::highRisk},
        {"protected stays",
         SafetyLevel::protected_,
         {documented},
         KnowledgeContentKind::cache,
         SafetyLevel::protected_},
        {"unknown stays",
         SafetyLevel::unknown,
         {community},
         KnowledgeContentKind::mixed,
         SafetyLevel::unknown},
        {"unknown lifted",
         SafetyLevel::unknown,
         {documented},
         KnowledgeContentKind::userData,
         SafetyLevel::highRisk},
        {"low risk without documentation",
         SafetyLevel::lowRisk,
         {},
         KnowledgeContentKind::logs,
         SafetyLevel::reviewRequired},
    };
    for (const auto& c : cases) {
        auto fields = bareFields();
        fields.maximumRecommendedSafetyLevel = c.maximum;
        fields.sources = c.sources;
        fields.contentKind = c.kind;
        EXPECT_EQ(KnowledgeEntry(fields).effectiveMaximumSafetyLevel(), c.effective) << c.name;
    }
}

TEST(KnowledgeEntry, CountsWholeDaysSinceVerification) {
    const Date verified{720000000};
    // Part days are dropped, so 36 hours count as 1 day, and a time before the verification counts
    // as 0. An entry turns stale at exactly 545 days; one second earlier it is still at 544. The
    // huge values check that the count stops at the integer's limit, because converting a double
    // that is out of range is undefined in C++.
    const struct {
        double secondsLater;
        std::int64_t days;
        bool stale;
    } cases[] = {
        {36 * 3600.0, 1, false},    {-36 * 3600.0, 0, false}, {544 * 86400.0 + 86399, 544, false},
        {545 * 86400.0, 545, true}, {1e300, INT64_MAX, true}, {-1e300, 0, false},
    };
    auto fields = bareFields();
    fields.lastVerifiedAt = verified;
    const KnowledgeEntry entry(fields);
    // Only the moment of asking changes between rows, so one entry serves them all.
    for (const auto& c : cases) {
        EXPECT_EQ(entry.daysSinceVerification(verified.adding(c.secondsLater)), c.days) << c.secondsLater;
        EXPECT_EQ(entry.isStale(verified.adding(c.secondsLater)), c.stale) << c.secondsLater;
    }
}

TEST(KnowledgeEntry, WordsTheLastVerification) {
    const auto text = KnowledgeEntry(bareFields()).lastVerifiedText();
    EXPECT_TRUE(text.starts_with("Last verified ")) << text;
    EXPECT_NE(text.find("2023"), std::string::npos) << text; // 720000000 s after 2001 is in October 2023
    // A time of day would bring in a colon, so this shows that the text gives only the date.
    EXPECT_EQ(text.find(':'), std::string::npos) << text;
}

TEST(KnowledgeRequirement, WordsEachKind) {
    using enum KnowledgeRequirement::Kind;
    // Each requirement has one text for when it is met and one for when it fails. A missing number
    // of days is worded as 0, and a number on a kind that does not use it, such as the 4 below,
    // leaves the text unchanged.
    const struct {
        KnowledgeRequirement requirement;
        const char *met, *failed;
    } cases[] = {
        {{ownerApplicationNotRunning, {}},
         "The app that owns it is not running.",
         "The app that owns this data is running right now."},
        {{unmodifiedForDays, 30},
         "Nothing inside changed in the last 30 day(s).",
         "Something inside changed in the last 30 day(s)."},
        {{unmodifiedForDays, {}},
         "Nothing inside changed in the last 0 day(s).",
         "Something inside changed in the last 0 day(s)."},
        {{noDatabaseFiles, {}},
         "It contains no database files.",
         "It contains database files, which do not fit this description."},
        {{noSourceControl, {}},
         "It contains no version-control repository.",
         "It contains a version-control repository, which does not fit this description."},
        {{noCredentialFiles, 4},
         "It contains nothing that looks like credentials or keys.",
         "It contains files that look like credentials or keys."},
        {{isDirectory, {}}, "It is a folder.", "This is not a folder, so the entry does not apply."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.requirement.explanation(), c.met);
        EXPECT_EQ(c.requirement.failureExplanation(), c.failed);
    }
}

TEST(KnowledgeRequirement, ComparesDaysOnlyWhenBothArePresent) {
    using enum KnowledgeRequirement::Kind;
    // Days take part in the comparison even for a kind whose wording ignores them. The extra
    // parentheses keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_NE((KnowledgeRequirement{isDirectory, 3}), (KnowledgeRequirement{isDirectory, std::nullopt}));
    EXPECT_EQ((KnowledgeRequirement{isDirectory, 3}), (KnowledgeRequirement{isDirectory, 3}));
    // A null number of days reads as none at all, and so equals a requirement built without it.
    EXPECT_EQ(json::decode<KnowledgeRequirement>(json::parse(R"({"kind": "isDirectory", "days": null})")),
              (KnowledgeRequirement{isDirectory, std::nullopt}));
    // The kind is required and matched by exact case. Days must be a whole number: 1.5 is refused,
    // not cut to 1. An array in place of the object fails too.
    for (const char* bad :
         {R"({"days": 3})", R"({"kind": "IsDirectory"})", R"({"kind": "isDirectory", "days": "3"})",
          R"({"kind": "isDirectory", "days": 1.5})", R"([])"})
        EXPECT_THROW(json::decode<KnowledgeRequirement>(json::parse(bad)), DecodingError) << bad;
}

} // namespace
} // namespace sorvik

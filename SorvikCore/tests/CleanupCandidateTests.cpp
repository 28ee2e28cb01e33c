/*
 * Checks a cleanup candidate from construction to stored JSON and back, along with the groups that
 * candidates are sorted into. Tests start from a bare or a full set of fields and pass it to the
 * constructor, which derives the identity from the path. Reading takes the identity from the
 * record instead, and refuses a record that lacks one of the keys written for every candidate. The
 * last test ties each group to its name, texts and place in the table.
 */
#include "JsonExpectations.hpp"
#include "SorvikCore/CleanupCandidate.hpp"

#include <gtest/gtest.h>
#include <set>

namespace sorvik {
namespace {

ClassificationResult verdict(SafetyLevel level) {
    return ClassificationResult({.category = FileCategory::buildOutputs,
                                 .safetyLevel = level,
                                 .confidence = 0.7,
                                 .riskScore = 0.2,
                                 .explanation = "Build products.",
                                 .recommendedAction = RecommendedAction::moveToTrash,
                                 .ruleIdentifier = "dev.derivedData"});
}

// The node ID, both dates and the duplicate group stay unset, which keeps their keys out of the
// JSON.
CleanupCandidate::Fields bareFields() {
    return CleanupCandidate::Fields{.url = "/Users/me/Library/Developer/Xcode/DerivedData",
                                    .name = "DerivedData",
                                    .kind = NodeKind::directory,
                                    .allocatedBytes = 12'000'000'000,
                                    .logicalBytes = 11'500'000'000,
                                    .classification = verdict(SafetyLevel::lowRisk),
                                    .group = SuggestionGroup::developerArtifacts};
}

CleanupCandidate::Fields fullFields() {
    auto fields = bareFields();
    // Above 2147483647, the largest signed 32-bit value, so handling the ID as a signed int would
    // show up in the round trip.
    fields.nodeID = NodeID(4'000'000'000U);
    // Holds characters that a URL has to escape. The hex escapes are the two UTF-8 bytes of one
    // letter. C++ lets a hex escape run on over any hex digits that follow, so the space after it
    // matters.
    fields.url = "/Users/me/Pictures/caf\xC3\xA9 #1 100%.jpg";
    fields.kind = NodeKind::file;
    fields.modifiedAt = Date{-5};
    fields.accessedAt = Date{720000000.5};
    fields.appearsActivelyUsed = true;
    fields.duplicateGroupID = "9F86D081884C7D65";
    fields.group = SuggestionGroup::duplicates;
    return fields;
}

TEST(CleanupCandidate, RecordsRoundTripWithTheirExactKeys) {
    const std::set<std::string> always{"id",
                                       "url",
                                       "name",
                                       "kind",
                                       "allocatedBytes",
                                       "logicalBytes",
                                       "classification",
                                       "group",
                                       "appearsActivelyUsed"};
    auto all = always;
    all.insert({"nodeID", "modifiedAt", "accessedAt", "duplicateGroupID"});
    auto folderFields = bareFields();
    // The slash stays in url but not in id, and the round trip has to bring back both.
    folderFields.url = "/Users/me/Library/Caches/";
    const CleanupCandidate bare(bareFields()), full(fullFields()), folder(folderFields);

    // The rows refer to the candidates above without copying them, so those must outlive the
    // table.
    const struct {
        const char* name;
        const CleanupCandidate& candidate;
        std::set<std::string> keys;
    } cases[] = {
        {"bare", bare, always}, {"full", full, all}, {"folder with a trailing slash", folder, always}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Json written = c.candidate;
        EXPECT_EQ(keysOf(written), c.keys);
        EXPECT_EQ(json::decode<CleanupCandidate>(json::parse(written.dump())), c.candidate);
    }
    const Json written = full;
    EXPECT_EQ(written["nodeID"], 4'000'000'000U);
    EXPECT_EQ(written["kind"], "file");
    EXPECT_EQ(written["group"], "duplicates");
    // Escaping goes byte by byte: the accented letter becomes %C3%A9, the space %20, the hash %23
    // and the percent sign %25. A bare hash would start a URL fragment and cut the name short. The
    // id keeps the plain path.
    EXPECT_EQ(written["url"], "file:///Users/me/Pictures/caf%C3%A9%20%231%20100%25.jpg");
    EXPECT_EQ(written["id"], "/Users/me/Pictures/caf\xC3\xA9 #1 100%.jpg");
    EXPECT_EQ(written["classification"]["safetyLevel"], 1);
}

TEST(CleanupCandidate, ReadsTheIdentityAsWritten) {
    Json json = CleanupCandidate(bareFields());
    // The stored identity wins over the one the url would give, so a reader must not assume that
    // the two agree.
    json["id"] = "/somewhere/else";
    const auto read = json::decode<CleanupCandidate>(json);
    EXPECT_EQ(read.id(), "/somewhere/else");
    EXPECT_EQ(read.url(), "/Users/me/Library/Developer/Xcode/DerivedData");
}

TEST(CleanupCandidate, ReadingIsStrict) {
    const Json valid = CleanupCandidate(fullFields());
    // Null is accepted for the four optional keys and reads as absent, and an unknown key is
    // ignored. Strictness concerns the other keys and the types.
    auto withNulls = valid;
    for (const char* key : {"nodeID", "modifiedAt", "accessedAt", "duplicateGroupID"})
        withNulls[key] = nullptr;
    withNulls["extra"] = true;
    const auto read = json::decode<CleanupCandidate>(withNulls);
    EXPECT_FALSE(read.nodeID());
    EXPECT_FALSE(read.modifiedAt());
    EXPECT_FALSE(read.accessedAt());
    EXPECT_FALSE(read.duplicateGroupID());

    // The constructor takes a plain path, but the stored url must be a file URL, so both a web
    // address and a bare path are refused. 4294967296 is 2 to the power 32, one more than an
    // unsigned 32-bit ID can hold. Sizes must be whole numbers, and 1 does not pass for true.
    const JsonFault faults[] = {
        {"id", nullptr},
        {"url", nullptr},
        {"name", nullptr},
        {"kind", nullptr},
        {"allocatedBytes", nullptr},
        {"logicalBytes", nullptr},
        {"classification", nullptr},
        {"group", nullptr},
        {"appearsActivelyUsed", nullptr},
        {"group", "safe"},
        {"group", "SafeCleanup"},
        {"kind", "Directory"},
        {"url", "https://example.com/file"},
        {"url", "/Users/me/file"},
        {"nodeID", -1},
        {"nodeID", 4294967296},
        {"allocatedBytes", "12"},
        {"allocatedBytes", 1.5},
        {"classification", {{"category", "caches"}}},
        {"duplicateGroupID", 3},
        {"appearsActivelyUsed", 1},
    };
    expectFaultsRefused<CleanupCandidate>(valid, faults);
}

// Trailing slashes are dropped, however many there are, so that two spellings of one folder share
// an identity. The root is the exception, as stripping its slash would leave nothing. The url
// stays as given.
TEST(CleanupCandidate, TakesItsIdentityFromThePath) {
    const struct {
        const char* url;
        const char* id;
    } cases[] = {
        {"/Users/me/Library/Caches/", "/Users/me/Library/Caches"},
        {"/Users/me/Library/Caches", "/Users/me/Library/Caches"},
        {"/", "/"},
        {"/tmp//", "/tmp"},
    };
    for (const auto& c : cases) {
        auto fields = bareFields();
        fields.url = c.url;
        const CleanupCandidate candidate(fields);
        EXPECT_EQ(candidate.id(), c.id) << c.url;
        EXPECT_EQ(candidate.url(), c.url);
    }
}

TEST(CleanupCandidate, ComparesEveryFieldAndDerivesLevelAndCategory) {
    const CleanupCandidate candidate(bareFields());
    auto used = bareFields();
    used.appearsActivelyUsed = true;
    // The same path gives the same identity even when other fields differ, so equal ids do not
    // mean equal candidates.
    EXPECT_EQ(CleanupCandidate(used).id(), candidate.id());
    EXPECT_NE(CleanupCandidate(used), candidate);
    auto sized = bareFields();
    sized.allocatedBytes = -1; // sizes are stored as given
    EXPECT_EQ(CleanupCandidate(sized).allocatedBytes(), -1);
    EXPECT_NE(CleanupCandidate(sized), candidate);
    EXPECT_EQ(candidate, CleanupCandidate(bareFields()));
    // Level and category are not fields of the candidate; they come from its classification.
    EXPECT_EQ(candidate.safetyLevel(), SafetyLevel::lowRisk);
    EXPECT_EQ(candidate.category(), FileCategory::buildOutputs);
}

TEST(SuggestionGroup, HasTextsSymbolsAndExactNames) {
    const struct {
        SuggestionGroup group;
        const char *name, *title, *subtitle, *symbol;
    } cases[] = {
        {SuggestionGroup::safeCleanup, "safeCleanup", "Safe Cleanup",
         "Regenerable data such as caches and old logs.", "sparkles"},
        {SuggestionGroup::reviewRecommended, "reviewRecommended", "Review Recommended",
         "Probably removable, but only you can confirm.", "eye"},
        {SuggestionGroup::largeButImportant, "largeButImportant", "Large but Important",
         "Big items that likely matter. Consider archiving instead of removing.", "star"},
        {SuggestionGroup::duplicates, "duplicates", "Duplicates",
         "Identical copies of the same file. Keep at least one.", "square.on.square"},
        {SuggestionGroup::developerArtifacts, "developerArtifacts", "Developer Artifacts",
         "Build outputs and dependencies that tools can recreate.", "hammer"},
        {SuggestionGroup::unknownItems, "unknownItems", "Unknown Items",
         "Large items Sorvik could not identify.", "questionmark.diamond"},
    };
    // Steps through the table's own list beside the rows, so the order of the groups is checked as
    // well as their texts.
    std::size_t position = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(suggestionGroupTable.allCases()[position++], c.group);
        EXPECT_EQ(rawValue(c.group), c.name);
        EXPECT_EQ(suggestionGroupFromRawValue(c.name), c.group);
        EXPECT_EQ(title(c.group), c.title);
        EXPECT_EQ(subtitle(c.group), c.subtitle);
        EXPECT_EQ(symbolName(c.group), c.symbol);
        EXPECT_EQ(Json(c.group), Json(c.name));
    }
    // Near misses such as a shortened or capitalised name give nullopt and do not fall back to
    // unknownItems.
    for (const char* bad : {"safe", "SafeCleanup", "unknown", ""})
        EXPECT_EQ(suggestionGroupFromRawValue(bad), std::nullopt) << bad;
}

} // namespace
} // namespace sorvik

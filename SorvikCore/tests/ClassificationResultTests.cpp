/*
 * Checks how a classification verdict is built, limited, stored and described. Small builders
 * start from one valid set of fields, change what a test cares about and pass it to the
 * constructor, which clamps scores, mends non-finite ones and limits the action by the safety
 * level. Decoding from JSON skips those corrections, so some tests contrast the two routes: a
 * built value is normalised, a read value stays as written. Later tests derive new results with
 * adjusted(), where the level also sets a minimum risk. The last test covers the evidence entries
 * that results carry.
 */
#include "JsonExpectations.hpp"
#include "SorvikCore/ClassificationResult.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <set>

namespace sorvik {
namespace {

using enum SafetyLevel;
using Action = RecommendedAction;

// NaN is unequal even to itself, so the tables below use it as input and compare with the finite
// value stored for it. Expecting NaN through EXPECT_EQ would fail on a match too.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Leaves categoryPath and the other optional fields unset, so that defaults show through. It
// returns the fields and not a finished result, because the corrections happen in the constructor
// and a test has to make its changes before that.
ClassificationResult::Fields basic() {
    return ClassificationResult::Fields{.category = FileCategory::caches,
                                        .safetyLevel = safe,
                                        .confidence = 0.9,
                                        .riskScore = 0.1,
                                        .explanation = "A cache.",
                                        .recommendedAction = Action::moveToTrash,
                                        .ruleIdentifier = "caches.user"};
}

// The action given may differ from the one stored: the constructor limits it by the level, so
// highRisk with moveToTrash holds archive.
ClassificationResult result(SafetyLevel level, Action action) {
    auto fields = basic();
    fields.safetyLevel = level;
    fields.recommendedAction = action;
    return ClassificationResult(fields);
}

// Keeps the safe level and moveToTrash from basic(), so neither gets in the way when scores are
// tested. Scores outside 0 to 1 are accepted input: 1.3 is stored as 1.
ClassificationResult withScores(double confidence, double risk) {
    auto fields = basic();
    fields.confidence = confidence;
    fields.riskScore = risk;
    return ClassificationResult(fields);
}

// Fills the fields that basic() leaves unset, so that the optional keys appear in the JSON. A new
// optional field needs a value here as well, or the key and round-trip checks would not exercise
// it.
ClassificationResult full() {
    auto fields = basic();
    fields.categoryPath = std::vector<std::string>{"Caches", "Example"};
    fields.evidence = {{Evidence::Kind::size, "12 GB", 0.1, -0.05},
                       {Evidence::Kind::owner, "Example", 0, 0.2}};
    fields.origin = "Example";
    fields.isReproducible = true;
    fields.providerIdentifier = "knowledge";
    fields.appearsActivelyUsed = true;
    // Uuid::parse yields an optional. The id of a source takes the dereferenced value, which
    // requires a valid literal, whereas knowledgeEntryID below is optional itself and takes the
    // result as it is.
    fields.sourceReferences = {SourceReference{.id = *Uuid::parse("00000000-0000-4000-8000-000000000001"),
                                               .title = "Docs",
                                               .url = "https://example.com/docs",
                                               .publisher = "Example",
                                               .tier = EvidenceTier::vendorDocumentation,
                                               .retrievedAt = Date{1}}};
    fields.knowledgeEntryID = Uuid::parse("00000000-0000-4000-8000-000000000002");
    fields.evidenceTier = EvidenceTier::vendorDocumentation;
    fields.lastVerifiedAt = Date{700000000};
    fields.knowledge =
        KnowledgeAssessment{.packIdentifier = "builtin", .packVersion = 3, .isCommunityOnly = true};
    return ClassificationResult(fields);
}

// The key sets are compared whole, so an extra key fails just as a missing one does. Fourteen keys
// are written even for a bare result. The other four are left out when they hold no value, not
// written as null.
TEST(ClassificationResult, RecordsRoundTripWithTheirExactKeys) {
    const std::set<std::string> always{"category",         "categoryPath",       "safetyLevel",
                                       "confidence",       "riskScore",          "explanation",
                                       "evidence",         "recommendedAction",  "ruleIdentifier",
                                       "isReproducible",   "providerIdentifier", "appearsActivelyUsed",
                                       "sourceReferences", "evidenceTier"};
    auto all = always;
    all.insert({"origin", "knowledgeEntryID", "lastVerifiedAt", "knowledge"});
    const ClassificationResult bare(basic());
    const auto rich = full();
    // Impacts are changes, not scores: the risk impact of 1.5 lies outside 0 to 1 and must still
    // come back unchanged.
    const Evidence line{Evidence::Kind::userFeedback, "You said so", -0.25, 1.5};

    // readsBack is worked out while the table is built, by way of dump() and parse(). The values
    // thus pass through real JSON text, and digits lost in formatting a number would show up as an
    // inequality.
    const struct {
        const char* name;
        Json written;
        std::set<std::string> keys;
        bool readsBack;
    } cases[] = {
        {"bare result", bare, always,
         json::decode<ClassificationResult>(json::parse(Json(bare).dump())) == bare},
        {"full result", rich, all,
         json::decode<ClassificationResult>(json::parse(Json(rich).dump())) == rich},
        {"evidence",
         line,
         {"kind", "summary", "confidenceImpact", "riskImpact"},
         json::decode<Evidence>(json::parse(Json(line).dump())) == line},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keysOf(c.written), c.keys);
        EXPECT_TRUE(c.readsBack);
    }
    // The level is stored as a number, 0 for safe, while category, action, tier and evidence kind
    // are stored as names. Renumbering or renaming them would change the meaning of existing
    // records or make them unreadable.
    const Json written = rich;
    EXPECT_EQ(written["category"], "caches");
    EXPECT_EQ(written["safetyLevel"], 0);
    EXPECT_EQ(written["recommendedAction"], "moveToTrash");
    EXPECT_EQ(written["evidenceTier"], "vendorDocumentation");
    EXPECT_EQ(written["evidence"][0]["kind"], "size");
    EXPECT_EQ(written["knowledgeEntryID"], "00000000-0000-4000-8000-000000000002");
}

// The text holds the seven required keys, a null origin and one unknown key. Null counts as
// absent, the unknown key is passed over, and the remaining fields fall back to their defaults.
TEST(ClassificationResult, ReadingIsLenientWithTheDefaults) {
    const auto json = json::parse(R"({"category": "logs", "safetyLevel": 2, "confidence": 1.5,
        "riskScore": -0.5, "explanation": "Old logs.", "recommendedAction": "moveToTrash",
        "ruleIdentifier": "logs.old", "origin": null, "somethingElse": [1]})");
    const auto read = json::decode<ClassificationResult>(json);
    // The missing path is derived from the category, so logs gives a single element, Logs.
    EXPECT_EQ(read.categoryPath(), std::vector<std::string>{"Logs"});
    EXPECT_TRUE(read.evidence().empty());
    EXPECT_FALSE(read.origin());
    EXPECT_FALSE(read.knowledgeEntryID());
    EXPECT_FALSE(read.lastVerifiedAt());
    EXPECT_FALSE(read.knowledge());
    EXPECT_FALSE(read.isReproducible());
    EXPECT_FALSE(read.appearsActivelyUsed());
    EXPECT_EQ(read.providerIdentifier(), "heuristic");
    EXPECT_TRUE(read.sourceReferences().empty());
    EXPECT_EQ(read.evidenceTier(), EvidenceTier::modelInference);
    // Stored values stay as written: neither clamped nor forced.
    EXPECT_EQ(read.confidence(), 1.5);
    // The constructor would have turned the two scores into 1 and 0, so a decoder that passed them
    // through it would fail here.
    EXPECT_EQ(read.riskScore(), -0.5);
    EXPECT_EQ(read.recommendedAction(), Action::moveToTrash);

    // A list that is present but empty stays empty, as the default path is for a missing key.
    // Treating empty as missing would bring Logs back.
    auto emptyPath = json;
    emptyPath["categoryPath"] = Json::array();
    EXPECT_TRUE(json::decode<ClassificationResult>(emptyPath).categoryPath().empty());
}

TEST(ClassificationResult, ReadingFailsOnMissingRequiredKeysWrongTypesAndUnknownCases) {
    const Json valid = full();
    // Optional keys may be absent, but one that is present must be well formed: a bad evidenceTier
    // or knowledgeEntryID is an error, not a reason to use the default. Names match by case, so
    // Caches and Size fail where caches and size pass. The level must be a known number, which
    // rules out both the name safe and 9. Nested records have required keys as well, as the
    // evidence entry without riskImpact shows.
    const JsonFault faults[] = {
        {"category", nullptr},
        {"safetyLevel", nullptr},
        {"confidence", nullptr},
        {"riskScore", nullptr},
        {"explanation", nullptr},
        {"recommendedAction", nullptr},
        {"ruleIdentifier", nullptr},
        {"category", "Caches"},
        {"safetyLevel", "safe"},
        {"safetyLevel", 9},
        {"recommendedAction", "trash"},
        {"evidenceTier", "inference"},
        {"confidence", "high"},
        {"categoryPath", "Caches"},
        {"evidence", {{{"kind", "size"}, {"summary", "x"}, {"confidenceImpact", 0}}}},
        {"evidence", {{{"kind", "Size"}, {"summary", "x"}, {"confidenceImpact", 0}, {"riskImpact", 0}}}},
        {"isReproducible", "yes"},
        {"providerIdentifier", 1},
        {"knowledgeEntryID", "nope"},
        {"lastVerifiedAt", "today"},
        {"knowledge", {{"packIdentifier", "x"}}},
        {"sourceReferences", {{{"id", "nope"}}}},
    };
    expectFaultsRefused<ClassificationResult>(valid, faults);
}

// Finite values move to the nearer end of 0 to 1. Non-finite ones go to the cautious end whatever
// their sign: confidence 0, risk 1. Plus infinity as confidence therefore stores 0, so the finite
// check has to come before the clamp, which would give 1. Negative zero compares equal to 0, so
// that row does not tell which sign is stored.
TEST(ClassificationResult, ClampsScoresAndMendsNonFiniteOnes) {
    const struct {
        double confidence, risk;
        double storedConfidence, storedRisk;
    } cases[] = {
        {1.3, -0.2, 1, 0},          {0.4, 0.6, 0.4, 0.6},         {nan, nan, 0, 1},
        {infinity, infinity, 0, 1}, {-infinity, -infinity, 0, 1}, {-0.0, 1.0, 0, 1},
    };
    for (const auto& c : cases) {
        const auto built = withScores(c.confidence, c.risk);
        EXPECT_EQ(built.confidence(), c.storedConfidence) << c.confidence;
        EXPECT_EQ(built.riskScore(), c.storedRisk) << c.risk;
    }
}

// The level limits how far the action may go, and an action already within the limit is left
// alone. Thus highRisk turns both moveToTrash and review into archive but leaves ignore and keep.
// The limit works one way: safe with protected_ stays protected_, because a low level does not
// loosen a stricter action.
TEST(ClassificationResult, LimitsTheActionByTheSafetyLevel) {
    const struct {
        SafetyLevel level;
        Action given, stored;
    } cases[] = {
        {reviewRequired, Action::moveToTrash, Action::review},
        {reviewRequired, Action::archive, Action::archive},
        {unknown, Action::moveToTrash, Action::review},
        {unknown, Action::ignore, Action::ignore},
        {highRisk, Action::moveToTrash, Action::archive},
        {highRisk, Action::review, Action::archive},
        {highRisk, Action::ignore, Action::ignore},
        {highRisk, Action::keep, Action::keep},
        {protected_, Action::ignore, Action::protected_},
        {protected_, Action::moveToTrash, Action::protected_},
        {safe, Action::protected_, Action::protected_},
        {safe, Action::moveToTrash, Action::moveToTrash},
        {lowRisk, Action::moveToTrash, Action::moveToTrash},
    };
    for (const auto& c : cases)
        EXPECT_EQ(result(c.level, c.given).recommendedAction(), c.stored)
            << name(c.level) << " " << rawValue(c.given);
}

TEST(ClassificationResult, DefaultsTheCategoryPath) {
    EXPECT_EQ(ClassificationResult(basic()).categoryPath(), std::vector<std::string>{"Caches"});
    // The field is optional, which separates unset from empty: unset gives the name of the
    // category, while an empty list is kept.
    auto fields = basic();
    fields.categoryPath = std::vector<std::string>{};
    EXPECT_TRUE(ClassificationResult(fields).categoryPath().empty());
    EXPECT_EQ(ClassificationResult().categoryPath(), std::vector<std::string>{"Unknown"});
}

TEST(ClassificationResult, BandsAtTheirBounds) {
    // A bound belongs to the band above it, so the rows come in pairs around each cut: 0.7499 is
    // moderate confidence, 0.75 is high. Confidence is cut at 0.45 and 0.75, risk at 0.25, 0.55
    // and 0.8, so the same score can sit in different places on the two scales: 0.25 is low
    // confidence but moderate risk.
    const struct {
        double score;
        ConfidenceBand confidence;
        RiskBand risk;
    } cases[] = {
        {0, ConfidenceBand::low, RiskBand::minimal},
        {0.2499, ConfidenceBand::low, RiskBand::minimal},
        {0.25, ConfidenceBand::low, RiskBand::moderate},
        {0.4499, ConfidenceBand::low, RiskBand::moderate},
        {0.45, ConfidenceBand::moderate, RiskBand::moderate},
        {0.5499, ConfidenceBand::moderate, RiskBand::moderate},
        {0.55, ConfidenceBand::moderate, RiskBand::elevated},
        {0.7499, ConfidenceBand::moderate, RiskBand::elevated},
        {0.75, ConfidenceBand::high, RiskBand::elevated},
        {0.7999, ConfidenceBand::high, RiskBand::elevated},
        {0.8, ConfidenceBand::high, RiskBand::severe},
        {1, ConfidenceBand::high, RiskBand::severe},
        {nan, ConfidenceBand::high, RiskBand::severe},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(confidenceBandForScore(c.score), c.confidence) << c.score;
        EXPECT_EQ(riskBandForScore(c.score), c.risk) << c.score;
        // NaN is tried on the free functions alone, where it lands in the top bands. In a built
        // result the constructor has already replaced it with confidence 0 and risk 1, so the
        // confidence band would be low, not the high in the table.
        if (!std::isnan(c.score)) {
            const auto built = withScores(c.score, c.score);
            EXPECT_EQ(built.confidenceBand(), c.confidence) << c.score;
            EXPECT_EQ(built.riskBand(), c.risk) << c.score;
        }
    }
    // Names are matched by case, and a failed lookup gives nullopt instead of throwing.
    EXPECT_EQ(confidenceBandFromRawValue("moderate"), ConfidenceBand::moderate);
    EXPECT_EQ(riskBandFromRawValue("Severe"), std::nullopt);
    EXPECT_EQ(Json(RiskBand::elevated), "elevated");
    EXPECT_EQ(json::decode<ConfidenceBand>(Json("high")), ConfidenceBand::high);
}

TEST(ClassificationResult, DescribesConfidenceAndRiskWithTheStoredBand) {
    // The band comes from the stored score, the percentage from rounding it, so the two can seem
    // to disagree: 0.748 prints as 75% yet is moderate, while 0.75 prints the same figure as high.
    // Choosing the band from the rounded figure would break these rows. 0.005 is half a percent
    // and rounds up to 1%.
    const struct {
        double confidence;
        const char* text;
    } confidences[] = {
        {0.444, "Low confidence (44%): Sorvik is mostly guessing. Check it yourself."},
        {0.45, "Moderate confidence (45%): the evidence points one way, but is not conclusive."},
        {0.748, "Moderate confidence (75%): the evidence points one way, but is not conclusive."},
        {0.75, "High confidence (75%): the location and naming strongly indicate what this is."},
        {0.005, "Low confidence (1%): Sorvik is mostly guessing. Check it yourself."},
    };
    for (const auto& c : confidences)
        EXPECT_EQ(withScores(c.confidence, 0).confidenceDescription(), c.text);

    // The same holds at the risk bounds: 0.249 and 0.25 both print 25%, the first as minimal, the
    // second as moderate.
    const struct {
        double risk;
        const char* text;
    } risks[] = {
        {0.249, "Minimal risk (25%): removing it is unlikely to lose anything you need."},
        {0.25, "Moderate risk (25%): removing it may have side effects."},
        {0.549, "Moderate risk (55%): removing it may have side effects."},
        {0.55, "Elevated risk (55%): this may hold data you care about."},
        {0.799, "Elevated risk (80%): this may hold data you care about."},
        {0.8, "Severe risk (80%): removing it could break apps or lose data."},
        {1, "Severe risk (100%): removing it could break apps or lose data."},
    };
    for (const auto& c : risks)
        EXPECT_EQ(withScores(0, c.risk).riskDescription(), c.text);
}

TEST(ClassificationResult, DescribesDecodedValuesOutOfRange) {
    // The scores are put into the JSON because the constructor would clamp them before they could
    // be described.
    auto json = Json(ClassificationResult(basic()));
    // The percentage is not held to 0 to 100, so 1.5 reads 150%. It is bounded before it becomes
    // an integer, though: 1e300 fits no 64-bit integer, and converting such a double is undefined
    // in C++. The figure printed is 2 to the power 62, with the sign kept.
    const struct {
        double confidence, risk;
        const char *confidenceText, *riskText;
    } cases[] = {
        {1.5, -0.5, "High confidence (150%): the location and naming strongly indicate what this is.",
         "Minimal risk (-50%): removing it is unlikely to lose anything you need."},
        {1e300, -1e300,
         "High confidence (4611686018427387904%): the location and naming strongly indicate what this is.",
         "Minimal risk (-4611686018427387904%): removing it is unlikely to lose anything you need."},
    };
    for (const auto& c : cases) {
        json["confidence"] = c.confidence;
        json["riskScore"] = c.risk;
        const auto read = json::decode<ClassificationResult>(json);
        EXPECT_EQ(read.confidenceDescription(), c.confidenceText);
        EXPECT_EQ(read.riskDescription(), c.riskText);
    }
}

TEST(ClassificationResult, AdjustsWithFurtherEvidenceALevelAndANote) {
    const auto start = withScores(0.5, 0.1);
    // With nothing to apply the result must be equal in every field. The minimum risk of the safe
    // level, 0.045 in the table below, is under 0.1 and so leaves the score alone.
    EXPECT_EQ(start.adjusted({}, std::nullopt, std::nullopt), start);

    // A level passed in can raise the current one but not lower it, so asking for reviewRequired
    // here has no effect.
    const auto high = result(highRisk, Action::keep);
    const auto kept = high.adjusted({}, reviewRequired, std::nullopt);
    EXPECT_EQ(kept.safetyLevel(), highRisk);
    EXPECT_EQ(kept.recommendedAction(), Action::keep);

    // No evidence is given, yet the risk climbs from 0.1 to 0.765, the minimum that comes with
    // highRisk. The new level also limits the inherited moveToTrash to archive.
    const auto raised = start.adjusted({}, highRisk, std::nullopt);
    EXPECT_EQ(raised.safetyLevel(), highRisk);
    EXPECT_DOUBLE_EQ(raised.riskScore(), 0.765);
    EXPECT_EQ(raised.recommendedAction(), Action::archive);

    const Evidence up{Evidence::Kind::activity, "Used today", 0.3, 0.2};
    const Evidence down{Evidence::Kind::userFeedback, "Reported wrong", -0.1, 0.05};
    // Impacts are added to the old scores: 0.5 + 0.3 - 0.1 is 0.7, and 0.1 + 0.2 + 0.05 is 0.35.
    // Such sums are not exact in binary, hence the comparison that allows a tiny difference. The
    // note follows the old explanation after a space.
    const auto shifted = start.adjusted({up, down}, std::nullopt, "Checked again.");
    EXPECT_DOUBLE_EQ(shifted.confidence(), 0.7);
    EXPECT_DOUBLE_EQ(shifted.riskScore(), 0.35);
    EXPECT_EQ(shifted.explanation(), "A cache. Checked again.");
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(shifted.evidence(), (std::vector<Evidence>{up, down}));
    EXPECT_EQ(shifted.safetyLevel(), safe);
    EXPECT_EQ(shifted.ruleIdentifier(), start.ruleIdentifier());
    EXPECT_EQ(shifted.categoryPath(), start.categoryPath());

    // Here the level, not 0, is the lower bound of the risk: 0.1 - 2 is -1.9, which safe lifts to
    // 0.045, and 0.1 - 0.5 under reviewRequired ends at 0.45. The constructor has no such minimum
    // and stores -0.2 as 0 for a safe result. Non-finite sums must be caught before the minimum
    // applies: minus infinity gives risk 1, where taking the minimum first would leave 0.045.
    const struct {
        const char* name;
        double confidenceImpact, riskImpact;
        std::optional<SafetyLevel> level;
        double confidence, risk;
    } bounds[] = {
        {"past one", 0.9, 2, std::nullopt, 1, 1},
        {"below zero", -0.9, -2, std::nullopt, 0, 0.045},
        {"below the floor of review", 0, -0.5, reviewRequired, 0.5, 0.45},
        {"protected", 0, 0, protected_, 0.5, 0.9},
        {"not a number", nan, nan, std::nullopt, 0, 1},
        {"infinite", infinity, -infinity, std::nullopt, 0, 1},
    };
    for (const auto& b : bounds) {
        const auto adjusted = start.adjusted(
            {{Evidence::Kind::heuristic, "x", b.confidenceImpact, b.riskImpact}}, b.level, std::nullopt);
        EXPECT_DOUBLE_EQ(adjusted.confidence(), b.confidence) << b.name;
        EXPECT_DOUBLE_EQ(adjusted.riskScore(), b.risk) << b.name;
    }
}

// One flag does not imply the other: full() sets isCommunityOnly, and isCommunityInformed stays
// false. Code that cares about either has to ask both. Without a knowledge assessment both are
// false.
TEST(ClassificationResult, TellsWhetherKnowledgeCameFromTheCommunity) {
    EXPECT_FALSE(ClassificationResult(basic()).isCommunityInformed());
    EXPECT_FALSE(ClassificationResult(basic()).isCommunityOnly());
    EXPECT_TRUE(full().isCommunityOnly());
    EXPECT_FALSE(full().isCommunityInformed());
}

TEST(Evidence, NamesItsKindsAndIdentity) {
    // The identity joins the raw name of the kind and the summary with a bar; the impacts are not
    // part of it.
    EXPECT_EQ((Evidence{Evidence::Kind::size, "12 GB", 0, 0}.id()), "size|12 GB");
    const auto kinds = evidenceKindTable.allCases();
    EXPECT_EQ(kinds.front(), Evidence::Kind::location);
    EXPECT_EQ(kinds.back(), Evidence::Kind::userFeedback);
    const struct {
        Evidence::Kind kind;
        const char *name, *symbol;
    } cases[] = {
        {Evidence::Kind::location, "location", "folder"},
        {Evidence::Kind::typeIdentifier, "typeIdentifier", "doc"},
        {Evidence::Kind::activity, "activity", "waveform.path.ecg"},
        {Evidence::Kind::size, "size", "externaldrive"},
        {Evidence::Kind::siblingMarker, "siblingMarker", "square.stack.3d.up"},
        {Evidence::Kind::hardLink, "hardLink", "link.badge.plus"},
        {Evidence::Kind::runningApplication, "runningApplication", "app.badge.checkmark"},
        {Evidence::Kind::provider, "provider", "cpu"},
        {Evidence::Kind::knowledgeBase, "knowledgeBase", "books.vertical"},
        {Evidence::Kind::userFeedback, "userFeedback", "hand.thumbsup"},
    };
    // Names are checked in both directions, so a kind written to JSON is found again under the
    // same text.
    for (const auto& c : cases) {
        EXPECT_EQ(rawValue(c.kind), c.name);
        EXPECT_EQ(symbolName(c.kind), c.symbol);
        EXPECT_EQ(evidenceKindFromRawValue(c.name), c.kind);
    }
    EXPECT_EQ(evidenceKindFromRawValue("Size"), std::nullopt);
    // Kind and summary agree and the risk impact differs, so equality looks at more than the
    // identity does.
    EXPECT_NE((Evidence{Evidence::Kind::size, "x", 0, 0}), (Evidence{Evidence::Kind::size, "x", 0, 0.1}));
}

} // namespace
} // namespace sorvik

/*
 * Checks how knowledge entries and the user's feedback shape a verdict about a file or folder. A
 * provider is made from entries, feedback and a system version; classify() builds a verdict from
 * the matching entry, refine() adjusts a verdict the rules already gave, and assess() returns the
 * matches, conflicts and notes behind it. The helpers supply a base verdict and a context with
 * known numbers, from which the expected scores are worked out. The current time is passed in, so
 * ages do not depend on the clock, except in the last test, which uses the built-in pack and
 * rules.
 */
#include "SorvikClassification/BuiltInRules.hpp"
#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikClassification/ClassificationProviderError.hpp"
#include "SorvikCore/DateFormatting.hpp"
#include "SorvikCore/Text.hpp"
#include "SorvikKnowledge/KnowledgeBaseClassificationProvider.hpp"
#include "SorvikKnowledge/KnowledgeLoader.hpp"
#include "SorvikTestSupport/KnowledgeFixtures.hpp"

#include <gtest/gtest.h>
#include <map>
#include <thread>

namespace sorvik {
namespace {

namespace kf = KnowledgeFixtures;
using Provider = KnowledgeBaseClassificationProvider;
using Applicability = KnowledgeAssessment::VersionApplicability;
using ConflictKind = KnowledgeAssessment::Conflict::Kind;
using RequirementKind = KnowledgeRequirement::Kind;

constexpr std::string_view home = "/home/me";
// Must name the same folder as home, split into its parts: contexts are located with these, while
// the provider is given the path.
const std::vector<std::string> homeComponents{"home", "me"};
// One day after the fixtures' fixed date, so an entry verified on that date is 1 day old.
const Date now = kf::fixedDate.adding(86'400);
constexpr double day = 86'400;

const std::string tightenedSentence =
    "Sorvik is being more careful than its own rule here because of what its "
    "sources say; review it before removing anything.";
const std::string communityOnly = "This conclusion is based mainly on community reports and has not been "
                                  "confirmed by official documentation. Review before removing.";

// Answers from fixed maps of lower-case identifiers.
class Inventory final : public ApplicationInventory {
public:
    // Identifiers must be entered here in lower case, as the lookups convert only the identifier
    // they are asked for. An application counts as installed only if it has a version in the map
    // below; running is kept apart, so one can run without being listed as installed.
    std::set<std::string> running;
    std::map<std::string, std::string> versions;

    bool isInstalled(std::string_view id) const override { return versions.contains(text::lowercased(id)); }
    bool isRunning(std::string_view id) const override { return running.contains(text::lowercased(id)); }
    std::optional<std::string> applicationName(std::string_view) const override { return std::nullopt; }
    std::set<std::string> installedApplicationNames() const override { return {}; }
    std::optional<std::string> installedVersion(std::string_view id) const override {
        const auto found = versions.find(text::lowercased(id));
        return found == versions.end() ? std::nullopt : std::optional(found->second);
    }
};

// The defaults give a provider without feedback on system version 14.5.0. The pack version 3 is
// what the assessment is later expected to report.
Provider providerOf(std::vector<KnowledgeEntry> entries, std::vector<ClassificationFeedback> feedback = {},
                    std::optional<std::string> systemVersion = "14.5.0") {
    return Provider(kf::base(std::move(entries), 3, KnowledgePackOrigin::bundled, now),
                    FeedbackSnapshot(feedback), home, AccountNames{}, std::move(systemVersion));
}

ClassificationContext contextAt(std::string_view path, NodeKind kind = NodeKind::directory,
                                NodeFlags flags = {}, std::optional<Date> modified = std::nullopt) {
    // A folder needs both the kind and the flag, so the flag is added here and callers pass only
    // what is special about the item, such as a database inside.
    if (kind == NodeKind::directory)
        flags |= NodeFlags::directory;
    return ClassificationContext(ClassificationLocation(path, homeComponents), std::nullopt, kind, flags, 0,
                                 0, modified);
}

// The confidence of 0.6, the default risk of 0.1 and the single evidence line are the starting
// points of the expected values below. A test that changes them must work out its sums again.
ClassificationResult baseVerdict(SafetyLevel level, std::string rule = "cache.user",
                                 FileCategory category = FileCategory::caches, double risk = 0.1) {
    return ClassificationResult({.category = category,
                                 .safetyLevel = level,
                                 .confidence = 0.6,
                                 .riskScore = risk,
                                 .explanation = "Rule explanation.",
                                 .evidence = {{Evidence::Kind::location, "Rule evidence.", 0.1, 0}},
                                 .ruleIdentifier = std::move(rule)});
}

ClassificationResult unknownVerdict() {
    // The engine's own identifier for unmatched items is used together with the unknown level and
    // category, so the verdict looks like one for an item that no rule described. Its risk of 0.6
    // is already above the 0.45 that a review verdict needs.
    return baseVerdict(SafetyLevel::unknown, std::string(ClassificationEngine::unknownRuleIdentifier),
                       FileCategory::unknown, 0.6);
}

ClassificationFeedback feedbackFor(std::string pattern, FeedbackVerdict verdict) {
    // The identifier is built from the pattern before the pattern is moved into its member.
    // Members are initialised in the order written, so the identifier has to stay ahead of the
    // move.
    return ClassificationFeedback{.id = kf::identifier("feedback:" + pattern),
                                  .createdAt = kf::fixedDate,
                                  .genericPattern = std::move(pattern),
                                  .ruleIdentifier = "cache.user",
                                  .verdict = verdict,
                                  .appVersion = "1.0"};
}

// A documented cache entry for ~/.cache/tool unless given another EntrySpec.
kf::EntrySpec tool() {
    return {.title = "Tool cache", .pattern = "~/.cache/tool"};
}

KnowledgeEntry cacheEntry(kf::EntrySpec spec = tool()) {
    return kf::entry(std::move(spec));
}

// Overwrites the title, category, content kind, maximum level and regenerability of the given
// spec, so a caller can vary only the rest, such as the sources, the confidence or the date of
// verification.
KnowledgeEntry settingsEntry(kf::EntrySpec spec = tool()) {
    spec.title = "Tool settings";
    spec.category = FileCategory::applicationSupport;
    spec.contentKind = KnowledgeContentKind::settings;
    spec.maximum = SafetyLevel::highRisk;
    spec.regenerability = Regenerability::none;
    return kf::entry(std::move(spec));
}

// One report from each of two forums on different hosts. Together they count as 2 independent
// sources, which lifts the entry to community consensus.
std::vector<SourceReference> twoForums() {
    auto sources = kf::communitySources(1, "Forum A", "a.example");
    sources.push_back(kf::communitySources(1, "Forum B", "b.example").front());
    return sources;
}

std::vector<std::string> summaries(const std::vector<Evidence>& evidence, std::size_t from = 0) {
    std::vector<std::string> out;
    for (std::size_t i = from; i < evidence.size(); ++i)
        out.push_back(evidence[i].summary);
    return out;
}

TEST(KnowledgeBaseClassificationProviderTests, IdentifiesItselfInBothRoles) {
    const auto provider = providerOf({cacheEntry()});
    // The same object is asked through each of its two interfaces, since callers may hold it as
    // either one.
    const ClassificationProvider& asProvider = provider;
    const ClassificationRefiner& asRefiner = provider;
    EXPECT_EQ(asProvider.identifier(), "knowledge-base");
    EXPECT_EQ(asRefiner.identifier(), "knowledge-base");
}

TEST(KnowledgeBaseClassificationProviderTests, ClassifyFailsWithoutAPrimaryMatch) {
    // Feedback alone, however inaccurate, gives no verdict of knowledge.
    const auto provider =
        providerOf({cacheEntry()}, {feedbackFor("~/.cache/other", FeedbackVerdict::inaccurate)});
    for (const auto* path : {"/home/me/.cache/other", "/home/me/Documents"}) {
        try {
            provider.classify(contextAt(path), {});
            // Reached only if classify returned instead of throwing, so a missing error fails the
            // test with the path that caused it. The first path has feedback and the second has
            // none, and both must end in the same error.
            ADD_FAILURE() << path;
        } catch (const ClassificationProviderError& error) {
            EXPECT_EQ(error, ClassificationProviderError::unavailable(
                                 "No knowledge entry describes this location."));
        }
    }
}

TEST(KnowledgeBaseClassificationProviderTests, ClassifyBuildsAVerdictFromThePrimaryEntryWithinItsCaps) {
    struct Case {
        const char* name;
        KnowledgeEntry entry;
        SafetyLevel level;
        double confidence;
        double risk;
        RecommendedAction action;
        bool reproducible;
    };
    // The level sets the risk: 0.5 for review, 0.6 for unknown, 0.85 for high risk and 1.0 for
    // protected. Confidence stops at 0.7, so 0.9 becomes 0.7 while the settings entry keeps its
    // 0.5. Community consensus is weighted first: 0.8 * 0.7 is 0.56, which is below the cap. An
    // entry never leads to anything milder than a review here, even for a documented cache.
    const Case cases[] = {
        {"documented cache: raised to review, confidence capped",
         cacheEntry(
             {.title = "Tool cache", .pattern = "~/.cache/tool", .confidence = 0.9, .creator = "Tool"}),
         SafetyLevel::reviewRequired, 0.7, 0.5, RecommendedAction::review, true},
        {"community consensus, weighted",
         cacheEntry({.title = "Tool cache",
                     .pattern = "~/.cache/tool",
                     .confidence = 0.8,
                     .maximum = SafetyLevel::reviewRequired,
                     .sources = twoForums()}),
         SafetyLevel::reviewRequired, 0.8 * 0.7, 0.5, RecommendedAction::review, true},
        {"settings: high risk, archived",
         settingsEntry({.title = "Tool settings", .pattern = "~/.cache/tool", .confidence = 0.5}),
         SafetyLevel::highRisk, 0.5, 0.85, RecommendedAction::archive, false},
        {"unknown",
         cacheEntry({.title = "Tool cache", .pattern = "~/.cache/tool", .maximum = SafetyLevel::unknown}),
         SafetyLevel::unknown, 0.7, 0.6, RecommendedAction::review, true},
        {"protected",
         cacheEntry({.title = "Tool cache", .pattern = "~/.cache/tool", .maximum = SafetyLevel::protected_}),
         SafetyLevel::protected_, 0.7, 1.0, RecommendedAction::protected_, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& entry = c.entry;
        const auto result = providerOf({entry}).classify(contextAt("/home/me/.cache/tool"), {});
        EXPECT_EQ(result.category(), entry.category());
        EXPECT_EQ(result.categoryPath(),
                  (std::vector<std::string>{displayName(entry.category()), entry.title()}));
        EXPECT_EQ(result.safetyLevel(), c.level);
        EXPECT_DOUBLE_EQ(result.confidence(), c.confidence);
        EXPECT_DOUBLE_EQ(result.riskScore(), c.risk);
        EXPECT_EQ(result.recommendedAction(), c.action);
        EXPECT_EQ(result.explanation(), entry.purposeSummary());
        EXPECT_EQ(result.origin(), entry.creator());
        // The rule name is made from the first 8 characters of the entry's identifier, so a
        // verdict can be traced back to its entry.
        EXPECT_EQ(result.ruleIdentifier(), "knowledge." + entry.id().string().substr(0, 8));
        EXPECT_EQ(result.isReproducible(), c.reproducible);
        EXPECT_EQ(result.providerIdentifier(), "knowledge-base");
        EXPECT_FALSE(result.appearsActivelyUsed());
        EXPECT_EQ(result.sourceReferences(), entry.sources());
        EXPECT_EQ(result.knowledgeEntryID(), entry.id());
        EXPECT_EQ(result.evidenceTier(), entry.effectiveTier());
        EXPECT_EQ(result.lastVerifiedAt(), entry.lastVerifiedAt());
        ASSERT_TRUE(result.knowledge());
        // The evidence has to be exactly what the static function derives from the stored
        // assessment, so the two cannot tell different stories.
        EXPECT_EQ(result.evidence(), Provider::knowledgeEvidence(*result.knowledge()));
        // Holds in each case, the unknown and protected levels included.
        EXPECT_TRUE(result.knowledge()->recognizedUnknownItem);
    }
}

TEST(KnowledgeBaseClassificationProviderTests, RefineLeavesAnUnknownPlaceWithoutFeedbackUnchanged) {
    const auto provider =
        providerOf({cacheEntry()}, {feedbackFor("~/Documents", FeedbackVerdict::inaccurate)});
    const auto base = baseVerdict(SafetyLevel::safe);
    // The feedback belongs to another folder and the entry to a sibling, so nothing applies. The
    // whole verdict is compared, which shows that not even an evidence line or a knowledge record
    // is added.
    EXPECT_EQ(provider.refine(base, contextAt("/home/me/.cache/other"), nullptr, now), base);
    EXPECT_FALSE(provider.assess(contextAt("/home/me/.cache/other"), &base, nullptr, now));
}

TEST(KnowledgeBaseClassificationProviderTests, InaccurateFeedbackAloneRaisesTheVerdictForReview) {
    const auto provider =
        providerOf({cacheEntry()}, {feedbackFor("~/.cache/other", FeedbackVerdict::inaccurate)});
    const auto base = baseVerdict(SafetyLevel::safe);
    const auto refined = provider.refine(base, contextAt("/home/me/.cache/other"), nullptr, now);

    EXPECT_EQ(refined.safetyLevel(), SafetyLevel::reviewRequired);
    // The base risk of 0.1 is first raised to 0.45, the least a review verdict may have, and the
    // one conflict adds 0.2, which gives 0.65. Confidence stays at the rule's value, as no entry
    // backs the verdict.
    EXPECT_DOUBLE_EQ(refined.riskScore(), 0.45 + 0.2);
    EXPECT_DOUBLE_EQ(refined.confidence(), base.confidence());
    EXPECT_EQ(refined.category(), base.category());
    EXPECT_EQ(refined.explanation(), "Rule explanation. " + tightenedSentence);
    EXPECT_FALSE(refined.knowledgeEntryID());
    // With no entry there is no source to cite, so the tier is the one for inference, both here
    // and in the assessment below.
    EXPECT_EQ(refined.evidenceTier(), EvidenceTier::modelInference);
    ASSERT_TRUE(refined.knowledge());
    const auto& knowledge = *refined.knowledge();
    EXPECT_TRUE(knowledge.matches.empty());
    EXPECT_EQ(knowledge.tier, EvidenceTier::modelInference);
    EXPECT_EQ(knowledge.headline, "No knowledge entry describes this location, so the explanation comes from "
                                  "Sorvik's built-in rules alone.");
    ASSERT_EQ(knowledge.conflicts.size(), 1u);
    EXPECT_EQ(knowledge.conflicts[0].kind, ConflictKind::withUserFeedback);
    EXPECT_TRUE(knowledge.tightenedSafety);
    EXPECT_FALSE(knowledge.recognizedUnknownItem);
    // The rule's own line comes first and the conflict's summary follows. With no match there are
    // no lines about patterns, sources or dates between them. The new line has the kind for user
    // feedback, unlike the lines that come from entries.
    ASSERT_EQ(refined.evidence().size(), 2u);
    EXPECT_EQ(refined.evidence()[1].kind, Evidence::Kind::userFeedback);
    EXPECT_EQ(refined.evidence()[1].summary, knowledge.conflicts[0].summary);
}

TEST(KnowledgeBaseClassificationProviderTests, AccurateFeedbackAddsANoteAndNoConflict) {
    const auto provider =
        providerOf({cacheEntry()}, {feedbackFor("~/.cache/tool", FeedbackVerdict::accurate)});
    const auto base = baseVerdict(SafetyLevel::lowRisk);
    const auto assessment = provider.assess(contextAt("/home/me/.cache/tool"), &base, nullptr, now);
    ASSERT_TRUE(assessment);
    EXPECT_TRUE(assessment->conflicts.empty());
    // The whole list is compared, so the confirmation must be the only note. The date is formatted
    // with the same function the provider's text has to agree with, which keeps the test
    // independent of the date style.
    EXPECT_EQ(assessment->notes, std::vector<std::string>{"You confirmed an explanation like this one on " +
                                                          DateFormatting::abbreviated(kf::fixedDate) +
                                                          ". Your feedback stays on this computer."});
}

TEST(KnowledgeBaseClassificationProviderTests, FeedbackIsFoundUnderPatternsThatKeepTheCreatorsNames) {
    // Without the creator among the known names the folder would become "<name>".
    auto entry =
        cacheEntry({.title = "Tool cache", .pattern = "~/.cache/tool/Zorbitool", .creator = "Zorbitool"});
    const auto provider =
        providerOf({entry}, {feedbackFor("~/.cache/tool/Zorbitool", FeedbackVerdict::inaccurate)});
    const auto base = baseVerdict(SafetyLevel::lowRisk);
    const auto assessment = provider.assess(contextAt("/home/me/.cache/tool/Zorbitool"), &base, nullptr, now);
    ASSERT_TRUE(assessment);
    // The last conflict is taken, so the check does not depend on whether others come before it.
    EXPECT_EQ(assessment->conflicts.back().kind, ConflictKind::withUserFeedback);
}

TEST(KnowledgeBaseClassificationProviderTests, AssessmentFillsTheMatchAndPackFields) {
    // Both entries share one pattern and cover what lies below it, because the assessed item is
    // the folder "sub" inside the matched one. They differ in their sources: one cites the
    // vendor's documentation, the other two forums.
    const auto documented =
        cacheEntry({.title = "Tool cache",
                    .pattern = "~/.cache/tool",
                    .sources = std::vector{kf::source("Docs", EvidenceTier::vendorDocumentation,
                                                      "https://docs.example.com/a", "Vendor", kf::fixedDate)},
                    .appliesToDescendants = true});
    const auto community = cacheEntry({.title = "Community view",
                                       .pattern = "~/.cache/tool",
                                       .maximum = SafetyLevel::reviewRequired,
                                       .sources = twoForums(),
                                       .appliesToDescendants = true});
    const auto provider = providerOf({documented, community});
    const auto base = baseVerdict(SafetyLevel::lowRisk);
    const auto assessment = provider.assess(contextAt("/home/me/.cache/tool/sub"), &base, nullptr, now);
    ASSERT_TRUE(assessment);
    EXPECT_EQ(assessment->packIdentifier, "org.example.sorvik.knowledge.test");
    EXPECT_EQ(assessment->packVersion, 3);
    ASSERT_EQ(assessment->matches.size(), 2u);
    const auto& first = assessment->matches[0];
    const auto& second = assessment->matches[1];
    EXPECT_EQ(first.entry, documented);
    EXPECT_TRUE(first.isPrimary);
    EXPECT_FALSE(second.isPrimary);
    // This is the folder the pattern matched, not the item that was asked about.
    EXPECT_EQ(first.matchedAncestorPath, "/home/me/.cache/tool");
    EXPECT_EQ(first.tier, EvidenceTier::vendorDocumentation);
    EXPECT_EQ(second.tier, EvidenceTier::communityConsensus);
    EXPECT_EQ(second.independentSourceCount, 2);
    EXPECT_EQ(second.independentCommunitySourceCount, 2);
    EXPECT_EQ(first.daysSinceVerification, 1);
    // The documented entry sets the tier of the whole assessment. The forum entry still counts as
    // a second voice, which makes the result community informed but not community only.
    EXPECT_EQ(assessment->tier, EvidenceTier::vendorDocumentation);
    EXPECT_TRUE(assessment->isCommunityInformed);
    EXPECT_FALSE(assessment->isCommunityOnly);
    // The base verdict came from a rule and was not unknown, so there was nothing left to
    // recognise.
    EXPECT_FALSE(assessment->recognizedUnknownItem);
    EXPECT_FALSE(assessment->tightenedSafety);
    EXPECT_FALSE(assessment->headline.empty());
    EXPECT_FALSE(assessment->uncertaintyExplanation.empty());
}

TEST(KnowledgeBaseClassificationProviderTests, StalenessCountsWholeDays) {
    struct Case {
        double daysAgo;
        std::int64_t days;
        bool stale;
    };
    // The future case stays within the day a pack may be dated ahead, so the entry is still used.
    for (const auto& c : {Case{545, 545, true}, Case{544.9, 544, false}, Case{-0.5, 0, false}}) {
        SCOPED_TRACE(c.daysAgo);
        const auto verified = now.adding(-c.daysAgo * day);
        const auto provider = providerOf(
            {cacheEntry({.title = "Tool cache", .pattern = "~/.cache/tool", .lastVerifiedAt = verified})});
        // No rule verdict is passed, which assess accepts: matches and their ages do not depend on
        // one.
        const auto assessment = provider.assess(contextAt("/home/me/.cache/tool"), nullptr, nullptr, now);
        ASSERT_TRUE(assessment);
        EXPECT_EQ(assessment->matches[0].daysSinceVerification, c.days);
        EXPECT_EQ(assessment->matches[0].isStale, c.stale);
    }
}

TEST(KnowledgeBaseClassificationProviderTests, VersionApplicabilityTestsTheSystemAndTheInstalledApplication) {
    Inventory inventory;
    // The tool is installed in version 2.1, the value the application patterns below are tested
    // against.
    inventory.versions["org.example.tool"] = "2.1";
    struct Case {
        const char* name;
        std::vector<std::string> systemPatterns;
        std::optional<std::string> systemVersion;
        std::vector<std::string> applicationPatterns;
        std::optional<std::string> applicationIdentifier;
        const ApplicationInventory* inventory;
        Applicability system;
        Applicability application;
    };
    // The system and the application are judged separately but by the same rules. "14+" accepts
    // 14.5.0 and a plain "2" accepts 2.1, while "15+" and "3+" do not. An entry without patterns
    // applies even if the version is not known. With patterns, a missing or empty system version,
    // a missing inventory or an entry that names no application gives the answer unknown, not a
    // mismatch.
    const Case cases[] = {
        {"no patterns",
         {},
         std::nullopt,
         {},
         "org.example.tool",
         &inventory,
         Applicability::applies,
         Applicability::applies},
        {"verified",
         {"14+"},
         "14.5.0",
         {"2"},
         "org.example.tool",
         &inventory,
         Applicability::applies,
         Applicability::applies},
        {"not verified",
         {"15+"},
         "14.5.0",
         {"3+"},
         "org.example.tool",
         &inventory,
         Applicability::notVerifiedForThisVersion,
         Applicability::notVerifiedForThisVersion},
        {"versions unknown",
         {"14"},
         std::nullopt,
         {"2"},
         "org.example.tool",
         nullptr,
         Applicability::versionUnknown,
         Applicability::versionUnknown},
        {"empty system version",
         {"14"},
         "",
         {"2"},
         std::nullopt,
         &inventory,
         Applicability::versionUnknown,
         Applicability::versionUnknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto entry = cacheEntry({.title = "Tool cache",
                                       .pattern = "~/.cache/tool",
                                       .macOSVersions = c.systemPatterns,
                                       .applicationVersions = c.applicationPatterns,
                                       .applicationIdentifier = c.applicationIdentifier});
        const auto provider = providerOf({entry}, {}, c.systemVersion);
        const auto assessment = provider.assess(contextAt("/home/me/.cache/tool"), nullptr, c.inventory, now);
        ASSERT_TRUE(assessment);
        EXPECT_EQ(assessment->matches[0].macOSApplicability, c.system);
        EXPECT_EQ(assessment->matches[0].applicationApplicability, c.application);
    }
}

TEST(KnowledgeBaseClassificationProviderTests, RequirementsAreCheckedAgainstTheItem) {
    Inventory inventory;
    // The tool is put among the running applications only, without a version, as the requirement
    // asks whether it runs and not whether it is installed.
    inventory.running.insert("org.example.tool");
    const auto tenDaysAgo = now.adding(-10 * day);
    struct Case {
        const char* name;
        KnowledgeRequirement requirement;
        ClassificationContext context;
        const ApplicationInventory* inventory;
        bool unmet;
    };
    const auto folder = contextAt("/home/me/.cache/tool");
    // A requirement is unmet only when the item is known to break it. A change 10 days ago breaks
    // a wait of 30 days but not one of 5. Without an inventory, a date of change or a number of
    // days there is nothing to test, and the requirement is not reported. The conditions on
    // contents read the flags of the context, so no file has to exist.
    const Case cases[] = {
        {"owner running", {RequirementKind::ownerApplicationNotRunning}, folder, &inventory, true},
        {"owner unknown without inventory",
         {RequirementKind::ownerApplicationNotRunning},
         folder,
         nullptr,
         false},
        {"changed 10 days ago",
         {RequirementKind::unmodifiedForDays, 30},
         contextAt("/home/me/.cache/tool", NodeKind::directory, {}, tenDaysAgo),
         nullptr,
         true},
        {"unchanged for 10 days",
         {RequirementKind::unmodifiedForDays, 5},
         contextAt("/home/me/.cache/tool", NodeKind::directory, {}, tenDaysAgo),
         nullptr,
         false},
        {"no dates", {RequirementKind::unmodifiedForDays, 30}, folder, nullptr, false},
        {"no day count",
         {RequirementKind::unmodifiedForDays},
         contextAt("/home/me/.cache/tool", NodeKind::directory, {}, tenDaysAgo),
         nullptr,
         false},
        {"database inside",
         {RequirementKind::noDatabaseFiles},
         contextAt("/home/me/.cache/tool", NodeKind::directory, NodeFlags::containsDatabase),
         nullptr,
         true},
        {"repository inside",
         {RequirementKind::noSourceControl},
         contextAt("/home/me/.cache/tool", NodeKind::directory, NodeFlags::containsSourceControl),
         nullptr,
         true},
        {"credentials inside",
         {RequirementKind::noCredentialFiles},
         contextAt("/home/me/.cache/tool", NodeKind::directory, NodeFlags::containsCredentials),
         nullptr,
         true},
        {"clean folder", {RequirementKind::noCredentialFiles}, folder, nullptr, false},
        {"a file",
         {RequirementKind::isDirectory},
         contextAt("/home/me/.cache/tool", NodeKind::file),
         nullptr,
         true},
        {"a folder", {RequirementKind::isDirectory}, folder, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The entry names its application in each case, because the requirement on the owner needs
        // to know which program to look for.
        const auto provider = providerOf({cacheEntry({.title = "Tool cache",
                                                      .pattern = "~/.cache/tool",
                                                      .applicationIdentifier = "org.example.tool",
                                                      .requirements = {c.requirement}})});
        const auto assessment = provider.assess(c.context, nullptr, c.inventory, now);
        ASSERT_TRUE(assessment);
        // The full requirement is returned, with its number of days, so the reason can be
        // explained later.
        EXPECT_EQ(assessment->matches[0].unmetRequirements,
                  c.unmet ? std::vector{c.requirement} : std::vector<KnowledgeRequirement>{});
    }
}

TEST(KnowledgeBaseClassificationProviderTests, AnUnknownItemRecognisedWithoutDisputeAdoptsTheEntry) {
    const auto entry = cacheEntry({.title = "Tool cache",
                                   .pattern = "~/.cache/tool",
                                   .confidence = 0.9,
                                   .creator = "Tool",
                                   .regenerability = Regenerability::onDemand});
    const auto base = unknownVerdict();
    // An unknown verdict with no conflict is the case where refine takes over the entry's
    // description. The category, path, origin and reproducibility then come from the entry, while
    // the rule and provider identifiers stay those of the base, which still tell who judged first.
    const auto refined = providerOf({entry}).refine(base, contextAt("/home/me/.cache/tool"), nullptr, now);

    EXPECT_EQ(refined.category(), FileCategory::caches);
    EXPECT_EQ(refined.categoryPath(),
              (std::vector<std::string>{displayName(FileCategory::caches), "Tool cache"}));
    EXPECT_EQ(refined.safetyLevel(), SafetyLevel::reviewRequired);
    // For a recognised item the confidence is worked out from the entry alone: 0.55 * 0.9 + 0.2
    // gives 0.695. The base confidence of 0.6 plays no part in the sum.
    EXPECT_DOUBLE_EQ(refined.confidence(), 0.55 * 0.9 + 0.2);
    // The risk stays at the base's 0.6, since the minimum for a review verdict is only 0.45 and
    // there is no conflict to add to it.
    EXPECT_DOUBLE_EQ(refined.riskScore(), 0.6);
    EXPECT_EQ(refined.explanation(), "Rule explanation. " + entry.purposeSummary());
    EXPECT_EQ(refined.origin(), "Tool");
    EXPECT_TRUE(refined.isReproducible());
    EXPECT_EQ(refined.ruleIdentifier(), ClassificationEngine::unknownRuleIdentifier);
    EXPECT_EQ(refined.providerIdentifier(), base.providerIdentifier());
    EXPECT_EQ(refined.knowledgeEntryID(), entry.id());
    EXPECT_EQ(refined.lastVerifiedAt(), entry.lastVerifiedAt());
    ASSERT_TRUE(refined.knowledge());
    EXPECT_TRUE(refined.knowledge()->recognizedUnknownItem);
    // Going from unknown to review is a recognition, not a tightening, so the sentence about being
    // more careful is not added either.
    EXPECT_FALSE(refined.knowledge()->tightenedSafety);
}

TEST(KnowledgeBaseClassificationProviderTests, AConflictKeepsTheUnknownItemsOwnVerdict) {
    // A disputed entry recognises the item, but not without dispute.
    const auto entry =
        cacheEntry({.title = "Tool cache", .pattern = "~/.cache/tool", .status = KnowledgeStatus::disputed});
    const auto base = unknownVerdict();
    const auto refined = providerOf({entry}).refine(base, contextAt("/home/me/.cache/tool"), nullptr, now);
    EXPECT_EQ(refined.category(), FileCategory::unknown);
    EXPECT_EQ(refined.safetyLevel(), SafetyLevel::unknown);
    // A disputed status is a conflict in itself and adds 0.2 to the base risk of 0.6, which makes
    // 0.8. The category and the level are not taken from the entry, so the item stays unknown.
    EXPECT_DOUBLE_EQ(refined.riskScore(), 0.6 + 0.2);
    ASSERT_TRUE(refined.knowledge());
    EXPECT_FALSE(refined.knowledge()->recognizedUnknownItem);
    EXPECT_EQ(refined.knowledge()->conflicts[0].kind, ConflictKind::disputedEntry);
}

TEST(KnowledgeBaseClassificationProviderTests, SettingsKnowledgeTightensASafeRuleVerdict) {
    struct Case {
        const char* name;
        kf::EntrySpec spec;
        SafetyLevel level;
    };
    const auto staleDate = now.adding(-600 * day);
    // The entry describes settings where the rule said safe. With documented, fresh knowledge the
    // verdict moves to the entry's high risk. Two reports from one forum or a verification 600
    // days old are too weak to state that level, so the verdict becomes unknown instead. The
    // titles given here are replaced by settingsEntry.
    const Case cases[] = {
        {"documented and fresh", tool(), SafetyLevel::highRisk},
        {"single community report",
         {.title = "Tool cache",
          .pattern = "~/.cache/tool",
          .sources = kf::communitySources(2, "Forum", "forum.example")},
         SafetyLevel::unknown},
        {"stale",
         {.title = "Tool cache", .pattern = "~/.cache/tool", .lastVerifiedAt = staleDate},
         SafetyLevel::unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto base = baseVerdict(SafetyLevel::safe);
        const auto refined =
            providerOf({settingsEntry(c.spec)}).refine(base, contextAt("/home/me/.cache/tool"), nullptr, now);
        EXPECT_EQ(refined.safetyLevel(), c.level);
        // Unlike an unknown item, a place that a rule has already described keeps the rule's
        // category; the entry changes only how careful the verdict is.
        EXPECT_EQ(refined.category(), base.category());
        EXPECT_NE(refined.explanation().find(tightenedSentence), std::string::npos);
        ASSERT_TRUE(refined.knowledge());
        EXPECT_TRUE(refined.knowledge()->tightenedSafety);
        EXPECT_EQ(refined.knowledge()->conflicts[0].kind, ConflictKind::withBuiltInRule);
        // Whichever stricter level results, moving the item to the trash must no longer be
        // suggested.
        EXPECT_NE(refined.recommendedAction(), RecommendedAction::moveToTrash);
    }
}

TEST(KnowledgeBaseClassificationProviderTests, RiskGainsForConflictsAndOnceForWeakMatches) {
    const auto staleDate = now.adding(-600 * day);
    const auto database = contextAt("/home/me/.cache/tool", NodeKind::directory, NodeFlags::containsDatabase);
    const auto folder = contextAt("/home/me/.cache/tool");
    struct Case {
        const char* name;
        kf::EntrySpec spec;
        ClassificationContext context;
        double baseRisk;
        double risk;
    };
    // The sum has three steps. The base risk is raised to the least its level allows, 0.18 for low
    // risk and 0.45 for review; then 0.2 is added for the conflict and 0.05 if the match is stale
    // or has an unmet requirement. For the database case that is 0.45 + 0.2 + 0.05 = 0.7, and
    // being stale as well adds nothing more. Starting from 0.95 the sum would be 1.2, so it is
    // held at 1.0.
    const Case cases[] = {
        {"fresh, base risk kept", tool(), folder, 0.3, 0.3},
        {"raised to the minimum of the level", tool(), folder, 0.01, 0.18},
        {"stale",
         {.title = "Tool cache", .pattern = "~/.cache/tool", .lastVerifiedAt = staleDate},
         folder,
         0.3,
         0.35},
        // The unmet requirement adds a local-evidence conflict and raises the level to review.
        {"unmet requirement",
         {.title = "Tool cache",
          .pattern = "~/.cache/tool",
          .requirements = {{RequirementKind::noDatabaseFiles}}},
         database,
         0.3,
         0.45 + 0.2 + 0.05},
        {"stale with unmet requirement, added once",
         {.title = "Tool cache",
          .pattern = "~/.cache/tool",
          .lastVerifiedAt = staleDate,
          .requirements = {{RequirementKind::noDatabaseFiles}}},
         database,
         0.3,
         0.45 + 0.2 + 0.05},
        {"capped",
         {.title = "Tool cache",
          .pattern = "~/.cache/tool",
          .requirements = {{RequirementKind::noDatabaseFiles}}},
         database,
         0.95,
         1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto base = baseVerdict(SafetyLevel::lowRisk, "cache.user", FileCategory::caches, c.baseRisk);
        const auto refined = providerOf({cacheEntry(c.spec)}).refine(base, c.context, nullptr, now);
        // Compared with a small tolerance, because the order in which the parts are added can
        // change the last digits of a double.
        EXPECT_NEAR(refined.riskScore(), c.risk, 1e-12);
    }
}

TEST(KnowledgeBaseClassificationProviderTests, ARegenerableEntryNeverLoosensAStricterRule) {
    const auto base =
        baseVerdict(SafetyLevel::highRisk, "support.user", FileCategory::applicationSupport, 0.85);
    const auto refined =
        providerOf({cacheEntry()}).refine(base, contextAt("/home/me/.cache/tool"), nullptr, now);
    EXPECT_EQ(refined.safetyLevel(), SafetyLevel::highRisk);
    EXPECT_EQ(refined.category(), FileCategory::applicationSupport);
    // An entry that does not contradict the rule closes part of the gap to full confidence: the
    // gap is 0.4, the entry's confidence 0.9 and the share 0.4, so 0.144 is added and the result
    // is 0.744. The level stays strict all the same.
    EXPECT_DOUBLE_EQ(refined.confidence(), 0.6 + 0.4 * 0.9 * 0.4);
    // Nothing was tightened, so the explanation must stay as the rule gave it. The difference of
    // opinion is told in a note instead.
    EXPECT_EQ(refined.explanation(), "Rule explanation.");
    ASSERT_TRUE(refined.knowledge());
    EXPECT_FALSE(refined.knowledge()->tightenedSafety);
    EXPECT_EQ(refined.knowledge()->notes.front(),
              "Sources describe this as regenerable, but Sorvik keeps its own "
              "stricter assessment for this location.");
}

TEST(KnowledgeBaseClassificationProviderTests, CommunityOnlyKnowledgeSaysSoInTheExplanation) {
    const auto entry = cacheEntry({.title = "Tool cache",
                                   .pattern = "~/.cache/tool",
                                   .maximum = SafetyLevel::reviewRequired,
                                   .sources = twoForums()});
    const auto base = baseVerdict(SafetyLevel::lowRisk);
    const auto refined = providerOf({entry}).refine(base, contextAt("/home/me/.cache/tool"), nullptr, now);
    // The comparison is exact, so it also shows that the sentence about being more careful is not
    // added for this entry.
    EXPECT_EQ(refined.explanation(), "Rule explanation. " + communityOnly);
    EXPECT_EQ(refined.evidenceTier(), EvidenceTier::communityConsensus);
    EXPECT_TRUE(refined.isCommunityOnly());
}

TEST(KnowledgeBaseClassificationProviderTests, EvidenceFollowsTheBaseInItsFixedOrder) {
    // The entry is made to bring up many doubts at once: forum sources only, a verification 600
    // days ago, a system pattern that 14.5.0 does not meet and a requirement that the database in
    // the folder breaks. It must also cover what lies below its folder, as the item is "sub".
    const auto entry = cacheEntry({.title = "Tool cache",
                                   .pattern = "~/.cache/tool",
                                   .maximum = SafetyLevel::reviewRequired,
                                   .sources = twoForums(),
                                   .lastVerifiedAt = now.adding(-600 * day),
                                   .macOSVersions = {"15+"},
                                   .appliesToDescendants = true,
                                   .requirements = {{RequirementKind::noDatabaseFiles}}});
    const auto base = baseVerdict(SafetyLevel::lowRisk);
    const auto context =
        contextAt("/home/me/.cache/tool/sub", NodeKind::directory, NodeFlags::containsDatabase);
    const auto refined = providerOf({entry}).refine(base, context, nullptr, now);
    ASSERT_TRUE(refined.knowledge());
    const auto& conflicts = refined.knowledge()->conflicts;
    // The one conflict comes from the unmet requirement. The old date and the unverified version
    // are doubts about the entry and raise no conflict of their own.
    ASSERT_EQ(conflicts.size(), 1u);

    // The order goes from the rule's evidence to how the item matched, who says so, when it was
    // verified, and then the doubts: age, version, requirement, community sources and conflicts
    // last. The list is compared as a whole, so a new kind of line needs its fixed place here.
    const std::vector<std::string> expected{
        "Rule evidence.",
        "Inside \u201Ctool\u201D, which is known as Tool cache.",
        "Several community reports \u2014 2 independent source(s): Forum A, Forum B.",
        "Knowledge entry last verified " + DateFormatting::abbreviated(entry.lastVerifiedAt()) + ".",
        "That was 600 days ago, so it may be out of date.",
        "This information was not verified for the version you are running, so it may be out of date.",
        "It contains database files, which do not fit this description.",
        communityOnly,
        conflicts[0].summary,
    };
    EXPECT_EQ(summaries(refined.evidence()), expected);
    EXPECT_EQ(refined.evidence()[0].kind, Evidence::Kind::location);
    for (std::size_t i = 1; i < refined.evidence().size(); ++i) {
        EXPECT_EQ(refined.evidence()[i].kind, Evidence::Kind::knowledgeBase) << i;
        // Knowledge lines only explain. The risk and confidence were already adjusted by refine,
        // so an impact other than 0 would suggest that the effect is to be counted a second time.
        EXPECT_EQ(refined.evidence()[i].confidenceImpact, 0);
        EXPECT_EQ(refined.evidence()[i].riskImpact, 0);
    }
}

TEST(KnowledgeBaseClassificationProviderTests, DirectMatchesNameThePattern) {
    const auto entry = cacheEntry();
    const auto result = providerOf({entry}).classify(contextAt("/home/me/.cache/tool"), {});
    // A verdict from classify has no rule evidence in front, so the match is the first line. An
    // item that is itself the matched folder is described by the pattern, and not as being inside
    // something.
    EXPECT_EQ(result.evidence()[0].summary,
              "Matches the known pattern \u201CTool cache\u201D (~/.cache/tool).");
}

TEST(KnowledgeBaseClassificationProviderTests, ManyThreadsShareOneInstance) {
    const auto provider = providerOf(
        {cacheEntry({.title = "Tool cache", .pattern = "~/.cache/tool", .appliesToDescendants = true}),
         settingsEntry()},
        {feedbackFor("~/.cache/tool", FeedbackVerdict::inaccurate)});
    const auto base = baseVerdict(SafetyLevel::safe);
    const auto context = contextAt("/home/me/.cache/tool");
    // Worked out before the threads start, so each of them compares with a result from a single
    // thread.
    const auto expected = provider.refine(base, context, nullptr, now);
    std::vector<std::jthread> threads;
    std::atomic<int> differing = 0;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            // Eight threads make 50 calls each, 400 in all, on the same const provider. They only
            // count differences; the check itself is left to the main thread.
            for (int i = 0; i < 50; ++i)
                if (provider.refine(base, context, nullptr, now) != expected)
                    ++differing;
        });
    // Destroying a jthread joins it, so clearing the list waits for all of them. Without this the
    // counter would be read while threads were still adding to it.
    threads.clear();
    EXPECT_EQ(differing, 0);
}

// The shipped pack against the shipped rules: what a user sees for a package manager's cache.
TEST(KnowledgeBaseClassificationProviderTests, RefinesABuiltInRuleVerdictWithTheBuiltInPack) {
    const auto report = KnowledgeLoader::loadBundled(Date::now());
    // The rest of the test means nothing with an empty pack, so it stops here if none was loaded.
    ASSERT_FALSE(report.base.isEmpty());
    const Provider provider(report.base, FeedbackSnapshot(), home, AccountNames{}, "12.0.0");
    const ClassificationEngine engine(home, RuleCatalog(BuiltInRules::all()));
    // The location comes from the engine, which splits the path by its own home folder, so the
    // rules and the provider judge the same place.
    const ClassificationContext context(engine.location("/home/me/.npm/_cacache"), std::nullopt,
                                        NodeKind::directory, NodeFlags::directory);
    const auto base = engine.classify(context, std::nullopt, nullptr, Date::now());
    const auto refined = provider.refine(base, context, nullptr, Date::now());

    ASSERT_TRUE(refined.knowledge());
    const auto& knowledge = *refined.knowledge();
    EXPECT_EQ(knowledge.packIdentifier, "com.sorvik.knowledge.builtin");
    ASSERT_FALSE(knowledge.matches.empty());
    EXPECT_EQ(knowledge.matches[0].entry.pattern(), "~/.npm/_cacache");
    EXPECT_TRUE(knowledge.conflicts.empty());
    EXPECT_EQ(refined.knowledgeEntryID(), knowledge.matches[0].entry.id());
    EXPECT_FALSE(refined.sourceReferences().empty());
    // Levels are ordered from mild to strict. Knowledge may make the rule's verdict stricter but
    // not milder, and for a package cache it must not go beyond a review.
    EXPECT_GE(refined.safetyLevel(), base.safetyLevel());
    EXPECT_LE(refined.safetyLevel(), SafetyLevel::reviewRequired);
    EXPECT_GE(refined.confidence(), base.confidence());
    // In the fixed order of evidence, the match, its sources and its date of verification come
    // first. A further doubt about the entry would add a line of its own and change this count.
    EXPECT_EQ(refined.evidence().size(), base.evidence().size() + 3);
}

} // namespace
} // namespace sorvik

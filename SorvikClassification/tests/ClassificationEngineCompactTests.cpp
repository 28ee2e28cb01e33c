/*
 * Checks the engine's compact verdict, made of a rule index, category, safety level, whole
 * percentage and trait flags, against a small purpose-built catalogue. Inheritance takes two
 * steps: an ancestor is classified first, its verdict is placed in the item's context, and then
 * the item is classified. Further tests fix the age boundaries, the narrowing by child scope, the
 * choice of what a folder hands down, and the normalising of paths against the home folder. Each
 * test that needs an engine builds its own, so the tests share no state.
 */
#include "EngineFixtures.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

using namespace testing;
using T = ClassificationTraits;

// The priorities are chosen relative to one another: scratch.tmp at 100 lies between vault.weak at
// 50 and vault.strong at 500, while logs.anywhere at 800 beats them all. Changing one can silently
// remove the conflict that a row in Verdicts relies on.
ClassificationEngine compactEngine() {
    return engineWith({
        {.id = "cache.app",
         .priority = 500,
         .match = matching({"~/Library/Caches/*"}),
         .category = FileCategory::caches,
         .safety = SafetyLevel::safe,
         .confidence = 0.9,
         .explanationTemplate = "Cache of {origin}.",
         .action = RecommendedAction::moveToTrash,
         .scope = RuleScope::subtree,
         .reproducible = true,
         .safeWhenUnmodifiedForDays = 30},
        {.id = "cache.app.inner",
         .priority = 600,
         .match = matching({"~/Library/Caches/*/Inner"}),
         .category = FileCategory::temporaryFiles,
         .safety = SafetyLevel::lowRisk,
         .confidence = 0.7,
         .scope = RuleScope::item,
         .refines = "cache.app"},
        {.id = "logs.anywhere",
         .priority = 800,
         .match = matching({}, KindFilter::file, {"log"}),
         .category = FileCategory::logs,
         .safety = SafetyLevel::lowRisk,
         .confidence = 0.6,
         .scope = RuleScope::item},
        {.id = "vault.strong",
         .priority = 500,
         .match = matching({"~/Vault"}),
         .category = FileCategory::userData,
         .safety = SafetyLevel::highRisk,
         .confidence = 0.8,
         .scope = RuleScope::container},
        {.id = "vault.weak",
         .priority = 50,
         .match = matching({"~/Weak"}),
         .category = FileCategory::userData,
         .safety = SafetyLevel::highRisk,
         .confidence = 0.8,
         .scope = RuleScope::container},
        {.id = "scratch.tmp",
         .priority = 100,
         .match = matching({"**/tmp"}),
         .category = FileCategory::temporaryFiles,
         .safety = SafetyLevel::safe,
         .confidence = 0.5,
         .scope = RuleScope::item},
        {.id = "settings.prefs",
         .priority = 300,
         .match = matching({"~/Library/Preferences/*"}),
         .category = FileCategory::applicationSupport,
         .safety = SafetyLevel::lowRisk,
         .confidence = 0.75,
         .scope = RuleScope::item},
        {.id = "guess.stuff",
         .priority = 10,
         .match = matching({"~/Stuff/*"}),
         .category = FileCategory::documents,
         .safety = SafetyLevel::reviewRequired,
         .confidence = 0.3,
         .scope = RuleScope::container,
         .isFallback = true},
        {.id = "confidence.tiny",
         .priority = 20,
         .match = matching({"~/Tiny"}),
         .category = FileCategory::caches,
         .safety = SafetyLevel::safe,
         .confidence = 0.05},
        {.id = "confidence.odd",
         .priority = 20,
         .match = matching({"~/Odd"}),
         .category = FileCategory::caches,
         .safety = SafetyLevel::safe,
         .confidence = 0.955},
        {.id = "confidence.full",
         .priority = 20,
         .match = matching({"~/Full"}),
         .category = FileCategory::caches,
         .safety = SafetyLevel::safe,
         .confidence = 1.0},
    });
}

// The id must belong to the catalogue, because the lookup result is dereferenced without a check.
std::uint16_t indexOf(const ClassificationEngine& engine, std::string_view id) {
    return *engine.catalog().compactIndex(id);
}

struct Case {
    const char* label;
    const char* path;
    NodeKind kind;
    const char* inheritedFrom; // the ancestor whose own classification the item inherits
    // Must not be null, since its first character is read to tell whether a rule is expected.
    const char* ruleID;        // the expected rule; empty for none
    FileCategory category;
    SafetyLevel safety;
    // An inherited verdict loses five points: cache.app at 0.9 gives 90 on its own folder and 85
    // below it, and 0.05 falls to 0. A direct match is only rounded, so 0.955 gives 96.
    int percent;
    ClassificationTraits traits;
};

TEST(ClassificationEngineCompact, Verdicts) {
    const auto engine = compactEngine();
    using enum FileCategory;
    using SafetyLevel::safe, SafetyLevel::lowRisk, SafetyLevel::reviewRequired, SafetyLevel::highRisk,
        SafetyLevel::protected_;
    // Inside the cache.app subtree the log rule is not tried despite its higher priority; only a
    // rule that refines cache.app can take over. A container is looser: other rules may match
    // within it, but its stricter safety holds against lower priorities. So tmp in Vault stays
    // highRisk (500 over 100), tmp in Weak becomes safe (50 under 100), and x.log in Vault keeps
    // lowRisk (800 over 500). A protected location raises the safety level yet leaves a matched
    // rule's category alone.
    const Case table[]{
        {"no rule, unprotected", "/Users/ann/Projects/readme.txt", NodeKind::file, nullptr, "", unknown,
         SafetyLevel::unknown, 20, T::fallback},
        {"no rule, protected system location", "/System/Library/Fonts", NodeKind::directory, nullptr, "",
         systemData, protected_, 90, T::protectedPath},
        {"no rule, protected credentials", "/Users/ann/Projects/id_rsa", NodeKind::file, nullptr, "",
         userData, protected_, 90, T::protectedPath},
        {"subtree rule on its folder", "/Users/ann/Library/Caches/com.app", NodeKind::directory, nullptr,
         "cache.app", caches, safe, 90, T{T::matchedRule, T::coversContents, T::reproducible}},
        {"inherited inside a subtree; the top-level log rule is not tried",
         "/Users/ann/Library/Caches/com.app/data/x.log", NodeKind::file, "/Users/ann/Library/Caches/com.app",
         "cache.app", caches, safe, 85, T{T::inherited, T::reproducible}},
        {"refinement inside a subtree", "/Users/ann/Library/Caches/com.app/Inner", NodeKind::directory,
         "/Users/ann/Library/Caches/com.app", "cache.app.inner", temporaryFiles, lowRisk, 70, T::matchedRule},
        {"outside any subtree the log rule matches", "/Users/ann/Projects/x.log", NodeKind::file, nullptr,
         "logs.anywhere", logs, lowRisk, 60, T::matchedRule},
        {"stricter container of higher priority keeps its safety", "/Users/ann/Vault/tmp",
         NodeKind::directory, "/Users/ann/Vault", "scratch.tmp", temporaryFiles, highRisk, 50,
         T::matchedRule},
        {"container of lower priority does not", "/Users/ann/Weak/tmp", NodeKind::directory,
         "/Users/ann/Weak", "scratch.tmp", temporaryFiles, safe, 50, T::matchedRule},
        {"an inner rule of higher priority keeps its own safety", "/Users/ann/Vault/x.log", NodeKind::file,
         "/Users/ann/Vault", "logs.anywhere", logs, lowRisk, 60, T::matchedRule},
        {"protected inside a subtree keeps the inherited rule", "/Users/ann/Library/Caches/com.app/id_rsa",
         NodeKind::file, "/Users/ann/Library/Caches/com.app", "cache.app", caches, protected_, 85,
         T{T::inherited, T::protectedPath, T::reproducible}},
        {"container inherited where nothing matches", "/Users/ann/Vault/notes.txt", NodeKind::file,
         "/Users/ann/Vault", "vault.strong", userData, highRisk, 75, T::inherited},
        {"rule in a protected location keeps its category", "/Users/ann/Library/Preferences/com.x.plist",
         NodeKind::file, nullptr, "settings.prefs", applicationSupport, highRisk, 75,
         T{T::matchedRule, T::protectedPath}},
        {"fallback rule", "/Users/ann/Stuff/box", NodeKind::directory, nullptr, "guess.stuff", documents,
         reviewRequired, 30, T{T::matchedRule, T::coversContents, T::fallback}},
        {"fallback handed down", "/Users/ann/Stuff/box/a.txt", NodeKind::file, "/Users/ann/Stuff/box",
         "guess.stuff", documents, reviewRequired, 25, T{T::inherited, T::fallback}},
        {"confidence 0.05 inherited gives 0", "/Users/ann/Tiny/a", NodeKind::file, "/Users/ann/Tiny",
         "confidence.tiny", caches, safe, 0, T::inherited},
        {"confidence 0.955 gives 96", "/Users/ann/Odd", NodeKind::directory, nullptr, "confidence.odd",
         caches, safe, 96, T{T::matchedRule, T::coversContents}},
        {"confidence 1.0 gives 100", "/Users/ann/Full", NodeKind::directory, nullptr, "confidence.full",
         caches, safe, 100, T{T::matchedRule, T::coversContents}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.label);
        auto context = contextAt(engine, row.path, row.kind);
        if (row.inheritedFrom) {
            // The ancestor is classified with nothing inherited of its own, so inheritedFrom has
            // to name a path that a rule matches directly.
            const auto ancestor = contextAt(engine, row.inheritedFrom);
            context.inherited = engine.compactClassification(ancestor, nullptr, now);
            context.inheritedFromPath = row.inheritedFrom;
        }
        // Index 0 stands for no rule. Real indexes are looked up by id, so reordering the
        // catalogue does not disturb the rows.
        const CompactClassification expected{*row.ruleID ? indexOf(engine, row.ruleID) : std::uint16_t{0},
                                             row.category, row.safety, static_cast<std::uint8_t>(row.percent),
                                             row.traits};
        EXPECT_EQ(engine.compactClassification(context, nullptr, now), expected);
    }
}

TEST(ClassificationEngineCompact, InheritedTraitsAboutTheAncestorAreDropped) {
    const auto engine = compactEngine();
    auto context = contextAt(engine, "/Users/ann/Library/Caches/com.app/blob", NodeKind::file);
    // The eight low trait bits are set at once to see which survive. Reproducible and fallback
    // describe the rule and carry over; a direct match, coverage of contents, protection and age
    // belong to the ancestor and must be worked out afresh for the item.
    context.inherited = CompactClassification{indexOf(engine, "cache.app"), FileCategory::caches,
                                              SafetyLevel::safe, 90, T(0xFF)};
    EXPECT_EQ(engine.compactClassification(context, nullptr, now).traits,
              (T{T::inherited, T::reproducible, T::fallback}));
}

TEST(ClassificationEngineCompact, InheritedIndexOutsideTheCatalogueCountsAsNone) {
    const auto engine = compactEngine();
    // The catalogue holds eleven rules and 0 means none, so 12 is the first index past the end.
    // Adding a rule to compactEngine makes 12 a real index, and this list then has to move with
    // it.
    for (const std::uint16_t index : {std::uint16_t{0}, std::uint16_t{12}, std::uint16_t{0xFFFF}}) {
        auto context = contextAt(engine, "/Users/ann/Projects/x.log", NodeKind::file);
        // Apart from its index this looks like a valid covering verdict. Finding logs.anywhere
        // shows that it was disregarded and the ordinary rules were tried.
        context.inherited = CompactClassification{index, FileCategory::caches, SafetyLevel::safe, 90,
                                                  T{T::matchedRule, T::coversContents}};
        EXPECT_EQ(engine.compactClassification(context, nullptr, now).ruleIndex,
                  indexOf(engine, "logs.anywhere"));
    }
}

TEST(ClassificationEngineCompact, AgeTraitsAtTheirDayBoundaries) {
    const auto engine = compactEngine();
    const auto folder = "/Users/ann/Library/Caches/com.app";
    const auto inherited = engine.compactClassification(contextAt(engine, folder), nullptr, now);
    // Active means strictly less than 2 days old, future dates included; unmodified long enough
    // means at least the 30 days set by cache.app. Both edges are tested from each side, with 1.0
    // / day being one second expressed in days. At 45 and 1 days the newer date decides, so the
    // item is active.
    const struct {
        const char* label;
        std::optional<double> modifiedDaysAgo;
        std::optional<double> newestDaysAgo;
        bool inherits;
        ClassificationTraits expected;
    } table[]{
        {"1.5 days: active", 1.5, {}, false, T::recentlyActive},
        {"exactly 2 days: not active", 2.0, {}, false, {}},
        {"a second short of 2 days: active", 2.0 - 1.0 / day, {}, false, T::recentlyActive},
        {"in the future: active", -3.0, {}, false, T::recentlyActive},
        {"a second short of 30 days", 30.0 - 1.0 / day, {}, false, {}},
        {"exactly 30 days: unmodified long enough", 30.0, {}, false, T::unmodifiedLongEnough},
        {"the newer of the two dates counts", 45.0, 1.0, false, T::recentlyActive},
        {"newest modification alone", {}, 31.0, false, T::unmodifiedLongEnough},
        {"no dates: no age traits", {}, {}, false, {}},
        {"inherited items are judged by the ancestor's rule", 40.0, {}, true, T::unmodifiedLongEnough},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.label);
        // The nested path has no matching rule of its own, so the 30-day limit can only come from
        // the rule named in the inherited verdict.
        auto context = contextAt(engine, row.inherits ? "/Users/ann/Library/Caches/com.app/a/b" : folder);
        if (row.inherits) {
            context.inherited = inherited;
            context.inheritedFromPath = folder;
        }
        // Dates absent from a row are left unset rather than zeroed, because a missing date must
        // produce no age trait at all.
        if (row.modifiedDaysAgo)
            context.modified = daysAgo(*row.modifiedDaysAgo);
        if (row.newestDaysAgo)
            context.newestModified = daysAgo(*row.newestDaysAgo);
        // Masked to the two age flags, since matched and inherited rows differ in their other
        // traits.
        const auto ageTraits = engine.compactClassification(context, nullptr, now).traits &
                               T{T::recentlyActive, T::unmodifiedLongEnough};
        EXPECT_EQ(ageTraits, row.expected);
    }
}

TEST(ClassificationEngineCompact, NoRuleMeansNoAgeTraits) {
    const auto engine = compactEngine();
    auto context = contextAt(engine, "/Users/ann/Projects/readme.txt", NodeKind::file);
    // Half a day would count as recently active under a matching rule. Without one, even a fresh
    // item must equal the plain unclassified value.
    context.modified = daysAgo(0.5);
    EXPECT_EQ(engine.compactClassification(context, nullptr, now), CompactClassification::unclassified);
}

TEST(ClassificationEngineCompact, ChildFilterNarrowsTheGenericRules) {
    const auto engine = compactEngine();
    const auto context = contextAt(engine, "/Users/ann/Library/Caches/com.app");
    // An empty scope is the opposite of a null one: null applies no filter, while a scope that
    // lists nothing admits none of the generic rules, so a folder that otherwise matches cache.app
    // ends up unclassified.
    const ClassificationEngine::ChildScope none;
    EXPECT_EQ(engine.compactClassification(context, &none, now), CompactClassification::unclassified);
    // The scope is built from the parent folder and then used for an item directly inside it,
    // which brings the matching rule back.
    const auto scope = engine.childScope(engine.location("/Users/ann/Library/Caches"));
    EXPECT_EQ(engine.compactClassification(context, &scope, now).ruleIndex, indexOf(engine, "cache.app"));
}

TEST(ClassificationEngineCompact, WhatAFolderHandsDown) {
    // The indexes 3, 4 and 5 need not match real rules: the function under test is static and sees
    // no catalogue. They merely make the verdicts distinguishable.
    const CompactClassification covering{3, FileCategory::caches, SafetyLevel::safe, 90,
                                         T{T::matchedRule, T::coversContents}};
    const CompactClassification itemRule{4, FileCategory::logs, SafetyLevel::lowRisk, 60, T::matchedRule};
    const CompactClassification handed{5, FileCategory::userData, SafetyLevel::highRisk, 75, T::inherited};
    const CompactClassification protectedOnly{0, FileCategory::systemData, SafetyLevel::protected_, 90,
                                              T::protectedPath};
    // Coverage is claimed without a rule index, which tests that the trait alone is not enough to
    // hand a verdict down.
    const CompactClassification staleCovering{0, FileCategory::caches, SafetyLevel::safe, 90,
                                              T::coversContents};
    // A folder's own verdict goes down if it has a rule and either covers its contents or was
    // itself inherited. Failing that, whatever the folder received is passed on unchanged, so an
    // item rule or a protected folder without a rule does not break the chain. With neither, the
    // children get nothing.
    const struct {
        const char* label;
        CompactClassification own;
        std::optional<CompactClassification> inherited;
        std::optional<CompactClassification> expected;
    } table[]{
        {"a covering rule hands down its own", covering, handed, covering},
        {"an inherited verdict is handed on", handed, std::nullopt, handed},
        {"an item rule passes on what it got", itemRule, handed, handed},
        {"an item rule with nothing above hands down nothing", itemRule, std::nullopt, std::nullopt},
        {"no rule passes on what it got", protectedOnly, covering, covering},
        {"no rule index, whatever the traits", staleCovering, std::nullopt, std::nullopt},
        {"unclassified", CompactClassification::unclassified, std::nullopt, std::nullopt},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(ClassificationEngine::inheritableClassification(row.own, row.inherited), row.expected);
    }
}

TEST(ClassificationEngineCompact, LocationsUseTheHomeComponents) {
    const auto engine = compactEngine();
    EXPECT_EQ(engine.homeComponents(), (std::vector<std::string>{"users", "ann"}));
    // Case, the "." step and the doubled slash are ignored, so both home components still match
    // and the count is 2.
    EXPECT_EQ(engine.location("/users/ANN/./Library//Caches").homeComponentCount, 2);
    // Components are compared whole: Anna begins with ann but is a different folder, so the path
    // is not under home.
    EXPECT_EQ(engine.location("/Users/Anna").homeComponentCount, std::nullopt);
    // The home path is tidied when the engine is built. The directory keeps its capitals and loses
    // the extra slashes, while the components used for matching are lower-cased as well.
    const ClassificationEngine messy("/Users//Ann/", RuleCatalog({}));
    EXPECT_EQ(messy.homeDirectory(), "/Users/Ann");
    EXPECT_EQ(messy.homeComponents(), (std::vector<std::string>{"users", "ann"}));
}

} // namespace
} // namespace sorvik

/*
 * Checks the built-in rule lists as data, without matching paths against them. The group lists are
 * joined and compared with the complete list, so a rule added to a group changes the counts and
 * positions expected here. The shipped string table is then held against the texts the rules
 * carry, for the Linux rules too. The remaining tests cover how a rule is made from its
 * description and which values the rules of a group have in common. The lists are shared objects,
 * so code that extends one has to copy it first.
 */
#include "SorvikClassification/BuiltInRules.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikCore/Resources.hpp"

#include <algorithm>
#include <future>
#include <gtest/gtest.h>
#include <set>

namespace sorvik {
namespace {

using Rules = std::vector<ClassificationRule>;

TEST(BuiltInRules, SevenGroupsJoinIntoEightyFourRules) {
    struct Group {
        const Rules& rules;
        std::size_t size;
        std::string first, last;
    };
    // The sizes add up to the total checked below: 14 + 13 + 8 + 29 + 5 + 8 + 7 = 84. The groups
    // stand in the order in which the complete list joins them.
    const std::vector<Group> groups{
        {BuiltInRules::libraryRules(), 14, "trash.contents", "library.system-managed"},
        {BuiltInRules::cacheRules(), 13, "cache.safari", "cache.cachedir-tag"},
        {BuiltInRules::logAndTemporaryRules(), 8, "logs.diagnostic-reports", "temp.files"},
        {BuiltInRules::developerRules(), 29, "dev.xcode.derived-data", "dev.vscode-extensions"},
        {BuiltInRules::virtualMachineRules(), 5, "vm.docker-desktop", "vm.android-avd"},
        {BuiltInRules::downloadRules(), 8, "installer.downloads", "media.large"},
        {BuiltInRules::userDataRules(), 7, "documents.file", "location.cloud-storage"},
    };
    Rules joined;
    for (const auto& group : groups) {
        // Fatal, so that an empty group never reaches front() and back(), which are undefined on
        // an empty vector.
        ASSERT_EQ(group.rules.size(), group.size) << group.first;
        EXPECT_EQ(group.rules.front().id(), group.first);
        EXPECT_EQ(group.rules.back().id(), group.last);
        joined.insert(joined.end(), group.rules.begin(), group.rules.end());
    }
    const auto& all = BuiltInRules::all();
    // Compares complete rules in order, so a moved or altered rule fails even when the identifiers
    // stay the same.
    EXPECT_EQ(all, joined);
    ASSERT_EQ(all.size(), 84u);
    // Positions count from one, hence the subtraction below. The caches start at 15 because 14
    // library rules come before them, and the logs at 28 because 14 + 13 = 27.
    for (const auto& [position, id] :
         std::vector<std::pair<std::size_t, std::string>>{{1, "trash.contents"},
                                                          {15, "cache.safari"},
                                                          {28, "logs.diagnostic-reports"},
                                                          {36, "dev.xcode.derived-data"},
                                                          {84, "location.cloud-storage"}})
        EXPECT_EQ(all[position - 1].id(), id);
    std::set<std::string> ids;
    // insert() reports false in second for an identifier already present, which names the
    // duplicate.
    for (const auto& rule : all)
        EXPECT_TRUE(ids.insert(rule.id()).second) << rule.id() << " occurs twice";
}

TEST(BuiltInRules, ListsAreBuiltOnceAndShared) {
    std::vector<std::future<const Rules*>> askers;
    // The async policy makes the calls run on threads of their own; the default policy could defer
    // them until get() and run them one after another.
    for (int i = 0; i < 8; ++i)
        askers.push_back(std::async(std::launch::async, [] { return &BuiltInRules::all(); }));
    for (auto& asker : askers)
        EXPECT_EQ(asker.get(), &BuiltInRules::all());
    EXPECT_EQ(&BuiltInRules::cacheRules(), &BuiltInRules::cacheRules());
}

// The shipped string table holds every rule text under its key, with the rule's English text.
TEST(BuiltInRules, StringTableHoldsEveryRuleTextUnderItsKey) {
    const auto file = resources::path("SorvikKit_SorvikCore.bundle/Localizable.json");
    ASSERT_TRUE(file);
    const auto table = json::parse(resources::readRegularFile(*file, 4 * 1024 * 1024));
    // A missing key yields a marker text instead of an exception from at(), so the failure names
    // the key and the loop goes on.
    const auto text = [&](const std::string& key) {
        return table.contains(key) ? table.at(key).get<std::string>() : "<missing " + key + ">";
    };
    // A copy, because the Linux rules are appended to it and the shared list must stay as it is.
    // linuxRules() is called twice below, so both calls must return the same list for the two
    // iterators to belong together.
    auto rules = BuiltInRules::all();
    rules.insert(rules.end(), BuiltInRules::linuxRules().begin(), BuiltInRules::linuxRules().end());
    for (const auto& rule : rules) {
        const auto stem = "rule." + rule.id();
        EXPECT_EQ(text(stem + ".explanation"), rule.explanationTemplate());
        for (std::size_t n = 0; n < rule.evidence().size(); ++n)
            EXPECT_EQ(text(stem + ".evidence." + std::to_string(n)), rule.evidence()[n]);
        // Evidence keys count from zero. A rule with two texts needs .evidence.0 and .evidence.1,
        // and .evidence.2 must be absent, which catches a text left in the table after the rule
        // lost it.
        EXPECT_FALSE(table.contains(stem + ".evidence." + std::to_string(rule.evidence().size()))) << stem;
        for (const auto& component : rule.categoryPath())
            EXPECT_EQ(text("rulePath." + component), component);
    }
    EXPECT_TRUE(table.contains("rulePath.iPhone & iPad Backups"));
    EXPECT_EQ(BuiltInRules::cacheRules().front().evidence().at(1),
              "The folder name matches Safari's bundle identifier.");
}

TEST(BuiltInRules, MakeCompilesPatternsLooksUpTextsAndForcesTheAction) {
    const auto archived = BuiltInRules::make({.id = "test.unlisted",
                                              .priority = 5,
                                              .paths = {"~/Library/", "**/*.Tmp"},
                                              .excluding = {"~/Library/Keep"},
                                              .category = FileCategory::caches,
                                              .safety = SafetyLevel::highRisk,
                                              .action = RecommendedAction::review,
                                              .evidence = {"First.", "Second."},
                                              .explanation = "Made by {origin}."});
    // The description asks for review, but high risk turns that into archive.
    EXPECT_EQ(archived.action(), RecommendedAction::archive);
    // With no path given, the category's display name becomes the only component.
    EXPECT_EQ(archived.categoryPath(), std::vector<std::string>{displayName(FileCategory::caches)});
    EXPECT_EQ(archived.match().paths,
              (std::vector<PathPattern>{PathPattern("~/Library/"), PathPattern("**/*.Tmp")}));
    EXPECT_EQ(archived.match().excluding, std::vector<PathPattern>{PathPattern("~/Library/Keep")});
    EXPECT_EQ(archived.explanationTemplate(), "Made by {origin}.");
    EXPECT_EQ(archived.evidence(), (std::vector<std::string>{"First.", "Second."}));

    // The counterpart to the forced action: at low risk the requested move to the Trash stays.
    const auto kept = BuiltInRules::make(
        {.id = "test.kept", .safety = SafetyLevel::lowRisk, .action = RecommendedAction::moveToTrash});
    EXPECT_EQ(kept.action(), RecommendedAction::moveToTrash);
}

// Facts each group states about all its rules; a rule copied wrongly breaks one of them.
TEST(BuiltInRules, GroupsKeepTheirCommonTraits) {
    for (const auto& rule : BuiltInRules::cacheRules()) {
        EXPECT_EQ(rule.safety(), SafetyLevel::lowRisk) << rule.id();
        EXPECT_EQ(rule.action(), RecommendedAction::moveToTrash) << rule.id();
        EXPECT_TRUE(rule.reproducible()) << rule.id();
        // The Xcode cache is the one exception, with 14 days instead of 30.
        EXPECT_EQ(rule.safeWhenUnmodifiedForDays(), rule.id() == "cache.xcode" ? 14 : 30) << rule.id();
        EXPECT_EQ(rule.packageManaged(), rule.id() == "cache.package-managers") << rule.id();
    }
    for (const auto& rule : BuiltInRules::logAndTemporaryRules())
        EXPECT_EQ(rule.activeWithinDays(), rule.id() == "logs.device-logs" ? 2 : 1) << rule.id();
    for (const auto& rule : BuiltInRules::developerRules()) {
        EXPECT_EQ(rule.match().kinds, KindFilter::directoryOrPackage) << rule.id();
        EXPECT_EQ(rule.prefersChildrenAsCandidates(), rule.id() == "dev.xcode.derived-data") << rule.id();
    }
    for (const auto& rule : BuiltInRules::virtualMachineRules()) {
        EXPECT_FALSE(rule.reproducible()) << rule.id();
        // Relies on SafetyLevel being ordered from less to more risk, so the order of its values
        // matters here.
        EXPECT_GE(rule.safety(), SafetyLevel::reviewRequired) << rule.id();
        EXPECT_NE(rule.action(), RecommendedAction::moveToTrash) << rule.id();
    }
    for (const auto& rule : BuiltInRules::userDataRules()) {
        EXPECT_TRUE(rule.isFallback()) << rule.id();
        EXPECT_EQ(rule.scope(), RuleScope::item) << rule.id();
        EXPECT_EQ(rule.safety(), SafetyLevel::highRisk) << rule.id();
        EXPECT_EQ(rule.action(), RecommendedAction::keep) << rule.id();
    }
    for (const auto& rule : BuiltInRules::all()) {
        // Limiting an action that was already limited must change nothing. A high-risk rule that
        // keeps its files passes, since keep stays keep.
        EXPECT_EQ(rule.action(), limited(rule.action(), rule.safety()))
            << rule.id() << " lists a forced action";
        // Zero is excluded and one is allowed.
        EXPECT_GT(rule.confidence(), 0) << rule.id();
        EXPECT_LE(rule.confidence(), 1) << rule.id();
    }
}

} // namespace
} // namespace sorvik

#include "Items.hpp"
#include "SorvikClassification/BuiltInRules.hpp"
#include "SorvikClassification/RuleCatalog.hpp"

#include <future>
#include <gtest/gtest.h>
#include <map>

namespace sorvik {
namespace {

using testing::context;
using testing::Item;

const RuleCatalog& catalog() {
    return RuleCatalog::builtIn();
}

std::uint16_t positionOf(const std::string& id) {
    return catalog().positionByID().at(id);
}

RuleCatalog::Positions positionsOf(const std::vector<std::string>& ids) {
    RuleCatalog::Positions positions;
    for (const auto& id : ids)
        positions.push_back(positionOf(id));
    return positions;
}

ClassificationRule rule(std::string id, std::int64_t priority, std::vector<std::string> paths = {},
                        std::optional<std::string> refines = std::nullopt) {
    return BuiltInRules::make({.id = std::move(id),
                               .priority = priority,
                               .paths = std::move(paths),
                               .safety = SafetyLevel::lowRisk,
                               .refines = std::move(refines)});
}

TEST(RuleCatalog, SortsByPriorityThenIdentifier) {
    const auto& rules = catalog().rules();
    ASSERT_EQ(rules.size(), 84u);
    for (std::size_t i = 1; i < rules.size(); ++i) {
        const auto& a = rules[i - 1];
        const auto& b = rules[i];
        EXPECT_TRUE(a.priority() > b.priority() || (a.priority() == b.priority() && a.id() < b.id()))
            << a.id() << " before " << b.id();
    }
    EXPECT_EQ(catalog().rule(1)->id(), "trash.contents");
    EXPECT_EQ(catalog().compactIndex("trash.contents"), 1);
    EXPECT_LT(positionOf("dev.simulator.caches"), positionOf("dev.simulator.devices"));
    EXPECT_LT(positionOf("dev.simulator.devices"), positionOf("dev.xcode.archives"));
    for (std::size_t i = 0; i < rules.size(); ++i)
        EXPECT_EQ(positionOf(rules[i].id()), i);
}

TEST(RuleCatalog, LooksRulesUpByIndexAndIdentifier) {
    EXPECT_EQ(catalog().rule(0), nullptr);
    EXPECT_EQ(catalog().rule(85), nullptr);
    EXPECT_EQ(catalog().rule(84), &catalog().rules().back());
    EXPECT_EQ(catalog().ruleWithIdentifier("cache.user")->priority(), 500);
    EXPECT_EQ(catalog().ruleWithIdentifier("cache.nothing"), nullptr);
    EXPECT_EQ(catalog().compactIndex("cache.nothing"), std::nullopt);
    EXPECT_EQ(catalog().compactIndex("location.cloud-storage").value(),
              positionOf("location.cloud-storage") + 1);
}

TEST(RuleCatalog, IndexesEachRuleOnce) {
    const auto& c = catalog();
    EXPECT_EQ(c.topLevelByName().at("node_modules"),
              positionsOf({"dev.node-modules.project", "dev.node-modules"}));
    EXPECT_EQ(c.topLevelByName().at("build"),
              positionsOf({"dev.build.gradle", "dev.build.xcode-local", "dev.build.javascript-dist"}));
    EXPECT_EQ(c.topLevelByName().at("caches"), positionsOf({"dev.simulator.caches", "dev.home-package-caches",
                                                            "cache.safari", "cache.sandboxed-app"}));
    EXPECT_EQ(c.topLevelByExtension().at("crdownload"), positionsOf({"temp.incomplete-download"}));
    EXPECT_EQ(c.topLevelByExtension().at("pdf"), positionsOf({"downloads.document", "documents.file"}));
    EXPECT_EQ(c.refinementsByRoot().at("dev.xcode.derived-data"),
              positionsOf({"dev.xcode.derived-data.intermediates", "dev.xcode.derived-data.project",
                           "dev.xcode.derived-data.products"}));
    EXPECT_EQ(c.refinementsByRoot().at("cache.user"), positionsOf({"cache.browser-nested"}));
    EXPECT_EQ(c.refinementsByRoot().size(), 2u);

    // Every rule sits in exactly one list: refinements under their root, top-level rules in one index.
    std::map<std::uint16_t, std::set<std::string>> indexes;
    const auto collect = [&](const std::string& index, const RuleCatalog::PositionsByText& byText) {
        for (const auto& [key, positions] : byText) {
            EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << index << " " << key;
            EXPECT_EQ(std::adjacent_find(positions.begin(), positions.end()), positions.end())
                << index << " " << key;
            for (const auto position : positions)
                indexes[position].insert(index);
        }
    };
    collect("name", c.topLevelByName());
    collect("extension", c.topLevelByExtension());
    collect("refinement", c.refinementsByRoot());
    EXPECT_TRUE(std::is_sorted(c.topLevelGeneric().begin(), c.topLevelGeneric().end()));
    for (const auto position : c.topLevelGeneric())
        indexes[position].insert("generic");
    for (std::uint16_t position = 0; position < c.rules().size(); ++position) {
        const auto& rule = c.rules()[position];
        ASSERT_EQ(indexes[position].size(), 1u) << rule.id();
        EXPECT_EQ(*indexes[position].begin() == "refinement", rule.refines().has_value()) << rule.id();
    }
    // Patterns ending in a wildcard or globstar are not name-indexed.
    EXPECT_EQ(*indexes[positionOf("trash.contents")].begin(), "generic");
    EXPECT_EQ(*indexes[positionOf("temp.incomplete-download")].begin(), "extension");
    EXPECT_EQ(*indexes[positionOf("cache.cachedir-tag")].begin(), "generic");
    EXPECT_EQ(*indexes[positionOf("location.desktop")].begin(), "generic");
    // One pattern ending in a prefix keeps a rule out of the name index.
    EXPECT_EQ(*indexes[positionOf("dev.build.cmake")].begin(), "generic");
    // A rule is listed under each distinct last name of its patterns.
    EXPECT_NE(std::ranges::find(c.topLevelByName().at("com.apple.safari"), positionOf("cache.safari")),
              c.topLevelByName().at("com.apple.safari").end());
}

TEST(RuleCatalog, RefinementsAreFoundOnlyUnderTheirRoot) {
    const auto& c = catalog();
    const auto project = context({"/Users/user/Library/Developer/Xcode/DerivedData/MyApp-abcdefghij"});
    EXPECT_FALSE(c.firstMatchingRule(project));
    const auto refined = c.refinement(project, "dev.xcode.derived-data");
    ASSERT_TRUE(refined);
    EXPECT_EQ(refined->rule->id(), "dev.xcode.derived-data.project");
    EXPECT_EQ(refined->index, positionOf("dev.xcode.derived-data.project") + 1);
    EXPECT_FALSE(c.refinement(project, "cache.user"));
    EXPECT_FALSE(c.refinement(project, "no.such.root"));
    // Found by the position of any rule of the chain, looked up once when the catalogue was built.
    for (const auto* id : {"dev.xcode.derived-data", "dev.xcode.derived-data.products"}) {
        const auto byIndex = c.refinementUnderRootOf(project, positionOf(id) + 1);
        ASSERT_TRUE(byIndex) << id;
        EXPECT_EQ(byIndex->index, refined->index) << id;
    }
    EXPECT_FALSE(c.refinementUnderRootOf(project, positionOf("cache.user") + 1));
    EXPECT_FALSE(c.refinementUnderRootOf(project, 0));
    EXPECT_FALSE(c.refinementUnderRootOf(project, static_cast<std::uint16_t>(c.rules().size() + 1)));

    EXPECT_EQ(c.rootIdentifier(*c.ruleWithIdentifier("dev.xcode.derived-data.products")),
              "dev.xcode.derived-data");
    EXPECT_EQ(c.rootIdentifier(*c.ruleWithIdentifier("dev.xcode.derived-data")), "dev.xcode.derived-data");
    EXPECT_EQ(c.rootIdentifier(*c.ruleWithIdentifier("cache.browser-nested")), "cache.user");
}

TEST(RuleCatalog, FollowsChainsOfRefinementsAFixedDistance) {
    const RuleCatalog custom({
        rule("a", 10, {"/a"}),
        rule("b", 20, {"/a/b"}, "a"),
        rule("c", 30, {"/a/b/c"}, "b"),
        rule("orphan", 40, {"/a/o"}, "ghost"),
        rule("p", 50, {"/p"}, "q"),
        rule("q", 60, {"/q"}, "p"),
    });
    EXPECT_EQ(custom.refinementsByRoot().at("a"),
              (RuleCatalog::Positions{custom.positionByID().at("c"), custom.positionByID().at("b")}));
    EXPECT_EQ(custom.rootIdentifier(*custom.ruleWithIdentifier("c")), "a");
    // A refinement of a rule that is not in the catalogue is listed under that name and never reached
    // through a rule of the catalogue.
    EXPECT_EQ(custom.refinementsByRoot().at("ghost").size(), 1u);
    EXPECT_EQ(custom.rootIdentifier(*custom.ruleWithIdentifier("orphan")), "orphan");
    // A cycle ends after a fixed number of steps.
    const auto cycleRoot = custom.rootIdentifier(*custom.ruleWithIdentifier("p"));
    EXPECT_TRUE(cycleRoot == "p" || cycleRoot == "q");
    EXPECT_EQ(custom.topLevelGeneric(), RuleCatalog::Positions{});
    EXPECT_EQ(custom.topLevelByName().at("a"), RuleCatalog::Positions{custom.positionByID().at("a")});
}

TEST(RuleCatalog, RefusesRepeatedIdentifiers) {
    EXPECT_THROW(RuleCatalog({rule("same", 1), rule("same", 2)}), std::invalid_argument);
}

TEST(RuleCatalog, ChildFilterKeepsTheGenericRulesThatCanReachAChild) {
    const auto& c = catalog();
    const auto filterOf = [&](const std::string& folder) {
        std::set<std::string> ids;
        for (const auto position : c.childRuleFilter(ClassificationLocation(folder, testing::home)).generic)
            ids.insert(c.rules()[position].id());
        return ids;
    };
    const auto caches = filterOf("/Users/user/Library/Caches");
    const auto elsewhere = filterOf("/Volumes/Data");
    const auto root = filterOf("/");
    EXPECT_TRUE(caches.contains("cache.user"));
    EXPECT_FALSE(elsewhere.contains("cache.user"));
    EXPECT_FALSE(caches.contains("trash.contents"));
    EXPECT_TRUE(filterOf("/Users/user/.Trash").contains("trash.contents"));
    for (const auto& filter : {caches, elsewhere, root}) {
        EXPECT_TRUE(filter.contains("cache.cachedir-tag"));
        EXPECT_TRUE(filter.contains("apps.bundle.other"));
    }
    EXPECT_TRUE(filterOf("/Users/user/Downloads/a/b").contains("apps.bundle.downloads"));
    EXPECT_FALSE(filterOf("/Users/user/Documents").contains("apps.bundle.downloads"));
    for (const auto& id : root)
        EXPECT_TRUE(elsewhere.contains(id) || id == "apps.bundle.applications") << id;
}

TEST(RuleCatalog, OwnMarkerBitsAreTheUnionOfEveryRulesOwnMarkers) {
    EXPECT_EQ(catalog().ownMarkerBits(),
              ProjectMarkers::pythonVirtualEnvironment | ProjectMarkers::cacheDirectoryTag);
    const auto inner =
        BuiltInRules::make({.id = "inner", .ownMarkers = ProjectMarkers::gemfile, .refines = "x"});
    const RuleCatalog custom({rule("x", 1), inner});
    EXPECT_EQ(custom.ownMarkerBits(), ProjectMarkers::gemfile);
}

TEST(RuleCatalog, RootLocationFindsNoNameIndexedRule) {
    EXPECT_FALSE(catalog().firstMatchingRule(context({"/"})));
    EXPECT_FALSE(catalog().firstMatchingRule(context({"/", NodeKind::file})));
}

TEST(RuleCatalog, BuiltInCatalogueIsBuiltOnce) {
    std::vector<std::future<const RuleCatalog*>> askers;
    for (int i = 0; i < 8; ++i)
        askers.push_back(std::async(std::launch::async, [] { return &RuleCatalog::builtIn(); }));
    for (auto& asker : askers)
        EXPECT_EQ(asker.get(), &RuleCatalog::builtIn());
    EXPECT_EQ(RuleCatalog::version, 1);
}

TEST(RuleCatalog, MarkdownTableListsEveryRule) {
    const auto table = catalog().markdownTable();
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        const auto end = table.find('\n', start);
        lines.push_back(table.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    ASSERT_EQ(lines.size(), 86u);
    EXPECT_EQ(lines[0],
              "| Identifier | Priority | Matches | Category | Safety | Confidence | Action | Scope |");
    EXPECT_EQ(lines[1], "| --- | --- | --- | --- | --- | --- | --- | --- |");
    EXPECT_EQ(lines[2], "| `trash.contents` | 990 | `~/.Trash/*` | Trash | Review required | 99% | No action "
                        "needed | subtree |");
    const auto line = [&](const std::string& id) { return lines.at(positionOf(id) + 2); };
    EXPECT_EQ(line("installer.other"),
              "| `installer.other` | 300 | ext: .dmg .iso .mpkg .pkg .xip | Old Installers › "
              "Disk Image or Installer | Review required | 70% | Review before removing | item |");
    EXPECT_EQ(line("dev.build.rust-maven"),
              "| `dev.build.rust-maven` | 880 | `**/target`<br>parent has Cargo.toml / pom.xml | Developer "
              "Artifacts › "
              "Build Outputs › Cargo / Maven | Low risk | 90% | Move to Trash | subtree |");
    EXPECT_EQ(line("dev.python.virtualenv").find("<br>contains pyvenv.cfg |") != std::string::npos, true);
    EXPECT_NE(line("dev.xcode.derived-data.products").find("<br>inside `dev.xcode.derived-data` |"),
              std::string::npos);
    EXPECT_NE(line("logs.file").find("| ext: .log<br>≥ 10.5 MB |"), std::string::npos);
    EXPECT_EQ(table.back(), '|');

    const RuleCatalog piped({rule("pipe", 1, {"/a|b"})});
    EXPECT_NE(piped.markdownTable().find("| `/a\\|b` |"), std::string::npos);
}

} // namespace
} // namespace sorvik

/*
 * Checks how a rule catalogue orders its rules, indexes them and finds the one that applies to an
 * item. Rules have a position in storage and a separate matching order by priority, and the tests
 * keep the two apart because appended rules are stored last but may be tried early. Top-level
 * rules are reached through a name, extension or generic list, refinements through the root of
 * their chain. Small custom catalogues isolate one behaviour at a time, while the shared built-in
 * one pins real identifiers, positions and table text. Changing a built-in rule can therefore
 * require changes to several expectations here.
 */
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

// Returns a reference to the shared instance, so pointers and positions taken from it in one test
// stay comparable.
const RuleCatalog& catalog() {
    return RuleCatalog::builtIn();
}

// Zero-based position in rules(). An unknown identifier makes at() throw, so a mistyped name fails
// the test instead of yielding some position.
std::uint16_t positionOf(const std::string& id) {
    return catalog().positionByID().at(id);
}

// Keeps the order of the identifiers given, which lets callers state the expected matching order
// as well as the members.
RuleCatalog::Positions positionsOf(const std::vector<std::string>& ids) {
    RuleCatalog::Positions positions;
    for (const auto& id : ids)
        positions.push_back(positionOf(id));
    return positions;
}

// Makes a rule with just the fields these tests vary. Without paths it has no path condition, and
// with refines set it is indexed under a root instead of among the top-level rules.
ClassificationRule rule(std::string id, std::int64_t priority, std::vector<std::string> paths = {},
                        std::optional<std::string> refines = std::nullopt) {
    return BuiltInRules::make({.id = std::move(id),
                               .priority = priority,
                               .paths = std::move(paths),
                               .safety = SafetyLevel::lowRisk,
                               .refines = std::move(refines)});
}

// The matching order: higher priority first, equal priorities by identifier. Identifiers are
// unique within a catalogue, so two different rules never tie.
bool precedes(const ClassificationRule& a, const ClassificationRule& b) {
    return a.priority() > b.priority() || (a.priority() == b.priority() && a.id() < b.id());
}

// The stored rule indexes of the 84 built-in rules never move: the Linux rules follow them, each set
// sorted by priority, then identifier.
TEST(RuleCatalog, SortsEachSetByPriorityThenIdentifier) {
    const auto& rules = catalog().rules();
    const auto builtIn = BuiltInRules::all().size();
    const auto linux = BuiltInRules::linuxRules().size();
    ASSERT_EQ(builtIn, 84u);
    ASSERT_EQ(rules.size(), builtIn + linux);
    for (std::size_t i = 1; i < rules.size(); ++i) {
        // Positions 83 and 84 belong to different sets, so the order does not have to hold across
        // that pair.
        if (i == builtIn)
            continue;
        EXPECT_TRUE(precedes(rules[i - 1], rules[i])) << rules[i - 1].id() << " before " << rules[i].id();
    }
    for (std::size_t i = 0; i < rules.size(); ++i)
        EXPECT_EQ(rules[i].id().starts_with("linux."), i >= builtIn) << rules[i].id();
    // Compact indexes are positions plus one: trash.contents at position 0 has index 1, and the
    // first Linux rule at position 84 has index 85.
    EXPECT_EQ(catalog().rule(1)->id(), "trash.contents");
    EXPECT_EQ(catalog().compactIndex("trash.contents"), 1);
    EXPECT_EQ(catalog().compactIndex("linux.trash"), 85);
    EXPECT_LT(positionOf("dev.simulator.caches"), positionOf("dev.simulator.devices"));
    EXPECT_LT(positionOf("dev.simulator.devices"), positionOf("dev.xcode.archives"));
    for (std::size_t i = 0; i < rules.size(); ++i)
        EXPECT_EQ(positionOf(rules[i].id()), i);
    // Without appended rules the positions are the matching order.
    EXPECT_EQ(RuleCatalog(BuiltInRules::all()).rules(), std::vector(rules.begin(), rules.begin() + 84));
}

// Matching follows priority across both sets: an appended rule is tried before a weaker one of the
// first set, and a stronger one of the first set before it.
TEST(RuleCatalog, MatchesAppendedRulesByTheirPriority) {
    // The first set is sorted to first.strong, first.weak and the second set follows, giving
    // compact indexes 1, 2 and 3 although appended has the middle priority.
    const RuleCatalog custom({rule("first.weak", 10, {"~/a/*"}), rule("first.strong", 90, {"~/a/x"})},
                             {rule("appended", 50, {"~/a/*"})});
    EXPECT_EQ(custom.compactIndex("first.strong"), 1);
    EXPECT_EQ(custom.compactIndex("first.weak"), 2);
    EXPECT_EQ(custom.compactIndex("appended"), 3);
    // Turns a missing match into the text none, so a failure shows a readable identifier and no
    // empty result is dereferenced.
    const auto idOf = [&](const char* path) {
        const auto found = custom.firstMatchingRule(context({path}));
        return found ? found->rule->id() : std::string("none");
    };
    // All three patterns match a/x and priority 90 wins. For a/y just the two wildcard patterns
    // match, and 50 beats 10.
    EXPECT_EQ(idOf("/Users/user/a/x"), "first.strong");
    EXPECT_EQ(idOf("/Users/user/a/y"), "appended");
    // first.strong is missing because its pattern ends in the plain name x, which puts it in the
    // name index. The other two are listed by priority, so position 2 comes before position 1.
    EXPECT_EQ(custom.topLevelGeneric(), (RuleCatalog::Positions{2, 1}));
    // Identifiers must be unique across the two sets together, not just within one.
    EXPECT_THROW(RuleCatalog({rule("same", 1)}, {rule("same", 2)}), std::invalid_argument);

    // In the built-in catalogue a Linux rule wins over a weaker rule of the 84 that also matches.
    const auto& c = catalog();
    // Dereferences the match without testing it, so use it with items that some top-level rule
    // matches.
    const auto built = [&](const Item& item) { return c.firstMatchingRule(context(item))->rule->id(); };
    EXPECT_EQ(built({"/Users/user/.cache/tracker3"}), "linux.index.files");
    // The extension decides between the two Downloads rules here: .deb is in the Linux rule's
    // list, whereas .dmg is not and falls to the rule of the first set.
    EXPECT_EQ(built({"/Users/user/Downloads/tool.deb", NodeKind::file}), "linux.installer.downloads");
    EXPECT_EQ(built({"/Users/user/Downloads/tool.dmg", NodeKind::file}), "installer.downloads");
    EXPECT_EQ(built({"/Users/user/.cache/pip"}), "cache.package-managers");
}

TEST(RuleCatalog, LooksRulesUpByIndexAndIdentifier) {
    // Index 0 stands for no rule, which is why compact indexes start at one. An index past the
    // last rule also gives null.
    EXPECT_EQ(catalog().rule(0), nullptr);
    const auto count = static_cast<std::uint16_t>(catalog().rules().size());
    EXPECT_EQ(catalog().rule(count + 1), nullptr);
    // Compares addresses: the catalogue hands out pointers to its own stored rules, not to copies.
    EXPECT_EQ(catalog().rule(count), &catalog().rules().back());
    EXPECT_EQ(catalog().ruleWithIdentifier("cache.user")->priority(), 500);
    EXPECT_EQ(catalog().ruleWithIdentifier("cache.nothing"), nullptr);
    EXPECT_EQ(catalog().compactIndex("cache.nothing"), std::nullopt);
    EXPECT_EQ(catalog().compactIndex("location.cloud-storage").value(),
              positionOf("location.cloud-storage") + 1);
}

TEST(RuleCatalog, IndexesEachRuleOnce) {
    const auto& c = catalog();
    // Compares the rules behind two positions. The numbers themselves cannot be compared, since a
    // strong Linux rule has a higher position than weaker rules of the first set.
    const auto triedFirst = [&](std::uint16_t a, std::uint16_t b) {
        return precedes(c.rules()[a], c.rules()[b]);
    };
    // Whole lists are compared, so a new top-level rule with a pattern ending in one of these
    // names must be added here at its place in the matching order.
    EXPECT_EQ(c.topLevelByName().at("node_modules"),
              positionsOf({"dev.node-modules.project", "dev.node-modules", "dev.toolchains"}));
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
    // No Linux rule opens a further root. A refinement of another rule would raise this count.
    EXPECT_EQ(c.refinementsByRoot().size(), 2u);

    // Every rule sits in exactly one list: refinements under their root, top-level rules in one index.
    // Each list is in matching order.
    std::map<std::uint16_t, std::set<std::string>> indexes;
    // Records the kind of index for each position, as a set. A rule listed under several names or
    // extensions of one index still counts once, while a rule found in two kinds of index shows up
    // with size 2.
    const auto collect = [&](const std::string& index, const RuleCatalog::PositionsByText& byText) {
        for (const auto& [key, positions] : byText) {
            EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end(), triedFirst))
                << index << " " << key;
            // Looking at neighbours is enough to find duplicates, because in a sorted list equal
            // positions stand side by side.
            EXPECT_EQ(std::adjacent_find(positions.begin(), positions.end()), positions.end())
                << index << " " << key;
            for (const auto position : positions)
                indexes[position].insert(index);
        }
    };
    collect("name", c.topLevelByName());
    collect("extension", c.topLevelByExtension());
    collect("refinement", c.refinementsByRoot());
    EXPECT_TRUE(std::is_sorted(c.topLevelGeneric().begin(), c.topLevelGeneric().end(), triedFirst));
    for (const auto position : c.topLevelGeneric())
        indexes[position].insert("generic");
    for (std::uint16_t position = 0; position < c.rules().size(); ++position) {
        const auto& rule = c.rules()[position];
        // operator[] creates an empty set for a position that no index mentioned, so a forgotten
        // rule fails here with size 0.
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
    // The general search leaves refinements out: the project rule fits this folder, yet it is
    // found only by asking under its root.
    EXPECT_FALSE(c.firstMatchingRule(project));
    const auto refined = c.refinement(project, "dev.xcode.derived-data");
    ASSERT_TRUE(refined);
    EXPECT_EQ(refined->rule->id(), "dev.xcode.derived-data.project");
    // The match carries the compact index, not the position, hence the added one.
    EXPECT_EQ(refined->index, positionOf("dev.xcode.derived-data.project") + 1);
    // cache.user has a refinement that does not fit this folder, and the other name has none at
    // all. Both give an empty result rather than an error.
    EXPECT_FALSE(c.refinement(project, "cache.user"));
    EXPECT_FALSE(c.refinement(project, "no.such.root"));
    // Found by the position of any rule of the chain, looked up once when the catalogue was built.
    for (const auto* id : {"dev.xcode.derived-data", "dev.xcode.derived-data.products"}) {
        const auto byIndex = c.refinementUnderRootOf(project, positionOf(id) + 1);
        ASSERT_TRUE(byIndex) << id;
        EXPECT_EQ(byIndex->index, refined->index) << id;
    }
    // An existing rule whose refinements do not fit, the index for no rule, and an index one past
    // the end all give an empty result.
    EXPECT_FALSE(c.refinementUnderRootOf(project, positionOf("cache.user") + 1));
    EXPECT_FALSE(c.refinementUnderRootOf(project, 0));
    EXPECT_FALSE(c.refinementUnderRootOf(project, static_cast<std::uint16_t>(c.rules().size() + 1)));

    // A refinement reports the root of its chain, and a rule that refines nothing reports itself.
    EXPECT_EQ(c.rootIdentifier(*c.ruleWithIdentifier("dev.xcode.derived-data.products")),
              "dev.xcode.derived-data");
    EXPECT_EQ(c.rootIdentifier(*c.ruleWithIdentifier("dev.xcode.derived-data")), "dev.xcode.derived-data");
    EXPECT_EQ(c.rootIdentifier(*c.ruleWithIdentifier("cache.browser-nested")), "cache.user");
}

TEST(RuleCatalog, FollowsChainsOfRefinementsAFixedDistance) {
    // Three shapes in one catalogue: a chain from c through b to a, a refinement whose target does
    // not exist, and two rules that refine each other.
    const RuleCatalog custom({
        rule("a", 10, {"/a"}),
        rule("b", 20, {"/a/b"}, "a"),
        rule("c", 30, {"/a/b/c"}, "b"),
        rule("orphan", 40, {"/a/o"}, "ghost"),
        rule("p", 50, {"/p"}, "q"),
        rule("q", 60, {"/q"}, "p"),
    });
    // The whole chain is listed under a, not link by link. c with priority 30 comes before b with
    // 20, whichever of them is nearer the root.
    EXPECT_EQ(custom.refinementsByRoot().at("a"),
              (RuleCatalog::Positions{custom.positionByID().at("c"), custom.positionByID().at("b")}));
    EXPECT_EQ(custom.rootIdentifier(*custom.ruleWithIdentifier("c")), "a");
    // A refinement of a rule that is not in the catalogue is listed under that name and never reached
    // through a rule of the catalogue.
    EXPECT_EQ(custom.refinementsByRoot().at("ghost").size(), 1u);
    // The walk stops at the last rule it can find, so the orphan is its own root here although its
    // list is kept under ghost.
    EXPECT_EQ(custom.rootIdentifier(*custom.ruleWithIdentifier("orphan")), "orphan");
    // A cycle ends after a fixed number of steps.
    const auto cycleRoot = custom.rootIdentifier(*custom.ruleWithIdentifier("p"));
    EXPECT_TRUE(cycleRoot == "p" || cycleRoot == "q");
    // Refinements stay out of the top-level lists, and the one remaining rule, a, has a pattern
    // ending in a plain name, so nothing is left for the generic list.
    EXPECT_EQ(custom.topLevelGeneric(), RuleCatalog::Positions{});
    EXPECT_EQ(custom.topLevelByName().at("a"), RuleCatalog::Positions{custom.positionByID().at("a")});
}

TEST(RuleCatalog, RefusesRepeatedIdentifiers) {
    EXPECT_THROW(RuleCatalog({rule("same", 1), rule("same", 2)}), std::invalid_argument);
}

TEST(RuleCatalog, ChildFilterKeepsTheGenericRulesThatCanReachAChild) {
    const auto& c = catalog();
    // Collects the identifiers of the generic rules kept for a folder. Rules in the name and
    // extension indexes do not appear, so test just generic rules with it.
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
    // This rule reaches folders at some depth below Downloads, so the filter must keep it there
    // too and not just for Downloads itself.
    EXPECT_TRUE(filterOf("/Users/user/Downloads/a/b").contains("apps.bundle.downloads"));
    EXPECT_FALSE(filterOf("/Users/user/Documents").contains("apps.bundle.downloads"));
    for (const auto& id : root)
        EXPECT_TRUE(elsewhere.contains(id) || id == "apps.bundle.applications") << id;
}

// The filter skips a rule by the first segments of its patterns before trying them: it keeps exactly
// the rules whose patterns can match a child, whatever the folder, the home and the patterns' forms.
TEST(RuleCatalog, ChildFilterKeepsExactlyTheRulesThatCanMatchAChild) {
    const RuleCatalog custom({
        rule("none", 1),
        rule("home", 2, {"~"}),
        rule("root", 3, {"/"}),
        rule("home.caches", 4, {"~/Caches/*"}),
        rule("root.a", 5, {"/a/**"}),
        rule("both", 6, {"~/Logs/*", "/var/log/*"}),
        rule("anywhere", 7, {"**/b*"}),
        rule("home.any", 8, {"~/*"}),
        rule("wild", 9, {"*/x*"}),
        rule("mixed", 10, {"~/Caches/**", "**/tmp*"}),
        rule("prefix", 11, {"~/cache*/*"}),
    });
    // A home of one component next to the usual two, so that a fixed home depth in the filter
    // would be noticed. /Users/userX/Caches in the list below checks that home is compared by
    // whole components, not as a text prefix.
    const std::vector<std::string> oneComponentHome{"home"};
    const std::vector<std::string> folders{
        "/",
        "/a",
        "/a/b",
        "/Users",
        "/Users/user",
        "/Users/user/Caches",
        "/var",
        "/var/log",
        "/Users/user/x",
        "/Users/userX/Caches",
        "/home",
        "/home/Caches/deep",
        "/home/A",
        "/Volumes/X/Caches",
    };
    for (const auto* tested : {&custom, &catalog()}) {
        for (const auto* home : {&testing::home, &oneComponentHome}) {
            for (const auto& folder : folders) {
                const ClassificationLocation location(folder, *home);
                // The expected list comes from asking each generic rule directly, without the
                // shortcut. It follows the order of topLevelGeneric, so the comparison also fails
                // if the filter reorders the rules.
                RuleCatalog::Positions expected;
                for (const auto position : tested->topLevelGeneric())
                    if (tested->rules()[position].match().canMatchChild(location.components,
                                                                        location.homeComponentCount))
                        expected.push_back(position);
                EXPECT_EQ(tested->childRuleFilter(location).generic, expected) << folder;
            }
        }
    }
    // A filter made again in the same storage holds the new folder's rules only.
    RuleCatalog::ChildRuleFilter kept;
    // This folder keeps home.caches and /Volumes/X does not, so entries left over from the first
    // call would show in the comparison.
    custom.childRuleFilter(ClassificationLocation("/Users/user/Caches", testing::home), kept);
    custom.childRuleFilter(ClassificationLocation("/Volumes/X", testing::home), kept);
    EXPECT_EQ(kept, custom.childRuleFilter(ClassificationLocation("/Volumes/X", testing::home)));
}

TEST(RuleCatalog, OwnMarkerBitsAreTheUnionOfEveryRulesOwnMarkers) {
    EXPECT_EQ(catalog().ownMarkerBits(),
              ProjectMarkers::pythonVirtualEnvironment | ProjectMarkers::cacheDirectoryTag);
    // The marker sits on a refinement, which shows that the union covers those as well as
    // top-level rules.
    const auto inner =
        BuiltInRules::make({.id = "inner", .ownMarkers = ProjectMarkers::gemfile, .refines = "x"});
    const RuleCatalog custom({rule("x", 1), inner});
    EXPECT_EQ(custom.ownMarkerBits(), ProjectMarkers::gemfile);
}

TEST(RuleCatalog, RootLocationFindsNoNameIndexedRule) {
    // The root has no last component to look up by name, and no generic rule may claim it either,
    // whether it is given as a file or not.
    EXPECT_FALSE(catalog().firstMatchingRule(context({"/"})));
    EXPECT_FALSE(catalog().firstMatchingRule(context({"/", NodeKind::file})));
}

TEST(RuleCatalog, BuiltInCatalogueIsBuiltOnce) {
    std::vector<std::future<const RuleCatalog*>> askers;
    // launch::async runs each call on its own thread instead of deferring it to get(), so the
    // first use can really be concurrent. Addresses are compared because equal contents would not
    // prove a single instance.
    for (int i = 0; i < 8; ++i)
        askers.push_back(std::async(std::launch::async, [] { return &RuleCatalog::builtIn(); }));
    for (auto& asker : askers)
        EXPECT_EQ(asker.get(), &RuleCatalog::builtIn());
    EXPECT_EQ(RuleCatalog::version, 3);
}

TEST(RuleCatalog, MarkdownTableListsEveryRule) {
    const auto table = catalog().markdownTable();
    std::vector<std::string> lines;
    // Splits by hand so that text after the last newline counts as a line. There end is npos, and
    // substr cuts the oversized length to what remains.
    for (std::size_t start = 0;;) {
        const auto end = table.find('\n', start);
        lines.push_back(table.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // Two heading lines come before the rules. A newline at the end of the table would add an
    // empty line and break this count.
    ASSERT_EQ(lines.size(), catalog().rules().size() + 2);
    EXPECT_EQ(lines[0],
              "| Identifier | Priority | Matches | Category | Safety | Confidence | Action | Scope |");
    EXPECT_EQ(lines[1], "| --- | --- | --- | --- | --- | --- | --- | --- |");
    EXPECT_EQ(lines[2], "| `trash.contents` | 990 | `~/.Trash/*` | Trash | Review required | 99% | No action "
                        "needed | subtree |");
    // Skips the two heading lines: position 0 is lines[2], and linux.trash at position 84 is
    // lines[86].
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
    // The cell begins with the extension, as this rule shows no path pattern. Conditions within
    // one cell are joined by <br>.
    EXPECT_NE(line("logs.file").find("| ext: .log<br>≥ 10.5 MB |"), std::string::npos);
    EXPECT_EQ(table.back(), '|');
    // The Linux rules follow the 84, in the table as in the catalogue.
    EXPECT_TRUE(lines[86].starts_with("| `linux.trash` | 990 | `~/.local/share/Trash`")) << lines[86];
    EXPECT_TRUE(lines[86].ends_with("| Trash | Review required | 99% | No action needed | subtree |"));
    EXPECT_TRUE(line("linux.installer.downloads")
                    .ends_with("<br>ext: .appimage .deb .flatpakref .iso .rpm .run .snap | Downloads › Old "
                               "Installers | Review required | 90% | Review before removing | item |"));

    // A bare pipe would end the Markdown cell, so the pattern /a|b must be written with a
    // backslash before the pipe.
    const RuleCatalog piped({rule("pipe", 1, {"/a|b"})});
    EXPECT_NE(piped.markdownTable().find("| `/a\\|b` |"), std::string::npos);
}

} // namespace
} // namespace sorvik

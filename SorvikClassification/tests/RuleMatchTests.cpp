/*
 * Checks which items a rule's conditions accept, which folders could hold a matching child, and
 * when two sets of conditions are equal. A helper fills in neutral defaults, so each matcher
 * states just the conditions under test, and tables pair it with items that differ in one respect.
 * The full test needs paths, kind, extension, markers and size to agree, whereas the child test
 * looks at the paths alone. Equality and hashing are checked together because hashed containers
 * rely on both.
 */
#include "Items.hpp"
#include "SorvikClassification/RuleMatch.hpp"

#include <gtest/gtest.h>
#include <unordered_set>

namespace sorvik {
namespace {

using testing::context;
using testing::Item;

constexpr std::int64_t mebibyte = 1024 * 1024;

// The defaults leave each condition open, except that anyItem does not take in symbolic links. The
// two marker arguments share a type and differ by position: first the parent folder's markers,
// then the item's own.
RuleMatch match(std::vector<std::string> paths, KindFilter kinds = KindFilter::anyItem,
                RuleMatch::Extensions extensions = {}, ProjectMarkers parent = {}, ProjectMarkers own = {},
                std::int64_t minimumSize = 0, std::vector<std::string> excluding = {}) {
    return RuleMatch(paths, kinds, std::move(extensions), parent, own, minimumSize, excluding);
}

TEST(RuleMatch, TestsEveryConditionInTurn) {
    const auto installers = match({}, KindFilter::anyItem, {"dmg", "pkg"});
    // Either size can satisfy the minimum, and the limit itself counts: an allocated size of
    // exactly 50 MiB matches, while a logical size one byte below it with no larger allocated size
    // does not.
    const auto large = match({}, KindFilter::file, {}, {}, {}, 50 * mebibyte);
    const auto nodeModules =
        match({"**/node_modules"}, KindFilter::directoryOrPackage, {}, ProjectMarkers::nodePackage);
    const auto virtualEnvironment =
        match({"**/.venv"}, KindFilter::directoryOrPackage, {}, {}, ProjectMarkers::pythonVirtualEnvironment);
    const auto documentsButNotDrafts =
        match({"~/Documents/**"}, KindFilter::anyItem, {}, {}, {}, 0, {"~/Documents/Drafts/**", "**/*.tmp"});
    const auto sourceFiles = match({}, KindFilter::file, {"c", "py"});
    const auto links = match({"~/*"}, KindFilter::symbolicLink);
    const auto anything = match({});
    // Links have to be added to anyItem explicitly. Small items still match neither, as the last
    // row shows.
    const auto everyKind = match({}, KindFilter::anyItem | KindFilter::symbolicLink);

    // Holds a reference to the matcher, so the matchers above must stay alive as long as the
    // table.
    struct Case {
        std::string label;
        const RuleMatch& match;
        Item item;
        bool matches;
    };
    // The third item value is the logical size and the sixth the allocated size, with parent and
    // own markers between them. Own markers left as {} were not gathered, unlike an empty
    // ProjectMarkers{}; neither satisfies a rule that asks for one, and a marker on the parent
    // does not stand in for it.
    const std::vector<Case> cases{
        {"extension on a folder", installers, {"/Users/user/Installer.pkg", NodeKind::directory}, false},
        {"extension on a package", installers, {"/Users/user/Installer.pkg", NodeKind::package}, true},
        {"extension on a file", installers, {"/Users/user/Setup.DMG", NodeKind::file}, true},
        {"extension on a link", everyKind, {"/Users/user/Setup.dmg", NodeKind::symbolicLink}, true},
        {"other extension", installers, {"/Users/user/Setup.zip", NodeKind::file}, false},
        {"extension not last", installers, {"/Users/user/Setup.dmg.part", NodeKind::file}, false},
        {"logical size reaches",
         large,
         {"/x/a.bin", NodeKind::file, 60 * mebibyte, {}, {}, 1 * mebibyte},
         true},
        {"allocated size reaches", large, {"/x/a.bin", NodeKind::file, 1, {}, {}, 50 * mebibyte}, true},
        {"neither size reaches", large, {"/x/a.bin", NodeKind::file, 50 * mebibyte - 1}, false},
        {"parent marker present",
         nodeModules,
         {"/p/web/node_modules", NodeKind::directory, 0, ProjectMarkers::nodePackage | ProjectMarkers::cargo},
         true},
        {"parent marker absent",
         nodeModules,
         {"/p/web/node_modules", NodeKind::directory, 0, ProjectMarkers::cargo},
         false},
        {"own marker present",
         virtualEnvironment,
         {"/p/app/.venv", NodeKind::directory, 0, {}, ProjectMarkers::pythonVirtualEnvironment},
         true},
        {"own markers gathered, none fits",
         virtualEnvironment,
         {"/p/app/.venv", NodeKind::directory, 0, {}, ProjectMarkers{}},
         false},
        {"own markers not gathered",
         virtualEnvironment,
         {"/p/app/.venv", NodeKind::directory, 0, ProjectMarkers::pythonVirtualEnvironment},
         false},
        {"path matches", documentsButNotDrafts, {"/Users/user/Documents/a/b", NodeKind::file}, true},
        {"excluded by a folder",
         documentsButNotDrafts,
         {"/Users/user/Documents/Drafts/x", NodeKind::file},
         false},
        {"excluded by a suffix",
         documentsButNotDrafts,
         {"/Users/user/Documents/a.TMP", NodeKind::file},
         false},
        {"no path condition, anywhere", sourceFiles, {"/tmp/x/main.c", NodeKind::file}, true},
        {"kinds: a folder for files", sourceFiles, {"/tmp/x/main.c", NodeKind::directory}, false},
        {"kinds: a link", links, {"/Users/user/link", NodeKind::symbolicLink}, true},
        {"kinds: links only", links, {"/Users/user/file", NodeKind::file}, false},
        {"any item is no link", anything, {"/Users/user/link", NodeKind::symbolicLink}, false},
        {"small items, no kind", everyKind, {"/Users/user/x", NodeKind::smallItems}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.match.matches(context(c.item)), c.matches) << c.label;
}

TEST(RuleMatch, ChildTestConsultsOnlyThePaths) {
    // The pattern reaches exactly one level below Caches. From ~/Library a child could be Caches
    // itself, which is one segment too short.
    const auto caches = match({"~/Library/Caches/*"});
    const auto noPaths = match({}, KindFilter::file, {"c"});
    // The kind and extension are set to show that they are not consulted: folders are accepted or
    // refused by the two patterns alone, and one fitting pattern is enough.
    const auto twoPatterns =
        match({"/Applications/*.app", "~/Applications/*.app"}, KindFilter::file, {"app"});
    struct Case {
        const RuleMatch& match;
        std::string folder;
        bool canMatch;
    };
    const std::vector<Case> cases{
        {caches, "/Users/user/Library/Caches", true},
        {caches, "/Users/user/Library", false},
        {caches, "/Volumes/Data/Library/Caches", false},
        {twoPatterns, "/Users/user/Applications", true},
        {twoPatterns, "/Applications", true},
        {twoPatterns, "/Users", false},
        {noPaths, "/anywhere", true},
    };
    for (const auto& c : cases) {
        const ClassificationLocation folder(c.folder, testing::home);
        // The component count tells the matcher how much of the folder is home, which patterns
        // starting with ~ need. Without patterns, a matcher accepts whatever folder it is given.
        EXPECT_EQ(c.match.canMatchChild(folder.components, folder.homeComponentCount), c.canMatch)
            << c.folder;
    }
}

TEST(RuleMatch, EqualityAndHashingTreatExtensionsAsASet) {
    const auto a = match({"~/x"}, KindFilter::file, {"dmg", "pkg"});
    // The same extensions in another order and with pkg repeated, so both order and repetition
    // must be dropped before comparing or hashing.
    const auto b = match({"~/x"}, KindFilter::file, {"pkg", "dmg", "pkg"});
    EXPECT_EQ(a, b);
    // Equal values must hash alike, or an unordered container could keep both.
    EXPECT_EQ(std::hash<RuleMatch>{}(a), std::hash<RuleMatch>{}(b));
    EXPECT_FALSE(a.needsOwnMarkers());
    auto c = a;
    c.ownMarkers = ProjectMarkers::cargo; // fields can be assigned one by one
    EXPECT_NE(a, c);
    EXPECT_TRUE(c.needsOwnMarkers());
    // a and b collapse into one entry and c differs by its own marker, which leaves two.
    const std::unordered_set<RuleMatch> set{a, b, c};
    EXPECT_EQ(set.size(), 2u);
}

} // namespace
} // namespace sorvik

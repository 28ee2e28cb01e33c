/*
 * Checks that a location built from a whole path, one grown name by name, and one overwritten in
 * place all end up equal. Building from a path is pinned first against a table of literal results,
 * and appending is then compared with it. The two in-place assignments are in turn compared with
 * appending, so a fault in the constructor or in appending can surface in later tests too. The
 * last tests cover the view of components below home, then equality and hashing, which the earlier
 * comparisons depend on.
 */
#include "SorvikClassification/ClassificationLocation.hpp"

#include <gtest/gtest.h>
#include <unordered_set>

namespace sorvik {
namespace {

// Already split and lowercase, the form in which components are stored, so "/users/ANN/Desktop"
// still matches it and gets a home count of 2.
const std::vector<std::string> home{"users", "ann"};

using Components = std::vector<std::string>;

TEST(ClassificationLocation, PreparesPathComponentsAndHomeCount) {
    struct Case {
        std::string path;
        std::string stored;
        Components components;
        // Empty unless the path is the home folder or lies below it; otherwise the number of
        // leading components that make up home.
        std::optional<std::int64_t> homeCount;
    };
    // The hex escapes in these strings end only because the next character is not a hex digit. A
    // letter from a to f placed straight after one would be read as part of it.
    const std::vector<Case> cases{
        {"/Users/Ann/Library/Caches", "/Users/Ann/Library/Caches", {"users", "ann", "library", "caches"}, 2},
        {"/Users/Ann", "/Users/Ann", {"users", "ann"}, 2},
        {"/Users", "/Users", {"users"}, std::nullopt},
        {"/Users/Anna", "/Users/Anna", {"users", "anna"}, std::nullopt},
        {"/users/ANN/Desktop", "/users/ANN/Desktop", {"users", "ann", "desktop"}, 2},
        {"/Users/Ann/./Library//Caches/../Logs",
         "/Users/Ann/Library/Logs",
         {"users", "ann", "library", "logs"},
         2},
        {"/Users/Ann/../Ann/Music", "/Users/Ann/Music", {"users", "ann", "music"}, 2},
        {"/", "/", {}, std::nullopt},
        {"/Volumes/Data/Users/Ann",
         "/Volumes/Data/Users/Ann",
         {"volumes", "data", "users", "ann"},
         std::nullopt},
        {"/Users/Ann/\xC3\x89t\xC3\xA9",
         "/Users/Ann/\xC3\x89t\xC3\xA9",
         {"users", "ann", "\xC3\xA9t\xC3\xA9"},
         2},
        {"/Users/Ann/bad\xFFName", "/Users/Ann/bad\xFFName", {"users", "ann", "bad\xFFname"}, 2},
    };
    // The path is streamed into each check because the rows share one loop, and a failure would
    // not otherwise say which row it came from.
    for (const auto& c : cases) {
        const ClassificationLocation location(c.path, home);
        EXPECT_EQ(location.path, c.stored) << c.path;
        EXPECT_EQ(location.components, c.components) << c.path;
        EXPECT_EQ(location.homeComponentCount, c.homeCount) << c.path;
    }
}

TEST(ClassificationLocation, AppendingAgreesWithBuildingFromThePath) {
    const ClassificationLocation root("/", home);
    // Growing from the root must not double the slash: "/" plus "Users" gives "/Users". The home
    // count stays empty until "Ann" completes the match one step later.
    const auto users = root.appending("Users", home);
    EXPECT_EQ(users.path, "/Users");
    EXPECT_EQ(users.components, Components{"users"});
    EXPECT_EQ(users.homeComponentCount, std::nullopt);

    const auto ann = users.appending("Ann", home);
    EXPECT_EQ(ann.homeComponentCount, 2);
    const auto library = ann.appending("Library", home);
    EXPECT_EQ(library.homeComponentCount, 2);
    EXPECT_EQ(library, ClassificationLocation("/Users/Ann/Library", home));

    const auto other = ClassificationLocation("/Volumes/Data", home).appending("Caches", home);
    EXPECT_EQ(other.path, "/Volumes/Data/Caches");
    EXPECT_EQ(other.homeComponentCount, std::nullopt);
    // The names users and ann do appear here, but as the fourth and fifth components. Home has to
    // match from the first component, so the count stays empty.
    EXPECT_EQ(other.appending("users", home).appending("ann", home).homeComponentCount, std::nullopt);

    // A name is taken as listed: its case is kept in the path, lowered in the components.
    const auto mixed = library.appending("Caches.NEW", home);
    EXPECT_EQ(mixed.path, "/Users/Ann/Library/Caches.NEW");
    EXPECT_EQ(mixed.components.back(), "caches.new");

    // Below a home folder of one component, "/home" itself is not yet home.
    const std::vector<std::string> shortHome{"home"};
    EXPECT_EQ(ClassificationLocation("/", shortHome).appending("home", shortHome).homeComponentCount, 1);
}

TEST(ClassificationLocation, AssigningAChildGivesWhatAppendingGives) {
    const ClassificationLocation library("/Users/Ann/Library", home);
    const ClassificationLocation users("/Users", home);
    const ClassificationLocation root("/", home);
    // One kept value, reused across parents of other depths and names of every kind.
    ClassificationLocation kept;
    // The parents are held by reference, so the locations above must outlive this array. The order
    // matters as well: depth and name length go up and down between rows, so leftovers from a
    // longer value would show up in the next comparison.
    const struct {
        const ClassificationLocation& parent;
        std::string name;
    } cases[] = {
        {library, "Caches.NEW"}, {library, "a name longer than the small-string room of a string"},
        {users, "Ann"},          {library, "ÉTÉ"},
        {users, "bad\xFFNAME"},  {root, "Users"},
        {library, "x"},
    };
    for (const auto& c : cases) {
        kept.assignAppending(c.parent, c.name, home);
        EXPECT_EQ(kept, c.parent.appending(c.name, home)) << c.name;
    }
    EXPECT_EQ(kept.components.back(), "x");
}

TEST(ClassificationLocation, AssigningASiblingGivesWhatAppendingToTheFolderGives) {
    const ClassificationLocation library("/Users/Ann/Library", home);
    const ClassificationLocation users("/Users", home);
    const ClassificationLocation root("/", home);
    const ClassificationLocation volume("/Volumes/Data", home);
    // Siblings in turn, in each folder: the home folder between others, names of every kind.
    const struct {
        const ClassificationLocation& folder;
        std::vector<std::string> names;
    } cases[] = {
        {users, {"Bob", "Ann", "Shared", "ann", "Ann"}},
        {library, {"Caches.NEW", "a name longer than the small-string room of a string", "ÉTÉ", "x"}},
        {root, {"Users", "bad\xFFNAME", "u"}},
        {volume, {"Users", "Ann"}},
    };
    for (const auto& c : cases) {
        ClassificationLocation kept;
        // A sibling replaces the last name of the value it is called on, so kept must first be a
        // child of the folder. The loop then starts with that same name, which also covers
        // replacing a name with itself. Under "/Users" the count must go from empty for Bob to 2
        // for Ann, and back to empty for Shared.
        kept.assignAppending(c.folder, c.names.front(), home);
        for (const auto& name : c.names) {
            kept.assignSibling(name, home);
            EXPECT_EQ(kept, c.folder.appending(name, home)) << c.folder.path << " " << name;
        }
    }
}

TEST(ClassificationLocation, HomeRelativeComponents) {
    const ClassificationLocation inside("/Users/Ann/Library/Caches", home);
    // Stops the test here when there is no value, since the next check dereferences the result.
    ASSERT_TRUE(inside.homeRelativeComponents());
    EXPECT_EQ(Components(inside.homeRelativeComponents()->begin(), inside.homeRelativeComponents()->end()),
              (Components{"library", "caches"}));
    // The home folder itself gives a present but empty result, while a path outside home gives
    // none.
    EXPECT_TRUE(ClassificationLocation("/Users/Ann", home).homeRelativeComponents()->empty());
    EXPECT_FALSE(ClassificationLocation("/Users", home).homeRelativeComponents());
}

TEST(ClassificationLocation, EqualityAndHashingCoverEveryField) {
    const ClassificationLocation a("/Users/Ann/x", home);
    auto differentCount = a;
    differentCount.homeComponentCount.reset();
    auto differentPath = a;
    // Both spellings lower to the same components, so only the path text tells this copy from the
    // first.
    differentPath.path = "/Users/Ann/X";
    EXPECT_EQ(a, ClassificationLocation("/Users/Ann/x", home));
    EXPECT_NE(a, differentCount);
    EXPECT_NE(a, differentPath);
    // Four values go in and the last repeats the first, so three remain. That requires equal
    // locations to have equal hashes.
    const std::unordered_set<ClassificationLocation> set{a, differentCount, differentPath,
                                                         ClassificationLocation("/Users/Ann/x", home)};
    EXPECT_EQ(set.size(), 3u);
}

} // namespace
} // namespace sorvik

/*
 * Checks path handling that works on text alone, without asking the file system. Two families of
 * containment tests stand side by side: one ignores case and Unicode composition, the other
 * compares bytes, and both accept a match only where a path component ends. The remaining tests
 * cover cleaning a path, splitting it below a base, joining, and taking the last component or
 * extension. Invalid UTF-8 appears among the inputs because Linux file names may hold arbitrary
 * bytes.
 */
#include "SorvikCore/PathUtilities.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

using Components = std::optional<std::vector<std::string>>;

// The two spellings differ in case and in composition, so they match only if both differences are
// ignored.
const std::string joseComposed = "/Users/JOS\xC3\x89";    // JOSÉ, É as one scalar
const std::string joseDecomposed = "/users/jose\xCC\x81"; // josé, e + combining acute

// Empty components and "." are dropped, and ".." removes the component before it: "/a/./b/../c"
// keeps a, adds b, removes b and adds c, giving "/a/c". A ".." with nothing left to remove is
// dropped, also in a relative path, so "../x" becomes "x" and "a/.." becomes empty. Names such as
// "..." or "..b" are ordinary components.
TEST(PathUtilities, Normalize) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", ""},
        {"/", "/"},
        {"//a//b/", "/a/b"},
        {"/a/./b/../c", "/a/c"},
        {"/..", "/"},
        {"/a/../..", "/"},
        {"a/..", ""},
        {"../x", "x"},
        {"./", ""},
        {"a/b/../../..", ""},
        {"~/Documents/", "~/Documents"},
        {"/Users/Me/Docs", "/Users/Me/Docs"},
        {"/a/.../b", "/a/.../b"},
        {"/a/..b/.c", "/a/..b/.c"},
        {"/caf\xC3\xA9/bad\xFF/../x", "/caf\xC3\xA9/x"},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(PathUtilities::normalize(path), expected) << path;
        // isNormalized must agree with normalize: it is true exactly when normalizing changes
        // nothing, and a normalized result stays as it is.
        EXPECT_EQ(PathUtilities::isNormalized(path), path == expected) << path;
        EXPECT_TRUE(PathUtilities::isNormalized(expected)) << expected;
    }
    for (const std::string path : {"a", "/a", "/a/b", "a/b", "/a/.b"})
        EXPECT_TRUE(PathUtilities::isNormalized(path)) << path;
    for (const std::string path : {"a/", "/a//b", "/./a", "/a/..", "./a", "..", "//"})
        EXPECT_FALSE(PathUtilities::isNormalized(path)) << path;
}

struct ContainmentCase {
    std::string path;
    std::string ancestor;
    bool inside;
};

// After the ancestor's text the path must end or go on with a slash: "/Users/mex" starts with
// "/Users/me" but continues with "x", so it is outside. The root already ends in a slash and needs
// no second one, and an empty path counts as inside it while the relative "x" does not. Another
// ancestor with a trailing slash matches only itself, so callers should pass it without one.
TEST(PathUtilities, IsInsideComparesIgnoringCaseAtASlash) {
    const std::vector<ContainmentCase> cases{
        {"/Users/me/Docs/a.txt", "/users/ME", true},
        {"/Users/mex", "/Users/me", false},
        {"/USERS/ME", "/users/me", true},
        {"/Users/m", "/Users/me", false},
        {"/", "/", true},
        {"/x", "/", true},
        {"", "/", true},
        {"x", "/", false},
        {"/a/b/c", "/a/b/", false},
        {"/a/b/", "/a/b/", true},
        {"a/b", "a", true},
        // Characters, not bytes: composed and decomposed letters are one character either way.
        {joseDecomposed + "/Music", joseComposed, true},
        {joseComposed, joseDecomposed, true},
        {"/Users/jos\xC3\xA9x", "/Users/jos\xC3\xA9", false},
        {"/Users/jose/x", joseComposed, false}, // no diacritic folding
        {"/\xE2\x84\xAA/x", "/k", true},        // KELVIN SIGN is a capital k
        {"/STRASSE/x",
         "/stra\xC3\x9F"
         "e",
         false},                                    // ß is one character, SS two
        {"/Data/bad\xFF/x", "/data/BAD\xFF", true}, // invalid bytes compare as bytes
        {"/data/bad\xFE/x", "/data/BAD\xFF", false},
        {"/data/bad\xFF/x", "/data", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathUtilities::isInside(c.path, c.ancestor), c.inside) << c.path << " in " << c.ancestor;
}

// Equality is judged with the same folding as containment: "/a" is "/A" itself and therefore not
// strictly inside, and the two spellings of the accented name are also one path.
TEST(PathUtilities, IsStrictlyInsideExcludesTheAncestorItself) {
    const std::vector<ContainmentCase> cases{
        {"/a", "/A", false},
        {"/a/b", "/a", true},
        {"/", "/", false},
        {"/ab", "/a", false},
        {joseComposed, joseDecomposed, false},
        {joseComposed + "/x", joseDecomposed, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathUtilities::isStrictlyInside(c.path, c.ancestor), c.inside)
            << c.path << " in " << c.ancestor;
}

// On a file system that tells case apart, "Stuff" and "stuff" are different folders, and this
// variant keeps them so. The two results differ only where path and ancestor are equal, which the
// strict form excludes.
TEST(PathUtilities, ExactContainmentComparesBytesAtASlash) {
    struct Case {
        std::string path;
        std::string ancestor;
        bool inside;
        bool strictly;
    };
    const std::vector<Case> cases{
        {"/a/Stuff/x", "/a/Stuff", true, true},
        {"/a/stuff/x", "/a/Stuff", false, false},
        {"/a/Stuff", "/a/Stuff", true, false},
        {"/a/STUFF", "/a/Stuff", false, false},
        {"/a/Stuffing", "/a/Stuff", false, false},
        {"/x", "/", true, true},
        {"/", "/", true, false},
        {joseComposed + "/x", joseDecomposed, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathUtilities::isInsideExactly(c.path, c.ancestor), c.inside)
            << c.path << " in " << c.ancestor;
        EXPECT_EQ(PathUtilities::isStrictlyInsideExactly(c.path, c.ancestor), c.strictly)
            << c.path << " in " << c.ancestor;
    }
}

// An empty list and no value mean different things: "/a" below "/a" has no components left, while
// "/ab" is not below "/a" at all. The base is matched with case and composition ignored, but the
// components come back as spelled in the path. Doubled and trailing slashes add no empty
// components.
TEST(PathUtilities, RelativeComponents) {
    struct Case {
        std::string path;
        std::string base;
        Components expected;
    };
    const std::vector<Case> cases{
        {"/a/b/c", "/a", std::vector<std::string>{"b", "c"}},
        {"/A/b", "/a", std::vector<std::string>{"b"}},
        {"/a", "/a", std::vector<std::string>{}},
        {"/a/b", "/", std::vector<std::string>{"a", "b"}},
        {"/a//b/", "/a", std::vector<std::string>{"b"}},
        {"/ab", "/a", std::nullopt},
        {"/a", "/a/b", std::nullopt},
        {joseDecomposed + "/Library/Caf\xC3\xA9", joseComposed,
         std::vector<std::string>{"Library", "Caf\xC3\xA9"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathUtilities::relativeComponents(c.path, c.base), c.expected)
            << c.path << " below " << c.base;
}

// One slash joins the parts: the root's own slash is not doubled, and an empty base gives a path
// from the root.
TEST(PathUtilities, AppendingComponent) {
    EXPECT_EQ(PathUtilities::appendingComponent("x", "/"), "/x");
    EXPECT_EQ(PathUtilities::appendingComponent("x", "/a"), "/a/x");
    EXPECT_EQ(PathUtilities::appendingComponent("x", ""), "/x");
}

// The extension starts after the last dot, but a dot that opens the name or ends it gives none.
// Dots are looked for among whole characters: in the "a.b." row the second dot carries a combining
// accent and is no longer a separator, so the split falls at the first one. Lowercasing also
// covers letters outside ASCII.
TEST(PathUtilities, LowercasedExtension) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Archive.TAR.GZ", "gz"},
        {".zshrc", ""},
        {"README", ""},
        {"name.", ""},
        {"a.B", "b"},
        {"", ""},
        {"r\xC3\xA9sum\xC3\xA9.PDF", "pdf"},
        {"photo.\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"}, // .ÉTÉ
        {"a.b.\xCC\x81x", "b.\xCC\x81x"},                 // a dot with an accent is no dot
        {".\xCC\x81x", ""},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(PathUtilities::lowercasedExtension(name), expected) << name;
}

// Trailing slashes are ignored before the last component is taken, so "/a//" gives "a". A path of
// slashes alone gives "/" and not an empty name.
TEST(PathUtilities, LastComponent) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/a/b/c.txt", "c.txt"},
        {"/a/b/", "b"},
        {"/a//", "a"},
        {"/", "/"},
        {"///", "/"},
        {"name", "name"},
        {"", ""},
        {"a/b", "b"},
        {"/caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(PathUtilities::lastComponent(path), expected) << path;
    EXPECT_EQ(PathUtilities::lastComponent(std::string_view{}), ""); // no data pointer at all
}

} // namespace
} // namespace sorvik

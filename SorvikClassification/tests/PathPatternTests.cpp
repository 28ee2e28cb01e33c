/*
 * Checks path patterns made of literal, prefix, suffix, wildcard and globstar segments: how a text
 * is parsed, which paths it matches, and whether a direct child of a folder could match. A helper
 * splits each path into lower-case components and counts those that make up the home folder, which
 * is the form the matcher takes. Beside tables of examples, the matcher is compared with a slow
 * recursive definition over many small patterns and paths, and one long case guards against
 * exponential run time.
 */
#include "SorvikClassification/PathPattern.hpp"
#include "SorvikCore/Text.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <span>
#include <unordered_set>

namespace sorvik {
namespace {

using Kind = PathPattern::Segment::Kind;

// A location as patterns see it, with the home folder /Users/user.
struct Location {
    // Lower-case pieces of the path with no empty ones among them; the root has none at all.
    std::vector<std::string> components;
    // How many leading components make up the home folder; empty outside it, where a pattern
    // starting with ~/ must not match.
    std::optional<std::int64_t> homeCount;
};

Location location(std::string_view path) {
    Location result;
    std::string_view rest = path;
    // Takes one piece per turn and drops empty ones: /a//b splits into an empty piece, a, another
    // empty piece and b, which leaves a and b.
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        if (const auto piece = rest.substr(0, slash); !piece.empty())
            result.components.push_back(text::lowercased(piece));
        // The last piece has no slash after it, and npos must be handled apart: npos + 1 wraps to
        // 0, so substr would return the same rest again and the loop would not end.
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    // The size is tested first because the two reads after it need both components. /Users alone
    // gets no count, while /Users/user and whatever lies below it get 2.
    if (result.components.size() >= 2 && result.components[0] == "users" && result.components[1] == "user")
        result.homeCount = 2;
    return result;
}

// True if the pattern covers the whole path and not just its start: ~/Library/Fonts does not match
// a file inside that folder.
bool matches(std::string_view pattern, std::string_view path) {
    const auto place = location(path);
    return PathPattern(pattern).matches(place.components, place.homeCount);
}

// Here path is the folder and its child has no name yet. True means that some name would match,
// not that the folder holds such an item.
bool canMatchChild(std::string_view pattern, std::string_view path) {
    const auto place = location(path);
    return PathPattern(pattern).canMatchChild(place.components, place.homeCount);
}

TEST(PathPattern, EveryFormMatchesItsOwnExamples) {
    struct Case {
        std::string_view form, pattern, path;
        bool matches;
    };
    const std::vector<Case> cases{
        // literal
        {"literal", "~/Library/Fonts", "/Users/user/Library/Fonts", true},
        {"literal, any case", "~/Library/Fonts", "/Users/user/LIBRARY/fonts", true},
        {"literal, pattern in capitals", "/Applications/Safari.APP", "/applications/safari.app", true},
        {"literal, one component short", "~/Library/Fonts", "/Users/user/Library", false},
        {"literal, one component too many", "~/Library/Fonts", "/Users/user/Library/Fonts/Custom.ttf", false},
        {"literal with inner asterisk", "/data/a*b", "/data/a*b", true},
        {"literal with inner asterisk is no glob", "/data/a*b", "/data/axxb", false},
        {"literal with asterisks at both ends", "/data/*x*", "/data/*x*", true},
        {"literal with asterisks at both ends is no glob", "/data/*x*", "/data/axb", false},
        // wildcard
        {"wildcard", "~/Library/Caches/*", "/Users/user/Library/Caches/Tool", true},
        {"wildcard, any case", "~/Library/Caches/*", "/Users/user/library/CACHES/TOOL", true},
        {"wildcard needs one component", "~/Library/Caches/*", "/Users/user/Library/Caches", false},
        {"wildcard takes only one", "~/Library/Caches/*", "/Users/user/Library/Caches/Tool/Sub", false},
        {"wildcard in the middle", "~/Library/Containers/*/Data/tmp",
         "/Users/user/Library/Containers/a.b/Data/tmp", true},
        // globstar
        {"globstar absorbing nothing", "~/Downloads/**/*.app", "/Users/user/Downloads/Tool.app", true},
        {"globstar absorbing two", "~/Downloads/**/*.app", "/Users/user/Downloads/x/y/Tool.app", true},
        {"globstar, nothing may follow the last", "~/Downloads/**/*.app",
         "/Users/user/Downloads/Tool.app/Contents", false},
        {"trailing globstar, the folder itself", "~/Library/CloudStorage/**",
         "/Users/user/Library/CloudStorage", true},
        {"trailing globstar, deep inside", "~/Library/CloudStorage/**",
         "/Users/user/Library/CloudStorage/a/b/c", true},
        {"trailing globstar, a sibling", "~/Library/CloudStorage/**", "/Users/user/Library/CloudStorageX",
         false},
        {"globstar alone, the root", "**", "/", true},
        {"globstar alone, anywhere", "**", "/Volumes/Data/x", true},
        {"leading globstar", "**/node_modules", "/Volumes/Work/web/node_modules", true},
        {"leading globstar, directly at the root", "**/node_modules", "/node_modules", true},
        {"leading globstar, name must be last", "**/node_modules", "/web/node_modules/pkg", false},
        {"leading globstar, two segments after it", "**/Build/Products", "/d/App/Build/Products", true},
        {"leading globstar, fewer components than segments", "**/Build/Products", "/Products", false},
        {"globstar in the middle", "~/Library/**/Caches", "/Users/user/Library/Containers/x/Caches", true},
        {"two globstars", "/**/a/**/b", "/x/a/y/z/b", true},
        {"two globstars, both absorbing nothing", "/**/a/**/b", "/a/b", true},
        {"two globstars, order matters", "/**/a/**/b", "/x/b/y/a", false},
        // prefix
        {"prefix", "**/cmake-build-*", "/p/app/cmake-build-debug", true},
        {"prefix, the bare prefix", "**/cmake-build-*", "/p/app/cmake-build-", true},
        {"prefix, another name", "**/cmake-build-*", "/p/app/cmake-debug", false},
        // suffix
        {"suffix", "**/*.app", "/Applications/Xcode.app", true},
        {"suffix, the bare suffix", "**/*.app", "/x/.app", true},
        {"suffix, any case", "**/*.photoslibrary", "/Users/user/Pictures/Old.PHOTOSLIBRARY", true},
        {"suffix, another ending", "**/*.app", "/x/Xcode.apps", false},
        // home anchor
        {"home anchor alone, the home folder", "~", "/Users/user", true},
        {"home anchor alone, nothing below", "~", "/Users/user/Documents", false},
        {"home anchor outside home", "~/Library/Caches/*", "/private/var/root/Library/Caches/Tool", false},
        {"home anchor, same tail elsewhere", "~/Library/Caches/*", "/Users/other/Library/Caches/Tool", false},
        {"home anchor, home's parent", "~/**", "/Users", false},
        {"home anchor, the home folder named like the last segment", "~/user", "/Users/user", false},
        {"home anchor, a wildcard on the home folder itself", "~/*", "/Users/user", false},
        {"tilde not followed by a slash is a root literal", "~x/y", "/~x/y", true},
        // root anchor
        {"root anchor with slash", "/Applications/*.app", "/Applications/Safari.app", true},
        {"root anchor without slash", "Applications/*.app", "/Applications/Safari.app", true},
        {"root anchor is not relative", "/Applications/*.app", "/Volumes/X/Applications/Safari.app", false},
        {"empty pattern, the root", "", "/", true},
        {"empty pattern, anything else", "", "/a", false},
        {"a literal on the root", "/a", "/", false},
        {"a wildcard on the root", "*", "/", false},
        {"doubled and trailing slashes add nothing", "//Library//Fonts/", "/Library/Fonts", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matches(c.pattern, c.path), c.matches) << c.form << ": " << c.pattern << " on " << c.path;
}

TEST(PathPattern, ChildPlaceholderStandsForAnyDirectChild) {
    struct Case {
        std::string_view pattern, folder;
        bool canMatch;
    };
    const std::vector<Case> cases{
        {"~/Library/Caches/*", "/Users/user/Library/Caches", true},
        {"~/Library/Caches/*", "/Users/user/Library", false},
        {"~/Library/Caches/com.apple.Safari", "/Users/user/Library/Caches", true},
        {"~/Library/Containers/*/Data/tmp", "/Users/user/Library/Containers", false},
        {"~/Library/Containers/*/Data/tmp", "/Users/user/Library/Containers/app/Data", true},
        {"**/.pytest_cache", "/", true},
        {"**/.pytest_cache", "/Volumes/Data/a/b", true},
        {"**/cmake-build-*", "/p", true},
        {"**/Build/Products", "/d/App/Build", true},
        {"**/Build/Products", "/d/App", false},
        {"~/Downloads/**/*.app", "/Users/user/Downloads", true},
        {"**/*.app", "/p", true},
        {"~/Downloads/**", "/Users/user/Downloads/a/b", true},
        {"~/Downloads/**", "/Users/user", true},
        {"~/Downloads/**", "/Users/user/Documents", false},
        {"~/Library/Caches/*", "/Volumes/Data", false},
        {"~/**", "/Volumes/Data", false},
        {"~", "/Users", false},
        {"~/Library/Fonts", "/Users/user/Library/Fonts", false},
        {"", "/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(canMatchChild(c.pattern, c.folder), c.canMatch) << c.pattern << " below " << c.folder;
}

// The matching rule as defined, by exhaustive search: a globstar tries every run it could take,
// shortest first. Exponential in the number of globstars, so only for small cases.
bool matchesByDefinition(std::span<const PathPattern::Segment> segments,
                         std::span<const std::string> components, bool child) {
    // With no segments left, the match holds only if no component and no child is left over
    // either.
    if (segments.empty())
        return components.empty() && !child;
    const auto rest = segments.subspan(1);
    if (segments.front().kind == Kind::globstar) {
        // The bound is inclusive because a globstar may take nothing or everything: with two
        // components left it tries 0, 1 and 2.
        for (std::size_t taken = 0; taken <= components.size(); ++taken)
            if (matchesByDefinition(rest, components.subspan(taken), child))
                return true;
        // One way remains: the globstar takes all the components and the child too, so the rest
        // must match nothing, with no child left.
        return child && matchesByDefinition(rest, {}, false);
    }
    // Out of components, the child is the only thing this segment can take. Its name is open, so
    // whatever the segment's text, some name fits; the child is then spent, hence false. This test
    // also keeps front() below from reading an empty span.
    if (components.empty())
        return child && matchesByDefinition(rest, {}, false);
    return segments.front().accepts(components.front()) &&
           matchesByDefinition(rest, components.subspan(1), child);
}

TEST(PathPattern, ManyGlobstarsMatchAsDefined) {
    // Every pattern of up to five segments over a small alphabet, against every path of up to four
    // components over the letters the patterns use, with and without the child placeholder.
    const std::vector<std::string> pieces{"**", "*", "a", "b", "a*", "*b"};
    // ab tells the forms apart: a* and *b both accept it, while the literals a and b do not.
    const std::vector<std::string> letters{"a", "b", "ab"};
    // Starts from the empty path; each path shorter than four adds three longer ones at the end.
    // The list therefore stays in order of length, and the loop can stop at the first path of
    // four. That makes 1 + 3 + 9 + 27 + 81 = 121 paths.
    std::vector<std::vector<std::string>> paths{{}};
    for (std::size_t i = 0; i < paths.size() && paths[i].size() < 4; ++i)
        for (const auto& letter : letters) {
            // A copy is extended because paths[i] is needed again for the next letter, and
            // push_back may move the stored paths.
            auto longer = paths[i];
            longer.push_back(letter);
            paths.push_back(std::move(longer));
        }
    std::vector<std::string> patterns{""};
    // Each added piece brings one slash, so counting slashes counts segments. As with the paths,
    // the list grows in order of length, so the first pattern with four slashes ends the loop with
    // no shorter one left to extend.
    for (std::size_t i = 0;
         i < patterns.size() && std::count(patterns[i].begin(), patterns[i].end(), '/') < 4; ++i)
        for (const auto& piece : pieces)
            patterns.push_back(patterns[i] + "/" + piece);
    for (const auto& text : patterns) {
        // Compiled once and then run on each path. matchSegments takes the segments alone, so
        // anchors play no part, and the paths are already in lower case as it needs. The check
        // stops the test at the first difference, since one mistake could otherwise fail thousands
        // of times.
        const PathPattern pattern(text);
        for (const auto& path : paths)
            for (const bool child : {false, true})
                ASSERT_EQ(PathPattern::matchSegments(pattern.segments(), path, child),
                          matchesByDefinition(pattern.segments(), path, child))
                    << text << " on " << path.size() << " components" << (child ? " and a child" : "");
    }
}

TEST(PathPattern, GlobstarsDoNotBacktrackWithoutEnd) {
    // Twenty globstars, each followed by "a", against forty components of which none ends the
    // pattern: the exhaustive search would try some 10^11 ways of splitting the path.
    std::string text;
    // The twenty a segments can fall, in order, on any 20 of the 40 components, which gives about
    // 1.4 * 10^11 choices.
    for (int i = 0; i < 20; ++i)
        text += "/**/a";
    // No component is b, so the failure shows only at the last segment, after each split that a
    // plain search tries has matched all the others.
    text += "/b";
    const std::vector<std::string> path(40, "a");
    EXPECT_FALSE(PathPattern(text).matches(path, std::nullopt));
    EXPECT_TRUE(PathPattern(text).canMatchChild(path, std::nullopt)); // the child can be the "b"
}

TEST(PathPattern, CompilesAnchorSegmentsAndSource) {
    using Segment = PathPattern::Segment;
    // ~ is an anchor only when alone or before a slash, so ~Library is a literal under the root.
    // The anchor itself makes no segment, which is why ~, / and the empty text all have none.
    struct Case {
        std::string_view text;
        PathPattern::Anchor anchor;
        std::vector<Segment> segments;
    };
    const auto home = PathPattern::Anchor::home;
    const auto root = PathPattern::Anchor::root;
    const std::vector<Case> cases{
        {"~/Library/Caches/*",
         home,
         {{Kind::literal, "library"}, {Kind::literal, "caches"}, {Kind::wildcard, ""}}},
        {"~/Library/", home, {{Kind::literal, "library"}}},
        {"~", home, {}},
        {"~/", home, {}},
        {"~Library", root, {{Kind::literal, "~library"}}},
        {"/", root, {}},
        {"", root, {}},
        {"**/cmake-build-*", root, {{Kind::globstar, ""}, {Kind::prefix, "cmake-build-"}}},
        {"~/Downloads/**/*.APP",
         home,
         {{Kind::literal, "downloads"}, {Kind::globstar, ""}, {Kind::suffix, ".app"}}},
        {"a//b", root, {{Kind::literal, "a"}, {Kind::literal, "b"}}},
    };
    for (const auto& c : cases) {
        const PathPattern pattern(c.text);
        EXPECT_EQ(pattern.anchor(), c.anchor) << c.text;
        EXPECT_EQ(pattern.segments(), c.segments) << c.text;
        EXPECT_EQ(pattern.source(), c.text);
    }
}

TEST(PathPattern, SegmentParsing) {
    using Segment = PathPattern::Segment;
    struct Case {
        std::string_view piece;
        Segment segment;
    };
    // One asterisk at the end makes a prefix, one at the start a suffix, and the stored text
    // leaves it out. Apart from * and ** alone, a piece with asterisks elsewhere or more than one
    // is a literal that keeps them all, as *a* and *** show.
    const std::vector<Case> cases{
        {"**", {Kind::globstar, ""}},
        {"*", {Kind::wildcard, ""}},
        {"*.app", {Kind::suffix, ".app"}},
        {"*x", {Kind::suffix, "x"}},
        {"x*", {Kind::prefix, "x"}},
        {"Cmake-Build-*", {Kind::prefix, "cmake-build-"}},
        {"a*b", {Kind::literal, "a*b"}},
        {"*a*", {Kind::literal, "*a*"}},
        {"**a", {Kind::literal, "**a"}},
        {"a**", {Kind::literal, "a**"}},
        {"***", {Kind::literal, "***"}},
        {"Caches", {Kind::literal, "caches"}},
        {"\xC3\x89T\xC3\x89*", {Kind::prefix, "\xC3\xA9t\xC3\xA9"}}, // ÉTÉ* lower-cased fully
        {"*e\xCC\x81", {Kind::suffix, "e\xCC\x81"}},                 // * then é as e + combining accent
    };
    for (const auto& c : cases)
        EXPECT_EQ(Segment::parse(c.piece), c.segment) << c.piece;
}

TEST(PathPattern, EqualityAndHashingFollowSource) {
    // All four compile to the same anchor and the single segment library; c lacks the last slash
    // and d differs in letter case.
    const PathPattern a("~/Library/"), b("~/Library/"), c("~/Library"), d("~/library/");
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<PathPattern>{}(a), std::hash<PathPattern>{}(b));
    // Equal segments are not enough for equality, so two patterns that match the same paths can
    // still be different keys.
    EXPECT_EQ(a.segments(), c.segments());
    EXPECT_NE(a, c); // the source differs
    EXPECT_NE(a, d);
    const std::unordered_set<PathPattern> set{a, b, c, d};
    // b falls together with a, while c and d each keep an entry of their own.
    EXPECT_EQ(set.size(), 3u);
}

} // namespace
} // namespace sorvik

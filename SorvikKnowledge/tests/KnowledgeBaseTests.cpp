/*
 * Checks which pack entries a KnowledgeBase indexes, which of them match a path, and in what order
 * the matches come back. Most tests build a small pack with entry or the fixtures, wrap it through
 * baseOf and query it through matchesAt, which places paths relative to one fixed home folder. A
 * few call matches directly with ready-made components, so that the compared components and the
 * displayed path can differ. Matching has two routes, a direct hit on the path or a hit on a
 * folder above it, and ancestorPath tells them apart: it is empty for a direct hit.
 */
#include "SorvikKnowledge/KnowledgeBase.hpp"
#include "SorvikKnowledge/KnowledgePackValidator.hpp"
#include "SorvikTestSupport/KnowledgeFixtures.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

namespace kf = KnowledgeFixtures;
using Issue = KnowledgeValidationIssue;

const Date now = kf::fixedDate.adding(86'400);
// Lower case on purpose: the tests query "/Users/user/..." and still expect "~" patterns to match,
// so comparison against the home folder ignores the case of the path.
const std::vector<std::string> home{"users", "user"};

// The entries keep the order they are passed in, which matters because pack order breaks ties in
// the ranking tests. With the default empty issue list no entry is left out because of an error.
KnowledgeBase baseOf(std::vector<KnowledgeEntry> entries, std::vector<Issue> issues = {}) {
    return KnowledgeBase(kf::pack(std::move(entries), 1, "p", kf::fixedDate), KnowledgePackOrigin::bundled,
                         std::move(issues));
}

std::vector<KnowledgeBase::PatternMatch> matchesAt(const KnowledgeBase& base, std::string_view path) {
    return base.matchesLocation(ClassificationLocation(path, home));
}

std::vector<std::string> titles(const std::vector<KnowledgeBase::PatternMatch>& matches) {
    std::vector<std::string> out;
    for (const auto& match : matches)
        out.push_back(match.entry.title());
    return out;
}

// The remaining fields come from the fixture defaults, whose status must be one that gets indexed,
// or the matching tests would find nothing. Descendants are off by default, so an entry covers
// folders below its pattern only when a test asks for it.
KnowledgeEntry entry(std::string title, std::string pattern, bool descendants = false) {
    return kf::entry(
        {.title = std::move(title), .pattern = std::move(pattern), .appliesToDescendants = descendants});
}

TEST(KnowledgeBaseTests, IndexHoldsPublishedEntriesThatNoErrorNames) {
    const auto verified = entry("Verified", "~/a");
    const auto disputed =
        kf::entry({.title = "Disputed", .pattern = "~/b", .status = KnowledgeStatus::disputed});
    const auto draft = kf::entry({.title = "Draft", .pattern = "~/c", .status = KnowledgeStatus::draft});
    const auto deprecated =
        kf::entry({.title = "Old", .pattern = "~/d", .status = KnowledgeStatus::deprecated});
    const auto flagged = entry("Flagged", "~/e");
    const auto warned = entry("Warned", "~/f");
    // Three different effects: an error that carries an entry id removes that entry, a warning
    // leaves its entry in, and an error without an id belongs to the pack and removes nothing.
    const std::vector<Issue> issues{
        {Issue::Severity::error, Issue::Code::emptyText, flagged.id(), "e"},
        {Issue::Severity::warning, Issue::Code::staleEntry, warned.id(), "w"},
        {Issue::Severity::error, Issue::Code::invalidPackMetadata, std::nullopt, "pack"},
    };
    const auto base = baseOf({verified, disputed, draft, deprecated, flagged, warned}, issues);
    std::vector<std::string> indexed;
    for (const auto& item : base.index())
        indexed.push_back(item.entry.title());
    EXPECT_EQ(indexed, (std::vector<std::string>{"Verified", "Disputed", "Warned"}));
    EXPECT_EQ(base.entryCount(), 3u);
    // The pack keeps all six entries, while the index and the lookup by id work on the three that
    // remain. Code that needs drafts or flagged entries therefore has to read the pack.
    EXPECT_EQ(base.pack().entries.size(), 6u);
    EXPECT_EQ(base.issues(), issues);
    EXPECT_EQ(base.entry(warned.id()), warned);
    EXPECT_FALSE(base.entry(flagged.id()));
    EXPECT_FALSE(base.entry(draft.id()));
    // The flagged entry is gone from matching too, not just from lookup by id.
    EXPECT_TRUE(matchesAt(base, "/Users/user/e").empty());
    EXPECT_EQ(base.descriptor(), KnowledgePackDescriptor(base.pack(), KnowledgePackOrigin::bundled));
}

TEST(KnowledgeBaseTests, DraftsOnlyMakeAnEmptyBase) {
    const auto base =
        baseOf({kf::entry({.title = "Draft", .pattern = "~/a", .status = KnowledgeStatus::draft})});
    EXPECT_TRUE(base.isEmpty());
    EXPECT_TRUE(matchesAt(base, "/Users/user/a").empty());
}

TEST(KnowledgeBaseTests, EmptyBase) {
    const auto& empty = KnowledgeBase::empty();
    // Comparing addresses proves that repeated calls return one shared object, so a reference to
    // it can be held.
    EXPECT_EQ(&empty, &KnowledgeBase::empty());
    EXPECT_EQ(empty.pack(), KnowledgePack::empty());
    EXPECT_EQ(empty.origin(), KnowledgePackOrigin::none);
    EXPECT_TRUE(empty.issues().empty() && empty.isEmpty());
}

TEST(KnowledgeBaseTests, Specificity) {
    for (const auto& [pattern, expected] :
         std::vector<std::pair<std::string, std::int64_t>>{{"~/Library/Caches", 4},
                                                           {"~/Library/Caches/*", 5},
                                                           {"/private/var/folders/**", 7},
                                                           {"~/Library/Caches/com.*", 5},
                                                           {"~/*.log", 1}}) {
        // The extra parentheses are needed because the preprocessor would otherwise split the
        // macro argument at the comma inside the braces.
        EXPECT_EQ((KnowledgeBase::Indexed{entry("t", pattern), PathPattern(pattern)}.specificity()), expected)
            << pattern;
    }
}

TEST(KnowledgeBaseTests, AncestorMatchSpellsTheFolderInTheLocationsCase) {
    const auto base = baseOf({entry("Caches", "~/Library/Caches/*", true)});
    const auto matches = matchesAt(base, "/Users/user/Library/Caches/SomeApp/data/file");
    // ASSERT stops the test here, since the lines below index into the vector and would read past
    // its end if nothing matched.
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].ancestorPath, "/Users/user/Library/Caches/SomeApp");
    EXPECT_EQ(matches[0].specificity, 5);

    const auto direct = matchesAt(base, "/Users/user/Library/Caches/SomeApp");
    ASSERT_EQ(direct.size(), 1u);
    EXPECT_FALSE(direct[0].ancestorPath);

    // Without the descendants flag the same pattern finds nothing one level deeper, because "*"
    // stands for a single component.
    EXPECT_TRUE(
        matchesAt(baseOf({entry("Caches", "~/Library/Caches/*")}), "/Users/user/Library/Caches/SomeApp/data")
            .empty());
}

TEST(KnowledgeBaseTests, AncestorsStopAtTheHomeFolder) {
    const auto base = baseOf({entry("Users", "/Users", true), entry("Home", "/Users/*", true)});
    // The walk upwards tries Documents and then /Users/user, where it stops, so the entry for
    // /Users is never reached although it applies to descendants.
    EXPECT_EQ(titles(matchesAt(base, "/Users/user/Documents/a")), std::vector<std::string>{"Home"});
    EXPECT_EQ(titles(matchesAt(base, "/Users/Shared/a")), (std::vector<std::string>{"Home", "Users"}));
    EXPECT_EQ(titles(matchesAt(base, "/Users")), std::vector<std::string>{"Users"});
}

TEST(KnowledgeBaseTests, SingleComponentMatchesOnlyDirectly) {
    const auto base = baseOf({entry("Everything", "/**", true), entry("Apps", "/Applications", true)});
    const auto matches = matchesAt(base, "/Applications");
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_FALSE(matches[0].ancestorPath || matches[1].ancestorPath);
}

// With 20 components the folders above have 19 down to 8 components, which makes twelve. Length 8
// is the last one tried and length 7 would be the thirteenth. The path lies outside the home
// folder, so that stop plays no part here.
TEST(KnowledgeBaseTests, AtMostTwelveFoldersAboveAreTried) {
    std::string path;
    std::vector<std::string> components;
    for (int i = 1; i <= 20; ++i) {
        path += "/d" + std::to_string(i);
        components.push_back("d" + std::to_string(i));
    }
    // Serves both as the pattern and as the expected ancestor path, for example "/d1/d2" for
    // length 2.
    const auto prefix = [&](int length) {
        std::string pattern;
        for (int i = 1; i <= length; ++i)
            pattern += "/d" + std::to_string(i);
        return pattern;
    };
    for (const auto& [length, matched] : {std::pair{19, true}, std::pair{8, true}, std::pair{7, false}}) {
        const auto base = baseOf({entry("Prefix", prefix(length), true)});
        const auto matches = base.matches(components, std::nullopt, path);
        EXPECT_EQ(matches.size(), matched ? 1u : 0u) << length;
        if (matched) {
            EXPECT_EQ(matches[0].ancestorPath, prefix(length));
        }
    }
}

TEST(KnowledgeBaseTests, NearestAncestorIsRecordedOnce) {
    const auto base = baseOf({entry("Any", "/**", true)});
    std::vector<std::string> components{"a", "b", "c"};
    const auto matches = base.matches(components, std::nullopt, "/A/B/C");
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_FALSE(matches[0].ancestorPath);

    const auto nested = baseOf({entry("Under a", "/a/*", true)});
    const auto deeper = nested.matches(components, std::nullopt, "/A/B/C");
    ASSERT_EQ(deeper.size(), 1u);
    // The folder is cut from the path argument and not rebuilt from the components, so it keeps
    // the capitals.
    EXPECT_EQ(deeper[0].ancestorPath, "/A/B");
}

TEST(KnowledgeBaseTests, RelevanceOrder) {
    const auto community = kf::communitySources(1, "Forum", "forum.example.com");
    const auto base = baseOf({
        entry("Ancestor, very specific", "~/Library/Caches/App", true),
        kf::entry({.title = "Community",
                   .pattern = "~/Library/Caches/App/*",
                   .confidence = 0.9,
                   .maximum = SafetyLevel::reviewRequired,
                   .sources = community}),
        kf::entry({.title = "Official, 0.6", .pattern = "~/Library/Caches/*/*", .confidence = 0.6}),
        kf::entry({.title = "Official, 0.9", .pattern = "~/Library/Caches/*/*", .confidence = 0.9}),
        kf::entry({.title = "Official, 0.9 again", .pattern = "~/library/caches/*/*", .confidence = 0.9}),
        kf::entry({.title = "Most specific", .pattern = "~/Library/Caches/App/data"}),
        entry("Ancestor, wide", "~/Library/**", true),
    });
    EXPECT_EQ(titles(matchesAt(base, "/Users/user/Library/Caches/App/data")),
              (std::vector<std::string>{"Most specific", "Community", "Official, 0.9", "Official, 0.9 again",
                                        "Official, 0.6", "Ancestor, wide", "Ancestor, very specific"}));
}

TEST(KnowledgeBaseTests, AncestorsOfEqualRankKeepPackOrderWhateverTheirNearness) {
    // Both patterns score 2, one literal against two wildcards. Near matches the closer folder,
    // yet Far stays first because distance is not a ranking criterion.
    const auto sameRank = baseOf({entry("Far", "~/a", true), entry("Near", "~/*/*", true)});
    const auto matches = matchesAt(sameRank, "/Users/user/a/b/c");
    EXPECT_EQ(titles(matches), (std::vector<std::string>{"Far", "Near"}));
    EXPECT_EQ(matches[0].ancestorPath, "/Users/user/a");
    EXPECT_EQ(matches[1].ancestorPath, "/Users/user/a/b");
}

TEST(KnowledgeBaseTests, NothingToMatch) {
    const auto base = baseOf({entry("Root", "/**", true)});
    EXPECT_TRUE(base.matches({}, std::nullopt, "/").empty());
    EXPECT_TRUE(KnowledgeBase::empty().matches(home, 2, "/Users/user").empty());
}

} // namespace
} // namespace sorvik

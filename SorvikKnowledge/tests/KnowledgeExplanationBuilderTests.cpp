/*
 * Checks the three texts the builder makes from an assessment: a headline, a list of notes and a
 * paragraph on uncertainty. Matches are shaped by hand, by setting an ancestor path, staleness or
 * version applicability on the result of matchOf, and are then run through tables of named cases.
 * Expected sentences are spelled out in full, so changed wording, changed order and an extra or
 * missing sentence all fail. The order of the matches matters to these texts, since some of them
 * look at the first match or the first two only.
 */
#include "KnowledgeMatchBuilders.hpp"
#include "SorvikCore/DateFormatting.hpp"
#include "SorvikKnowledge/KnowledgeExplanationBuilder.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

using namespace sorvik::testing;
namespace Builder = KnowledgeExplanationBuilder;
using Applicability = KnowledgeAssessment::VersionApplicability;
using Conflict = KnowledgeAssessment::Conflict;
using Match = KnowledgeAssessment::Match;

const std::string noneHeadline = "No knowledge entry describes this location, so the explanation comes from "
                                 "Sorvik's built-in rules alone.";
// Constants hold single sentences without surrounding blanks; the uncertainty cases join them with
// one space, as the builder is expected to do.
const std::string conflictSentence =
    "Sources disagree, so Sorvik asks you to review this one rather than choosing a side.";
const std::string communityOnly = "This conclusion is based mainly on community reports and has not been "
                                  "confirmed by official documentation. Review before removing.";
const std::string documentedSentence =
    "Documentation describes the folder, not every file inside it. Check anything you are unsure about.";
const std::string noEntry =
    "Sorvik has no curated knowledge about this location. It is going by its built-in "
    "rules and by what it can see on disk, so review it yourself.";
const std::string unverified =
    "This information was not verified for the version you are running, so it may be out of date.";
const std::string versionUnknown =
    "Sorvik could not determine which version created this data, so the information may not apply.";
const std::string ruleStricter = "Sources describe this as regenerable, but Sorvik keeps its own stricter "
                                 "assessment for this location.";

// The path is the same for each headline test. Only the node kind varies, and it decides between
// "This file" and "This folder".
ClassificationContext context(NodeKind kind) {
    return ClassificationContext(ClassificationLocation("/home/me/.cache/thumbnails", {}), std::nullopt,
                                 kind);
}

// The tests need only the presence of a conflict. Its summary, "You said so.", appears in no
// expected text, which shows that the builder adds its own fixed sentence instead of quoting the
// conflict.
const std::vector<Conflict> oneConflict{{Conflict::Kind::withUserFeedback, "You said so.", {}}};

ClassificationFeedback feedback(FeedbackVerdict verdict) {
    return ClassificationFeedback{.id = Uuid::random(),
                                  .createdAt = Date{725000000},
                                  .genericPattern = "~/.cache/<name>",
                                  .ruleIdentifier = "cache.user",
                                  .verdict = verdict,
                                  .appVersion = "1.0"};
}

// Mixes official and forum sources and repeats freedesktop.org. The headline has to sort them out:
// two documentation publishers in first-seen order, freedesktop.org and GNOME, and two community
// discussions.
KnowledgeEntry::Fields documentedWithForums() {
    auto fields = entryFields("Thumbnails", KnowledgeContentKind::cache);
    fields.sources = {official("freedesktop.org"), forum("one.example"), official("GNOME"),
                      official("freedesktop.org"), forum("two.example")};
    return fields;
}

// Marks the match as found through a containing folder instead of the item itself. The match is
// taken by value, so the caller's copy stays unchanged.
Match throughAncestor(Match match, std::string ancestor) {
    match.matchedAncestorPath = std::move(ancestor);
    return match;
}

TEST(KnowledgeExplanationBuilder, HeadlineWithoutAMatch) {
    EXPECT_EQ(Builder::headline({}, {}, context(NodeKind::file)), noneHeadline);
    // A conflict does not alter the headline when there is no match; the sentence about lowered
    // confidence belongs to the matched form only.
    EXPECT_EQ(Builder::headline({}, oneConflict, context(NodeKind::directory)), noneHeadline);
}

TEST(KnowledgeExplanationBuilder, HeadlineOfTheFirstMatch) {
    auto communityFields = entryFields("Forum cache", KnowledgeContentKind::cache);
    communityFields.sources = {forum("one.example"), forum("two.example"), forum("www.two.example")};
    auto noCount = matchOf(entryFields("Guess", KnowledgeContentKind::cache));
    // Guards the case below that prints "1 community discussion(s)": it proves something only if
    // the stored count really is 0 and the builder raises it to one.
    ASSERT_EQ(noCount.independentCommunitySourceCount, 0);
    auto documentedOnly = entryFields("Fonts", KnowledgeContentKind::cache);
    documentedOnly.sources = {official("Fontconfig")};

    // A package is worded as a folder and a symbolic link as a file. In the ancestor case the
    // folder name is the last part of the path, so "/home/me/.cache/Caches/" gives "Caches"
    // despite the trailing slash, and the second match adds nothing to the text.
    const struct {
        const char* name;
        std::vector<Match> matches;
        std::vector<Conflict> conflicts;
        NodeKind kind;
        std::string expected;
    } cases[] = {
        {"documented with two community sources",
         {matchOf(documentedWithForums())},
         {},
         NodeKind::file,
         "This file matches a known Thumbnails pattern. freedesktop.org, GNOME documentation describes it: "
         "Thumbnails keeps things. 2 community discussion(s) in the knowledge base agree."},
        {"documented only, a folder",
         {matchOf(documentedOnly)},
         {},
         NodeKind::directory,
         "This folder matches a known Fonts pattern. Fontconfig documentation describes it: Fonts keeps "
         "things."},
        {"community only",
         {matchOf(communityFields)},
         {},
         NodeKind::package,
         "This folder matches a known Forum cache pattern. 2 community discussion(s) report: Forum cache "
         "keeps "
         "things."},
        {"no community source counts as one",
         {noCount},
         {},
         NodeKind::symbolicLink,
         "This file matches a known Guess pattern. 1 community discussion(s) report: Guess keeps things."},
        {"inside an ancestor, with a conflict",
         {throughAncestor(matchOf(documentedOnly), "/home/me/.cache/Caches/"), noCount},
         oneConflict,
         NodeKind::directory,
         "This folder is inside \u201CCaches\u201D, which matches the known pattern Fonts. Fontconfig "
         "documentation describes it: Fonts keeps things. Not every source agrees, so Sorvik lowers its "
         "confidence and asks you to decide."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Builder::headline(c.matches, c.conflicts, context(c.kind)), c.expected);
    }
}

TEST(KnowledgeExplanationBuilder, NotesInTheirOrder) {
    auto inherited = entryFields("Thumbnails", KnowledgeContentKind::cache);
    inherited.appliesToDescendants = true;
    const auto inside = throughAncestor(matchOf(inherited), "/home/me/.cache/Caches");
    // Has an ancestor path, but its entry is not marked as applying to descendants, so it must
    // produce no note.
    const auto notInherited =
        throughAncestor(matchOf(entryFields("Other", KnowledgeContentKind::cache)), "/x/Other");
    // The counterpart: the entry applies to descendants, but the match is on the item itself, so
    // there is no containing folder to mention.
    auto direct = matchOf(inherited);
    // The entry's own unknown level does not stop it from being regenerable, which the note about
    // a stricter rule requires.
    const auto regenerable = matchOf(entryFields("Cache", KnowledgeContentKind::cache, SafetyLevel::unknown));
    // Logs would normally be regenerable; the highRisk level takes that away, so a strict rule
    // does not contradict this entry.
    const auto guarded = matchOf(entryFields("Guarded", KnowledgeContentKind::logs, SafetyLevel::highRisk));
    // A safe level does not make user data regenerable, so this entry raises no stricter-rule note
    // either.
    const auto data = matchOf(entryFields("Data", KnowledgeContentKind::userData, SafetyLevel::safe));
    const auto confirmed = "You confirmed an explanation like this one on " +
                           DateFormatting::abbreviated(Date{725000000}) +
                           ". Your feedback stays on this computer.";
    const auto fromCaches = "This description comes from the folder \u201CCaches\u201D that contains it.";

    const auto highRisk = baseResult(SafetyLevel::highRisk);
    const auto protectedBase = baseResult(SafetyLevel::protected_);
    const auto unknown = baseResult(SafetyLevel::unknown);
    // The stricter-rule note needs a regenerable match and a base of highRisk or protected, and
    // appears once however many matches qualify. In the ancestor case only the third match meets
    // both conditions, so the search has to go past the first. Base is a pointer into the locals
    // above, with null standing for no rule result.
    const struct {
        const char* name;
        std::vector<Match> matches;
        const ClassificationResult* base;
        std::optional<ClassificationFeedback> feedback;
        std::vector<std::string> expected;
    } cases[] = {
        {"stricter rule once for many regenerable entries",
         {regenerable, regenerable, direct},
         &highRisk,
         std::nullopt,
         {ruleStricter}},
        {"protected rule", {regenerable}, &protectedBase, std::nullopt, {ruleStricter}},
        {"rule not stricter", {regenerable}, &unknown, std::nullopt, {}},
        {"no regenerable entry", {guarded, data}, &highRisk, std::nullopt, {}},
        {"no base", {regenerable}, nullptr, std::nullopt, {}},
        {"feedback marked right", {}, nullptr, feedback(FeedbackVerdict::accurate), {confirmed}},
        {"feedback marked wrong", {}, nullptr, feedback(FeedbackVerdict::inaccurate), {}},
        {"inherited only through an ancestor",
         {direct, notInherited, inside},
         nullptr,
         std::nullopt,
         {fromCaches}},
        {"all three in order",
         {inside, regenerable},
         &highRisk,
         feedback(FeedbackVerdict::accurate),
         {ruleStricter, confirmed, fromCaches}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Builder::notes(c.matches, c.base, c.feedback), c.expected);
    }
}

TEST(KnowledgeExplanationBuilder, Uncertainty) {
    const auto documented = matchOf(documentedWithForums());
    auto community = entryFields("Forum cache", KnowledgeContentKind::cache);
    community.sources = {forum("one.example")};
    // Staleness is set directly, so these cases do not depend on dates or on the limit at which an
    // entry counts as stale.
    auto staleFirst = matchOf(community);
    staleFirst.isStale = true;
    staleFirst.daysSinceVerification = 600;
    // Copied from staleFirst so that it is stale too. Its 900 days must not show up, since one
    // sentence with the first stale match's 600 days speaks for both.
    auto staleSecond = staleFirst;
    staleSecond.daysSinceVerification = 900;
    auto unverifiedMatch = matchOf(community);
    unverifiedMatch.macOSApplicability = Applicability::notVerifiedForThisVersion;
    // Keeps the unverified macOS version from the copy and adds an unknown application version, so
    // this one match yields two sentences, macOS first.
    auto bothVersions = unverifiedMatch;
    bothVersions.applicationApplicability = Applicability::versionUnknown;
    const auto staleText = [](int days) {
        return "This information was last verified " + std::to_string(days) +
               " days ago; apps change where they store things, so treat it as a starting point.";
    };

    // The communityOnly flag is passed in and not worked out from the matches: the same forum
    // match gives the community warning with true and an empty text with false. In the version
    // case the first match gives two sentences, the second one, and the third none; the repeated
    // sentence is kept. With no match, the text ends in noEntry, after the conflict sentence if
    // there is one.
    const struct {
        const char* name;
        std::vector<Match> matches;
        std::vector<Conflict> conflicts;
        bool communityOnly;
        std::string expected;
    } cases[] = {
        {"feedback conflict without a match", {}, oneConflict, false, conflictSentence + " " + noEntry},
        {"nothing at all", {}, {}, false, noEntry},
        {"documented", {documented}, {}, false, documentedSentence},
        {"community only", {matchOf(community)}, {}, true, communityOnly},
        {"mixed backing is neither", {matchOf(community)}, {}, false, ""},
        {"one stale sentence, the first one's days",
         {staleFirst, documented, staleSecond},
         {},
         false,
         documentedSentence + " " + staleText(600)},
        {"versions of the first two matches only",
         {bothVersions, unverifiedMatch, unverifiedMatch},
         {},
         true,
         communityOnly + " " + unverified + " " + versionUnknown + " " + unverified},
        {"everything in order",
         {staleFirst, unverifiedMatch},
         oneConflict,
         true,
         conflictSentence + " " + communityOnly + " " + staleText(600) + " " + unverified},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Builder::uncertainty(c.matches, c.conflicts, c.communityOnly), c.expected);
    }
    // The note offered on its own must read the same as the sentence used inside the paragraph.
    EXPECT_EQ(Builder::communityOnlyNote(), communityOnly);
}

} // namespace
} // namespace sorvik

/*
 * Checks which issues KnowledgePackValidator reports for a pack, in what order and in which exact
 * words. Most tests take the spec() fixture, which the first test shows to raise no issue, change
 * a few of its fields and compare the codes or messages that come back. The validate() helpers
 * wrap entries in a valid pack made on the fixed date, while tests about the pack itself build one
 * and call the validator directly. Every validation is given the fixed time now, so the results do
 * not depend on the machine's clock.
 */
#include "SorvikKnowledge/KnowledgePackValidator.hpp"
#include "SorvikTestSupport/KnowledgeFixtures.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

namespace kf = KnowledgeFixtures;
using Code = KnowledgeValidationIssue::Code;
using Severity = KnowledgeValidationIssue::Severity;
using Issues = std::vector<KnowledgeValidationIssue>;
using ::testing::ElementsAre;

// Both constants are in seconds, the unit in which Date::adding moves a date here.
constexpr double hour = 3600;
constexpr double day = 86'400;
// Thirty days after the fixture date, so that packs and sources dated fixedDate lie in the past by
// default and a future date has to be set on purpose.
const Date now = kf::fixedDate.adding(30 * day);

// Takes the entries by value so that they can be moved into the pack. The number 1 is the pack's
// own version, not its format version, and the pack's date is in the past, so the issues come from
// the entries.
Issues validate(std::vector<KnowledgeEntry> entries) {
    return KnowledgePackValidator::validate(kf::pack(std::move(entries), 1, "org.example.p", kf::fixedDate),
                                            now);
}

// Wraps the entry in a vector, which selects the overload above instead of calling this one again.
Issues validate(const KnowledgeEntry& entry) {
    return validate(std::vector{entry});
}

// Keeps the order of the issues, so a comparison with ElementsAre also checks the order in which
// the validator reports.
std::vector<Code> codes(const Issues& issues) {
    std::vector<Code> out;
    for (const auto& issue : issues)
        out.push_back(issue.code);
    return out;
}

// Like codes(), keeps order and repeats, so an expected list must hold one text per issue,
// including identical ones.
std::vector<std::string> messages(const Issues& issues) {
    std::vector<std::string> out;
    for (const auto& issue : issues)
        out.push_back(issue.message);
    return out;
}

// Title and pattern are the only fields set; the rest comes from the fixture. The tests below rely
// on those defaults: a maximum of lowRisk, a usable source and a purpose that is not blank.
kf::EntrySpec spec(std::string title = "Pip cache") {
    return {.title = std::move(title), .pattern = "~/Library/Caches/pip"};
}

// Publisher and retrieval date are fixed, so two sources made here differ only in title, link or
// tier.
SourceReference sourceAt(const std::string& title, const std::string& url,
                         EvidenceTier tier = EvidenceTier::vendorDocumentation) {
    return kf::source(title, tier, url, "Publisher", kf::fixedDate);
}

// The baseline for the tests that change one field of spec(): if the fixture's defaults began to
// raise an issue, their exact lists would fail as well.
TEST(KnowledgePackValidatorTests, CleanPackHasNoIssues) {
    EXPECT_TRUE(validate(kf::entry(spec())).empty());
}

// Puts three faults in the pack and one in its entry, to show that the pack's issues come first
// and carry no entry identifier. The creation date is two days ahead because a single day is
// tolerated.
TEST(KnowledgePackValidatorTests, PackLevelIssuesComeFirstWithoutEntry) {
    auto pack =
        kf::pack({kf::entry({.title = "", .pattern = "~/a"})}, 1, "org.example.p", now.adding(2 * day));
    pack.formatVersion = 2;
    pack.title = "";
    const auto issues = KnowledgePackValidator::validate(pack, now);
    // An ASSERT, since begin() + 4 would run past the end of a shorter list. More than four issues
    // are allowed; only the first four are compared.
    ASSERT_GE(issues.size(), 4u);
    // The three pack issues are compared as a whole, with std::nullopt as their entry. For the
    // entry's issue the code is enough to show that it follows them.
    EXPECT_THAT(
        std::vector(issues.begin(), issues.begin() + 4),
        ElementsAre(KnowledgeValidationIssue{Severity::error, Code::unsupportedFormatVersion, std::nullopt,
                                             "Pack format version 2 is not supported (expected 1)."},
                    KnowledgeValidationIssue{Severity::error, Code::invalidPackMetadata, std::nullopt,
                                             "The pack needs an identifier, a title and a version."},
                    KnowledgeValidationIssue{Severity::error, Code::futureDate, std::nullopt,
                                             "The pack creation date is in the future."},
                    ::testing::Field(&KnowledgeValidationIssue::code, Code::emptyText)));
}

// Identifier and title are not trimmed: a single space passes where an empty string is flagged.
// Version 0 passes too, and -1 does not. The last row also shows that a pack without entries
// raises no issue of its own.
TEST(KnowledgePackValidatorTests, PackMetadataIsTestedAsIs) {
    for (const auto& [identifier, title, version, flagged] :
         std::vector<std::tuple<std::string, std::string, std::int64_t, bool>>{
             {"", "t", 1, true}, {"p", "", 1, true}, {"p", "t", -1, true}, {" ", " ", 0, false}}) {
        auto pack = kf::pack({}, version, identifier, kf::fixedDate);
        pack.title = title;
        EXPECT_EQ(codes(KnowledgePackValidator::validate(pack, now)).size(), flagged ? 1u : 0u)
            << identifier << title;
    }
}

// Tries 23 and 25 hours, one on each side of the one-day tolerance, on the three dates that are
// checked: the pack's creation, the entry's last verification and the source's retrieval.
TEST(KnowledgePackValidatorTests, DatesUpToOneDayAheadAreAccepted) {
    for (const auto& [ahead, future] : {std::pair{23 * hour, false}, std::pair{25 * hour, true}}) {
        // The pack has no entries, so its creation date is the only thing that can raise an issue.
        const auto pack = kf::pack({}, 1, "p", now.adding(ahead));
        EXPECT_EQ(KnowledgePackValidator::validate(pack, now).size(), future ? 1u : 0u);

        // Here the helper dates the pack in the past, which leaves the entry's own date as the one
        // under test.
        auto verifiedAhead = spec();
        verifiedAhead.lastVerifiedAt = now.adding(ahead);
        EXPECT_EQ(codes(validate(kf::entry(verifiedAhead))),
                  future ? std::vector{Code::futureDate} : std::vector<Code>{});

        // A retrieval date is reported with the source's title, so the message is compared to tell
        // it from the two dates above.
        auto retrievedAhead = spec();
        retrievedAhead.sources = std::vector{kf::source("Guide", EvidenceTier::vendorDocumentation,
                                                        "https://a.example/g", "P", now.adding(ahead))};
        const auto issues = validate(kf::entry(retrievedAhead));
        EXPECT_EQ(messages(issues),
                  future
                      ? std::vector<std::string>{"The retrieval date of \u201CGuide\u201D is in the future."}
                      : std::vector<std::string>{});
    }
}

// The identifier does not depend on the purpose, so two entries with equal title and pattern
// collide although their contents differ.
TEST(KnowledgePackValidatorTests, DuplicateIdentifierFlagsOnlyTheSecondAndBothAreChecked) {
    auto second = spec();
    // Gives the second entry a fault of its own. If a duplicate were skipped after being reported,
    // emptyText would be missing from the result.
    second.purpose = "";
    const auto first = kf::entry(spec());
    const auto copy = kf::entry(second);
    // The precondition of the test: with different identifiers there would be no duplicate to
    // find.
    ASSERT_EQ(first.id(), copy.id());
    const auto issues = validate({first, copy});
    EXPECT_THAT(codes(issues), ElementsAre(Code::duplicateEntryIdentifier, Code::emptyText));
    EXPECT_EQ(issues[0].message, "Two entries share the identifier " + first.id().string() + ".");
    EXPECT_EQ(issues[0].entryID, first.id());
}

// A blank pattern is reported once, as missing, and not also as matching nothing. When the title
// or purpose is blank, the message names the entry by its pattern.
TEST(KnowledgePackValidatorTests, PatternsAndTexts) {
    // Spaces, tabs and the no-break space count as blank. A purpose of one line break does not,
    // which is why the last row expects no message.
    const struct {
        const char* pattern;
        const char* title;
        const char* purpose;
        std::vector<std::string> expected;
    } cases[] = {
        {" \t ", "Pip cache", "Purpose", {"The entry has no pattern."}},
        {"~", "Pip cache", "Purpose", {"The pattern \u201C~\u201D matches nothing."}},
        {"~/", "Pip cache", "Purpose", {"The pattern \u201C~/\u201D matches nothing."}},
        {"/", "Pip cache", "Purpose", {"The pattern \u201C/\u201D matches nothing."}},
        {"~/a", "  ", "Purpose", {"Entry \u201C~/a\u201D needs a title and a purpose summary."}},
        {"~/a", "Pip cache", "\u00A0\t", {"Entry \u201C~/a\u201D needs a title and a purpose summary."}},
        {"~/a", "Pip cache", "\n", {}},
    };
    for (const auto& c : cases) {
        auto s = spec(c.title);
        s.pattern = c.pattern;
        s.purpose = c.purpose;
        EXPECT_EQ(messages(validate(kf::entry(s))), c.expected) << c.pattern << "|" << c.title;
    }
}

// The message about the missing title falls back to the pattern, but the other messages quote the
// title as it stands, here a single space between the quotation marks.
TEST(KnowledgePackValidatorTests, BlankTitleShowsInTheOtherMessages) {
    auto s = spec(" ");
    s.status = KnowledgeStatus::draft;
    EXPECT_EQ(messages(validate(kf::entry(s))),
              (std::vector<std::string>{
                  "Entry \u201C~/Library/Caches/pip\u201D needs a title and a purpose summary.",
                  "Draft entry \u201C \u201D must not be published."}));
}

// Limits are counted in characters as a reader sees them and are inclusive: 400 for the purpose
// and 240 for each condition.
TEST(KnowledgePackValidatorTests, LengthLimitsCountCharacters) {
    // For a count of 400 this returns 800 code points or 1200 bytes of UTF-8, so a limit counted
    // in either of those would reject a text that is exactly long enough.
    const auto text = [](std::size_t count) {
        std::string out;
        for (std::size_t i = 0; i < count; ++i)
            out += "e\u0301"; // one character of two code points
        return out;
    };
    auto atLimit = spec();
    atLimit.purpose = text(400);
    atLimit.safetyConditions = {text(240)};
    atLimit.contraindications = {text(240)};
    EXPECT_TRUE(validate(kf::entry(atLimit)).empty());

    // Four texts are too long: the purpose, two safety conditions and one contraindication. Each
    // gets a message of its own, and contraindications are called conditions as well. Only the
    // message about the purpose states the length, so the 300 does not appear.
    auto over = spec();
    over.purpose = text(401);
    over.safetyConditions = {text(241), "short", text(300)};
    over.contraindications = {text(241)};
    const auto issues = validate(kf::entry(over));
    EXPECT_EQ(messages(issues), (std::vector<std::string>{
                                    "The summary of \u201CPip cache\u201D is 401 characters; summaries are "
                                    "limited to 400 so that they "
                                    "stay original.",
                                    "A condition of \u201CPip cache\u201D is longer than 240 characters.",
                                    "A condition of \u201CPip cache\u201D is longer than 240 characters.",
                                    "A condition of \u201CPip cache\u201D is longer than 240 characters."}));
}

// Both bounds are inclusive: 0.05 and 1.0 pass. Values below the range reach the validator
// unchanged, so 0.049 and 0.0 are reported.
TEST(KnowledgePackValidatorTests, ConfidenceBounds) {
    for (const auto& [confidence, accepted] :
         {std::pair{0.05, true}, std::pair{1.0, true}, std::pair{0.049, false}, std::pair{0.0, false}}) {
        auto s = spec();
        s.confidence = confidence;
        EXPECT_EQ(
            messages(validate(kf::entry(s))),
            accepted
                ? std::vector<std::string>{}
                : std::vector<std::string>{"Confidence of \u201CPip cache\u201D must be between 0.05 and 1."})
            << confidence;
    }
    // Above 1 cannot be built (the entry clamps it) but can be read from a pack.
    auto json = Json::parse(kf::pack({kf::entry(spec())}, 1, "p", kf::fixedDate).encoded());
    // Edits the encoded pack, since a value above 1 cannot be set through the entry. Decoding then
    // brings 1.01 down to 1.0.
    json["entries"][0]["confidence"] = 1.01;
    EXPECT_EQ(KnowledgePack::decoded(json.dump()).entries[0].confidence(), 1.0);
}

// An entry without sources is reported twice: once for citing none, and once because its evidence
// then counts as modelInference, which does not support the fixture's maximum of lowRisk.
TEST(KnowledgePackValidatorTests, DraftsAndMissingSources) {
    auto s = spec();
    s.status = KnowledgeStatus::draft;
    // An empty list, not an unset one: when sources is left unset, the fixture supplies its own.
    s.sources = std::vector<SourceReference>{};
    EXPECT_EQ(messages(validate(kf::entry(s))),
              (std::vector<std::string>{
                  "Draft entry \u201CPip cache\u201D must not be published.",
                  "Entry \u201CPip cache\u201D cites no source. Every entry must name where the "
                  "information comes from.",
                  "\u201CPip cache\u201D allows lowRisk but rests on modelInference; community "
                  "evidence can never go below review."}));
}

// The limit is 545 full days. At 544.99 days the entry still passes, so the age is not rounded up.
TEST(KnowledgePackValidatorTests, StaleFromFiveHundredFortyFiveDays) {
    for (const auto& [days, stale] :
         {std::pair{544.0, false}, std::pair{544.99, false}, std::pair{545.0, true}}) {
        auto s = spec();
        s.lastVerifiedAt = now.adding(-days * day);
        const auto issues = validate(kf::entry(s));
        // Only the row of 545 days gets past this branch, which is why the message below can hold
        // that number as plain text.
        if (!stale) {
            EXPECT_TRUE(issues.empty()) << days;
            continue;
        }
        ASSERT_EQ(issues.size(), 1u);
        EXPECT_EQ(issues[0].severity, Severity::warning);
        EXPECT_EQ(issues[0].message,
                  "Entry \u201CPip cache\u201D was last verified 545 days ago and should be re-checked.");
    }
}

// The same maximum of lowRisk is refused with one community report and accepted once a vendor's
// page stands beside it, so the strongest evidence decides and not the presence of a community
// source.
TEST(KnowledgePackValidatorTests, CommunityEvidenceNeverAllowsLessThanReview) {
    auto community = spec();
    community.maximum = SafetyLevel::lowRisk;
    community.sources = kf::communitySources(1, "Forum", "forum.example.com");
    EXPECT_EQ(
        messages(validate(kf::entry(community))),
        (std::vector<std::string>{"\u201CPip cache\u201D allows lowRisk but rests on singleCommunityReport; "
                                  "community evidence can never go below review."}));

    community.sources->push_back(sourceAt("Vendor notes", "https://vendor.example/notes"));
    EXPECT_TRUE(validate(kf::entry(community)).empty());

    // Replaces the whole list, which drops the vendor source added above. With community evidence
    // alone, reviewRequired is still allowed.
    community.sources = kf::communitySources(2, "Forum", "forum.example.com");
    community.maximum = SafetyLevel::reviewRequired;
    EXPECT_TRUE(validate(kf::entry(community)).empty());
}

// The kind of content limits how permissive the maximum may be. Settings refuse unknown but take
// highRisk, application support refuses lowRisk, and caches and logs may go as far as safe.
TEST(KnowledgePackValidatorTests, ContentKindSetsTheLeastStrictMaximum) {
    const struct {
        KnowledgeContentKind kind;
        SafetyLevel maximum;
        bool accepted;
    } cases[] = {
        {KnowledgeContentKind::settings, SafetyLevel::unknown, false},
        {KnowledgeContentKind::settings, SafetyLevel::highRisk, true},
        {KnowledgeContentKind::userData, SafetyLevel::protected_, true},
        {KnowledgeContentKind::mixed, SafetyLevel::reviewRequired, true},
        {KnowledgeContentKind::applicationSupport, SafetyLevel::lowRisk, false},
        {KnowledgeContentKind::cache, SafetyLevel::safe, true},
        {KnowledgeContentKind::logs, SafetyLevel::safe, true},
    };
    for (const auto& c : cases) {
        auto s = spec();
        s.contentKind = c.kind;
        s.maximum = c.maximum;
        // Built for every row but compared only in the refused ones. It uses the raw value of the
        // kind and the name of the level, as the validator's message does.
        const auto expected = "\u201CPip cache\u201D describes " + std::string(rawValue(c.kind)) +
                              " but allows " + std::string(name(c.maximum)) + ".";
        EXPECT_EQ(messages(validate(kf::entry(s))),
                  c.accepted ? std::vector<std::string>{} : std::vector{expected});
    }
}

// Requirements that cannot be read are reported one by one, those for macOS before those for the
// application.
TEST(KnowledgePackValidatorTests, VersionRequirementsThatCannotBeRead) {
    auto s = spec();
    // The first five are accepted, among them the empty string and a number with spaces around it.
    // A range without an end and a plus without a number are not.
    s.macOSVersions = {"14+", "13-15", "*", "", " 14 ", "13-", "+"};
    s.applicationVersions = {"latest", "2.1"};
    const auto issues = validate(kf::entry(s));
    EXPECT_EQ(messages(issues),
              (std::vector<std::string>{"Version requirement \u201C13-\u201D of \u201CPip cache\u201D could "
                                        "not be understood and will be ignored.",
                                        "Version requirement \u201C+\u201D of \u201CPip cache\u201D could "
                                        "not be understood and will be ignored.",
                                        "Version requirement \u201Clatest\u201D of \u201CPip cache\u201D "
                                        "could not be understood and will be "
                                        "ignored."}));
    // The three issues are warnings, in line with their text: such a requirement is ignored and
    // does not make the pack invalid.
    EXPECT_TRUE(KnowledgePackValidator::warnings(issues).size() == 3 &&
                !KnowledgePackValidator::hasErrors(issues));
}

// The link-only source has to be the entry's only one. In SourceRules a link-only source stands
// beside a vendor's page and raises no such message.
TEST(KnowledgePackValidatorTests, LinkOnlyEvidenceIsAWarning) {
    auto s = spec();
    s.sources =
        std::vector{kf::source("Guide", EvidenceTier::vendorDocumentation, "https://a.example/g", "P",
                               kf::fixedDate, std::nullopt, std::nullopt, SourceReference::Usage::linkOnly)};
    EXPECT_EQ(messages(validate(kf::entry(s))),
              (std::vector<std::string>{
                  "\u201CPip cache\u201D rests only on link-only sources; Sorvik may keep the "
                  "link but must not reuse their content."}));
}

// Each row holds one source and the messages it must cause. Rules can add up: a Reddit page that
// is summarized and has no attribution breaks two of them.
TEST(KnowledgePackValidatorTests, SourceRules) {
    // The last three arguments of kf::source are the attribution, the licence and the usage, in
    // this order.
    const auto attributed = std::optional<std::string>("by someone");
    const auto linkOnly = SourceReference::Usage::linkOnly;
    const auto summarized = SourceReference::Usage::summarized;
    const struct {
        SourceReference source;
        std::vector<std::string> expected;
    } cases[] = {
        {sourceAt("Plain", "http://a.example/p"),
         {"Source \u201CPlain\u201D must use an https link (found http://a.example/p)."}},
        {sourceAt("No host", "https:///p"),
         {"Source \u201CNo host\u201D must use an https link (found https:///p)."}},
        {kf::source(" ", EvidenceTier::vendorDocumentation, "https://a.example/p", "P", kf::fixedDate),
         {"Every source needs a publisher and a title (https://a.example/p)."}},
        {sourceAt("Computed", "https://a.example/c", EvidenceTier::communityConsensus),
         {"\u201CcommunityConsensus\u201D is computed from several sources and cannot be the tier of a "
          "single source "
          "(https://a.example/c)."}},
        {sourceAt("Inferred", "https://a.example/i", EvidenceTier::modelInference),
         {"\u201CmodelInference\u201D is computed from several sources and cannot be the tier of a single "
          "source "
          "(https://a.example/i)."}},
        {kf::source("Thread", EvidenceTier::vendorDocumentation, "https://www.Reddit.com/r/x", "Reddit",
                    kf::fixedDate, std::nullopt, std::nullopt, summarized),
         {"Reddit sources may only be referenced as manually reviewed links (https://www.Reddit.com/r/x).",
          "Reddit sources must record attribution text (https://www.Reddit.com/r/x)."}},
        {kf::source("Thread", EvidenceTier::vendorDocumentation, "https://sub.reddit.com/r/x", "Reddit",
                    kf::fixedDate, attributed, std::nullopt, linkOnly),
         {}},
        {kf::source("Thread", EvidenceTier::vendorDocumentation, "https://redd.it/x", "Reddit", kf::fixedDate,
                    std::string(), std::nullopt, summarized),
         {"Reddit sources may only be referenced as manually reviewed links (https://redd.it/x)."}},
        {kf::source("Answer", EvidenceTier::vendorDocumentation, "https://superuser.com/q/1", "SE",
                    kf::fixedDate, attributed, "cc by-sa 4.0"),
         {}},
        {kf::source("Answer", EvidenceTier::vendorDocumentation, "https://www.stackoverflow.com/q/1", "SE",
                    kf::fixedDate, std::nullopt, "CC BY 4.0"),
         {"Stack Exchange sources must record their Creative Commons licence "
          "(https://www.stackoverflow.com/q/1).",
          "Stack Exchange sources must record attribution text (https://www.stackoverflow.com/q/1)."}},
        {kf::source("Answer", EvidenceTier::vendorDocumentation, "https://askubuntu.com/q/1", "SE",
                    kf::fixedDate, attributed, ""),
         {"Stack Exchange sources must record their Creative Commons licence (https://askubuntu.com/q/1)."}},
        {kf::source("Answer", EvidenceTier::vendorDocumentation, "https://meta.superuser.com/q/1", "SE",
                    kf::fixedDate),
         {}},
    };
    for (const auto& c : cases) {
        auto s = spec();
        // The second source is a valid vendor page. It keeps issues about the entry's evidence as
        // a whole, such as resting on link-only sources, out of the expected lists.
        s.sources = std::vector{c.source, sourceAt("Vendor notes", "https://vendor.example/notes")};
        EXPECT_EQ(messages(validate(kf::entry(s))), c.expected) << c.source.url;
    }
}

// Entries may share a source as long as it is identical everywhere. The same identifier with other
// contents is one issue, and another source for the same page is a different one.
TEST(KnowledgePackValidatorTests, SourcesAcrossEntries) {
    const auto shared = sourceAt("Guide", "https://Docs.example.com/guide/");
    // A copy keeps the identifier of the source, so changing the publisher gives two versions of
    // one source.
    auto changed = shared;
    changed.publisher = "Someone else";
    const auto samePage = sourceAt("Guide again", "https://www.docs.example.com/GUIDE");
    auto a = spec("A");
    a.sources = std::vector{shared};
    auto b = spec("B");
    b.sources = std::vector{shared};
    EXPECT_TRUE(validate({kf::entry(a), kf::entry(b)}).empty());

    auto c = spec("C");
    c.sources = std::vector{changed};
    auto d = spec("D");
    d.sources = std::vector{samePage};
    // Entry C also cites the page of entry A, but under the same source identifier, so it does not
    // count as a second citation. Only D gets the warning about the page.
    const auto issues = validate({kf::entry(a), kf::entry(c), kf::entry(d)});
    EXPECT_EQ(messages(issues),
              (std::vector<std::string>{"Source " + shared.id.string() +
                                            " is used with different contents in more than one entry.",
                                        "The page docs.example.com/guide is cited more than once; it counts "
                                        "as one independent source."}));
    // Both issues are attached to the later entry, the one that introduced the difference, and not
    // to the first.
    EXPECT_EQ(issues[0].entryID, kf::entry(c).id());
    EXPECT_EQ(issues[1].severity, Severity::warning);
    EXPECT_EQ(issues[1].entryID, kf::entry(d).id());
}

// The two patterns differ only in letter case and count as one location, which cannot be both a
// cache and user data.
TEST(KnowledgePackValidatorTests, ContradictoryEntriesForOnePattern) {
    auto cache = kf::EntrySpec{.title = "X cache", .pattern = "~/Library/Caches/X"};
    auto data = kf::EntrySpec{.title = "X data",
                              .pattern = "~/library/caches/x",
                              .contentKind = KnowledgeContentKind::userData,
                              .maximum = SafetyLevel::highRisk};
    // Entries of the fixtures cite one placeholder page, which only warns.
    const auto issues = KnowledgePackValidator::errors(validate({kf::entry(cache), kf::entry(data)}));
    ASSERT_EQ(issues.size(), 1u);
    // The issue is attached to the first of the two entries, and its message shows the pattern in
    // lower case.
    EXPECT_EQ(issues[0], (KnowledgeValidationIssue{
                             Severity::error, Code::overlappingContradictoryEntries, kf::entry(cache).id(),
                             "Entries for \u201C~/library/caches/x\u201D disagree about what the location "
                             "holds. Mark them as disputed or resolve the conflict."}));

    // An entry with one of these statuses is left out of the comparison. The test looks for the
    // absence of one code, because a draft raises an issue of its own.
    for (const auto status :
         {KnowledgeStatus::disputed, KnowledgeStatus::deprecated, KnowledgeStatus::draft}) {
        auto marked = data;
        marked.status = status;
        EXPECT_THAT(codes(validate({kf::entry(cache), kf::entry(marked)})),
                    ::testing::Not(::testing::Contains(Code::overlappingContradictoryEntries)));
    }
    auto alsoCache = cache;
    // With the same title the copy would share the first entry's identifier and be reported as a
    // duplicate. Two entries that agree on the kind of content are no contradiction.
    alsoCache.title = "X cache 2";
    EXPECT_FALSE(KnowledgePackValidator::hasErrors(validate({kf::entry(cache), kf::entry(alsoCache)})));
}

// The contradiction lies between the first two entries, yet it is reported after the draft error
// of the third, so overlaps are looked for once every entry has been checked.
TEST(KnowledgePackValidatorTests, OverlapsComeAfterEveryOtherIssue) {
    auto cache = kf::EntrySpec{.title = "X cache", .pattern = "~/x"};
    auto data = kf::EntrySpec{.title = "X data",
                              .pattern = "~/X",
                              .contentKind = KnowledgeContentKind::settings,
                              .maximum = SafetyLevel::highRisk};
    auto later = spec();
    later.status = KnowledgeStatus::draft;
    EXPECT_THAT(codes(KnowledgePackValidator::errors(
                    validate({kf::entry(cache), kf::entry(data), kf::entry(later)}))),
                ElementsAre(Code::draftEntryInPack, Code::overlappingContradictoryEntries));
}

// Uses issues built by hand, with the warning placed first, to show that the filters go by
// severity and not by position.
TEST(KnowledgePackValidatorTests, SeverityFilters) {
    const Issues issues{{Severity::warning, Code::staleEntry, std::nullopt, "w"},
                        {Severity::error, Code::emptyText, std::nullopt, "e"}};
    EXPECT_EQ(messages(KnowledgePackValidator::errors(issues)), std::vector<std::string>{"e"});
    EXPECT_EQ(messages(KnowledgePackValidator::warnings(issues)), std::vector<std::string>{"w"});
    EXPECT_TRUE(KnowledgePackValidator::hasErrors(issues));
    // An empty list has no errors, so a pack without issues passes.
    EXPECT_FALSE(KnowledgePackValidator::hasErrors({}));
}

// Pins only the number of hosts, so adding or removing one means changing the count here too.
TEST(KnowledgePackValidatorTests, HostSets) {
    EXPECT_EQ(KnowledgePackValidator::redditHosts().size(), 4u);
    EXPECT_EQ(KnowledgePackValidator::stackExchangeHosts().size(), 8u);
}

} // namespace
} // namespace sorvik

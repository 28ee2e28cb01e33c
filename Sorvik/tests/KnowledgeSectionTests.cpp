/*
 * Exercises the section that explains one finding: headline, badges, evidence groups, feedback and
 * the community search sheet. The tests start from the described cache of the test support, edit
 * its fields where a case needs it, and build a section for it at a path below the fixture's home.
 * The fixture holds the controllers around the section, so a verdict given in the widget can be
 * followed into the repository, the knowledge controller, the recorded actions and the banners.
 * Sheets opened from the section are rejected and the event loop is run before the section goes
 * away.
 */
#include "FuturesForTests.hpp"
#include "KnowledgeScreenFixture.hpp"
#include "SorvikKnowledge/CommunitySearchQueryBuilder.hpp"

#include <QLabel>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

using testing::evidence;
using Kind = Evidence::Kind;

// GoogleTest builds this anew for every test, so calls, banners and feedback recorded through
// `screens` start over each time.
struct KnowledgeSectionTest : ::testing::Test {
    testing::KnowledgeScreenFixture screens{"KnowledgeSection"};
    // Has to stay below `screens`: members are initialised in declaration order, and this one
    // reads the fixture's home.
    std::string path = screens.home + "/Library/Caches/com.example.Notes";

    // Works on a copy of the fields and builds a new result from it, so a change made for one case
    // doesn't carry over to the next use of the described cache.
    static ClassificationResult withFields(const std::function<void(ClassificationResult::Fields&)>& change) {
        auto fields = testing::describedCache().fields();
        change(fields);
        return ClassificationResult(fields);
    }

    // Opens the community search of the cache at the place below the home: its query, and the sheet's
    // lines about what was removed that hold `about` (none, or `leftOut`).
    void expectSearch(const char* place, const char* query, const QString& about, const QString& leftOut) {
        // Both callers run this in a loop, so a failure has to name the place it belongs to.
        SCOPED_TRACE(place);
        const auto section = screens.section(testing::describedCache(), screens.home + place);
        section->searchButton().click();
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with its
        // next place.
        ASSERT_NE(section->searchSheet(), nullptr);
        EXPECT_EQ(section->searchSheet()->queryField().text(), query);
        // The filter keeps the lines that contain `about`, and the whole list is compared: an
        // empty `leftOut` demands that no such line exists, any other value demands exactly that
        // one line.
        EXPECT_EQ(section->searchSheet()->redactionLines().filter(about),
                  leftOut.isEmpty() ? QStringList() : QStringList{leftOut});
        // Closes the sheet and lets queued events run while the section still exists; it is
        // destroyed when this helper returns.
        section->searchSheet()->reject();
        QCoreApplication::processEvents();
    }
};

TEST_F(KnowledgeSectionTest, WithoutAnAssessmentItFallsBackToItsOwnRules) {
    // Removes the assessment and the source references together, so that neither can supply a
    // headline, a count or a row.
    const auto section = screens.section(withFields([](auto& fields) {
                                             fields.knowledge.reset();
                                             fields.sourceReferences.clear();
                                         }),
                                         path);
    EXPECT_EQ(section->objectName(), "knowledgeSection");
    EXPECT_EQ(section->headline().text(), "Based on Sorvik's own rules.");
    EXPECT_EQ(section->headline().objectName(), "knowledgeHeadline");
    EXPECT_EQ(section->tierBadge().tier(), EvidenceTier::vendorDocumentation);
    // Parts without content are null rather than hidden, so code that uses these accessors must
    // test the pointer first.
    EXPECT_EQ(section->communityBadge(), nullptr);
    EXPECT_EQ(section->sourceCount(), nullptr);
    EXPECT_EQ(section->entryBlock(), nullptr);
    EXPECT_EQ(section->conflictsBlock(), nullptr);
    EXPECT_TRUE(section->sourceRows().empty());
    // An ASSERT, because the box is dereferenced further down.
    ASSERT_NE(section->uncertaintyBox(), nullptr);
    EXPECT_EQ(section->uncertaintyText(),
              "No documented description for this location — review it yourself.");
    EXPECT_EQ(section->uncertaintyBox()->objectName(), "knowledgeUncertainty");
}

TEST_F(KnowledgeSectionTest, AnAssessmentShowsItsHeadlineEntryConflictsSourcesAndUncertainty) {
    const auto section = screens.section(testing::describedCache(), path);
    EXPECT_EQ(section->headline().text(), "A cache of Example Notes that the app rebuilds when needed.");
    ASSERT_NE(section->lastVerified(), nullptr);
    // Only the start of the text is compared; the wording of the date is left open.
    EXPECT_TRUE(section->lastVerified()->text().startsWith("Last verified "));
    ASSERT_NE(section->entryBlock(), nullptr);
    EXPECT_TRUE(section->entryBlock()->texts().contains("Verified for version 4 of the app."));
    ASSERT_NE(section->conflictsBlock(), nullptr);
    // Stops here on a wrong count, since the next check reads the first row by index.
    ASSERT_EQ(section->sourceRows().size(), 2u);
    EXPECT_EQ(section->sourceRows()[0]->source().title, "Managing caches");
    EXPECT_EQ(section->uncertaintyText(), "One source is a single forum thread.");
    ASSERT_NE(section->sourceCount(), nullptr);
    EXPECT_EQ(section->sourceCount()->text(), "2 independent sources");
    EXPECT_EQ(section->sourceCount()->objectName(), "knowledgeSourceCount");
    // A QLabel left at Qt's default format guesses whether its text is rich text, so a title or an
    // explanation holding markup would be rendered. Every label in the section must therefore be
    // set to plain text; the label's own text is printed to identify the one that isn't.
    for (auto* label : section->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
}

TEST_F(KnowledgeSectionTest, OptionalPartsFollowTheAssessment) {
    // An empty explanation counts as none: the box is left out instead of being shown blank.
    const auto noUncertainty = screens.section(
        withFields([](auto& fields) { fields.knowledge->uncertaintyExplanation.clear(); }), path);
    EXPECT_EQ(noUncertainty->uncertaintyBox(), nullptr);

    // Clearing the matches takes away two parts at once, the entry block and the count of
    // independent sources.
    const auto noMatches =
        screens.section(withFields([](auto& fields) { fields.knowledge->matches.clear(); }), path);
    EXPECT_EQ(noMatches->entryBlock(), nullptr);
    EXPECT_EQ(noMatches->sourceCount(), nullptr);

    // This date is a field of the result itself, unlike the two values above, which belong to the
    // assessment.
    const auto noDate =
        screens.section(withFields([](auto& fields) { fields.lastVerifiedAt.reset(); }), path);
    EXPECT_EQ(noDate->lastVerified(), nullptr);
}

TEST_F(KnowledgeSectionTest, TheCommunityBadgeFollowsHowCommunityInformedTheAssessmentIs) {
    // A null title stands for a case in which no badge may exist. When both flags are set, the
    // title for community reports only wins over the one for community-informed.
    struct Case {
        bool informed;
        bool only;
        const char* title;
    } const cases[] = {
        {false, false, nullptr}, {true, false, "Community-informed"}, {true, true, "Community reports only"}};
    for (const auto& c : cases) {
        // The null title needs a word of its own here, as a null pointer can't be printed as a
        // string.
        SCOPED_TRACE(c.title ? c.title : "none");
        const auto section = screens.section(withFields([&](auto& fields) {
                                                 fields.knowledge->isCommunityInformed = c.informed;
                                                 fields.knowledge->isCommunityOnly = c.only;
                                             }),
                                             path);
        if (!c.title) {
            EXPECT_EQ(section->communityBadge(), nullptr);
            continue;
        }
        ASSERT_NE(section->communityBadge(), nullptr);
        EXPECT_EQ(section->communityBadge()->accessibleName(), c.title);
    }
}

TEST_F(KnowledgeSectionTest, EvidenceFromProvidersTheKnowledgeBaseAndFeedbackIsNeverListed) {
    // With nothing but these three kinds present, both groups are null instead of being empty
    // frames.
    const auto section =
        screens.section(withFields([](auto& fields) {
                            fields.evidence = {evidence(Kind::provider, "A provider said so"),
                                               evidence(Kind::knowledgeBase, "The pack says so"),
                                               evidence(Kind::userFeedback, "You said so")};
                        }),
                        path);
    EXPECT_EQ(section->foundHere(), nullptr);
    EXPECT_EQ(section->ownership(), nullptr);
    // Looks through every label below the section, so the texts can't turn up in some other part
    // either.
    for (auto* label : section->findChildren<QLabel*>())
        for (const auto* hidden : {"A provider said so", "The pack says so", "You said so"})
            EXPECT_NE(label->text(), hidden);
}

TEST_F(KnowledgeSectionTest, GroupsShowThreeLinesUntilEitherShowAllIsPressed) {
    // The kinds are interleaved to show how they are sorted. Location, size, heuristic, access age
    // and symbolic link go to what was found here, owner and running application go to ownership,
    // and the provider line is dropped. Within a group the original order stays.
    const auto section =
        screens.section(withFields([](auto& fields) {
                            fields.evidence = {evidence(Kind::location, "one"),
                                               evidence(Kind::size, "two"),
                                               evidence(Kind::owner, "owner one"),
                                               evidence(Kind::heuristic, "three"),
                                               evidence(Kind::provider, "hidden"),
                                               evidence(Kind::accessAge, "four"),
                                               evidence(Kind::owner, "owner two"),
                                               evidence(Kind::symbolicLink, "five"),
                                               evidence(Kind::runningApplication, "owner three")};
                        }),
                        path);
    auto* found = section->foundHere();
    auto* owners = section->ownership();
    ASSERT_TRUE(found && owners);
    EXPECT_EQ(found->shownLines(), (QStringList{"one", "two", "three"}));
    ASSERT_NE(found->showAllButton(), nullptr);
    // Counts the whole group of five, not the two lines still folded away, and leaves out the
    // dropped provider line.
    EXPECT_EQ(found->showAllButton()->text(), "Show all 5");
    EXPECT_EQ(found->showAllButton()->objectName(), "showAllEvidence");
    EXPECT_EQ(owners->shownLines(), (QStringList{"owner one", "owner two", "owner three"}));
    // Three lines are exactly the limit, so nothing is folded and no button is offered.
    EXPECT_EQ(owners->showAllButton(), nullptr);

    // The checks after the press go on using `found` and `owners`, so the groups must survive
    // being expanded; only the button goes away, and its pointer is null from then on.
    QTest::mouseClick(found->showAllButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(section->showAllEvidence());
    EXPECT_EQ(found->shownLines(), (QStringList{"one", "two", "three", "four", "five"}));
    EXPECT_EQ(found->showAllButton(), nullptr);
    EXPECT_EQ(owners->showAllButton(), nullptr);
}

TEST_F(KnowledgeSectionTest, ShowingAllExpandsTheOtherGroupToo) {
    // Four lines in each group, one above the limit of three, so both start folded and both would
    // offer a button.
    std::vector<Evidence> lines;
    for (const auto* text : {"a", "b", "c", "d"})
        lines.push_back(evidence(Kind::location, text));
    for (const auto* text : {"w", "x", "y", "z"})
        lines.push_back(evidence(Kind::installedApplication, text));
    const auto section = screens.section(withFields([&](auto& fields) { fields.evidence = lines; }), path);
    // Only the ownership button is pressed, yet the other group must grow from three lines to four
    // as well: the expanded state belongs to the section, not to a group.
    section->ownership()->showAllButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(section->foundHere()->shownLines().size(), 4);
    EXPECT_EQ(section->ownership()->shownLines().size(), 4);
}

TEST_F(KnowledgeSectionTest, FeedbackStoredEarlierForThePatternShowsFromTheStart) {
    // Built before any feedback exists and kept alive, so it shows that an open section follows
    // the controller; `fresh` below shows that a new section reads the stored state when it is
    // built.
    const auto before = screens.section(testing::describedCache(), path);
    // isHidden asks about the label itself, whereas isVisible would also depend on its parents
    // being on screen.
    EXPECT_TRUE(before->storedLabel().isHidden());
    // Made for the same path as the section, so the stored pattern is the one the section looks
    // up.
    auto stored = KnowledgeSection::makeFeedback(testing::describedCache(), path, screens.knowledge,
                                                 FeedbackVerdict::inaccurate);
    screens.knowledge.setFeedback({stored});
    EXPECT_FALSE(before->storedLabel().isHidden());
    const auto fresh = screens.section(testing::describedCache(), path);
    EXPECT_FALSE(fresh->storedLabel().isHidden());
}

TEST_F(KnowledgeSectionTest, AVerdictIsStoredUnderItsGenericPatternAndAnnounced) {
    const auto section = screens.section(testing::describedCache(), path);
    EXPECT_EQ(section->feedbackButton(FeedbackVerdict::accurate).objectName(), "feedback.accurate");
    EXPECT_EQ(section->feedbackButton(FeedbackVerdict::inaccurate).accessibleName(),
              "This explanation is wrong");
    // Drops whatever was recorded while the section was set up, so that the exact comparison below
    // sees only calls caused by the verdict.
    screens.actions.calls.clear();

    // Storing finishes later than the call returns, so the repository is read only once the wait
    // is over.
    testing::waitFor(section->submitFeedback(FeedbackVerdict::inaccurate));

    const auto stored = screens.repository->allFeedback();
    ASSERT_EQ(stored.size(), 1u);
    // The expected pattern is worked out separately from the same home, which ties the stored
    // record to the redactor's result and not to the real path.
    EXPECT_EQ(stored[0].genericPattern, PathRedactor(screens.home).redact(path).genericPattern);
    EXPECT_EQ(stored[0].ruleIdentifier, "cache.user");
    EXPECT_EQ(stored[0].knowledgeEntryID, testing::describedCache().knowledgeEntryID());
    EXPECT_EQ(stored[0].verdict, FeedbackVerdict::inaccurate);
    EXPECT_EQ(stored[0].note, std::nullopt);
    EXPECT_EQ(stored[0].appVersion, "1.0");
    // The controller's list and the repository must agree after a verdict, and the refiner is
    // applied exactly once so that the verdict takes effect.
    EXPECT_EQ(screens.knowledge.feedback(), stored);
    EXPECT_EQ(screens.actions.calls, std::vector<std::string>{"applyKnowledgeRefiner()"});
    EXPECT_TRUE(section->feedbackSaved());
    EXPECT_FALSE(section->storedLabel().isHidden());
    ASSERT_TRUE(screens.banners.current());
    EXPECT_EQ(screens.banners.current()->message, "Saved on this computer only.");
    EXPECT_EQ(screens.banners.current()->symbolName, "internaldrive");
    // A stored verdict doesn't lock the buttons; the opposite one can still be given.
    EXPECT_TRUE(section->feedbackButton(FeedbackVerdict::accurate).isEnabled());
}

// Feedback on a folder named after the account is recorded without the name, so that the export,
// which promises no paths or file names, holds none; feedback recorded before under the pattern
// that kept the name still finds its item.
TEST_F(KnowledgeSectionTest, FeedbackOnAFolderNamedAfterTheAccountLeavesTheNameOutOfTheExport) {
    // The folder only contains the account's name, followed by "-work". The whole folder name is
    // replaced by the placeholder, not just the matching part.
    const auto named = screens.home + "/.config/annsmith-work/cache";
    const auto section = screens.section(testing::describedCache(), named);
    testing::waitFor(section->submitFeedback(FeedbackVerdict::inaccurate));
    ASSERT_EQ(screens.knowledge.feedback().size(), 1u);
    EXPECT_EQ(screens.knowledge.feedback().front().genericPattern, "~/.config/<name>/cache");
    // The lookup is given the real path and must still arrive at the record stored without the
    // name.
    EXPECT_EQ(screens.knowledge.feedbackVerdict(named), FeedbackVerdict::inaccurate);

    screens.fixture.directory("export");
    // The panel answers the save question with this path, so the export writes there without a
    // dialog.
    screens.panel->saveAnswer = screens.fixture.path("export/sorvik-feedback.json");
    screens.knowledge.exportFeedback(true);
    std::ifstream exported(*screens.panel->saveAnswer);
    const std::string written{std::istreambuf_iterator<char>(exported), {}};
    EXPECT_NE(written.find("~/.config/<name>/cache"), std::string::npos) << written;
    // Searched without regard to case, so a capitalised form of the name would be caught too; -1
    // means not found.
    EXPECT_EQ(QString::fromStdString(written).indexOf("annsmith", 0, Qt::CaseInsensitive), -1) << written;

    // Builds a record of the earlier kind by putting back the pattern that keeps the folder name.
    // Its verdict is switched to accurate, because with the old verdict the last check couldn't
    // tell this record from the one it replaces.
    auto earlier = screens.knowledge.feedback().front();
    earlier.genericPattern = PathRedactor(screens.home).redactedPattern(named);
    ASSERT_EQ(earlier.genericPattern, "~/.config/annsmith-work/cache");
    earlier.verdict = FeedbackVerdict::accurate;
    screens.knowledge.setFeedback({earlier});
    EXPECT_EQ(screens.knowledge.feedbackVerdict(named), FeedbackVerdict::accurate);
}

// Not a TEST_F, because the repository that refuses to write has to be handed to the fixture when
// it is built.
TEST(KnowledgeSectionFeedback, AFailedWriteSaysSoAndClaimsNothingStored) {
    auto unwritable = std::make_shared<testing::UnwritableFeedback>();
    testing::KnowledgeScreenFixture screens("KnowledgeSectionUnwritable", unwritable);
    const auto path = screens.home + "/Library/Caches/com.example.Notes";
    const auto section = screens.section(testing::describedCache(), path);
    screens.actions.calls.clear();

    testing::waitFor(section->submitFeedback(FeedbackVerdict::accurate));

    // After a failed write nothing may look stored: neither flag, label nor list changes, and the
    // refiner isn't applied. The banner alone reports the outcome, together with the reason for
    // the failure.
    EXPECT_FALSE(section->feedbackSaved());
    EXPECT_TRUE(section->storedLabel().isHidden());
    EXPECT_TRUE(screens.knowledge.feedback().empty());
    EXPECT_TRUE(screens.actions.calls.empty());
    ASSERT_TRUE(screens.banners.current());
    EXPECT_EQ(screens.banners.current()->message,
              "Your feedback could not be stored: The disk is read-only.");
    EXPECT_EQ(screens.banners.current()->symbolName, "exclamationmark.triangle");
}

TEST_F(KnowledgeSectionTest, TheSearchButtonPreparesAWebSearchWithThePacksNames) {
    const auto section = screens.section(testing::describedCache(), path);
    EXPECT_EQ(section->searchButton().objectName(), "searchCommunitySources");
    // Built with the controller's own redactor, so the section is held to the names the loaded
    // pack supplies.
    const auto expected = CommunitySearchQueryBuilder{screens.knowledge.makeRedactor()}.makeRequest(
        path, CommunitySearchDestination::web);
    // The first round leaves another destination picked when it closes; the second proves that the
    // next sheet starts from the web again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        section->searchButton().click();
        ASSERT_NE(section->searchSheet(), nullptr);
        EXPECT_EQ(section->searchRequest(), expected);
        EXPECT_EQ(section->searchSheet()->request(), expected);
        EXPECT_EQ(section->searchSheet()->editedRequest().destination, CommunitySearchDestination::web);
        // A different destination in this sheet is forgotten by the next one.
        section->searchSheet()->destinationPicker().setCurrentIndex(3);
        section->searchSheet()->reject();
        // The request and the sheet are checked as gone only after pending events have run.
        QCoreApplication::processEvents();
        EXPECT_EQ(section->searchRequest(), std::nullopt);
        EXPECT_EQ(section->searchSheet(), nullptr);
    }
    // Opening and rejecting the sheet must not open anything in a browser.
    EXPECT_EQ(screens.workspace->lastOpenedURL(), std::nullopt);
}

// In a Linux home the search keeps the names that applications give their folders, and leaves out the
// folders of the user's own, which the sheet says it removed.
TEST_F(KnowledgeSectionTest, TheSearchOfALinuxPlaceKeepsTheApplicationsNameAndLeavesOutTheUsersFolders) {
    const QString twoFolders = "Removed 2 items: a folder name that is yours, not the app's.";
    const QString oneFolder = "Removed a folder name that is yours, not the app's.";
    // A place such as .config or .cache stays in the query beside the application's name, while
    // .local/share adds nothing. From org.example.AtlasSync only the last part is used. Under
    // Projects both folder names count as the user's, hence two items; Documents is kept, so only
    // client-x is removed there.
    const struct {
        const char* place;
        const char* query;
        QString leftOut;
    } cases[] = {
        {"/.conda", "Linux .conda safe to delete", {}},
        {"/.config/atlas-sync", "Linux atlas-sync .config safe to delete", {}},
        {"/.cache/atlas-sync", "Linux atlas-sync .cache safe to delete", {}},
        {"/.local/share/atlas-sync", "Linux atlas-sync safe to delete", {}},
        {"/.var/app/org.example.AtlasSync", "Linux AtlasSync safe to delete", {}},
        {"/Projects/client-x", "Linux folder safe to delete", twoFolders},
        {"/Documents/client-x", "Linux Documents safe to delete", oneFolder},
    };
    // The text filtered for is the part that the wordings for one and for two removed items have
    // in common.
    for (const auto& c : cases)
        expectSearch(c.place, c.query, "a folder name that is yours", c.leftOut);
}

// A name in an application's place that holds the account's name, the full name or an address is
// the user's: the search leaves it out and the sheet says so; the applications' names stay.
TEST_F(KnowledgeSectionTest, TheSearchLeavesOutTheNamesThatAreTheUsers) {
    // The places below are spelled with these names, so a different account in the fixture stops
    // the test here instead of failing case by case.
    ASSERT_EQ(screens.account.name, "annsmith");
    ASSERT_EQ(screens.account.fullName, "Ann Smith");
    const QString userName = "Removed your user name.";
    const QString folder = "Removed a folder name that is yours, not the app's.";
    const struct {
        const char* place;
        const char* query;
        QString leftOut;
    } cases[] = {
        {"/.annsmith-diary", "Linux folder safe to delete", userName},
        {"/.config/annsmith", "Linux .config safe to delete", userName},
        {"/.cache/annsmith@example.com", "Linux .cache safe to delete", userName},
        {"/.local/share/Ann Smith's Notes", "Linux folder safe to delete", userName},
        {"/.cache/notes@example.com", "Linux .cache safe to delete", folder},
        {"/.conda", "Linux .conda safe to delete", {}},
        {"/.mozilla", "Linux .mozilla safe to delete", {}},
        {"/.config/Code", "Linux Code .config safe to delete", {}},
    };
    // Filtering for "Removed" catches a removal line of either wording, so a case with an empty
    // `leftOut` must have none at all.
    for (const auto& c : cases)
        expectSearch(c.place, c.query, "Removed", c.leftOut);
}

} // namespace
} // namespace sorvik

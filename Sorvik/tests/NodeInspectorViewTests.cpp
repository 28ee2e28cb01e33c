/*
 * Shows nodes in the inspector pane and checks the page it builds, finding widgets by object name.
 * Most tests fill in an Inspected value by hand, from a node, an optional verdict, metadata, a
 * claim root and related items, and pass it to present(); one drives the inspector controller's
 * load instead. Because the page depends on the value shown, widgets are looked up again after a
 * new present(). Clicks are read back from the recorded calls, the workspace or the review, and
 * the layout tests measure the page at several widths.
 */
#include "FuturesForTests.hpp"
#include "KnowledgeScreenFixture.hpp"
#include "MapSurroundings.hpp"
#include "ShownToolTip.hpp"
#include "Sorvik/Components/DisclosureCard.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/ElidedLabel.hpp"
#include "Sorvik/Explorer/NodeInspectorView.hpp"
#include "Sorvik/Explorer/ScoreRow.hpp"
#include "SorvikCleanup/tests/CleanupTestSupport.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

using namespace testing;

const auto cache = ruled(2, FileCategory::caches, SafetyLevel::safe);
// Every width the inspector's column can take, from its narrowest.
constexpr int widths[] = {280, 320, 440};

// Docs holds one file and Small three small items, which the detail rows read back as item counts
// of 1 and 3.
std::shared_ptr<ScanTree> inspectedTree() {
    return listedTree({
        {"Docs/one.txt", 40'000},
        {"b.bin", 30'000, cache},
        {"Small/", 0, {}, std::nullopt, 3},
    });
}

// The default explanation has two sentences, so the short text ("A cache.") differs from the full
// one. Tests that need another verdict copy its fields, change them and build a new result.
ClassificationResult verdict(SafetyLevel level, std::string explanation = "A cache. It comes back.") {
    ClassificationResult::Fields fields;
    fields.category = FileCategory::caches;
    fields.categoryPath = std::vector<std::string>{"Caches", "Application caches"};
    fields.safetyLevel = level;
    fields.confidence = 0.9;
    fields.riskScore = 0.1;
    fields.explanation = std::move(explanation);
    fields.ruleIdentifier = "cache.app";
    fields.recommendedAction = RecommendedAction::moveToTrash;
    return ClassificationResult(fields);
}

struct NodeInspectorViewTest : ::testing::Test {
    // Members are built in this order and destroyed in reverse. The fixed locale and time zone
    // come first so that dates read the same on any machine, and the map precedes the view, which
    // is built from its parts.
    IcuDefaults icu{"en_US", "UTC"};
    MapSurroundings map{inspectedTree()};
    NodeInspectorView view{map.model().inspector(), map.context(), map.knowledge()};

    NodeInspectorViewTest() {
        view.resize(340, 900);
        view.show();
        // Drops whatever building and showing the view recorded, so that a test's exact comparison
        // sees only the calls it caused.
        map.calls().clear();
    }

    // As the tree holds it, made removable by its compact classification.
    FileNode node(std::string_view relative) {
        // This is a copy, so the tree's own node keeps its safety level.
        auto found = *map.tree().node(map.node(relative));
        found.compactClassification.safety = SafetyLevel::safe;
        return found;
    }
    // The empty places are the metadata, the claim root and the related items, in that order;
    // tests that need them fill them in before presenting.
    NodeInspectorView::Inspected inspected(std::string_view relative,
                                           std::optional<ClassificationResult> given) {
        return {node(relative), std::move(given), std::nullopt, std::nullopt, {}};
    }
    // Searches the page the view holds at the time of the call, at any depth, and gives null when
    // nothing has that name and type. A pointer from before a present() should not be used after
    // it.
    template <typename T = QWidget> T* find(const QString& name) {
        return view.widget()->findChild<T*>(name);
    }
    // Gives an empty string both for a missing label and for one without text; tests that must
    // tell the two apart use find().
    QString text(const QString& name) {
        const auto* label = find<QLabel>(name);
        return label ? label->text() : QString();
    }
    // The value of a labelled row, empty when there is no such row.
    QString row(const QString& label) {
        const auto* found = find("inspectorRow." + label);
        return found ? found->findChild<QLabel*>("value")->text() : QString();
    }
    // At the pane's width, nothing on the page reaches past the pane's edge, and a label that does not
    // wrap shows all of its text or, cut short, has the whole of it in its tooltip and accessible name.
    void expectWithinThePane(int width) {
        // The height is generous and the width is the one under test. Events are processed before
        // measuring so that the layout has taken up the new size.
        SCOPED_TRACE(width);
        view.resize(width, 2000);
        QCoreApplication::processEvents();
        auto* pane = view.viewport();
        EXPECT_LE(view.widget()->width(), pane->width());
        for (auto* part : view.widget()->findChildren<QWidget*>()) {
            // Parts hidden within the page, such as the contents of a closed card, are skipped; a
            // caller that wants them measured must open the cards first.
            if (!part->isVisibleTo(view.widget()))
                continue;
            // This is the coordinate just past the part's last pixel, so equality still fits: in a
            // pane 280 wide, a part 264 wide starting at 16 ends at 280 and passes, while one a
            // pixel wider fails.
            const int right = part->mapTo(pane, QPoint(part->width(), 0)).x();
            EXPECT_LE(right, pane->width())
                << part->objectName().toStdString() << " " << part->metaObject()->className();
            auto* label = qobject_cast<QLabel*>(part);
            // A wrapping label can put its text on more lines, so the length of the text says
            // nothing about whether it fits.
            if (!label || label->wordWrap() || label->text().isEmpty())
                continue;
            // A shortened label is judged by its tooltip and accessible name, and the loop moves
            // on because the width check below is for text shown in full.
            if (auto* elided = qobject_cast<ElidedLabel*>(label); elided && elided->isElided()) {
                EXPECT_EQ(elided->accessibleName(), elided->wholeText());
                EXPECT_EQ(shownToolTip(elided->toolTip()), elided->wholeText());
                continue;
            }
            // The contents rectangle leaves out the label's margins, so text that fits the widget
            // but not the space inside them fails here.
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
                << label->text().toStdString();
        }
    }
};

TEST_F(NodeInspectorViewTest, ShowsThePlaceholderThenTheHeaderWhileAnalyzingThenTheVerdict) {
    EXPECT_EQ(view.state(), NodeInspectorView::State::placeholder);
    EXPECT_EQ(view.widget()->objectName(), "inspectorPlaceholder");

    // A missing verdict is what puts the view in its analyzing state; the header then takes its
    // category from the node's compact classification.
    view.present(inspected("b.bin", std::nullopt));
    EXPECT_EQ(view.state(), NodeInspectorView::State::analyzing);
    EXPECT_EQ(text("inspectorName"), "b.bin");
    EXPECT_EQ(text("inspectorCategoryPath"),
              QString::fromStdString(displayName(node("b.bin").compactClassification.category)));
    EXPECT_NE(find("inspectorAnalyzing"), nullptr);
    EXPECT_NE(find("inspectorReveal"), nullptr);
    // The node's compact safety already allows removal, so the button is absent because the
    // verdict has yet to come.
    EXPECT_EQ(find("inspectorAddToReview"), nullptr);

    view.present(inspected("b.bin", verdict(SafetyLevel::safe)));
    EXPECT_EQ(view.state(), NodeInspectorView::State::verdict);
    // The verdict's own category path now replaces the compact category's name, its parts joined
    // by an arrow.
    EXPECT_EQ(text("inspectorCategoryPath"), "Caches › Application caches");
    EXPECT_EQ(text("inspectorSize"), DisplayFormat::bytes(30'000));
    EXPECT_EQ(text("inspectorExplanation"), "A cache.");
    EXPECT_FALSE(text("inspectorConsequence").isEmpty());
    EXPECT_EQ(text("inspectorFullExplanation"), "A cache. It comes back.");
    EXPECT_EQ(text("inspectorRule"), "Rule: cache.app");
    EXPECT_EQ(find("inspectorAnalyzing"), nullptr);
    EXPECT_EQ(view.widget()->findChildren<ScoreRow*>().size(), 2);
}

TEST(NodeInspectorFirstSentence, EndsAtTheFirstFullStopFollowedByASpace) {
    // The stop in "1.2" is followed by a digit and does not end the sentence, so the result runs
    // on to "stays.". A stop at the very end has no space after it, and the whole text comes back,
    // as it does when there is no stop at all.
    const std::pair<std::string, std::string> cases[] = {
        {"One. Two.", "One."},
        {"No full stop at all", "No full stop at all"},
        {"Ends here.", "Ends here."},
        {"Version 1.2 stays. Then more. And more.", "Version 1.2 stays."},
        {"", ""},
    };
    for (const auto& [explanation, first] : cases)
        EXPECT_EQ(NodeInspectorView::firstSentence(explanation), first) << explanation;
}

TEST_F(NodeInspectorViewTest, ASingleSentenceIsNotRepeatedInTheWhyCard) {
    // With one sentence the short text is already the whole explanation, so the card has no full
    // copy to add.
    view.present(inspected("b.bin", verdict(SafetyLevel::safe, "Only one sentence.")));
    EXPECT_EQ(text("inspectorExplanation"), "Only one sentence.");
    EXPECT_EQ(find("inspectorFullExplanation"), nullptr);
}

TEST_F(NodeInspectorViewTest, AProtectedVerdictGivesItsReasonAndOffersNothing) {
    auto fields = verdict(SafetyLevel::protected_).fields();
    // The heuristic evidence goes in first, so the expected reason shows that evidence is chosen
    // by its kind and not by its position.
    fields.evidence.push_back({.kind = Evidence::Kind::heuristic, .summary = "Looks like a cache."});
    fields.evidence.push_back({.kind = Evidence::Kind::protection, .summary = "Your keychains live here."});
    view.present(inspected("b.bin", ClassificationResult(fields)));
    EXPECT_EQ(text("inspectorExplanation"), "Your keychains live here.");
    EXPECT_EQ(text("protectedBanner"), "Sorvik will not offer it for removal.");
    EXPECT_EQ(find<DisclosureHeader>("inspectorWhy")->text(), "Why is it protected?");
    for (const auto* absent : {"inspectorConsequence", "inspectorAddToReview", "inspectorRemoveFromReview",
                               "activelyUsedNotice", "communityOnlyNotice"})
        EXPECT_EQ(find(absent), nullptr) << absent;
    EXPECT_TRUE(view.widget()->findChildren<ScoreRow*>().isEmpty());

    // Without protection evidence the level's own summary stands in.
    view.present(inspected("b.bin", verdict(SafetyLevel::protected_)));
    // The verdict still carries its default explanation here, and a protected item does not fall
    // back to it.
    EXPECT_EQ(text("inspectorExplanation"), QString::fromStdString(summary(SafetyLevel::protected_)));
}

TEST_F(NodeInspectorViewTest, NoticesSayWhenTheItemIsInUseOrKnownOnlyFromTheCommunity) {
    auto fields = verdict(SafetyLevel::reviewRequired).fields();
    fields.appearsActivelyUsed = true;
    // The assessment is optional and has to exist before its flag can be set through it.
    fields.knowledge = KnowledgeAssessment{};
    fields.knowledge->isCommunityOnly = true;
    view.present(inspected("b.bin", ClassificationResult(fields)));
    EXPECT_NE(find("activelyUsedNotice"), nullptr);
    EXPECT_NE(find("communityOnlyNotice"), nullptr);
    EXPECT_EQ(find<DisclosureHeader>("inspectorWhy")->text(), "Why?");
}

TEST_F(NodeInspectorViewTest, TheReviewButtonAddsOrRemovesAndIsAbsentWhereNothingCanBeAdded) {
    view.present(inspected("b.bin", verdict(SafetyLevel::safe)));
    auto* add = find<QPushButton>("inspectorAddToReview");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->text(), "Add to Review");
    // Adding is checked by its recorded call alone; the review itself is filled directly below for
    // the other half of the test.
    add->click();
    EXPECT_EQ(map.calls(), std::vector<std::string>{"addNodeToReview(" +
                                                    RecordingAppActions::text(map.node("b.bin")) + ")"});

    // Once the review holds the path, the button turns around.
    map.model().cleanup().addCandidate(testing::candidate(node("b.bin").path()), &map.tree(),
                                       std::string(listedRoot));
    ASSERT_TRUE(map.model().cleanup().containsPath(node("b.bin").path()));
    // The view is given the same node and verdict again; only the review differs, and that alone
    // decides which of the two buttons appears.
    view.present(inspected("b.bin", verdict(SafetyLevel::safe)));
    auto* remove = find<QPushButton>("inspectorRemoveFromReview");
    ASSERT_NE(remove, nullptr);
    remove->click();
    EXPECT_FALSE(map.model().cleanup().containsPath(node("b.bin").path()));

    struct Case {
        const char* what;
        FileNode node;
    };
    auto protectedCompact = node("b.bin");
    protectedCompact.compactClassification.safety = SafetyLevel::protected_;
    // The verdict passed in is safe in all three cases, so the missing buttons come from the node:
    // its being the root, its being a group, or its own compact safety. The group is the last
    // child of Small.
    const Case cases[] = {{"the scan root", *map.tree().node(NodeID::root)},
                          {"a small-items group", map.tree().children(map.node("Small")).back()},
                          {"a node whose own safety is protected", protectedCompact}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view.present(
            NodeInspectorView::Inspected{c.node, verdict(SafetyLevel::safe), std::nullopt, std::nullopt, {}});
        EXPECT_EQ(find("inspectorAddToReview"), nullptr);
        EXPECT_EQ(find("inspectorRemoveFromReview"), nullptr);
    }
}

TEST_F(NodeInspectorViewTest, SizesShowBothRowsOnlyWhenTheyDiffer) {
    // Starts from equal sizes and varies one value at a time. Equal sizes show neither row.
    // Without an allocated size both rows appear, with the logical 4096 standing in on disk. With
    // 4096 allocated and 100 logical, the rows show their own figures.
    auto same = node("b.bin");
    same.byteSize = 4096;
    same.allocatedByteSize = 4096;
    auto unknown = same;
    unknown.allocatedByteSize.reset();
    auto differ = same;
    differ.byteSize = 100;
    struct Case {
        const char* what;
        FileNode node;
        QString onDisk;
        QString logical;
    };
    const Case cases[] = {
        {"equal", same, "", ""},
        {"no allocated size", unknown, DisplayFormat::bytes(4096), DisplayFormat::bytes(4096)},
        {"different", differ, DisplayFormat::bytes(4096), DisplayFormat::bytes(100)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view.present(
            NodeInspectorView::Inspected{c.node, verdict(SafetyLevel::safe), std::nullopt, std::nullopt, {}});
        EXPECT_EQ(row("On disk"), c.onDisk);
        EXPECT_EQ(row("Logical size"), c.logical);
    }
}

TEST_F(NodeInspectorViewTest, DetailRowsFollowTheKindOfNode) {
    auto file = node("b.bin");
    // Zero is the start of 2001 in UTC, which the fixture's locale writes as "Jan 1, 2001".
    file.accessedAt = Date{0};
    file.createdAt = Date{0};
    // The flag is joined to those the node already has, so the rest of its state stays as the tree
    // gave it.
    file.flags = file.flags | NodeFlags::hardLinked;
    view.present(
        NodeInspectorView::Inspected{file, verdict(SafetyLevel::safe), std::nullopt, std::nullopt, {}});
    EXPECT_EQ(row("Kind"), "File");
    EXPECT_EQ(row("Items"), "");
    EXPECT_EQ(row("Last opened"), "Jan 1, 2001");
    EXPECT_EQ(row("Created"), "Jan 1, 2001");
    EXPECT_EQ(row("Scan status"), QString::fromStdString(title(ScanState::complete)));
    EXPECT_NE(find("hardLinkedNotice"), nullptr);

    auto folder = node("Docs");
    // The folder is given an access date on purpose: the row stays away because of the node's kind
    // and not for want of a date.
    folder.accessedAt = Date{0};
    view.present(
        NodeInspectorView::Inspected{folder, verdict(SafetyLevel::safe), std::nullopt, std::nullopt, {}});
    EXPECT_EQ(row("Kind"), "Folder");
    EXPECT_EQ(row("Items"), "1");
    EXPECT_FALSE(row("Newest item inside").isEmpty());
    EXPECT_EQ(row("Last opened"), "");
    EXPECT_NE(find("inspectorRescan"), nullptr);
    EXPECT_NE(find("inspectorExclude"), nullptr);

    // A group stands for several files, so it counts them but offers neither rescanning nor
    // exclusion and has no metadata section.
    const auto group = map.tree().children(map.node("Small")).back();
    view.present(
        NodeInspectorView::Inspected{group, verdict(SafetyLevel::safe), std::nullopt, std::nullopt, {}});
    EXPECT_EQ(row("Kind"), "Group of smaller files");
    EXPECT_EQ(row("Items"), "3");
    EXPECT_EQ(find("inspectorSection.Metadata"), nullptr);
    EXPECT_EQ(find("inspectorRescan"), nullptr);
    EXPECT_EQ(find("inspectorExclude"), nullptr);
}

TEST_F(NodeInspectorViewTest, MetadataRowsShowWhatWasRead) {
    DeepMetadata metadata;
    metadata.typeIdentifier = "public.data";
    metadata.ownerName = "ann";
    metadata.permissions = "rw-r--r--";
    // The first name looks like markup, so the tooltip has to show it as plain text.
    metadata.extendedAttributeNames = {"user.<tag>", "user.xdg.origin.url"};
    struct Case {
        std::string source;
        QString shown;
    };
    // A web address is cut down to its host. A file URL names no host and is shown whole, as is
    // text that is not a link.
    const Case cases[] = {{"https://downloads.example.org/file.zip", "downloads.example.org"},
                          {"file:///home/ann/file.zip", "file:///home/ann/file.zip"},
                          {"not a link", "not a link"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        metadata.downloadSources = {c.source};
        view.present(NodeInspectorView::Inspected{
            node("b.bin"), verdict(SafetyLevel::safe), metadata, std::nullopt, {}});
        EXPECT_EQ(row("Downloaded from"), c.shown);
    }
    // The page from the last case is still showing, and these rows do not depend on the download
    // source.
    EXPECT_EQ(row("Type"), "public.data");
    // Owner and group are joined by a colon; no group was set, so nothing follows it.
    EXPECT_EQ(row("Owner"), "ann:");
    EXPECT_EQ(row("Permissions"), "rw-r--r--");
    // The row gives the number of names, and its tooltip lists them one to a line.
    EXPECT_EQ(row("Extended attributes"), "2");
    EXPECT_EQ(shownToolTip(find("inspectorRow.Extended attributes")->toolTip()),
              "user.<tag>\nuser.xdg.origin.url");
    EXPECT_EQ(row("Version"), "");
}

// A name with "&", a tag and quotes reads exactly as it is in every tooltip that shows it: the
// header's, the values', the rule's and the related items'.
TEST_F(NodeInspectorViewTest, TooltipsShowANameExactly) {
    const auto odd = oddName.toStdString();
    // The same odd text is put in the name, origin, rule, owner, link target, attribute and
    // related item before a single present(), so one page covers them together.
    auto shown = inspected("b.bin", verdict(SafetyLevel::safe));
    shown.node.name = odd;
    auto fields = shown.verdict->fields();
    fields.origin = odd;
    fields.ruleIdentifier = odd;
    shown.verdict = ClassificationResult(fields);
    DeepMetadata metadata;
    metadata.ownerName = odd;
    metadata.groupName = "staff";
    metadata.symbolicLinkDestination = "/home/ann/" + odd;
    metadata.extendedAttributeNames = {"user.<tag>", odd};
    shown.metadata = metadata;
    auto related = node("Docs/one.txt");
    related.name = odd;
    related.url = "/home/ann/Docs/" + odd;
    shown.related = {related};
    view.present(shown);
    for (auto* card : view.widget()->findChildren<DisclosureCard*>())
        card->setExpanded(true);

    // The "(none)" result keeps a missing widget apart from one whose tooltip is empty.
    const auto tip = [&](const QString& name) {
        const auto* found = find(name);
        return found ? shownToolTip(found->toolTip()) : QString("(none)");
    };
    // Reads the tooltip of the value label inside the row, whereas tip() reads the one on the
    // named widget itself.
    const auto valueTip = [&](const QString& label) {
        const auto* row = find("inspectorRow." + label);
        return row ? shownToolTip(row->findChild<QLabel*>("value")->toolTip()) : QString("(none)");
    };
    EXPECT_EQ(tip("inspectorName"), oddName);
    // The accessible name is compared raw, without shownToolTip(), because it is plain text and
    // must not carry the tooltip's markup or escapes.
    EXPECT_EQ(find("inspectorName")->accessibleName(), oddName);
    EXPECT_EQ(valueTip("Probable origin"), oddName);
    EXPECT_EQ(valueTip("Owner"), oddName + ":staff");
    EXPECT_EQ(valueTip("Points to"), "/home/ann/" + oddName);
    EXPECT_EQ(tip("inspectorRule"), "Rule: " + oddName);
    EXPECT_EQ(tip("inspectorRow.Extended attributes"), "user.<tag>\n" + oddName);
    auto* item = find<QPushButton>("inspectorRelated." + oddName);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(shownToolTip(item->toolTip()), "/home/ann/Docs/" + oddName);
    EXPECT_EQ(item->accessibleName(), oddName);
    // The name label inside the button carries the full path too, the same text as the button's
    // own tooltip.
    EXPECT_EQ(shownToolTip(item->findChild<ElidedLabel*>("inspectorRelatedName")->toolTip()),
              "/home/ann/Docs/" + oddName);

    shown.node.name = ampersandName.toStdString();
    metadata.ownerName = ampersandName.toStdString();
    // The value shown holds its own copy of the metadata, so the changed owner has to be assigned
    // again. The two lambdas search the new page and can be reused as they are.
    shown.metadata = metadata;
    view.present(shown);
    EXPECT_EQ(tip("inspectorName"), ampersandName);
    EXPECT_EQ(valueTip("Owner"), ampersandName + ":staff");
}

TEST_F(NodeInspectorViewTest, TheActionRowRevealsRescansAndExcludes) {
    view.present(inspected("Docs", verdict(SafetyLevel::safe)));
    find<QPushButton>("inspectorReveal")->click();
    // Revealing goes to the workspace and leaves no recorded call, which is why the list below
    // holds only the other two clicks.
    ASSERT_EQ(map.workspace.revealed().size(), 1);
    EXPECT_EQ(map.workspace.revealed().front().toLocalFile().toStdString(), node("Docs").path());
    find<QPushButton>("inspectorRescan")->click();
    find<QPushButton>("inspectorExclude")->click();
    const auto id = RecordingAppActions::text(map.node("Docs"));
    // Rescanning passes the node's id, while exclusion passes its path.
    EXPECT_EQ(map.calls(), (std::vector<std::string>{"rescanFolder(" + id + ")",
                                                     "excludeFromFutureScans(" + node("Docs").path() + ")"}));

    // The scan root can be rescanned but not excluded.
    view.present(NodeInspectorView::Inspected{
        *map.tree().node(NodeID::root), verdict(SafetyLevel::safe), std::nullopt, std::nullopt, {}});
    EXPECT_NE(find("inspectorRescan"), nullptr);
    EXPECT_EQ(find("inspectorExclude"), nullptr);
}

TEST_F(NodeInspectorViewTest, TheClaimRootAndRelatedItemsRevealTheirNodes) {
    auto shown = inspected("b.bin", verdict(SafetyLevel::safe));
    // The verdict is rebuilt from a changed copy of its fields, by a lambda that is called on the
    // spot.
    shown.verdict = ClassificationResult([&] {
        auto fields = shown.verdict->fields();
        fields.origin = "Example App";
        return fields;
    }());
    shown.claimRoot = node("Docs");
    shown.related = {node("Docs/one.txt")};
    view.present(shown);
    EXPECT_EQ(row("Probable origin"), "Example App");
    auto* claim = find<QPushButton>("inspectorClaimRoot");
    ASSERT_NE(claim, nullptr);
    EXPECT_EQ(claim->text(), "Part of “Docs”");
    claim->click();
    find<QPushButton>("inspectorRelated.one.txt")->click();
    // Both buttons act on the node they name, not on b.bin, which is the one being shown.
    EXPECT_EQ(map.calls(),
              (std::vector<std::string>{
                  "revealInExplorer(" + RecordingAppActions::text(map.node("Docs")) + ")",
                  "revealInExplorer(" + RecordingAppActions::text(map.node("Docs/one.txt")) + ")"}));
}

TEST_F(NodeInspectorViewTest, TheCardsStayOpenOrClosedFromNodeToNode) {
    view.present(inspected("b.bin", verdict(SafetyLevel::safe)));
    EXPECT_FALSE(view.showsWhy());
    find<DisclosureHeader>("inspectorWhy")->click();
    find<DisclosureHeader>("inspectorDetails")->click();
    EXPECT_TRUE(view.showsWhy());
    EXPECT_TRUE(view.showsDetails());
    // Another node is shown and the headers are looked up anew, so being open has to carry over
    // from the first node's page.
    view.present(inspected("Docs", verdict(SafetyLevel::safe)));
    EXPECT_TRUE(find<DisclosureHeader>("inspectorWhy")->isExpanded());
    EXPECT_TRUE(find<DisclosureHeader>("inspectorDetails")->isExpanded());
}

TEST_F(NodeInspectorViewTest, FollowsTheInspectorControllersLoad) {
    auto& inspector = map.model().inspector();
    // No test code calls present() here: the view follows the controller by itself, showing the
    // analyzing state as soon as the load begins and the verdict once the task has finished.
    inspector.load(map.node("b.bin"), map.model().scan().tree(), map.model().scan().treeRevision());
    EXPECT_EQ(view.state(), NodeInspectorView::State::analyzing);
    waitFor(inspector.loadTask()->finished());
    EXPECT_EQ(view.state(), NodeInspectorView::State::verdict);
    EXPECT_EQ(text("inspectorName"), "b.bin");
    inspector.clear();
    EXPECT_EQ(view.state(), NodeInspectorView::State::placeholder);
}

// An unknown folder with long texts and values, both cards open: at every width the column can take,
// nothing on the page reaches past the pane's edge; a value cut short is whole in its tooltip and its
// accessible name, and each related item names itself.
TEST_F(NodeInspectorViewTest, NothingRunsOffThePaneAtAnyWidthItCanTake) {
    ClassificationResult::Fields fields;
    fields.category = FileCategory::unknown;
    fields.categoryPath = std::vector<std::string>{"Unknown"};
    fields.safetyLevel = SafetyLevel::unknown;
    fields.confidence = 0.2;
    fields.riskScore = 0.6;
    fields.explanation =
        "Sorvik does not recognise this folder. It may hold data an application or a tool of "
        "yours needs, so check it before removing it.";
    fields.ruleIdentifier = "fallback.unknown.directory.with-a-long-identifier";
    fields.recommendedAction = RecommendedAction::review;
    // A long value without spaces offers no place to break a line, so it must be shortened to fit;
    // the owner, group and link target below are of the same sort.
    fields.origin = "org.example.a-tool-with-a-very-long-name-and-no-spaces-at-all";
    DeepMetadata metadata;
    metadata.typeDescription = "Folder";
    metadata.ownerName = "a-rather-long-account-name-from-the-directory";
    metadata.groupName = "and-a-group-with-a-long-name";
    metadata.permissions = "drwxr-xr-x";
    metadata.symbolicLinkDestination = "/opt/toolchains/very/deep/folder/structure/without/spaces/at/all";
    auto shown = inspected("Docs", ClassificationResult(fields));
    shown.metadata = metadata;
    shown.related = {node("Docs/one.txt"), node("b.bin")};
    view.present(shown);
    for (auto* card : view.widget()->findChildren<DisclosureCard*>())
        card->setExpanded(true);
    for (const int width : widths) {
        expectWithinThePane(width);
        // The related items read their names, never a size alone.
        for (const auto& name : {QString("one.txt"), QString("b.bin")}) {
            auto* item = find<QPushButton>("inspectorRelated." + name);
            ASSERT_NE(item, nullptr);
            auto* shownName = item->findChild<ElidedLabel*>("inspectorRelatedName");
            ASSERT_NE(shownName, nullptr);
            EXPECT_EQ(shownName->wholeText(), name);
            // The whole text alone would also match a shortened label, so the width must hold the
            // full name, even in the narrowest column.
            EXPECT_GE(shownName->width(), shownName->fontMetrics().horizontalAdvance(name));
        }
    }
}

// Once feedback is given on an item's explanation, the item shows "Stored on this computer" beside
// the verdict buttons whenever it is shown: the feedback row goes on to another line rather than
// widening the page, and the explanation's badges and the title of what it usually is, long beside a
// long kind of content, keep within the pane too, at every width the column can take.
TEST_F(NodeInspectorViewTest, FeedbackGivenKeepsTheExplanationWithinThePane) {
    const auto described = describedUnderALongTitle();
    view.present(inspected("b.bin", described));
    auto* given = find<QPushButton>("feedback.accurate");
    ASSERT_NE(given, nullptr);
    given->click();
    auto& knowledge = map.model().knowledge();
    // The verdict is not expected at once after the click, so the event loop runs until it can be
    // read back by the item's path; a timeout stops the test here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return knowledge.feedbackVerdict(node("b.bin").path()).has_value(); }));

    // Shown again, as whenever it is selected from then on.
    view.present(inspected("b.bin", described));
    // Showing the item again calls for opening the cards again, so that what they hold is visible
    // and gets measured.
    for (auto* card : view.widget()->findChildren<DisclosureCard*>())
        card->setExpanded(true);
    auto* section = find<KnowledgeSection>("knowledgeSection");
    ASSERT_NE(section, nullptr);
    // The width check skips hidden parts, so the stored label is first confirmed visible;
    // otherwise it could be left out of the measuring unnoticed.
    EXPECT_TRUE(section->storedLabel().isVisibleTo(view.widget()));
    for (const int width : widths)
        expectWithinThePane(width);
}

} // namespace
} // namespace sorvik

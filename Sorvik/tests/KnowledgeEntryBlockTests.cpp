/*
 * Builds the two knowledge blocks straight from hand-made data, with no controller or scan, and
 * checks their object names, the exact text they show and its order. The entry tests pass a
 * fixture spec through matchOf and give the block that match together with an assessment, which
 * supplies the notes. The layout test instead takes its title and pattern from the bundled pack
 * and measures real widget geometry at several widths, so it depends on the event loop having run.
 * The conflicts block needs only a list of conflicts.
 */
#include "ShownToolTip.hpp"
#include "Sorvik/Knowledge/CapsuleTag.hpp"
#include "Sorvik/Knowledge/KnowledgeConflictsBlock.hpp"
#include "Sorvik/Knowledge/KnowledgeEntryBlock.hpp"
#include "SorvikKnowledge/KnowledgeLoader.hpp"
#include "SorvikTestSupport/KnowledgeFixtures.hpp"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

namespace kf = KnowledgeFixtures;

// Fields a test leaves out of the spec keep the fixture's defaults, and everything else in the
// match keeps its own, so each test names only what it checks.
KnowledgeAssessment::Match matchOf(kf::EntrySpec spec, std::vector<KnowledgeRequirement> unmet = {}) {
    KnowledgeAssessment::Match match;
    match.entry = kf::entry(std::move(spec));
    match.unmetRequirements = std::move(unmet);
    return match;
}

TEST(KnowledgeEntryBlock, ShowsOnlyTheConditionGroupsTheEntryHas) {
    struct Case {
        const char* label;
        std::vector<std::string> safer;
        std::vector<std::string> riskier;
        QStringList headings;
    } const cases[] = {
        {"neither", {}, {}, {}},
        {"only riskier", {}, {"It holds offline data"}, {"Riskier when"}},
        {"both", {"The app is closed"}, {"It holds offline data"}, {"Safer when", "Riskier when"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        KnowledgeAssessment assessment;
        const auto match = matchOf({.title = "Pip cache",
                                    .pattern = "~/Library/Caches/pip",
                                    .safetyConditions = c.safer,
                                    .contraindications = c.riskier});
        KnowledgeEntryBlock block(assessment, match);
        EXPECT_EQ(block.objectName(), "knowledgeEntry");
        EXPECT_EQ(block.conditionHeadings(), c.headings);
    }
}

TEST(KnowledgeEntryBlock, EndsAfterTheKindDescriptionWithoutRequirementsOrNotes) {
    KnowledgeAssessment assessment;
    const auto match = matchOf({.title = "Pip cache", .pattern = "~/Library/Caches/pip"});
    KnowledgeEntryBlock block(assessment, match);
    // The spec sets no kind of content, so "Cache" and its description come from the fixture's
    // default. Comparing the whole list also proves that no empty heading or row follows the
    // description.
    EXPECT_EQ(block.texts(),
              (QStringList{"What this usually is", "Pip cache", "Cache", "~/Library/Caches/pip",
                           "Kept only to make something faster. Apps recreate it when they need it again."}));
}

TEST(KnowledgeEntryBlock, ListsConditionsUnmetRequirementsAndNotesInOrder) {
    KnowledgeAssessment assessment;
    // The same note twice, with markup in it: both rows have to appear, and the tags have to be
    // shown as typed rather than read as rich text.
    assessment.notes = {"Checked against <b>one</b> version.", "Checked against <b>one</b> version."};
    // The title equals the name of its kind, so "Logs" is expected twice in a row. The first
    // requirement carries no number of days, which the expected text shows as 0.
    const auto match =
        matchOf({.title = "Logs",
                 .pattern = "~/Library/Logs/*",
                 .contentKind = KnowledgeContentKind::logs,
                 .safetyConditions = {"Nothing is being debugged", "Nothing is being debugged"},
                 .contraindications = {"A crash is under investigation"}},
                {{KnowledgeRequirement::Kind::unmodifiedForDays, std::nullopt},
                 {KnowledgeRequirement::Kind::noDatabaseFiles, std::nullopt}});
    KnowledgeEntryBlock block(assessment, match);
    const QStringList expected{
        "What this usually is",
        "Logs",
        "Logs",
        "~/Library/Logs/*",
        "Diagnostic records. Useful when something goes wrong, otherwise disposable.",
        "Safer when",
        "• Nothing is being debugged",
        "• Nothing is being debugged",
        "Riskier when",
        "• A crash is under investigation",
        "Something inside changed in the last 0 day(s).",
        "It contains database files, which do not fit this description.",
        "Checked against <b>one</b> version.",
        "Checked against <b>one</b> version.",
    };
    EXPECT_EQ(block.texts(), expected);
}

// The longest title of the built-in entries beside the longest kind of content, from a column far
// wider than they need down to one narrower than the inspector's content ever is: the title wraps and
// its row grows with it, so no line of it is cut off; the tag keeps its text on one line inside its
// capsule, on the title's line or the next, whole unless the line is narrower than it, then cut short
// with the whole of it in its tooltip.
TEST(KnowledgeEntryBlock, TheTitleAndItsTagAreNeverClipped) {
    const auto entries = KnowledgePack::decoded(KnowledgeLoader::bundledPackData()).entries;
    // The reference points into entries, a named local that outlives it. Dereferencing the result
    // relies on the bundled pack having at least one entry.
    const auto& longest = *std::ranges::max_element(entries, {}, [](const KnowledgeEntry& entry) {
        return QString::fromStdString(entry.title()).size();
    });
    constexpr auto kinds = knowledgeContentKindTable.allCases();
    const auto kind = *std::ranges::max_element(
        kinds, {}, [](auto each) { return QString::fromStdString(title(each)).size(); });
    // Declared before the layout and the block because locals are destroyed in reverse: the block,
    // which becomes the column's child, is gone before the column deletes its remaining children.
    // The other way round, the column would delete an object on the stack.
    QWidget column;
    QVBoxLayout layout(&column);
    layout.setContentsMargins(0, 0, 0, 0);
    KnowledgeAssessment assessment;
    KnowledgeEntryBlock block(
        assessment, matchOf({.title = longest.title(), .pattern = longest.pattern(), .contentKind = kind}));
    layout.addWidget(&block);
    // Takes up the spare height, so the block isn't stretched and the title's height comes from
    // its own wrapping.
    layout.addStretch(1);
    column.resize(400, 600);
    column.show();
    QLabel* name = nullptr;
    // The title label has no name to look up, so it is found by its full text, which stays the
    // same however the label wraps.
    for (auto* label : block.findChildren<QLabel*>())
        if (label->text() == QString::fromStdString(longest.title()))
            name = label;
    ASSERT_NE(name, nullptr);
    auto* tag = block.findChild<CapsuleTag*>();
    ASSERT_NE(tag, nullptr);
    const auto whole = QString::fromStdString(title(kind));
    for (const int width : {600, 400, 300, 200, 160, 120, 80}) {
        SCOPED_TRACE(width);
        column.resize(width, 600);
        // A resize only posts the layout work; until the events are processed, the geometry read
        // below could still be that of the previous width.
        QCoreApplication::processEvents();
        EXPECT_LE(tag->geometry().right(), block.width());
        EXPECT_GE(name->height(), name->heightForWidth(name->width()));
        EXPECT_GE(tag->contentsRect().height(), tag->fontMetrics().height());
        EXPECT_LE(tag->fontMetrics().horizontalAdvance(tag->text()), tag->contentsRect().width());
        EXPECT_EQ(testing::shownToolTip(tag->toolTip()), whole);
        // Cut short only on a line narrower than the tag.
        EXPECT_EQ(tag->isElided(), block.width() < tag->sizeHint().width());
    }
    // With room enough, both whole on one line.
    column.resize(600, 600);
    QCoreApplication::processEvents();
    EXPECT_FALSE(tag->isElided());
    // At 10,000 pixels the title surely fits on one line, so an equal height at the present width
    // means that it doesn't wrap here either.
    EXPECT_EQ(name->heightForWidth(name->width()), name->heightForWidth(10'000));
    EXPECT_GT(tag->x(), name->geometry().right());
    // One pixel of slack, since centres are whole numbers and heights of, say, 20 and 17 can't
    // share one exactly.
    EXPECT_NEAR(tag->geometry().center().y(), name->geometry().center().y(), 1);
}

// The second conflict has no claims, so its summary stands alone with no bullet after it, and the
// heading appears once for both conflicts.
TEST(KnowledgeConflictsBlock, ShowsEachSummaryWithItsClaims) {
    std::vector<KnowledgeAssessment::Conflict> conflicts{
        {KnowledgeAssessment::Conflict::Kind::betweenEntries,
         "Two entries disagree.",
         {"One calls it a cache.", "One calls it user data."}},
        {KnowledgeAssessment::Conflict::Kind::disputedEntry, "The entry is disputed.", {}},
    };
    KnowledgeConflictsBlock block(conflicts);
    EXPECT_EQ(block.objectName(), "knowledgeConflicts");
    EXPECT_EQ(block.texts(),
              (QStringList{"Sources disagree", "Two entries disagree.", "• One calls it a cache.",
                           "• One calls it user data.", "The entry is disputed."}));
}

} // namespace
} // namespace sorvik

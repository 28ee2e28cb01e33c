/*
 * Exercises the sheet that lists the sources of a knowledge pack, grouped by evidence tier. Each
 * test builds a small pack from lists of sources, one list for each entry, opens the sheet on it
 * and compares section titles and row order. All entries and sources share one fixed date, so only
 * tier, publisher and title tell the sources apart.
 */
#include "Sorvik/Knowledge/KnowledgeSourcesSheet.hpp"
#include "Sorvik/Services/RecordingWorkspaceActions.hpp"
#include "SorvikTestSupport/KnowledgeFixtures.hpp"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

namespace kf = KnowledgeFixtures;

struct KnowledgeSourcesSheetTest : ::testing::Test {
    // The recording workspace takes the place of the real one, so no test can open a browser.
    LinkController links{ReleaseConfiguration{}, std::make_shared<RecordingWorkspaceActions>()};

    // Every inner list becomes one entry. The running number gives each entry its own title and
    // pattern, so entries with the same sources still differ.
    static KnowledgePack packOf(std::vector<std::vector<SourceReference>> sourcesPerEntry) {
        std::vector<KnowledgeEntry> entries;
        int index = 0;
        for (auto& sources : sourcesPerEntry) {
            const auto name = "entry" + std::to_string(index++);
            entries.push_back(
                kf::entry({.title = name, .pattern = "~/Library/Caches/" + name, .sources = sources}));
        }
        return kf::pack(entries, 3, kf::samplePackIdentifier, kf::fixedDate);
    }

    // The link is derived from the title, so two sources with the same title also share their
    // address.
    static SourceReference source(const std::string& title, EvidenceTier tier, const std::string& publisher) {
        return kf::source(title, tier, "https://example.com/" + title, publisher, kf::fixedDate);
    }

    static QStringList titlesOf(const KnowledgeSourcesSheet& sheet) {
        QStringList titles;
        for (const auto& row : sheet.rows())
            titles << QString::fromStdString(row->source().title);
        return titles;
    }
};

TEST_F(KnowledgeSourcesSheetTest, APackWithoutSourcesShowsNoSections) {
    // The braces give one entry with an empty list of sources, not a pack without entries.
    KnowledgeSourcesSheet sheet(packOf({{}}), links);
    EXPECT_EQ(sheet.objectName(), "knowledgeSourcesSheet");
    EXPECT_TRUE(sheet.sectionTitles().isEmpty());
    EXPECT_TRUE(sheet.rows().empty());
    EXPECT_EQ(sheet.size(), QSize(620, 520));
}

TEST_F(KnowledgeSourcesSheetTest, ListsEachSourceOnceUnderItsTierStrongestFirst) {
    const auto thread = source("thread", EvidenceTier::singleCommunityReport, "Forum");
    const auto docs = source("docs", EvidenceTier::officialDocumentation, "Vendor");
    // The thread is cited by two entries and comes before the documentation, yet it must appear
    // once and below the stronger tier.
    const auto sheetPack = packOf({{thread, docs}, {thread}});
    KnowledgeSourcesSheet sheet(sheetPack, links);
    EXPECT_EQ(sheet.sectionTitles(), (QStringList{"Apple or system documentation", "One community report"}));
    EXPECT_EQ(titlesOf(sheet), (QStringList{"docs", "thread"}));
}

TEST_F(KnowledgeSourcesSheetTest, CommunityTiersAloneGiveNoEmptyDocumentationSections) {
    KnowledgeSourcesSheet sheet(packOf({{source("a", EvidenceTier::communityConsensus, "Forum"),
                                         source("b", EvidenceTier::singleCommunityReport, "Forum")}}),
                                links);
    EXPECT_EQ(sheet.sectionTitles(), (QStringList{"Several community reports", "One community report"}));
}

TEST_F(KnowledgeSourcesSheetTest, PublishersThatDifferInCaseAreOrderedByTitle) {
    // Zeta is listed first in the pack, so the expected order can't come from the order of the
    // sources.
    KnowledgeSourcesSheet sheet(packOf({{source("Zeta", EvidenceTier::vendorDocumentation, "example"),
                                         source("Alpha", EvidenceTier::vendorDocumentation, "Example")}}),
                                links);
    EXPECT_EQ(titlesOf(sheet), (QStringList{"Alpha", "Zeta"}));
}

TEST_F(KnowledgeSourcesSheetTest, ReturnPressesDone) {
    KnowledgeSourcesSheet sheet(packOf({{}}), links);
    QSignalSpy accepted(&sheet, &QDialog::accepted);
    // The sheet is shown so that the last check can see it close.
    sheet.show();
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_FALSE(sheet.isVisible());
}

} // namespace
} // namespace sorvik

/*
 * Checks how a knowledge source is shown as a row, with its link, details line and notes, and how
 * the badges present the strength of the evidence. Each row is given a link controller that passes
 * accepted addresses to a recording workspace, so a test can read what would have been opened
 * without starting a browser. A link is judged twice, once when the row decides whether to enable
 * it and again when it is pressed, and the tests cover an address that passes the first check but
 * not the second.
 */
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Knowledge/CommunityBadge.hpp"
#include "Sorvik/Knowledge/EvidenceTierBadge.hpp"
#include "Sorvik/Knowledge/KnowledgeStyle.hpp"
#include "Sorvik/Knowledge/SourceRow.hpp"
#include "Sorvik/Services/RecordingWorkspaceActions.hpp"
#include "SorvikTestSupport/KnowledgeFixtures.hpp"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

namespace kf = KnowledgeFixtures;

// The workspace is declared before the controller because members are initialised in that order
// and the controller is built from it. Both are kept by the fixture, so a test can compare what
// the controller recorded with what the workspace was asked to open.
struct SourceRowTest : ::testing::Test {
    std::shared_ptr<RecordingWorkspaceActions> workspace = std::make_shared<RecordingWorkspaceActions>();
    LinkController links{ReleaseConfiguration{}, workspace};

    // The title carries a tag and the publisher an ampersand, so a row made with the defaults
    // already shows whether such text is kept literal.
    static SourceReference source(const std::string& url,
                                  SourceReference::Usage usage = SourceReference::Usage::summarized,
                                  std::optional<std::string> attribution = std::nullopt,
                                  std::optional<std::string> license = std::nullopt) {
        return kf::source("Cache folders <b>explained</b>", EvidenceTier::vendorDocumentation, url,
                          "Example & Co", kf::fixedDate, attribution, license, usage);
    }
};

TEST_F(SourceRowTest, TheLinkIsEnabledOnlyForHttpsWithAHost) {
    struct Case {
        const char* url;
        bool enabled;
    } const cases[] = {
        {"https://docs.example.com/caches", true},
        {"HTTPS://docs.example.com/caches", true},
        {"http://docs.example.com/caches", false},
        {"https:///caches", false},
        {"file:///etc/passwd", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        SourceRow row(source(c.url), links);
        EXPECT_EQ(row.link().isEnabled(), c.enabled);
        EXPECT_EQ(row.link().objectName(), "sourceLink");
    }
}

TEST_F(SourceRowTest, PressingOpensAnAllowedLinkAndRecordsItFirst) {
    SourceRow row(source("https://docs.example.com/caches"), links);
    std::optional<QUrl> recordedWhenOpened;
    // The callback runs while the workspace is being changed and reads the controller at that
    // moment. If the controller recorded the address only after opening it, the value caught here
    // would not yet be the new one.
    workspace->setOnChange([&] { recordedWhenOpened = links.lastOpenedURL(); });
    QTest::mouseClick(&row.link(), Qt::LeftButton);
    EXPECT_EQ(workspace->lastOpenedURL(), QUrl("https://docs.example.com/caches"));
    EXPECT_EQ(recordedWhenOpened, QUrl("https://docs.example.com/caches"));
}

TEST_F(SourceRowTest, ALinkWithAUserNameIsEnabledButOpensNothing) {
    // An earlier address is put in place so that a refused link can be seen to leave the record
    // alone, neither replacing nor clearing it. This touches the controller only, so the workspace
    // still has nothing opened.
    links.setLastOpenedURL(QUrl("https://earlier.example.com/"));
    SourceRow row(source("https://someone@docs.example.com/caches"), links);
    // A click on a disabled button does nothing, so without this check the test could pass without
    // reaching the controller's own decision.
    ASSERT_TRUE(row.link().isEnabled());
    row.link().click();
    EXPECT_EQ(workspace->lastOpenedURL(), std::nullopt);
    EXPECT_EQ(links.lastOpenedURL(), QUrl("https://earlier.example.com/"));
}

// The separators are entries of their own: a summarised source gives three entries, and a
// link-only source adds a dot and the usage to make five.
TEST_F(SourceRowTest, TheDetailsLineNamesTheUsageOnlyForLinkOnlySources) {
    SourceRow summarized(source("https://docs.example.com/a"), links);
    EXPECT_EQ(summarized.details(), (QStringList{"Example & Co", "·", "Vendor docs"}));
    SourceRow linkOnly(source("https://docs.example.com/a", SourceReference::Usage::linkOnly), links);
    EXPECT_EQ(linkOnly.details(),
              (QStringList{"Example & Co", "·", "Vendor docs", "·", "Link only — content not reused"}));
}

TEST_F(SourceRowTest, LicenceComesBeforeAttributionAndBothAreShownAsTheyAre) {
    SourceRow both(source("https://docs.example.com/a", SourceReference::Usage::summarized,
                          "Written by <i>someone</i>", "CC BY 4.0"),
                   links);
    // The helper takes the attribution before the licence, so the expected order shows that the
    // row arranges them itself.
    EXPECT_EQ(both.notes(), (QStringList{"CC BY 4.0", "Written by <i>someone</i>"}));
    SourceRow neither(source("https://docs.example.com/a"), links);
    EXPECT_TRUE(neither.notes().isEmpty());
    // A QLabel guesses the format by default and would render the <i> tag, so every label in the
    // row has to be set to plain text.
    for (auto* label : both.findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    EXPECT_EQ(both.link().text(), "Cache folders <b>explained</b>");
}

// The colour groups the tiers: the three kinds of documentation share blue, the two community
// tiers share the warning colour, and inference gets the muted label colour. Title and symbol tell
// apart the tiers within a group.
TEST(KnowledgeBadges, EachTierHasItsColourTitleAndHelp) {
    struct Case {
        EvidenceTier tier;
        ThemeColor color;
        const char* shortTitle;
        const char* symbol;
    } const cases[] = {
        {EvidenceTier::officialDocumentation, KnowledgeStyle::blue(), "Apple docs", "checkmark.seal"},
        {EvidenceTier::vendorDocumentation, KnowledgeStyle::blue(), "Vendor docs", "building.2"},
        {EvidenceTier::openSourceDocumentation, KnowledgeStyle::blue(), "Project docs",
         "chevron.left.forwardslash.chevron.right"},
        {EvidenceTier::communityConsensus, Theme::warning(), "Community", "person.2"},
        {EvidenceTier::singleCommunityReport, Theme::warning(), "Single report", "person"},
        {EvidenceTier::modelInference, Theme::secondaryLabel(), "Inferred", "lightbulb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shortTitle);
        EvidenceTierBadge badge(c.tier);
        EXPECT_EQ(badge.objectName(), "evidenceTierBadge");
        EXPECT_EQ(badge.color(), c.color);
        EXPECT_EQ(badge.title(), c.shortTitle);
        EXPECT_EQ(badge.symbolName(), c.symbol);
        EXPECT_EQ(badge.accessibleName(), KnowledgeStyle::qt(title(c.tier)));
        // The tooltip is markup, so the summary is escaped before it is looked for; a raw "&" or
        // quote would not be found in it.
        EXPECT_TRUE(badge.toolTip().contains(KnowledgeStyle::qt(summary(c.tier)).toHtmlEscaped()));
    }
}

// The flag changes the title but not the help, which states the same rule for both badges.
TEST(KnowledgeBadges, TheCommunityBadgeSaysWhetherReportsAreTheOnlyBacking) {
    CommunityBadge only(true);
    CommunityBadge informed(false);
    EXPECT_EQ(only.title(), "Community reports only");
    EXPECT_EQ(informed.title(), "Community-informed");
    EXPECT_EQ(only.objectName(), "communityBadge");
    EXPECT_EQ(only.toolTip(), informed.toolTip());
    EXPECT_TRUE(only.toolTip().contains("Community reports never make something safe on their own."));
    EXPECT_EQ(only.color(), Theme::warning());
}

} // namespace
} // namespace sorvik

#include "Sorvik/Services/LinkController.hpp"
#include "Sorvik/Services/RecordingWorkspaceActions.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

using Destination = LinkController::Destination;

ReleaseConfiguration configured() {
    ReleaseConfiguration configuration;
    configuration.websiteURL = "https://sorvik.example.org/";
    configuration.privacyURL = "https://sorvik.example.org/privacy";
    // Never written by the configuration reader; here to show the policy still guards.
    configuration.releaseNotesURL = "http://sorvik.example.org/notes";
    configuration.downloadURL = "https://user:secret@sorvik.example.org/download";
    return configuration;
}

struct LinkControllerTest : testing::Test {
    std::shared_ptr<RecordingWorkspaceActions> workspace = std::make_shared<RecordingWorkspaceActions>();
    LinkController links{configured(), workspace};
};

TEST_F(LinkControllerTest, DestinationsKeepTheirOrderAndRawValues) {
    const auto all = LinkController::destinationTable.allCases();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(LinkController::destinationTable.name(all.front()), "support");
    EXPECT_EQ(LinkController::destinationTable.name(Destination::releaseNotes), "releaseNotes");
    EXPECT_EQ(LinkController::destinationTable.parse("contact"), Destination::contact);
}

TEST_F(LinkControllerTest, TitlesFallBackToTheirEnglishTexts) {
    EXPECT_EQ(LinkController::title(Destination::support), "Support development");
    EXPECT_EQ(LinkController::title(Destination::website), "Website");
    EXPECT_EQ(LinkController::title(Destination::privacy), "Privacy Policy");
    EXPECT_EQ(LinkController::title(Destination::releaseNotes), "Release Notes");
    EXPECT_EQ(LinkController::title(Destination::download), "Download Page");
    EXPECT_EQ(LinkController::title(Destination::contact), "Contact & Help");
}

TEST_F(LinkControllerTest, AvailabilityIsWhetherALinkIsConfigured) {
    EXPECT_FALSE(links.isAvailable(Destination::support));
    EXPECT_TRUE(links.isAvailable(Destination::website));
    EXPECT_TRUE(links.isAvailable(Destination::releaseNotes));
    EXPECT_FALSE(links.isAvailable(Destination::contact));
}

TEST_F(LinkControllerTest, OpeningAnAllowedLinkRecordsItAndAsksTheWorkspace) {
    QSignalSpy changes(&links, &LinkController::lastOpenedURLChanged);
    EXPECT_TRUE(links.open(Destination::privacy));
    const QUrl privacy("https://sorvik.example.org/privacy");
    EXPECT_EQ(links.lastOpenedURL(), privacy);
    EXPECT_EQ(workspace->lastOpenedURL(), privacy);
    EXPECT_TRUE(links.open(Destination::privacy));
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(LinkControllerTest, MissingOrRefusedLinksOpenNothing) {
    QSignalSpy changes(&links, &LinkController::lastOpenedURLChanged);
    for (const auto destination : {Destination::support, Destination::releaseNotes, Destination::download}) {
        EXPECT_FALSE(links.open(destination));
        EXPECT_FALSE(links.lastOpenedURL());
        EXPECT_FALSE(workspace->lastOpenedURL());
    }
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(LinkControllerTest, DismissingTheSupportCardTwiceNotifiesOnce) {
    QSignalSpy changes(&links, &LinkController::supportCardDismissedChanged);
    EXPECT_FALSE(links.supportCardDismissed());
    links.setSupportCardDismissed(true);
    links.setSupportCardDismissed(true);
    EXPECT_TRUE(links.supportCardDismissed());
    EXPECT_EQ(changes.count(), 1);
}

} // namespace
} // namespace sorvik

/*
 * Checks which parts the About window shows for a given release configuration: product and
 * version, link buttons, support card, privacy summary, and the notes about missing or placeholder
 * links. A small harness builds the link controller and the view from one configuration and finds
 * the parts by object name, so these names are part of what the tests fix. A click ends in a
 * recorder that the test can ask for the last opened URL.
 */
#include "Sorvik/App/AboutView.hpp"
#include "Sorvik/Services/RecordingWorkspaceActions.hpp"

#include <QPushButton>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

using Destination = LinkController::Destination;

// Sets no link at all; tests that need links add them to this base.
ReleaseConfiguration release() {
    ReleaseConfiguration configuration;
    configuration.productName = "Sorvik";
    configuration.version = "1.4.2";
    configuration.build = "87";
    return configuration;
}

// Fills in the six links on one host. The host is a parameter because it decides whether the
// placeholder warning appears.
ReleaseConfiguration allLinks(const std::string& host) {
    auto configuration = release();
    configuration.supportURL = "https://" + host + "/support";
    configuration.websiteURL = "https://" + host + "/";
    configuration.privacyURL = "https://" + host + "/privacy";
    configuration.releaseNotesURL = "https://" + host + "/notes";
    configuration.downloadURL = "https://" + host + "/download";
    configuration.contactURL = "https://" + host + "/contact";
    return configuration;
}

// The members are built in the order of their declaration: the controller needs the workspace and
// the view needs the controller, so moving a line here would pass on an unbuilt object.
struct About {
    explicit About(ReleaseConfiguration configuration)
        : workspace(std::make_shared<RecordingWorkspaceActions>()), links(configuration, workspace),
          view(configuration, links) {}

    // Keeps the order in which findChildren meets the buttons, so comparing the result with a list
    // checks their order as well as their presence.
    QStringList linkButtons() const {
        QStringList names;
        for (const auto* button : view.findChildren<QPushButton*>())
            if (button->objectName().startsWith("aboutLink."))
                names << button->objectName();
        return names;
    }
    const QWidget* warning() const { return view.findChild<QWidget*>("aboutPlaceholderWarning"); }
    const QLabel* noLinks() const { return view.findChild<QLabel*>("aboutNoLinks"); }
    // Gives a reference, unlike the two lookups above, because the card exists even without a
    // support link and is then merely not shown.
    const SupportCard& support() const { return *view.findChild<SupportCard*>("supportCard"); }
    const PrivacySummaryView& privacy() const {
        return *view.findChild<PrivacySummaryView*>("privacySummary");
    }

    std::shared_ptr<RecordingWorkspaceActions> workspace;
    LinkController links;
    AboutView view;
};

TEST(AboutView, ShowsTheProductAndItsVersion) {
    const About about(release());
    EXPECT_EQ(about.view.objectName(), "aboutWindow");
    EXPECT_EQ(about.view.width(), AboutView::contentWidth);
    EXPECT_EQ(about.view.findChild<QLabel*>("aboutProductName")->text(), "Sorvik");
    EXPECT_EQ(about.view.findChild<QLabel*>("aboutVersion")->text(), "Version 1.4.2 (87)");
}

TEST(AboutView, WithoutLinksShowsNoButtonsNoSupportCardButThePrivacySummary) {
    const About about(release());
    EXPECT_TRUE(about.linkButtons().isEmpty());
    EXPECT_FALSE(about.support().isShown());
    EXPECT_EQ(about.privacy().statements().size(), 4);
    EXPECT_EQ(about.warning(), nullptr);
    // With nothing to offer in the menus either, the window says why.
    ASSERT_NE(about.noLinks(), nullptr);
    EXPECT_EQ(about.noLinks()->text(), AboutView::noLinksNote());
}

TEST(AboutView, SaysThatTheBuildCarriesNoLinksOnlyWhenItHasNone) {
    // The temporary lives until the end of the statement, long enough to compare the pointer with
    // null. Tests that read from the widget they found keep a named object instead.
    EXPECT_EQ(About(allLinks("sorvik.app")).noLinks(), nullptr);
    // A link the window does not offer is still a link of the build.
    auto onlyDownload = release();
    onlyDownload.downloadURL = "https://sorvik.app/download";
    EXPECT_EQ(About(onlyDownload).noLinks(), nullptr);
}

TEST(AboutView, OffersTheFourLinksInTheirOrderAndNeverTheDownloadPage) {
    const About every(allLinks("sorvik.app"));
    EXPECT_EQ(every.linkButtons(), (QStringList{"aboutLink.website", "aboutLink.privacy",
                                                "aboutLink.releaseNotes", "aboutLink.contact"}));
    EXPECT_TRUE(every.support().isShown());

    auto onlyDownload = release();
    onlyDownload.downloadURL = "https://sorvik.app/download";
    EXPECT_TRUE(About(onlyDownload).linkButtons().isEmpty());

    auto some = release();
    // Contact is set before the website, yet the website is expected first: the order belongs to
    // the view and not to the configuration.
    some.contactURL = "https://sorvik.app/contact";
    some.websiteURL = "https://sorvik.app/";
    EXPECT_EQ(About(some).linkButtons(), (QStringList{"aboutLink.website", "aboutLink.contact"}));
}

TEST(AboutView, ALinkButtonOpensItsDestination) {
    const About about(allLinks("sorvik.app"));
    auto* privacy = about.view.findChild<QPushButton*>("aboutLink.privacy");
    ASSERT_NE(privacy, nullptr);
    EXPECT_EQ(privacy->text(), "Privacy Policy");
    EXPECT_EQ(privacy->accessibleName(), "Privacy Policy");
    privacy->click();
    EXPECT_EQ(about.workspace->lastOpenedURL(), QUrl("https://sorvik.app/privacy"));

    // The ampersand is shown, not taken as a shortcut marker.
    const auto* contact = about.view.findChild<QPushButton*>("aboutLink.contact");
    // Qt reads a single ampersand in a button's text as the mark of a shortcut, so the text has to
    // double it; the accessible name is not parsed that way and keeps one.
    EXPECT_EQ(contact->text(), "Contact && Help");
    EXPECT_EQ(contact->accessibleName(), "Contact & Help");
}

TEST(AboutView, WarnsWhileAnyLinkIsAPlaceholder) {
    EXPECT_EQ(About(allLinks("sorvik.app")).warning(), nullptr);
    EXPECT_NE(About(allLinks("example.com")).warning(), nullptr);

    auto one = allLinks("sorvik.app");
    // One link out of six is enough, and it lies on a subdomain: a check for hosts equal to
    // `example.com` would miss it.
    one.contactURL = "https://help.example.com/contact";
    const About about(one);
    ASSERT_NE(about.warning(), nullptr);
    // The helper looks the warning up as a plain QWidget, which has no text, so the cast names the
    // label type the view uses for it.
    EXPECT_EQ(static_cast<const SymbolLabel*>(about.warning())->text(), AboutView::placeholderWarning());
    EXPECT_TRUE(AboutView::placeholderWarning().contains("example.com"));
}

} // namespace
} // namespace sorvik

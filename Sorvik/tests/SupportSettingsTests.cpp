#include "Sorvik/Services/RecordingWorkspaceActions.hpp"
#include "Sorvik/Settings/SupportSettings.hpp"

#include <gtest/gtest.h>
#include <memory>

namespace sorvik {
namespace {

struct Configured {
    std::shared_ptr<RecordingWorkspaceActions> workspace = std::make_shared<RecordingWorkspaceActions>();
    ReleaseConfiguration configuration;
    std::unique_ptr<LinkController> links;
    std::unique_ptr<SupportSettings> pane;

    explicit Configured(ReleaseConfiguration given) : configuration(std::move(given)) {
        links = std::make_unique<LinkController>(configuration, workspace);
        pane = std::make_unique<SupportSettings>(*links, configuration);
    }

    // The headings of the pane's sections, in order.
    QStringList sections() const {
        QStringList headings;
        for (const auto* section : pane->findChildren<SettingsSection*>())
            headings << (section->header() ? section->header()->text() : QString());
        return headings;
    }

    QStringList rowTitles() const {
        QStringList titles;
        for (const auto& row : pane->linkRows())
            titles << row->accessibleName();
        return titles;
    }
};

ReleaseConfiguration with(std::initializer_list<std::optional<std::string> ReleaseConfiguration::*> links) {
    ReleaseConfiguration configuration;
    configuration.version = "1.2";
    configuration.build = "34";
    for (const auto link : links)
        configuration.*link = "https://sorvik.app/page";
    return configuration;
}

TEST(SupportSettings, LinkRowsFollowTheConfigurationInTheirFixedOrder) {
    using C = ReleaseConfiguration;
    struct Case {
        const char* name;
        ReleaseConfiguration configuration;
        bool card;
        QStringList rows;
        bool updates;
        QStringList sections;
    };
    const std::vector<Case> cases{
        // A card with nothing to show is left out.
        {"none", with({}), false, {}, false, {"Updates"}},
        {"download only", with({&C::downloadURL}), false, {}, false, {"Updates"}},
        {"support, website, contact",
         with({&C::contactURL, &C::supportURL, &C::websiteURL}),
         true,
         {"Website", "Contact & Help"},
         false,
         {"", "Links", "Updates"}},
        {"all",
         with({&C::supportURL, &C::websiteURL, &C::privacyURL, &C::releaseNotesURL, &C::downloadURL,
               &C::contactURL}),
         true,
         {"Website", "Release Notes", "Privacy Policy", "Contact & Help"},
         true,
         {"", "Links", "Updates"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const Configured configured(test.configuration);
        EXPECT_EQ(configured.pane->supportCard() != nullptr, test.card);
        EXPECT_EQ(configured.rowTitles(), test.rows);
        EXPECT_EQ(configured.sections(), test.sections);
        EXPECT_EQ(configured.pane->checkForUpdates().isEnabled(), test.updates);
        // The version and the note are there in every build.
        EXPECT_EQ(configured.pane->installedVersion().value(), "Version 1.2 (34)");
    }
}

TEST(SupportSettings, RowsAndTheUpdateButtonOpenTheirLinks) {
    ReleaseConfiguration configuration;
    configuration.websiteURL = "https://sorvik.app/";
    configuration.releaseNotesURL = "https://sorvik.app/notes";
    configuration.downloadURL = "https://sorvik.app/download";
    const Configured configured(configuration);
    configured.pane->checkForUpdates().click();
    // The release notes, not the download page.
    EXPECT_EQ(configured.workspace->lastOpenedURL(), QUrl("https://sorvik.app/notes"));
    configured.pane->linkRows().front()->click();
    EXPECT_EQ(configured.workspace->lastOpenedURL(), QUrl("https://sorvik.app/"));
    EXPECT_EQ(configured.links->lastOpenedURL(), QUrl("https://sorvik.app/"));
}

TEST(SupportSettings, ALinkThePolicyRefusesOpensNothingAndTheRowStays) {
    ReleaseConfiguration configuration;
    configuration.websiteURL = "file:///etc/passwd";
    const Configured configured(configuration);
    ASSERT_EQ(configured.rowTitles(), QStringList{"Website"});
    configured.pane->linkRows().front()->click();
    EXPECT_FALSE(configured.workspace->lastOpenedURL());
    EXPECT_EQ(configured.rowTitles(), QStringList{"Website"});
}

TEST(SupportSettings, EveryDestinationHasItsSymbol) {
    using D = LinkController::Destination;
    const std::vector<std::pair<D, std::string_view>> cases{{D::support, "heart"},
                                                            {D::website, "globe"},
                                                            {D::privacy, "hand.raised"},
                                                            {D::releaseNotes, "doc.text"},
                                                            {D::download, "arrow.down.circle"},
                                                            {D::contact, "questionmark.bubble"}};
    for (const auto& [destination, symbol] : cases)
        EXPECT_EQ(SupportSettings::symbolName(destination), symbol);
}

} // namespace
} // namespace sorvik

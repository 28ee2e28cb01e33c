/*
 * Builds the privacy summary from a release configuration with and without a support link and
 * checks the list of statements it gives: four without a link, and a fifth about support links
 * once one is set.
 */
#include "Sorvik/Services/RecordingWorkspaceActions.hpp"
#include "Sorvik/Settings/PrivacySummaryView.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

QStringList statements(std::optional<std::string> supportURL) {
    ReleaseConfiguration configuration;
    configuration.supportURL = std::move(supportURL);
    const LinkController links(configuration, std::make_shared<RecordingWorkspaceActions>());
    return PrivacySummaryView(links).statements();
}

TEST(PrivacySummaryView, TheSupportLineAppearsOnlyWithASupportLink) {
    const auto without = statements(std::nullopt);
    // Fatal on purpose: the lines below index into the list up to its fourth entry, which would be
    // out of range in a shorter one.
    ASSERT_EQ(without.size(), 4);
    EXPECT_TRUE(without[0].startsWith("What is scanned:"));
    EXPECT_TRUE(without[2].startsWith("Network: Sorvik makes no network connections."));
    // Fixed text: no model is included, whatever the setting.
    EXPECT_EQ(without[3], "Optional intelligence: off. Built-in rules decide every safety level.");

    const auto with = statements("https://sorvik.app/support");
    ASSERT_EQ(with.size(), 5);
    EXPECT_TRUE(with[4].startsWith("Support links: Sorvik sends nothing to the support page."));
}

} // namespace
} // namespace sorvik

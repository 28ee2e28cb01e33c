#include "Sorvik/Components/SupportCard.hpp"
#include "Sorvik/Services/RecordingWorkspaceActions.hpp"
#include "SorvikCore/SupportCopy.hpp"

#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

struct Support {
    explicit Support(std::optional<std::string> supportURL, bool dismissible = true)
        : workspace(std::make_shared<RecordingWorkspaceActions>()),
          links(configuration(supportURL), workspace), card(links, dismissible, &window) {
        window.show();
    }

    static ReleaseConfiguration configuration(std::optional<std::string> supportURL) {
        ReleaseConfiguration configuration;
        configuration.supportURL = std::move(supportURL);
        return configuration;
    }

    QToolButton* hideButton() { return card.findChild<QToolButton*>("hideSupportButton"); }

    std::shared_ptr<RecordingWorkspaceActions> workspace;
    LinkController links;
    QWidget window;
    SupportCard card;
};

TEST(SupportCard, IsEmptyWithoutASupportLink) {
    Support support(std::nullopt);
    EXPECT_FALSE(support.card.isShown());
    EXPECT_FALSE(support.card.isVisible());
}

TEST(SupportCard, TheButtonOpensTheSupportLink) {
    Support support("https://sorvik.app/support");
    EXPECT_TRUE(support.card.isVisible());
    auto* button = support.card.findChild<QPushButton*>("supportDevelopmentButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text().toStdString(), SupportCopy::title());
    button->click();
    EXPECT_EQ(support.workspace->lastOpenedURL(), QUrl("https://sorvik.app/support"));
}

TEST(SupportCard, HidingItLastsForTheRun) {
    Support support("https://sorvik.app/support");
    auto* hide = support.hideButton();
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(hide->toolTip(), "Hide for now");
    EXPECT_EQ(hide->accessibleName(), "Hide support message");
    hide->click();
    EXPECT_TRUE(support.links.supportCardDismissed());
    EXPECT_FALSE(support.card.isShown());
    EXPECT_FALSE(support.card.isVisible());
}

TEST(SupportCard, ACardThatCannotBeDismissedHasNoHideButtonAndStays) {
    Support support("https://sorvik.app/support", false);
    EXPECT_EQ(support.hideButton(), nullptr);
    support.links.setSupportCardDismissed(true);
    EXPECT_TRUE(support.card.isShown());
    EXPECT_TRUE(support.card.isVisible());
}

} // namespace
} // namespace sorvik

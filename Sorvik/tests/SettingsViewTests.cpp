/*
 * Builds the settings view over a live application model and checks its tabs, its fixed size and
 * how far a change in a pane reaches. The helper wires one view to the model's own controllers and
 * hands back a raw pointer to the knowledge pane, so a test can recognise that pane after its
 * ownership has moved. One test varies the release configuration and reads the tabs; the other
 * clicks controls in two panes and reads the effect back through the model, never through the
 * view.
 */
#include "LiveModel.hpp"
#include "Sorvik/Settings/SettingsView.hpp"

#include <gtest/gtest.h>
#include <memory>

namespace sorvik {
namespace {

using testing::LiveModel;

// The pointer is taken before the move, because the unique_ptr is empty afterwards. The pane then
// belongs to the view, so `knowledge` may be used only while the returned view lives.
std::unique_ptr<SettingsView> settingsOver(AppModel& model, QWidget*& knowledge) {
    auto pane = std::make_unique<QWidget>();
    knowledge = pane.get();
    return std::make_unique<SettingsView>(model.settings(), model.links(), model.permissions(),
                                          model.banners(), model.environment(), std::move(pane));
}

TEST(SettingsView, FiveTabsAtAFixedSizeWithTheFifthNamedAfterTheSupportLink) {
    struct Case {
        const char* name;
        std::optional<std::string> support;
        const char* fifthTitle;
        const char* fifthSymbol;
    };
    for (const auto& test : {Case{"without", std::nullopt, "Links", "link"},
                             Case{"with", "https://sorvik.app/support", "Support", "heart"}}) {
        SCOPED_TRACE(test.name);
        ReleaseConfiguration configuration;
        configuration.supportURL = test.support;
        LiveModel live("SettingsView", configuration);
        QWidget* knowledge = nullptr;
        const auto view = settingsOver(live.model(), knowledge);
        ASSERT_EQ(view->count(), 5);
        QStringList titles;
        for (int index = 0; index < view->count(); ++index)
            titles << view->tabText(index);
        EXPECT_EQ(titles, (QStringList{"General", "Scanning", "Knowledge", "Privacy", test.fifthTitle}));
        EXPECT_EQ(view->tabSymbols(),
                  (std::array<std::string, 5>{"gearshape", "externaldrive", "books.vertical", "hand.raised",
                                              test.fifthSymbol}));
        // The same pane under either label, and the knowledge pane given in its place.
        EXPECT_EQ(view->widget(4), &view->support());
        EXPECT_EQ(view->widget(2), knowledge);
        EXPECT_EQ(view->size(), SettingsView::fixedSize);
        EXPECT_EQ(view->minimumSize(), view->maximumSize());
    }
}

TEST(SettingsView, APaneChangesWhatTheMainWindowReadsAtOnce) {
    LiveModel live("SettingsViewShared");
    QWidget* knowledge = nullptr;
    const auto view = settingsOver(live.model(), knowledge);
    view->general().showWelcomeAgain().click();
    EXPECT_FALSE(live.model().settings().settings().hasCompletedOnboarding);
    // A single click has to turn the option on, so the expectation below relies on it being off in
    // a fresh model.
    view->scanning().crossVolumes().click();
    // The next scan's scope is built with it.
    const auto scope = live.model().makeScope(ScanScopeKind::home);
    ASSERT_TRUE(scope);
    EXPECT_TRUE(scope->crossesVolumes);
}

} // namespace
} // namespace sorvik

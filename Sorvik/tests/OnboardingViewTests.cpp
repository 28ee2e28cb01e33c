/*
 * Checks the first-launch screen against a live model and a home folder made on disk for the test.
 * The screen passes on what the user does through AppActions, so a test can give it either a
 * recorder, which keeps each call as a string, or the model itself, which acts on the choice.
 * Settings and permissions come from the model in both cases. Each test changes a store or uses a
 * control, then reads the result back from the screen, the recorder or the store.
 */
#include "FuturesForTests.hpp"
#include "LiveModel.hpp"
#include "RecordingAppActions.hpp"
#include "Sorvik/Settings/OnboardingView.hpp"

#include <QAction>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace sorvik {
namespace {

using testing::LiveModel;
using testing::RecordingAppActions;

struct OnboardingViewTest : ::testing::Test {
    LiveModel live{"Onboarding"};
    // Declared after live, since members are built in this order and the recorder takes the live
    // model's explorer.
    RecordingAppActions actions{live.model().explorer()};

    // Over a home that has Downloads and Documents and none of the other places.
    std::unique_ptr<OnboardingView> onboardingOver(AppActions& over) {
        auto& model = live.model();
        // Both folders exist before the view is made; the menu entries that the tests below expect
        // depend on exactly these two.
        for (const auto* folder : {"home/Downloads", "home/Documents"})
            live.fixture().directory(folder);
        return std::make_unique<OnboardingView>(model.settings(), model.permissions(), over,
                                                model.environment().metadata, live.fixture().path("home"));
    }

    // Asks live each time instead of keeping a reference, so a call after a restart reads the
    // model then in place.
    SettingsStore& settings() { return live.model().settings(); }
};

TEST_F(OnboardingViewTest, AFirstLaunchSelectsTheHomeFolderAndOffersToScanIt) {
    const auto view = onboardingOver(actions);
    EXPECT_TRUE(view->homeCard().isSelected());
    EXPECT_FALSE(view->startupDiskCard().isSelected());
    EXPECT_EQ(view->startScanButton().text(), "Scan Home Folder");
    EXPECT_TRUE(view->startScanButton().isDefault());
    ASSERT_NE(view->homeCard().badge(), nullptr);
    EXPECT_EQ(view->homeCard().badge()->text(), "Recommended");
    EXPECT_EQ(view->startupDiskCard().text(), QString::fromStdString(title(ScanScopeKind::startupDisk)));
    EXPECT_EQ(view->skipButton().text(), "Skip for now");
}

TEST_F(OnboardingViewTest, TheStartupDiskCardRenamesTheButtonAndChoosingItAgainChangesNothing) {
    auto& model = live.model();
    const auto view = onboardingOver(model);
    // Attached after the view is built, so the count holds only what the clicks cause: the first
    // moves the choice from home to the startup disk and signals once, the second finds it already
    // there and signals nothing.
    QSignalSpy choices(&model, &AppModel::firstScanChoiceChanged);
    view->startupDiskCard().click();
    EXPECT_EQ(model.firstScanChoice(), ScanScopeKind::startupDisk);
    EXPECT_TRUE(view->startupDiskCard().isSelected());
    EXPECT_FALSE(view->homeCard().isSelected());
    EXPECT_EQ(view->startScanButton().text(),
              "Scan " + QString::fromStdString(title(ScanScopeKind::startupDisk)));
    view->startupDiskCard().click();
    EXPECT_TRUE(view->startupDiskCard().isSelected());
    EXPECT_EQ(choices.count(), 1);

    // The choice lives in the model for the run: a screen shown again starts from it.
    const auto again = onboardingOver(model);
    EXPECT_TRUE(again->startupDiskCard().isSelected());
}

TEST_F(OnboardingViewTest, EveryWayOutCompletesOnboardingBeforeItStartsAnything) {
    struct Case {
        const char* name;
        std::function<void(OnboardingView&)> leave;
        std::vector<std::string> calls;
    };
    // Finds the menu entry by its object name. A failed assertion here returns only from the inner
    // function, so the item is not triggered but the checks after it still run.
    const auto menuItem = [](const char* name) {
        return [name](OnboardingView& view) {
            auto* item = view.otherLocations().findChild<QAction*>(name);
            ASSERT_NE(item, nullptr) << name;
            item->trigger();
        };
    };
    const std::vector<Case> cases{
        {"primary", [](OnboardingView& view) { view.startScanButton().click(); }, {"startScan(home)"}},
        {"menu item", menuItem("onboardingScan.downloads"), {"startScan(downloads)"}},
        {"choose folder", menuItem("onboardingChooseFolder"), {"chooseFolderAndScan()"}},
        {"skip", [](OnboardingView& view) { view.skipButton().click(); }, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case starts with the flag cleared, so a true left by the case before cannot pass
        // for this one. The scope is set to documents, which no case scans, so that a write to it
        // would show.
        settings().update([](UserSettings& stored) {
            stored.hasCompletedOnboarding = false;
            stored.lastScopeKind = ScanScopeKind::documents;
        });
        actions.calls.clear();
        std::vector<bool> completedAtCall;
        // Samples the flag at the moment of each call, which is what proves the order: a flag set
        // after the scan was asked for would be recorded as false.
        actions.onCall = [&](const std::string&) {
            completedAtCall.push_back(settings().settings().hasCompletedOnboarding);
        };
        const auto view = onboardingOver(actions);
        test.leave(*view);
        EXPECT_TRUE(settings().settings().hasCompletedOnboarding);
        EXPECT_EQ(actions.calls, test.calls);
        // One true for each expected call: {true} for the primary button, and an empty list for
        // skip, which makes no call.
        EXPECT_EQ(completedAtCall, std::vector<bool>(test.calls.size(), true));
        // Nothing here remembers a scope: that is the scan's own business.
        EXPECT_EQ(settings().settings().lastScopeKind, ScanScopeKind::documents);
        EXPECT_TRUE(view->homeCard().isSelected());
        // The callback refers to completedAtCall, which ends with this turn of the loop, so it is
        // taken off before then.
        actions.onCall = nullptr;
    }
    // The flag is stored, not only held.
    live.restart();
    // Every case began by clearing the flag, so the value read after the restart is the one that
    // the last case, skip, wrote.
    EXPECT_TRUE(live.model().settings().settings().hasCompletedOnboarding);
}

// The other places are those this home has, then the folder picker: a Linux home has no Library,
// Developer or Applications folder, and a place without its folder would only fail to scan.
TEST_F(OnboardingViewTest, OtherLocationsOfferOnlyThePlacesThisHomeHas) {
    const auto view = onboardingOver(actions);
    QStringList offered;
    for (const auto* item : view->otherLocations().actions())
        if (!item->isSeparator())
            offered << item->objectName();
    EXPECT_EQ(offered, (QStringList{"onboardingScan.downloads", "onboardingScan.documents",
                                    "onboardingChooseFolder"}));
}

TEST_F(OnboardingViewTest, ReturnStartsTheScanOfTheCurrentChoice) {
    const auto view = onboardingOver(actions);
    // Changed after the view is made, so a choice copied at construction would give the wrong
    // call.
    actions.choice = ScanScopeKind::startupDisk;
    view->show();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(actions.calls, std::vector<std::string>{"startScan(startupDisk)"});
}

TEST_F(OnboardingViewTest, TheStartupDiskFiguresArriveFromTheBackgroundEachTimeTheScreenIsShown) {
    const auto view = onboardingOver(actions);
    EXPECT_FALSE(view->startupDisk());
    EXPECT_FALSE(view->startupDiskCard().usedShare());
    view->show();
    ASSERT_TRUE(testing::eventually([&] { return view->startupDisk().has_value(); }));
    EXPECT_TRUE(view->startupDiskCard().usedShare());
    EXPECT_FALSE(view->homeCard().usedShare());
    view->hide();
    view->show();
    // Read straight after show, before any events are processed, so the earlier figures have to be
    // gone already.
    EXPECT_FALSE(view->startupDisk()) << "read again, from nothing";
    ASSERT_TRUE(testing::eventually([&] { return view->startupDisk().has_value(); }));
}

// The startup disk's card grows by its usage bar; the home card beside it grows with it.
TEST_F(OnboardingViewTest, TheChoiceCardsShareOneHeight) {
    const auto view = onboardingOver(actions);
    view->resize(1100, 800);
    view->show();
    testing::waitFor(view->loadStartupDisk());
    QCoreApplication::processEvents();
    ASSERT_TRUE(view->startupDisk());
    // Shows that the two cards want different heights, so the equal heights checked next come from
    // the layout and not from equal contents.
    EXPECT_GT(view->startupDiskCard().sizeHint().height(), view->homeCard().sizeHint().height());
    EXPECT_EQ(view->homeCard().height(), view->startupDiskCard().height());
    EXPECT_EQ(view->homeCard().y(), view->startupDiskCard().y());
}

TEST_F(OnboardingViewTest, TheAccessCardIsShownOnlyInsideTheSandboxInEveryPermissionState) {
    const auto view = onboardingOver(actions);
    view->resize(900, 900);
    for (const bool sandboxed : {false, true})
        for (const auto status : {PermissionStatus::granted, PermissionStatus::denied,
                                  PermissionStatus::notDetermined, PermissionStatus::notApplicable}) {
            SCOPED_TRACE(std::string(rawValue(status)) + (sandboxed ? " in the sandbox" : ""));
            auto state = live.model().permissions().state();
            state.fullDiskAccess = status;
            state.isSandboxed = sandboxed;
            live.model().permissions().setState(state);
            QImage image(view->size(), QImage::Format_ARGB32);
            view->render(&image);
            // isHidden tells whether the card itself was hidden, so it can be tested although the
            // view is not shown here; isVisible would be false in all eight combinations.
            EXPECT_EQ(view->accessCard().isHidden(), !sandboxed);
            // A card without a parent would be a window of its own.
            EXPECT_FALSE(view->accessCard().isWindow());
        }
}

// The first-launch screen shows a scroll bar only when its page is taller than the window, and
// "Scan another location" has room for its title beside its menu's arrow.
TEST_F(OnboardingViewTest, TheScrollBarShowsOnlyWhenNeededAndTheMenuButtonFitsItsTitleAndArrow) {
    struct Case {
        QSize size;
        bool scrolls;
    };
    const Case cases[] = {{{1380, 1000}, false}, {{900, 1000}, false}, {{900, 420}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.width());
        const auto view = onboardingOver(actions);
        view->resize(c.size);
        view->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(view->verticalScrollBar()->isVisible(), c.scrolls);
        // A range above zero means there is something to scroll, which ties the bar's visibility
        // to the height of the page.
        EXPECT_EQ(view->verticalScrollBar()->maximum() > 0, c.scrolls);

        auto& other = view->otherLocationsButton();
        const int arrow = other.style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, &other);
        EXPECT_GE(other.width(), other.fontMetrics().horizontalAdvance(other.text()) + arrow);
        EXPECT_GE(other.width(), other.sizeHint().width());
    }
}

} // namespace
} // namespace sorvik

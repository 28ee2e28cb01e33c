// The application's top level as a user meets it: the main window and its menus, the root view's
// onboarding and split view, the access sheet, the sidebar with its footer, and the detail column.
#include "FuturesForTests.hpp"
#include "ScriptedFilePanel.hpp"
#include "ScriptedFolderPanel.hpp"
#include "ShownToolTip.hpp"
#include "Sorvik/App/SorvikApp.hpp"
#include "Sorvik/Scan/OverviewView.hpp"
#include "Sorvik/Services/RecordingAnnouncer.hpp"
#include "SorvikCleanup/tests/CleanupTestSupport.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/SystemPaths.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

// The whole application over the live composition in the test's own XDG folders.
struct MainWindowTest : ::testing::Test {
    FixtureBuilder fixture{"MainWindow"};
    ScopedEnvironment variables;
    std::shared_ptr<ScriptedFolderPanel> panel = std::make_shared<ScriptedFolderPanel>();
    std::unique_ptr<SorvikApp> app;

    MainWindowTest() {
        // The system's data folders stay: the symbols come from its icon theme.
        for (const auto* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            variables.set(name, fixture.path(name));
        variables.set("APP_SANDBOX_CONTAINER_ID", std::nullopt);
        fixture.file("disk/Projects/app/main.c", std::string(5000, 'x'));
    }

    SorvikApp& make(ReleaseConfiguration configuration = {}, bool sandboxed = false) {
        app.reset();
        variables.set("APP_SANDBOX_CONTAINER_ID",
                      sandboxed ? std::optional<std::string>("test") : std::nullopt);
        app = std::make_unique<SorvikApp>(AppEnvironment::live(LaunchOptions{}, std::move(configuration)),
                                          std::make_shared<RecordingAnnouncer>(), panel,
                                          std::make_shared<ScriptedFilePanel>());
        return *app;
    }

    SorvikApp& makeOnboarded() {
        auto& made = make();
        completeOnboarding();
        return made;
    }

    void completeOnboarding() {
        app->model().settings().update(
            [](UserSettings& settings) { settings.hasCompletedOnboarding = true; });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // None when the menu bar has no such command.
    QAction* command(const QString& name) { return app->mainWindow().menuBar()->findChild<QAction*>(name); }

    ScanScope customScope(const std::string& relative) const {
        return ScanScope::make(ScanScopeKind::custom, fixture.path(relative), std::nullopt, false, false, {},
                               0);
    }

    void scanAndWait(const ScanScope& scope) {
        QSignalSpy results(&app->model().scan(), &ScanController::resultsChanged);
        app->model().beginScan(scope);
        while (app->model().scan().phase().isScanning() || results.isEmpty())
            ASSERT_TRUE(results.wait(10'000)) << "no result";
    }
};

TEST_F(MainWindowTest, TheMainWindowOpensAtItsDefaultSizeAndKeepsItsMinimum) {
    auto& made = make();
    auto& window = made.mainWindow();
    EXPECT_EQ(window.objectName(), "main");
    // The primary screen has room for the default size.
    EXPECT_EQ(window.size(), MainWindow::defaultSize);
    window.show();
    window.resize(200, 100);
    // The content's minimum, which is larger than the 900 by 600 of the window itself, holds.
    EXPECT_GE(window.width(), RootView::minimumContentSize.width());
    EXPECT_GE(window.height(), RootView::minimumContentSize.height());
}

TEST(MainWindowFirstSize, FitsTheAvailableAreaAndKeepsTheMinimum) {
    const QSize minimum(1040, 700);
    const struct {
        const char* name;
        QRect available;
        QSize expected;
    } cases[] = {
        {"room to spare", {0, 0, 1920, 1170}, MainWindow::defaultSize},
        {"exactly room", {0, 0, 1296, 868}, MainWindow::defaultSize},
        {"1600 by 1000 at 1.25 under a panel", {0, 32, 1280, 768}, {1264, 720}},
        {"narrow and short", {0, 0, 1100, 760}, {1084, 712}},
        {"smaller than the minimum", {0, 0, 800, 600}, minimum},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainWindow::firstSize(minimum, c.available), c.expected) << c.name;
}

// The first launch opens on the screen under the pointer, within its available area with room for the
// frame; the laptop screen cannot hold the default size.
TEST_F(MainWindowTest, TheFirstSizeFitsTheScreenUnderThePointer) {
    const auto screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    const auto* laptop = screens.at(1);
    const auto available = laptop->availableGeometry();
    const auto home = QCursor::pos();
    QCursor::setPos(available.center());
    auto& window = make().mainWindow();
    QCursor::setPos(home);
    EXPECT_LT(window.height(), MainWindow::defaultSize.height());
    EXPECT_LE(window.width() + MainWindow::frameAllowance.width(), available.width());
    EXPECT_LE(window.height() + MainWindow::frameAllowance.height(), available.height());
    EXPECT_GE(window.height(), window.minimumSizeHint().height());
    EXPECT_TRUE(available.contains(window.geometry()));
}

// Size and position come back at the next launch; a file that cannot be read counts as none.
TEST_F(MainWindowTest, TheWindowsSizeAndPositionAreRememberedBetweenLaunches) {
    {
        auto& window = make().mainWindow();
        window.show();
        window.setGeometry(100, 120, 1500, 900);
        window.close();
    }
    auto& window = make().mainWindow();
    EXPECT_EQ(window.size(), QSize(1500, 900));
    EXPECT_EQ(window.geometry().topLeft(), QPoint(100, 120));

    // Quitting from the menu closes no window, but remembers the frame as well.
    window.show();
    window.resize(1200, 800);
    QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection);
    EXPECT_EQ(make().mainWindow().size(), QSize(1200, 800));

    fixture.file("XDG_CONFIG_HOME/Sorvik/mainWindowGeometry.json", std::string("{\"geometry\": 7}"));
    EXPECT_EQ(make().mainWindow().size(), MainWindow::defaultSize);
}

// Taskbars and window switchers show the title alone: it names the application beside the section.
TEST_F(MainWindowTest, TheWindowTitleNamesTheSectionAndTheApplication) {
    make();
    auto& window = app->mainWindow();
    EXPECT_EQ(window.windowTitle(), "Sorvik") << "onboarding shows no section";
    completeOnboarding();
    EXPECT_EQ(window.windowTitle(), "Overview — Sorvik");
    app->model().setSection(AppSection::diagnostics);
    EXPECT_EQ(window.windowTitle(), "Diagnostics — Sorvik");
}

// A second start finds the lock held, asks the running instance over its channel to come forward,
// and the minimised window shows again.
TEST_F(MainWindowTest, ASecondStartBringsTheRunningWindowForward) {
    auto& window = makeOnboarded().mainWindow();
    window.showMinimized();
    EXPECT_THROW(AppEnvironment::live(LaunchOptions{}, {}), AppEnvironment::AlreadyRunning);
    const auto path = InstanceChannel::pathBeside(InstanceLock::defaultPath());
    // The second start waits for the answer in a thread of its own, as it would in its own process.
    auto reached =
        std::async(std::launch::async, [path] { return InstanceChannel::requestActivation(path, {}); });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return reached.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_TRUE(reached.get());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
}

// Esc stops the scan whose progress is on show when nothing focused takes the key for itself: the
// map of an earlier scan keeps it for going up, and without the progress on show it stops nothing.
TEST_F(MainWindowTest, EscapeCancelsTheScanOnShowUnlessTheFocusedControlTakesIt) {
    struct Case {
        const char* name;
        AppSection section;
        const char* focused;
        bool cancels;
        // The explorer shows its map once a scan has made a tree.
        bool scannedBefore = false;
    };
    for (const auto& c :
         {Case{"progress on show, sidebar focused", AppSection::overview, "sidebar.list", true},
          Case{"progress on show, nothing focused", AppSection::overview, nullptr, true},
          Case{"the map takes it", AppSection::explorer, "storageMap", false, true},
          Case{"no progress on show", AppSection::explorer, "sidebar.list", false}}) {
        SCOPED_TRACE(c.name);
        makeOnboarded();
        auto& window = app->mainWindow();
        auto& scan = app->model().scan();
        window.show();
        if (c.scannedBefore)
            scanAndWait(customScope("disk"));
        app->model().setSection(c.section);
        if (c.focused) {
            auto* focused = window.findChild<QWidget*>(c.focused);
            ASSERT_NE(focused, nullptr);
            focused->setFocus();
        } else if (window.focusWidget()) {
            window.focusWidget()->clearFocus();
        }
        std::optional<bool> cancelled;
        QObject::connect(&scan, &ScanController::currentRunChanged, &window, [&] {
            const auto run = scan.currentRun();
            if (!run || cancelled)
                return;
            // The scan finishes on the main thread: until the event loop turns again it still runs.
            QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, Qt::Key_Escape);
            cancelled = run->engine().cancelled();
        });
        scanAndWait(customScope("disk"));
        ASSERT_TRUE(cancelled.has_value());
        EXPECT_EQ(*cancelled, c.cancels);
        EXPECT_EQ(scan.session()->state == ScanSessionState::cancelled, c.cancels);
    }
}

// Esc closes the access sheet, which drops its request, and the About window.
TEST_F(MainWindowTest, EscapeClosesTheSheetAndTheAboutWindow) {
    auto& model = make({}, true).model();
    auto& root = app->mainWindow().root();
    app->openWindow("main");
    model.beginScan(customScope("disk/Projects/app"));
    ASSERT_NE(root.accessSheet(), nullptr);
    QTest::keyClick(root.accessSheet(), Qt::Key_Escape);
    EXPECT_FALSE(model.accessRequest());
    EXPECT_EQ(panel->asked, 0);

    command("command.about")->trigger();
    auto* about = app->window("about");
    ASSERT_TRUE(QTest::qWaitForWindowActive(about));
    QTest::keyClick(about, Qt::Key_Escape);
    EXPECT_FALSE(about->isVisible());
}

TEST_F(MainWindowTest, LinkCommandsAreShownOnlyWhenTheBuildHasTheirLink) {
    struct Case {
        const char* name;
        std::vector<std::optional<std::string> ReleaseConfiguration::*> links;
        QStringList commands;
    };
    using C = ReleaseConfiguration;
    const std::vector<Case> cases{
        {"none", {}, {}},
        {"website only", {&C::websiteURL}, {}},
        {"release notes only", {&C::releaseNotesURL}, {"command.releaseNotes", "command.checkForUpdates"}},
        {"privacy only", {&C::privacyURL}, {"command.privacyPolicy"}},
        {"all",
         {&C::releaseNotesURL, &C::privacyURL, &C::contactURL, &C::supportURL},
         {"command.privacyPolicy", "command.releaseNotes", "command.checkForUpdates", "command.contact",
          "command.support"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ReleaseConfiguration configuration;
        for (const auto link : test.links)
            configuration.*link = "https://example.org/page";
        make(configuration);
        // The Help menu holds the links in order, then About, which is always there.
        const auto* help = app->mainWindow().menuBar()->findChild<QMenu*>("menu.help");
        ASSERT_NE(help, nullptr);
        QStringList shown;
        for (const auto* item : help->actions())
            if (!item->isSeparator()) {
                EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
                shown << item->objectName();
            }
        EXPECT_EQ(shown, test.commands + QStringList{"command.about"});
        EXPECT_TRUE(help->menuAction()->isVisible());
        EXPECT_FALSE(help->actions().front()->isSeparator());
    }
    EXPECT_EQ(command("command.support")->text(), "Support development");
}

// The menus a Linux desktop shows, in its order: each command sits under its menu, and its shortcut
// reaches it in the active window.
TEST_F(MainWindowTest, EachCommandIsUnderItsLinuxMenuAndItsShortcutActs) {
    makeOnboarded();
    auto& window = app->mainWindow();
    auto& model = app->model();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QStringList titles;
    for (const auto* menu : window.menuBar()->actions())
        if (menu->isVisible())
            titles << menu->text().remove('&');
    EXPECT_EQ(titles, (QStringList{"File", "Edit", "View", "Go", "Help"}));

    struct Case {
        QString command;
        const char* menu;
        QKeySequence shortcut;
        // Whether pressing the shortcut may run the command's action here: a scan of the real home
        // and quitting are only seen to be reached.
        bool runs = true;
    };
    std::vector<Case> cases{
        {"command.scanHome", "menu.file", QKeySequence(Qt::CTRL | Qt::Key_R), false},
        {"command.scanFolder", "menu.file", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
        {"command.rescan", "menu.file", {}},
        {"command.cancelScan", "menu.file", QKeySequence(Qt::CTRL | Qt::Key_Period)},
        {"command.quit", "menu.file", QKeySequence(Qt::CTRL | Qt::Key_Q), false},
        {"command.settings", "menu.edit", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
        {"command.inspector", "menu.view", {}},
        {"command.mode.map", "menu.view", {}},
        {"command.mode.list", "menu.view", {}},
        {"command.about", "menu.help", {}},
    };
    for (std::size_t position = 0; position < allAppSections.size(); ++position)
        cases.push_back({"command.go." + QString::fromUtf8(rawValue(allAppSections[position])), "menu.go",
                         QKeySequence(QString("Ctrl+%1").arg(position + 1))});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        auto* item = command(c.command);
        ASSERT_NE(item, nullptr);
        const auto* menu = window.menuBar()->findChild<QMenu*>(c.menu);
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->actions().contains(item));
        EXPECT_EQ(item->shortcut(), c.shortcut);
        if (c.shortcut.isEmpty())
            continue;
        if (!c.runs)
            QObject::disconnect(item, &QAction::triggered, nullptr, nullptr);
        QSignalSpy triggered(item, &QAction::triggered);
        if (!window.isActiveWindow()) {
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        }
        // Cancel Scan answers only while a scan runs; without a run it then does nothing.
        const bool cancels = c.command == "command.cancelScan";
        if (cancels)
            model.scan().setPhase(ScanPhase::scanning());
        QTest::keySequence(&window, c.shortcut);
        EXPECT_EQ(triggered.size(), 1);
        if (cancels) {
            EXPECT_TRUE(model.scan().phase().isScanning());
            model.scan().setPhase(ScanPhase::idle());
        }
    }
    // The last shortcut pressed was the last section's.
    EXPECT_EQ(model.section(), allAppSections.back());
    EXPECT_NE(app->window("settings"), nullptr);
    EXPECT_EQ(panel->asked, 1);
}

// The View menu shows and changes what the toolbar does: the inspector, and the explorer's map or
// list, which only the explorer offers.
TEST_F(MainWindowTest, TheViewMenuFollowsTheInspectorAndTheExplorersMode) {
    auto& model = makeOnboarded().model();
    auto* inspector = command("command.inspector");
    auto* map = command("command.mode.map");
    auto* list = command("command.mode.list");
    model.setSection(AppSection::explorer);
    EXPECT_TRUE(inspector->isChecked());
    EXPECT_TRUE(map->isChecked());
    EXPECT_FALSE(list->isChecked());
    list->trigger();
    EXPECT_EQ(model.explorer().mode(), ExplorerMode::list);
    EXPECT_TRUE(list->isChecked());
    EXPECT_FALSE(map->isChecked());
    inspector->trigger();
    EXPECT_FALSE(model.showInspector());
    EXPECT_FALSE(inspector->isChecked());
    model.setShowInspector(true);
    EXPECT_TRUE(inspector->isChecked());
    model.explorer().setMode(ExplorerMode::map);
    EXPECT_TRUE(map->isChecked());

    model.setSection(AppSection::history);
    EXPECT_EQ(inspector->isEnabled(), supportsInspector(AppSection::history));
    EXPECT_FALSE(map->isEnabled());
    EXPECT_FALSE(list->isEnabled());
}

// A chosen folder has no scan command of its own: File offers to scan it again.
TEST_F(MainWindowTest, TheFileMenuRescansAChosenFolder) {
    auto& model = makeOnboarded().model();
    auto* rescan = command("command.rescan");
    ASSERT_NE(rescan, nullptr);
    EXPECT_FALSE(rescan->isVisible());
    scanAndWait(customScope("disk/Projects"));
    ASSERT_TRUE(model.chosenScopeToRescan());
    EXPECT_TRUE(rescan->isVisible());
    EXPECT_TRUE(rescan->isEnabled());
    EXPECT_EQ(rescan->text(), "Rescan “Projects”");
    QSignalSpy results(&model.scan(), &ScanController::resultsChanged);
    rescan->trigger();
    EXPECT_FALSE(rescan->isEnabled());
    while (model.scan().phase().isScanning() || results.isEmpty())
        ASSERT_TRUE(results.wait(10'000)) << "no result";
    EXPECT_EQ(PathUtilities::normalize(model.scan().session()->scope.rootURL), fixture.path("disk/Projects"));
    EXPECT_TRUE(rescan->isEnabled());
}

TEST_F(MainWindowTest, ScanCommandsSwapWithTheScanningPhase) {
    auto& model = make().model();
    const auto enabled = [this] {
        return std::array{command("command.scanHome")->isEnabled(),
                          command("command.scanFolder")->isEnabled(),
                          command("command.cancelScan")->isEnabled()};
    };
    EXPECT_EQ(enabled(), (std::array{true, true, false}));
    model.scan().setPhase(ScanPhase::scanning());
    EXPECT_EQ(enabled(), (std::array{false, false, true}));
    // Without a run there is nothing to cancel: the phase stays.
    command("command.cancelScan")->trigger();
    EXPECT_TRUE(model.scan().phase().isScanning());
    model.scan().setPhase(ScanPhase::failed("disk gone"));
    EXPECT_EQ(enabled(), (std::array{true, true, false}));

    EXPECT_EQ(command("command.scanHome")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    EXPECT_EQ(command("command.scanFolder")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    EXPECT_EQ(command("command.cancelScan")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Period));
}

TEST_F(MainWindowTest, TheGoMenuSelectsEachSectionWithItsDigit) {
    auto& model = make().model();
    const auto* go = app->mainWindow().menuBar()->findChild<QMenu*>("menu.go");
    ASSERT_NE(go, nullptr);
    // The explorer's enclosing folder and a separator come first.
    ASSERT_EQ(go->actions().size(), static_cast<qsizetype>(allAppSections.size()) + 2);
    EXPECT_EQ(go->actions()[0]->objectName(), "command.enclosingFolder");
    EXPECT_TRUE(go->actions()[1]->isSeparator());
    for (std::size_t position = 0; position < allAppSections.size(); ++position) {
        auto* item = go->actions()[static_cast<qsizetype>(position) + 2];
        EXPECT_EQ(item->text(), title(allAppSections[position]));
        EXPECT_EQ(item->shortcut(), QKeySequence(QString("Ctrl+%1").arg(position + 1)));
    }
    QSignalSpy changes(&model, &AppModel::sectionChanged);
    command("command.go.suggestions")->trigger();
    EXPECT_EQ(model.section(), AppSection::suggestions);
    command("command.go.diagnostics")->trigger();
    EXPECT_EQ(model.section(), AppSection::diagnostics);
    command("command.go.diagnostics")->trigger();
    EXPECT_EQ(changes.size(), 2);
}

TEST_F(MainWindowTest, TheAboutWindowIsOneFixedSizeWindow) {
    auto& made = make();
    EXPECT_EQ(made.window("about"), nullptr);
    command("command.about")->trigger();
    auto* about = made.window("about");
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->windowTitle(), "About Sorvik");
    EXPECT_EQ(about->minimumSize(), about->maximumSize());
    command("command.about")->trigger();
    EXPECT_EQ(made.window("about"), about);
    command("command.settings")->trigger();
    ASSERT_NE(made.window("settings"), nullptr);
}

// About and Settings open over the main window, even one near the foot of the smaller screen: dialogs of
// it, which the window system keeps with it, centred on it where the screen has room, and always within
// the screen. A window of the normal type would be listed on its own, transient parent or not.
TEST_F(MainWindowTest, AboutAndSettingsOpenAsDialogsOfTheMainWindowAndWithinItsScreen) {
    auto& made = make();
    auto& main = made.mainWindow();
    const auto available = QGuiApplication::screens().at(1)->availableGeometry();
    main.resize(main.minimumSize());
    main.move(available.left() + 40, available.bottom() - main.height() / 2);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    for (const auto* name : {"about", "settings"}) {
        made.openWindow(name);
        const auto* window = made.window(name);
        ASSERT_NE(window, nullptr) << name;
        ASSERT_NE(window->windowHandle(), nullptr) << name;
        EXPECT_EQ(window->windowHandle()->transientParent(), main.windowHandle()) << name;
        EXPECT_EQ(window->windowHandle()->type(), Qt::Dialog) << name;
        EXPECT_EQ(window->parentWidget(), &main) << name;
        EXPECT_EQ(window->screen(), main.screen()) << name;
        EXPECT_TRUE(available.contains(window->frameGeometry())) << name << " lies outside the screen";
        EXPECT_LE(std::abs(window->frameGeometry().center().x() - main.frameGeometry().center().x()),
                  MainWindow::frameAllowance.width())
            << name;
    }
}

TEST_F(MainWindowTest, OnboardingComesFirstAndItsCompletionShowsTheSplitView) {
    make();
    auto& root = app->mainWindow().root();
    ASSERT_TRUE(root.showsOnboarding());
    EXPECT_EQ(root.sidebar(), nullptr);
    auto* proceed = root.findChild<QPushButton*>("onboardingSkipButton");
    ASSERT_NE(proceed, nullptr);
    proceed->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(root.showsOnboarding());
    ASSERT_NE(root.sidebar(), nullptr);
    EXPECT_EQ(root.findChild<QWidget*>("onboarding"), nullptr);
    EXPECT_TRUE(app->model().settings().settings().hasCompletedOnboarding);

    // The next start remembers it.
    make();
    EXPECT_FALSE(app->mainWindow().root().showsOnboarding());
}

// A scan command given on the first-launch page does what the page's own scan buttons do: the page
// gives way to the split view, whose overview shows the scan and then its results.
TEST_F(MainWindowTest, AScanCommandOnTheFirstLaunchPageShowsTheScan) {
    variables.set("HOME", fixture.path("disk"));
    panel->answer = fixture.path("disk/Projects");
    struct Case {
        QKeySequence keys;
        std::string root;
    };
    const Case cases[] = {{QKeySequence(Qt::CTRL | Qt::Key_R), fixture.path("disk")},
                          {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), fixture.path("disk/Projects")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.toString().toStdString());
        auto& model = make().model();
        model.settings().update([](UserSettings& settings) { settings.hasCompletedOnboarding = false; });
        auto& window = app->mainWindow();
        auto& root = window.root();
        ASSERT_TRUE(root.showsOnboarding());
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QSignalSpy results(&model.scan(), &ScanController::resultsChanged);
        QTest::keySequence(&window, c.keys);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(root.showsOnboarding());
        EXPECT_TRUE(model.settings().settings().hasCompletedOnboarding);
        EXPECT_EQ(model.section(), AppSection::overview);
        auto* overview = root.findChild<OverviewView*>("screen.overview");
        ASSERT_NE(overview, nullptr);
        EXPECT_TRUE(overview->isVisible());
        while (model.scan().phase().isScanning() || results.isEmpty())
            ASSERT_TRUE(results.wait(10'000)) << "no result";
        ASSERT_TRUE(model.scan().session());
        EXPECT_EQ(PathUtilities::normalize(model.scan().session()->scope.rootURL), c.root);
        EXPECT_NE(overview->storageCard(), nullptr);
    }
}

TEST_F(MainWindowTest, TheAccessSheetAppearsOverOnboardingAndAnyClosingDropsTheRequest) {
    auto& model = make({}, true).model();
    auto& root = app->mainWindow().root();
    app->openWindow("main");
    EXPECT_EQ(root.accessSheet(), nullptr);

    model.beginScan(customScope("disk/Projects/app"));
    ASSERT_TRUE(model.accessRequest());
    ASSERT_NE(root.accessSheet(), nullptr);
    EXPECT_TRUE(root.showsOnboarding());
    EXPECT_TRUE(root.accessSheet()->isVisible());
    EXPECT_EQ(root.accessSheet()->width(), AccessExplanationSheet::sheetWidth);
    EXPECT_EQ(root.accessSheet()->findChild<QLabel*>("accessSheet.title")->text(),
              "Allow Sorvik to read “app”");

    root.accessSheet()->cancelButton().click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(model.accessRequest());
    EXPECT_EQ(root.accessSheet(), nullptr);
    EXPECT_FALSE(model.scan().phase().isScanning());
    EXPECT_EQ(panel->asked, 0);

    model.beginScan(customScope("disk/Projects/app"));
    ASSERT_NE(root.accessSheet(), nullptr);
    root.accessSheet()->close(); // the window's own close
    EXPECT_FALSE(model.accessRequest());

    model.beginScan(customScope("disk/Projects/app"));
    ASSERT_NE(root.accessSheet(), nullptr);
    EXPECT_TRUE(root.accessSheet()->chooseButton().isDefault());
    root.accessSheet()->chooseButton().click();
    EXPECT_EQ(panel->asked, 1);
    EXPECT_FALSE(model.accessRequest());
}

// A root that cannot be scanned is named whole, with the reason, on the overview. (The reason for a
// folder this user may not read is tried in the scanner's own tests, as an unprivileged user.)
TEST_F(MainWindowTest, ARefusedRootIsNamedWholeWithTheReason) {
    makeOnboarded();
    fixture.file("disk/notes.txt", 10);
    const auto quoted = [&](const char* relative) {
        return QString::fromStdString("\u201c" + fixture.path(relative) + "\u201d");
    };
    const struct {
        const char* root;
        QString message;
    } cases[] = {
        {"disk/missing", quoted("disk/missing") + " could not be found or read: no such folder."},
        {"disk/notes.txt", quoted("disk/notes.txt") + " is not a folder."},
        {"disk/notes.txt/inside",
         quoted("disk/notes.txt/inside") + " could not be found or read: not a folder."},
    };
    app->mainWindow().show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        auto& scan = app->model().scan();
        app->model().beginScan(customScope(c.root));
        ASSERT_TRUE(QTest::qWaitFor([&] { return scan.phase().kind() == ScanPhase::Kind::failed; },
                                    testing::patience));
        EXPECT_EQ(scan.phase().message(), c.message);
        auto* overview = app->mainWindow().findChild<OverviewView*>();
        ASSERT_NE(overview, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return overview->errorBanner() != nullptr; }));
        EXPECT_EQ(overview->errorBanner()->message(), c.message);
        overview->errorBanner()->dismissButton().click();
    }
}

TEST_F(MainWindowTest, TheSidebarListsTheSectionsInTheirGroupsAndFollowsTheSelection) {
    makeOnboarded();
    auto& model = app->model();
    auto* sidebar = app->mainWindow().root().sidebar();
    ASSERT_NE(sidebar, nullptr);
    QStringList rows;
    for (int row = 0; row < sidebar->list().count(); ++row)
        rows << sidebar->list().item(row)->text();
    EXPECT_EQ(rows, (QStringList{"Overview", "Explorer", "Suggestions", "Duplicates", "Uninstall", "Cleanup",
                                 "Cleanup Review", "History", "", "Diagnostics"}));
    EXPECT_EQ(sidebar->list().item(5)->flags(), Qt::NoItemFlags);
    EXPECT_EQ(sidebar->list().item(1)->data(Qt::AccessibleDescriptionRole).toString(), "sidebar.explorer");

    sidebar->list().setCurrentRow(6);
    EXPECT_EQ(model.section(), AppSection::review);
    EXPECT_EQ(app->mainWindow().windowTitle(), "Cleanup Review — Sorvik");
    model.setSection(AppSection::diagnostics);
    EXPECT_EQ(sidebar->list().currentRow(), 9);
    EXPECT_EQ(sidebar->badge(AppSection::diagnostics), 0);
}

TEST_F(MainWindowTest, SidebarBadgesFollowTheReviewTheSuggestionsAndTheDuplicates) {
    makeOnboarded();
    auto& model = app->model();
    auto* sidebar = app->mainWindow().root().sidebar();
    ASSERT_NE(sidebar, nullptr);
    fixture.file("disk/Saved/report.pdf", 4000);
    scanAndWait(customScope("disk/Saved"));
    const auto& tree = *model.scan().tree();
    const auto file = tree.children(NodeID::root).at(0);
    ASSERT_EQ(file.name, "report.pdf");

    // Outside the user's home every scanned item is protected, and refused.
    model.addNodeToReview(file.id);
    ASSERT_TRUE(model.banners().current());
    EXPECT_EQ(model.banners().current()->message, "Protected items cannot be added to a cleanup review.");
    EXPECT_EQ(sidebar->badge(AppSection::review), 0);
    model.addToReview(testing::candidate(file.url), std::nullopt);
    EXPECT_EQ(model.banners().current()->message.toStdString(), "Added “report.pdf” to the cleanup review.");
    EXPECT_EQ(sidebar->badge(AppSection::review), 1);
    const auto candidate = model.cleanup().requests().at(0).candidate();
    model.suggestions().setDuplicateCandidates({candidate, candidate});
    EXPECT_EQ(sidebar->badge(AppSection::suggestions),
              static_cast<std::int64_t>(model.suggestions().candidates().size()) + 2);
    model.duplicates().setGroups({DuplicateGroup{.id = "a", .fileSize = 1, .copies = {}}});
    EXPECT_EQ(sidebar->badge(AppSection::duplicates), 1);
    EXPECT_EQ(sidebar->list().item(3)->text(), "Duplicates  1");

    model.cleanup().clear();
    model.suggestions().setDuplicateCandidates({});
    model.duplicates().setGroups({});
    EXPECT_EQ(sidebar->badge(AppSection::review), 0);
    EXPECT_EQ(sidebar->badge(AppSection::duplicates), 0);
    EXPECT_EQ(sidebar->list().item(3)->text(), "Duplicates");
}

// A new scan of another root has its own suggestions to come: the previous root's count goes from
// the sidebar as soon as the new session begins, while a new scan of the same root keeps it until
// its own suggestions replace it.
TEST_F(MainWindowTest, SuggestionBadgesOfAnotherRootGoWhenItsScanBegins) {
    // The fixture is the application's home: its caches are the user's own wherever it lies.
    FixtureBuilder home{"MainWindowBadges"};
    variables.set("HOME", home.root().string());
    home.file(".cache/pip/http/blob.bin", std::string(2 * 1024 * 1024, 'x'));
    home.file(".cache/thumbnails/large/a.png", std::string(2 * 1024 * 1024, 'x'));
    makeOnboarded();
    auto& model = app->model();
    auto* sidebar = app->mainWindow().root().sidebar();
    // The rule catalogue knows the home the process read first: run with other tests, an earlier one
    // may have read it before this test could set it.
    if (SystemPaths::realHomeURL() != PathUtilities::normalize(home.root().string()))
        GTEST_SKIP() << "the home folder was read before this test could set it; run the test alone";
    const auto scopeOf = [](const std::string& root) {
        return ScanScope::make(ScanScopeKind::custom, root, std::nullopt, false, false, {}, 0);
    };
    const auto scanWithSuggestions = [&](const std::string& root) {
        scanAndWait(scopeOf(root));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.suggestions().isComputing(); }, testing::patience));
    };
    scanWithSuggestions(home.path(".cache"));
    const auto count = sidebar->badge(AppSection::suggestions);
    ASSERT_GT(count, 0);

    std::vector<std::int64_t> atSessionStart;
    QObject::connect(&model.scan(), &ScanController::sessionChanged, sidebar, [&] {
        if (model.scan().session() && model.scan().session()->state == ScanSessionState::inProgress)
            atSessionStart.push_back(sidebar->badge(AppSection::suggestions));
    });
    scanWithSuggestions(home.path(".cache"));
    scanWithSuggestions(fixture.path("disk"));
    EXPECT_EQ(atSessionStart, (std::vector<std::int64_t>{count, 0}));
    EXPECT_EQ(sidebar->badge(AppSection::suggestions), 0);
}

// After a chosen folder, the toolbar's scan button scans that folder again, not the selected kind.
TEST_F(MainWindowTest, TheToolbarOffersTheRescanOfAChosenFolder) {
    makeOnboarded();
    auto& model = app->model();
    auto& button = app->mainWindow().scanButton();
    EXPECT_EQ(button.text(), "Scan " + QString::fromStdString(title(model.selectedScopeKind())));
    const auto waitForResults = [&](const std::function<void()>& start) {
        QSignalSpy results(&model.scan(), &ScanController::resultsChanged);
        start();
        while (model.scan().phase().isScanning() || results.isEmpty())
            ASSERT_TRUE(results.wait(10'000)) << "no result";
    };
    panel->answer = fixture.path("disk/Projects");
    waitForResults([&] { button.scopeMenu().findChild<QAction*>("scan.chooseFolder")->trigger(); });
    EXPECT_EQ(button.objectName(), "toolbarScanButton");
    EXPECT_EQ(button.text(), "Rescan \u201cProjects\u201d");
    EXPECT_EQ(testing::shownToolTip(button.toolTip()), button.text());
    EXPECT_EQ(button.accessibleName(), button.text());

    const auto first = model.scan().session()->id;
    waitForResults([&] { button.click(); });
    const auto& again = *model.scan().session();
    EXPECT_NE(again.id, first);
    EXPECT_EQ(again.scope.kind, ScanScopeKind::custom);
    EXPECT_EQ(again.scope.normalizedRootPath(), PathUtilities::normalize(fixture.path("disk/Projects")));
    EXPECT_EQ(panel->asked, 1) << "the rescan asks for no folder";
}

// How many pixels of the widget's place in the window differ between two pictures of it.
int changedPixels(const QImage& before, const QImage& after) {
    int changed = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            changed += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
    return changed;
}

// Tab goes round every control of the window: the sidebar, the toolbar's controls and those of the
// overview's cards, and each shows that it has the focus. Each control is shot in its place in the
// window with the focus and again after the focus left it: a ring along its edge makes the difference.
TEST_F(MainWindowTest, TabReachesTheSidebarTheToolbarAndTheCardsAndEachShowsItsFocus) {
    makeOnboarded();
    auto& window = app->mainWindow();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    scanAndWait(customScope("disk"));
    auto& model = app->model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.suggestions().isComputing(); }, testing::patience));
    for (const auto section : {AppSection::overview, AppSection::explorer}) {
        SCOPED_TRACE(rawValue(section));
        model.setSection(section);
        // The section's screen on show, with the controls looked for below.
        const QStringList controls = section == AppSection::overview
                                         ? QStringList{"reviewSuggestionsButton", "openExplorerButton"}
                                         : QStringList{"storageMap"};
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return std::ranges::all_of(controls, [&](const QString& name) {
                const auto* control = window.findChild<QWidget*>(name);
                return control && control->isVisible();
            });
        }));
        window.root().sidebar()->list().setFocus(Qt::MouseFocusReason);
        QStringList order;
        for (int press = 0; press < 80; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            auto* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            const auto name = focused->objectName().isEmpty() ? QString(focused->metaObject()->className())
                                                              : focused->objectName();
            order << name;
            SCOPED_TRACE(name.toStdString());
            EXPECT_TRUE(QTest::qWaitFor([&] { return app->focusRing().target() == focused; }));
            const QRect place(focused->mapTo(&window, QPoint(0, 0)), focused->size());
            const auto withFocus = window.grab(place).toImage();
            focused->clearFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return app->focusRing().target() == nullptr; }));
            const auto without = window.grab(place).toImage();
            // At least half the ring's outer edge.
            EXPECT_GE(changedPixels(withFocus, without), focused->width() + focused->height())
                << name.toStdString();
            focused->setFocus(Qt::TabFocusReason);
            if (focused == &window.root().sidebar()->list())
                break;
        }
        ASSERT_FALSE(order.isEmpty());
        EXPECT_EQ(order.back(), "sidebar.list") << order.join(", ").toStdString();
        for (const auto* control : {"toolbarScanButton"})
            EXPECT_TRUE(order.contains(control)) << control << ": " << order.join(", ").toStdString();
        if (section == AppSection::overview)
            for (const auto* control : {"reviewSuggestionsButton", "openExplorerButton"})
                EXPECT_TRUE(order.contains(control)) << control << ": " << order.join(", ").toStdString();
        else
            for (const auto* control : {"toolbarInspectorButton", "storageMap"})
                EXPECT_TRUE(order.contains(control)) << control << ": " << order.join(", ").toStdString();
    }
}

TEST_F(MainWindowTest, TheDetailColumnShowsTheSelectedSectionsScreen) {
    makeOnboarded();
    auto& model = app->model();
    auto* detail = app->mainWindow().root().detail();
    ASSERT_NE(detail, nullptr);
    for (const auto section : allAppSections) {
        model.setSection(section);
        EXPECT_EQ(detail->screen().objectName(), "screen." + QString::fromUtf8(rawValue(section)));
        EXPECT_EQ(detail->findChildren<QWidget*>(QRegularExpression("^screen\\."), Qt::FindDirectChildrenOnly)
                      .size(),
                  1);
    }
}

TEST_F(MainWindowTest, TheScopeFooterTellsWhatTheLastScanCovered) {
    makeOnboarded();
    auto& footer = app->mainWindow().root().sidebar()->footer();
    EXPECT_EQ(footer.headline(), "No scan yet");
    EXPECT_EQ(footer.detail(), "");
    EXPECT_FALSE(footer.showsProgress());

    scanAndWait(customScope("disk/Projects"));
    EXPECT_EQ(footer.headline(), "Projects");
    EXPECT_EQ(footer.detail(), "Scanned now");
    EXPECT_FALSE(footer.showsProgress());

    // A failure keeps the session on show.
    app->model().scan().setPhase(ScanPhase::failed("disk gone"));
    EXPECT_EQ(footer.headline(), "Projects");
}

// Both lines of the footer lie whole inside the window once a scan finished, in either appearance.
TEST_F(MainWindowTest, TheScopeFooterShowsBothLinesWhole) {
    makeOnboarded();
    auto& window = app->mainWindow();
    window.show();
    scanAndWait(customScope("disk/Projects"));
    auto& footer = window.root().sidebar()->footer();
    for (const auto* name : {"light", "dark"}) {
        SCOPED_TRACE(name);
        window.setPalette(name == std::string("dark") ? QPalette(QColor(40, 40, 40))
                                                      : QPalette(QColor(239, 239, 239)));
        QCoreApplication::processEvents();
        EXPECT_GE(footer.height(), footer.sizeHint().height());
        for (const auto* line : {"scopeFooter.headline", "scopeFooter.detail"}) {
            const auto* label = footer.findChild<QLabel*>(line);
            ASSERT_NE(label, nullptr) << line;
            EXPECT_FALSE(label->isHidden()) << line;
            const QRect inWindow(label->mapTo(&window, QPoint(0, 0)), label->size());
            EXPECT_TRUE(window.rect().contains(inWindow)) << line;
            EXPECT_GE(label->height(), label->sizeHint().height()) << line;
        }
    }
}

// The colours of the opaque pixels of an icon drawn at the size.
QSet<QRgb> inkOf(const QIcon& icon, int size) {
    QSet<QRgb> colours;
    const auto image = icon.pixmap(size).toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() == 255)
                colours.insert(image.pixelColor(x, y).rgb());
    return colours;
}

// The toolbar's scan control and its menu draw their symbols in the text colours of the current
// appearance, as the sidebar does, whether it offers a scan or the cancel.
TEST_F(MainWindowTest, TheToolbarSymbolsFollowTheAppearance) {
    makeOnboarded();
    auto& window = app->mainWindow();
    auto& button = window.scanButton();
    QPalette dark(QColor(53, 53, 53), QColor(40, 40, 40));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, QColor(235, 235, 235));
    struct Case {
        const char* name;
        QPalette palette;
        bool scanning;
    };
    for (const auto& c : {Case{"dark", dark, false}, Case{"light", QPalette(QColor(239, 239, 239)), false},
                          Case{"dark while scanning", dark, true}}) {
        SCOPED_TRACE(c.name);
        app->model().scan().setPhase(c.scanning ? ScanPhase::scanning() : ScanPhase::idle());
        window.setPalette(c.palette);
        ASSERT_EQ(button.showsCancel(), c.scanning);
        EXPECT_EQ(inkOf(button.icon(), button.iconSize().width()),
                  QSet<QRgb>{button.palette().color(QPalette::ButtonText).rgb()});
        // A larger toolbar gets a symbol of its size, not a small one.
        EXPECT_EQ(button.icon().actualSize(QSize(24, 24)), QSize(24, 24));

        // The section controls beside it too.
        for (const auto* control : std::initializer_list<const QAbstractButton*>{
                 &window.modePicker().segment(ExplorerMode::map), &window.filterMenu(), &window.sortMenu()})
            EXPECT_EQ(inkOf(control->icon(), control->iconSize().width()),
                      QSet<QRgb>{control->palette().color(QPalette::ButtonText).rgb()})
                << control->objectName().toStdString();
        const auto& inspector = window.inspectorToggle();
        EXPECT_EQ(inkOf(inspector.icon(), 24),
                  QSet<QRgb>{window.toolbar().palette().color(QPalette::ButtonText).rgb()});

        auto& menu = button.scopeMenu();
        menu.setPalette(c.palette);
        emit menu.aboutToShow();
        for (const auto* name : {"scan.home", "scan.chooseFolder"}) {
            const auto* item = menu.findChild<QAction*>(name);
            ASSERT_NE(item, nullptr) << name;
            EXPECT_EQ(inkOf(item->icon(), 16), QSet<QRgb>{c.palette.color(QPalette::WindowText).rgb()})
                << name;
        }
    }
}

TEST_F(MainWindowTest, TheToolbarFollowsTheSectionAndTheScanPhase) {
    make();
    auto& window = app->mainWindow();
    auto& model = app->model();
    EXPECT_TRUE(window.toolbar().isHidden()) << "onboarding has no toolbar";
    completeOnboarding();
    EXPECT_FALSE(window.toolbar().isHidden());

    for (const auto section : allAppSections) {
        SCOPED_TRACE(rawValue(section));
        model.setSection(section);
        EXPECT_EQ(window.inspectorToggle().isVisible(), supportsInspector(section));
        EXPECT_EQ(window.modePickerItem().isVisible(), section == AppSection::explorer);
        EXPECT_EQ(window.filterMenuItem().isVisible(), section == AppSection::explorer);
        EXPECT_EQ(window.sortMenuItem().isVisible(), section == AppSection::suggestions);
    }
    // The section controls work on the model's own controllers.
    model.setSection(AppSection::explorer);
    window.modePicker().segment(ExplorerMode::list).click();
    EXPECT_EQ(model.explorer().mode(), ExplorerMode::list);
    model.explorer().setHighlightedFamilies({FileCategory::logs});
    EXPECT_EQ(window.filterMenu().symbolName(), "line.3.horizontal.decrease.circle.fill");
    model.suggestions().setSortOrder(SuggestionSortOrder::risk);
    EXPECT_TRUE(window.sortMenu().sortMenu().findChild<QAction*>("sortOrder.risk")->isChecked());

    auto& scan = window.scanButton();
    EXPECT_EQ(scan.objectName(), "toolbarScanButton");
    EXPECT_EQ(scan.text(), "Scan " + QString::fromStdString(title(model.selectedScopeKind())));
    EXPECT_EQ(testing::shownToolTip(scan.toolTip()), scan.text());
    QStringList items;
    for (const auto* item : scan.scopeMenu().actions())
        items << (item->isSeparator() ? "-" : item->objectName());
    // Only kinds whose folder exists on this machine are offered.
    QStringList expected;
    for (const auto kind :
         {ScanScopeKind::home, ScanScopeKind::desktop, ScanScopeKind::documents, ScanScopeKind::downloads,
          ScanScopeKind::library, ScanScopeKind::developer, ScanScopeKind::applications})
        if (std::filesystem::is_directory(*defaultRootURL(kind, model.environment().homeDirectory)))
            expected << "scan." + QString::fromUtf8(rawValue(kind));
    expected << "-"
             << "scan.startupDisk"
             << "-"
             << "scan.chooseFolder";
    EXPECT_EQ(items, expected);

    model.scan().setPhase(ScanPhase::scanning());
    EXPECT_TRUE(scan.showsCancel());
    EXPECT_EQ(scan.text(), "Cancel Scan");
    scan.click(); // no run: nothing happens
    EXPECT_TRUE(model.scan().phase().isScanning());
    model.scan().setPhase(ScanPhase::idle());
    EXPECT_FALSE(scan.showsCancel());
}

TEST_F(MainWindowTest, OneInspectorFlagServesExplorerAndSuggestions) {
    makeOnboarded();
    auto& model = app->model();
    auto& detail = *app->mainWindow().root().detail();
    auto& toggle = app->mainWindow().inspectorToggle();
    EXPECT_EQ(detail.inspector(), nullptr) << "the overview has no inspector";

    model.setSection(AppSection::explorer);
    ASSERT_NE(detail.inspector(), nullptr);
    toggle.trigger();
    EXPECT_FALSE(model.showInspector());
    EXPECT_EQ(detail.inspector(), nullptr);
    model.setSection(AppSection::suggestions);
    EXPECT_EQ(detail.inspector(), nullptr);

    toggle.trigger();
    model.setSection(AppSection::overview);
    EXPECT_EQ(detail.inspector(), nullptr);
    EXPECT_TRUE(model.showInspector());
    model.setSection(AppSection::explorer);
    EXPECT_NE(detail.inspector(), nullptr);
}

TEST(ScopeFooterRelativeDate, NamesTheMomentRelativeToNow) {
    const auto now = Date::fromUnixSeconds(1'800'000'000);
    const struct {
        double secondsAgo;
        const char* expected;
    } cases[] = {
        {0, "now"},
        {59, "now"},
        {60, "1 minute ago"},
        {300, "5 minutes ago"},
        {7200, "2 hours ago"},
        {86400, "yesterday"},
        {3 * 86400, "3 days ago"},
        {14 * 86400, "2 weeks ago"},
        {90 * 86400, "3 months ago"},
        {800 * 86400, "2 years ago"},
        {-2 * 86400, "in 2 days"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(ScopeFooter::relativeDate(now.adding(-test.secondsAgo), now), test.expected)
            << test.secondsAgo;
}

} // namespace
} // namespace sorvik

// The application as a user starts it for the end-to-end tests: the live composition with scripted
// panels, past onboarding, the main window open.
#pragma once

#include "FuturesForTests.hpp"
#include "ScriptedFilePanel.hpp"
#include "ScriptedFolderPanel.hpp"
#include "Sorvik/App/ScanToolbarButtons.hpp"
#include "Sorvik/App/SorvikApp.hpp"
#include "Sorvik/Services/RecordingAnnouncer.hpp"

#include <QAction>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>

namespace sorvik::testing {

inline std::unique_ptr<SorvikApp>
launchedApp(std::shared_ptr<FolderPanel> panel = std::make_shared<ScriptedFolderPanel>()) {
    auto app = std::make_unique<SorvikApp>(AppEnvironment::live(LaunchOptions{}, ReleaseConfiguration{}),
                                           std::make_shared<RecordingAnnouncer>(), std::move(panel),
                                           std::make_shared<ScriptedFilePanel>());
    app->model().settings().update([](UserSettings& settings) { settings.hasCompletedOnboarding = true; });
    app->openWindow("main");
    return app;
}

// Scans the folder through the toolbar's "choose a folder" command, answered by the panel, and waits
// for the results. Without the command, or when the scan does not finish, the test stops there.
inline void scanChosenFolder(SorvikApp& app, ScriptedFolderPanel& panel, const std::string& folder) {
    auto* button = app.mainWindow().findChild<ScanToolbarButtons*>("toolbarScanButton");
    auto* choose = button ? button->scopeMenu().findChild<QAction*>("scan.chooseFolder") : nullptr;
    if (!choose)
        throw std::runtime_error("the toolbar offers no folder to choose");
    panel.answer = folder;
    QSignalSpy results(&app.model().scan(), &ScanController::resultsChanged);
    choose->trigger();
    while (app.model().scan().phase().isScanning() || results.isEmpty())
        if (!results.wait(30'000))
            throw std::runtime_error("the scan did not finish");
}

// The main window's first screen of the type, once it shows. Without one the test fails and stops
// there: the exception ends the test body.
template <class View> View& shownScreen(SorvikApp& app) {
    View* found = nullptr;
    if (!eventually([&] { return (found = app.mainWindow().findChild<View*>()) != nullptr; }))
        throw std::runtime_error(std::string("the main window shows no ") +
                                 View::staticMetaObject.className());
    return *found;
}

} // namespace sorvik::testing

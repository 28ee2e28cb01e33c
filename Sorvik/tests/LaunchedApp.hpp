// The application as a user starts it for the end-to-end tests: the live composition with scripted
// panels, past onboarding, the main window open.
#pragma once

#include "FuturesForTests.hpp"
#include "ScriptedFilePanel.hpp"
#include "ScriptedFolderPanel.hpp"
#include "Sorvik/App/SorvikApp.hpp"
#include "Sorvik/Services/RecordingAnnouncer.hpp"

#include <gtest/gtest.h>
#include <memory>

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

// The main window's first screen of the type, once it shows.
template <class View> View& shownScreen(SorvikApp& app) {
    View* found = nullptr;
    EXPECT_TRUE(eventually([&] { return (found = app.mainWindow().findChild<View*>()) != nullptr; }));
    return *found;
}

} // namespace sorvik::testing

// The application launched over a scan of a home made by `build`, scanned as an unprivileged user
// into the store it restores at launch, and shown in the explorer.
#pragma once

#include "LaunchedApp.hpp"
#include "Sorvik/App/MainWindow.hpp"
#include "Sorvik/App/SorvikApp.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"
#include "UnreadableScan.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

namespace sorvik::testing {

template <SampleHome (*build)(FixtureBuilder&, Date)> struct RestoredScanLaunch : ::testing::Test {
    const IcuDefaults icu{"en_US", "UTC"};
    FixtureBuilder fixture;
    ScopedEnvironment variables;
    std::unique_ptr<SorvikApp> application;
    std::string home;

    explicit RestoredScanLaunch(const char* name) : fixture(name) {}

    void SetUp() override {
        for (const auto* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            variables.set(name, fixture.path(name));
        variables.set("APP_SANDBOX_CONTAINER_ID", std::nullopt);
        home = build(fixture, Date::now()).home().string();
        variables.set("HOME", home);
        ASSERT_TRUE(storeScanAsUnprivilegedUser(home));
        application = launchedApp();
        ASSERT_TRUE(eventually([&] { return application->model().scan().tree() != nullptr; }));
        application->model().setSection(AppSection::explorer);
    }

    MainWindow& window() { return application->mainWindow(); }
    NodeID node(std::string_view relative) {
        return *application->model().scan().tree()->nodeIDForPath(home + "/" + std::string(relative));
    }
};

} // namespace sorvik::testing

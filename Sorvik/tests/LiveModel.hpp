// An application model over the live composition in a test's own XDG folders, outside the sandbox,
// with a small folder to scan.
#pragma once

#include "ScriptedFilePanel.hpp"
#include "ScriptedFolderPanel.hpp"
#include "Sorvik/App/AppModel.hpp"
#include "Sorvik/Services/RecordingAnnouncer.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace sorvik::testing {

class LiveModel {
public:
    // `home`, when given, is the application's home instead of the user's: what lies in it is judged
    // as the user's own wherever the fixture lies.
    explicit LiveModel(const std::string& name, ReleaseConfiguration configuration = {},
                       const std::optional<std::string>& home = std::nullopt)
        : fixture_(name), configuration_(std::move(configuration)) {
        // The system's data folders stay: the symbols come from its icon theme.
        for (const auto* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            variables_.set(variable, fixture_.path(variable));
        if (home)
            variables_.set("HOME", *home);
        variables_.set("APP_SANDBOX_CONTAINER_ID", std::nullopt);
        fixture_.file("disk/Projects/app/main.c", std::string(5000, 'x'));
        fixture_.file("disk/Music/song.mp3", 20000);
        restart();
    }

    AppModel& model() { return *model_; }
    ScanController& scan() { return model_->scan(); }
    FixtureBuilder& fixture() { return fixture_; }
    ScanSessionRepository& repository() { return *environment_->scanRepository; }

    // A new model over the same folders, as at the next launch; nothing is restored yet.
    void restart() {
        model_.reset();
        environment_.reset();
        environment_ = AppEnvironment::live(LaunchOptions{}, configuration_);
        model_ = std::make_unique<AppModel>(*environment_, std::make_shared<RecordingAnnouncer>(),
                                            std::make_shared<ScriptedFolderPanel>(),
                                            std::make_shared<ScriptedFilePanel>());
    }

    // Scans the small folder and waits until the scan has finished.
    void scanDisk() { scanFolder(fixture_.path("disk"), "Disk"); }

    // Every file its own node unless files below `retentionThreshold` bytes are to be grouped.
    void scanFolder(const std::string& path, const std::string& name, std::int64_t retentionThreshold = 0) {
        QSignalSpy results(&scan(), &ScanController::resultsChanged);
        model_->performScan(
            ScanScope::make(ScanScopeKind::custom, path, name, false, false, {}, retentionThreshold));
        while (scan().phase().isScanning() || results.isEmpty())
            ASSERT_TRUE(results.wait(20'000)) << "no result";
    }

private:
    FixtureBuilder fixture_;
    ScopedEnvironment variables_;
    ReleaseConfiguration configuration_;
    std::unique_ptr<const AppEnvironment> environment_;
    std::unique_ptr<AppModel> model_;
};

} // namespace sorvik::testing

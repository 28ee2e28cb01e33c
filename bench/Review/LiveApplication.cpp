/*
 * Builds the whole application model for a benchmark and lends its parts to screens as one
 * explorer context, with data and configuration kept in a named fixture.
 */
#include "Review/LiveApplication.hpp"

#include "Sorvik/Services/RecordingAnnouncer.hpp"
#include "Sorvik/tests/ScriptedFilePanel.hpp"
#include "Sorvik/tests/ScriptedFolderPanel.hpp"

#include <cstdlib>

namespace sorvik::bench {

LiveApplication::LiveApplication(const std::string& name) : fixture_(name) {
    // These must be set before the live environment is made below, so that anything it reads from
    // them points into the fixture. The change holds for the whole process.
    for (const auto* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        ::setenv(variable, fixture_.path(variable).c_str(), 1);
    ::unsetenv("APP_SANDBOX_CONTAINER_ID");
    environment_ = AppEnvironment::live(LaunchOptions{}, ReleaseConfiguration{});
    model_ = std::make_unique<AppModel>(*environment_, std::make_shared<RecordingAnnouncer>(),
                                        std::make_shared<ScriptedFolderPanel>(),
                                        std::make_shared<ScriptedFilePanel>());
    actions_ = std::make_unique<testing::RecordingAppActions>(model_->explorer());
}

ExplorerContext LiveApplication::context() {
    return {model_->explorer(), model_->scan(), model_->settings(), model_->cleanup(), workspace_, *actions_};
}

} // namespace sorvik::bench

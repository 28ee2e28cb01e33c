// The application's model over the live composition in a benchmark's own XDG folders, with
// recording desktop and model actions for the screens made over it.
#pragma once

#include "Sorvik/App/AppModel.hpp"
#include "Sorvik/Explorer/ExplorerContext.hpp"
#include "Sorvik/Services/RecordingWorkspaceActions.hpp"
#include "Sorvik/tests/RecordingAppActions.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <memory>
#include <string>

namespace sorvik::bench {

class LiveApplication {
public:
    explicit LiveApplication(const std::string& name);

    AppModel& model() { return *model_; }
    FixtureBuilder& fixture() { return fixture_; }
    ExplorerContext context();

private:
    FixtureBuilder fixture_;
    std::unique_ptr<const AppEnvironment> environment_;
    std::unique_ptr<AppModel> model_;
    RecordingWorkspaceActions workspace_;
    std::unique_ptr<testing::RecordingAppActions> actions_;
};

} // namespace sorvik::bench

// The screens over an application model, given what the detail column gives them, for tests that
// build one on its own.
#pragma once

#include "Sorvik/App/AppModel.hpp"
#include "Sorvik/Scan/DiagnosticsView.hpp"
#include "Sorvik/Scan/OverviewView.hpp"

#include <memory>

namespace sorvik::testing {

inline std::unique_ptr<OverviewView> overviewOver(AppModel& model, bool reduceMotion) {
    return std::make_unique<OverviewView>(
        model.scan(), model.suggestions(), model.links(), model,
        [&model] { return model.shouldShowSupportCard(); }, reduceMotion);
}

inline std::unique_ptr<DiagnosticsView> diagnosticsOver(AppModel& model) {
    return std::make_unique<DiagnosticsView>(model.scan(), model.knowledge(), model.cleanup(),
                                             model.permissions(), model.settings(), model.environment(),
                                             model.banners());
}

} // namespace sorvik::testing

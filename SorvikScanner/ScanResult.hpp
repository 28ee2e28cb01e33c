// What a finished scan run hands back: the final session record, the issue samples, and the
// description of the last database write that failed, if any, shown as a warning.
#pragma once

#include "SorvikCore/ScanIssue.hpp"
#include "SorvikCore/ScanSession.hpp"

#include <optional>
#include <string>
#include <vector>

namespace sorvik {

struct ScanResult {
    ScanSession session;
    std::vector<ScanIssue> issues;
    std::optional<std::string> persistenceError;

    friend bool operator==(const ScanResult&, const ScanResult&) = default;
};

} // namespace sorvik

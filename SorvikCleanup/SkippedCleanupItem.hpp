// A request the plan will not move, and why.
#pragma once

#include "SorvikCleanup/CleanupRequestItem.hpp"
#include "SorvikCleanup/CleanupSkipReason.hpp"

#include <string>

namespace sorvik {

struct SkippedCleanupItem {
    CleanupRequestItem request;
    CleanupSkipReason reason;

    const std::string& id() const { return request.id(); }

    friend bool operator==(const SkippedCleanupItem&, const SkippedCleanupItem&) = default;
};

} // namespace sorvik

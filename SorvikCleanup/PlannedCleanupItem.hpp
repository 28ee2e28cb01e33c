// A request the plan will move, with the warnings the review shows beside it.
#pragma once

#include "SorvikCleanup/CleanupRequestItem.hpp"

#include <string>
#include <vector>

namespace sorvik {

struct PlannedCleanupItem {
    CleanupRequestItem request;
    std::vector<std::string> warnings; // in the order of the warning rules

    const std::string& id() const { return request.id(); }

    friend bool operator==(const PlannedCleanupItem&, const PlannedCleanupItem&) = default;
};

} // namespace sorvik

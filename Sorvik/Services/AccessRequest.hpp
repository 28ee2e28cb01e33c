// A pending question to the user: Sorvik needs a folder grant before it can scan this scope.
#pragma once

#include "SorvikCore/ScanScope.hpp"
#include "SorvikCore/Uuid.hpp"

namespace sorvik {

struct AccessRequest {
    Uuid id; // new for every request
    ScanScope scope;

    friend bool operator==(const AccessRequest&, const AccessRequest&) = default;
};

} // namespace sorvik

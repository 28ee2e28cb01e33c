/*
 * Reads and clears the active flag under one mutex, so any thread may call either.
 */
#include "SorvikScanner/SecurityScopedAccess.hpp"

namespace sorvik {

bool SecurityScopedAccess::isActive() const {
    const std::lock_guard lock(mutex_);
    return active_;
}

void SecurityScopedAccess::stop() {
    const std::lock_guard lock(mutex_);
    active_ = false;
}

} // namespace sorvik

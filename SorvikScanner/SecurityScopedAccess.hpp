// The handle of one started access to a folder, shared by reference and stopped once: by `stop`
// from any thread, or when the last holder lets it go. Outside the sandbox, and on a system whose
// folders need no entering, the access is bookkeeping only.
#pragma once

#include <mutex>
#include <string>

namespace sorvik {

class SecurityScopedAccess {
public:
    // `url` is the granted folder that was entered, or the location itself when nothing was.
    SecurityScopedAccess(std::string url, bool active) : url_(std::move(url)), active_(active) {}
    SecurityScopedAccess(const SecurityScopedAccess&) = delete;
    SecurityScopedAccess& operator=(const SecurityScopedAccess&) = delete;

    const std::string& url() const { return url_; }
    bool isActive() const;

    // Ends the access; harmless to repeat.
    void stop();

private:
    const std::string url_;
    mutable std::mutex mutex_;
    bool active_;
};

} // namespace sorvik

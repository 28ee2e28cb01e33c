// One running Sorvik per user: an exclusive flock on a lock file in the data folder, held for as
// long as the object lives. The kernel drops it when the process ends, however it ends, so a crash
// leaves nothing stale behind.
#pragma once

#include "SorvikCore/UniqueFd.hpp"

#include <optional>
#include <string>

namespace sorvik {

class InstanceLock {
public:
    static constexpr const char* fileName = "Sorvik.lock";

    // The lock file in the data folder, which is prepared private to the user first.
    static std::string defaultPath();

    // Takes the lock without waiting; none while another instance holds it. The file is created
    // (mode 0600) when missing and never followed as a link. Throws std::system_error when it cannot
    // be opened or locked.
    static std::optional<InstanceLock> acquire(const std::string& path);

    const std::string& path() const { return path_; }

private:
    InstanceLock(std::string path, UniqueFd fd) : path_(std::move(path)), fd_(std::move(fd)) {}

    std::string path_;
    UniqueFd fd_;
};

} // namespace sorvik

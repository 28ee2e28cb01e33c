// Runs a check in a child process with a mount namespace of its own, where it may mount a tmpfs
// without touching the machine's mounts.
#pragma once

#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sorvik::testing {

// What a check in its own mount namespace returns when the namespace or a mount was refused.
constexpr int cannotMount = 77;

// The check's result is the child's exit status.
inline int inOwnMountNamespace(const std::function<int()>& check) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(cannotMount);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

} // namespace sorvik::testing

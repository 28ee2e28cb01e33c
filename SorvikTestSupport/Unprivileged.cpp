/*
 * Forks a child that gives up root, runs the check and exits with its result, which the parent
 * collects; a caller without root skips the fork.
 */
#include "SorvikTestSupport/Unprivileged.hpp"

#include <cerrno>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sorvik::unprivileged {

int run(const std::function<int()>& check) {
    if (::geteuid() != 0)
        return check();
    const pid_t child = ::fork();
    if (child < 0)
        return failedToRun;
    // The child leaves by _exit, so destructors and exit handlers copied from the parent do not
    // run twice.
    if (child == 0) {
        // Groups first: after setuid the process may no longer change them.
        if (::setgroups(0, nullptr) != 0 || ::setgid(userID) != 0 || ::setuid(userID) != 0 ||
            ::geteuid() == 0)
            ::_exit(failedToRun);
        ::_exit(check() & 0xFF);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return failedToRun;
    return WIFEXITED(status) ? WEXITSTATUS(status) : failedToRun;
}

} // namespace sorvik::unprivileged

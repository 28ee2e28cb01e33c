// Runs a write in a child process that the kernel kills once the write goes past a few bytes, as
// a crash between writing the new bytes and putting them in place would leave things.
#pragma once

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sorvik {

// True when the child died of the file-size signal, that is in the middle of its write.
inline bool crashesWhileWriting(const std::function<void()>& write, rlim_t allowedBytes = 8) {
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit size{allowedBytes, allowedBytes};
        ::setrlimit(RLIMIT_FSIZE, &size);
        write();
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

} // namespace sorvik

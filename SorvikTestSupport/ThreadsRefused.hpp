// Refuses every new thread of this process's user while it lives, by its soft process limit, so that
// a test reaches the failure of a thread that cannot be started; puts the limit back after. Root
// ignores the limit: use it as an unprivileged user.
#pragma once

#include <sys/resource.h>

namespace sorvik::testing {

class ThreadsRefused {
public:
    ThreadsRefused() {
        ::getrlimit(RLIMIT_NPROC, &saved_);
        auto none = saved_;
        none.rlim_cur = 0;
        applied_ = ::setrlimit(RLIMIT_NPROC, &none) == 0;
    }
    ~ThreadsRefused() { ::setrlimit(RLIMIT_NPROC, &saved_); }
    ThreadsRefused(const ThreadsRefused&) = delete;
    ThreadsRefused& operator=(const ThreadsRefused&) = delete;

    bool applied() const { return applied_; }

private:
    rlimit saved_{};
    bool applied_ = false;
};

} // namespace sorvik::testing

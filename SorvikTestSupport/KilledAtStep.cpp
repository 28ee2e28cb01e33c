/*
 * Forks a child for the work and follows its threads with ptrace from one system call to the next.
 * run() lets the child start the work only once tracing is set up; trace() then counts the entries
 * that isStep() accepts, over all threads together, and kills the child at the requested one. The
 * waits in trace() take a report from any child of the calling process, so no other child whose
 * end matters may be running meanwhile.
 */
#include "SorvikTestSupport/KilledAtStep.hpp"

#include <cerrno>
#include <csignal>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sorvik::killedAtStep {

namespace {

constexpr int cannotTraceStatus = 77;

bool isStep(unsigned long long call) {
    switch (call) {
    case SYS_rename:
    case SYS_renameat:
    case SYS_renameat2:
    case SYS_link:
    case SYS_linkat:
    case SYS_unlink:
    case SYS_unlinkat:
    case SYS_fsync:
    case SYS_fdatasync:
        return true;
    default:
        return false;
    }
}

bool entersStep(pid_t thread) {
    __ptrace_syscall_info info{};
    // A call stops the thread twice, at entry and at exit; only the entry counts, so one rename is
    // one step.
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, thread, sizeof info, &info) <= 0)
        return false;
    return info.op == PTRACE_SYSCALL_INFO_ENTRY && isStep(info.entry.nr);
}

int waitForAny(int& status) {
    for (;;) {
        const pid_t thread = ::waitpid(-1, &status, __WALL);
        if (thread >= 0 || errno != EINTR)
            return thread;
    }
}

// Every thread of the child reports its end to the tracer; the child's own report comes last.
void reap(pid_t child) {
    int status = 0;
    for (pid_t thread; (thread = waitForAny(status)) >= 0;)
        if (thread == child && (WIFEXITED(status) || WIFSIGNALED(status)))
            return;
}

Ending trace(pid_t child, int step) {
    int count = 0;
    for (int status = 0;;) {
        const pid_t thread = waitForAny(status);
        if (thread < 0)
            return Ending::failed;
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            if (thread != child)
                continue;
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Ending::finished : Ending::failed;
        }
        int signal = WSTOPSIG(status);
        // PTRACE_O_TRACESYSGOOD adds 0x80 to the SIGTRAP of a system-call stop, which gives 133
        // and tells it from a real SIGTRAP. Signals not set to 0 below are handed on to the
        // thread.
        if (signal == (SIGTRAP | 0x80)) {
            if (entersStep(thread) && ++count == step) {
                ::kill(child, SIGKILL);
                reap(child);
                return Ending::killed;
            }
            signal = 0;
        } else if (status >> 16 != 0 || signal == SIGSTOP) {
            // A new thread's first stop, or the stop that reports its creation.
            signal = 0;
        }
        ::ptrace(PTRACE_SYSCALL, thread, nullptr, signal);
    }
}

} // namespace

Ending run(const std::function<void()>& work, int step) {
    const pid_t child = ::fork();
    if (child < 0)
        return Ending::failed;
    if (child == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(cannotTraceStatus);
        ::raise(SIGSTOP);
        work();
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return Ending::failed;
    if (WIFEXITED(status))
        return WEXITSTATUS(status) == cannotTraceStatus ? Ending::cannotTrace : Ending::failed;
    // Options can be set only while the child is stopped, hence its SIGSTOP. TRACECLONE brings new
    // threads under the trace, and EXITKILL ends the child if the tracer dies.
    if (::ptrace(PTRACE_SETOPTIONS, child, nullptr,
                 PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACECLONE | PTRACE_O_EXITKILL) != 0) {
        ::kill(child, SIGKILL);
        reap(child);
        return Ending::cannotTrace;
    }
    ::ptrace(PTRACE_SYSCALL, child, nullptr, 0);
    return trace(child, step);
}

} // namespace sorvik::killedAtStep

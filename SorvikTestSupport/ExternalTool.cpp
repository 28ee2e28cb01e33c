/*
 * Starts a program with fork and execvp, collects both output streams through one pipe, then waits
 * for the child and turns its wait status into a Result.
 */
#include "SorvikTestSupport/ExternalTool.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sorvik::externalTool {

Result run(const std::vector<std::string>& arguments) {
    if (arguments.empty())
        return {};
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0)
        return {};
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ::dup2(nothing, STDIN_FILENO);
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(output[1], STDERR_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(output[1]);
    Result result;
    char buffer[4096];
    // Reading ends when the last write end closes, which is why the parent closes its own copy
    // first. It has to come before waitpid: a child that fills the pipe would otherwise block
    // while the parent waits for it.
    for (ssize_t count; (count = ::read(output[0], buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, static_cast<std::size_t>(count));
    ::close(output[0]);
    if (child < 0)
        return result;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace sorvik::externalTool

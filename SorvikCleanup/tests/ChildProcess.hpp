// Checks that need a process of their own: a tool run without a shell, and a check in a mount
// namespace of its own (SorvikTestSupport's), where it may mount a tmpfs without touching the
// machine's mounts.
#pragma once

#include "SorvikTestSupport/OwnMountNamespace.hpp"

#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace sorvik::testing {

struct ToolResult {
    int status = -1;
    std::string output;
};

// Runs a program found on PATH with the given input, never through a shell.
inline ToolResult runTool(const std::vector<std::string>& arguments, const std::string& input = {}) {
    int toChild[2];
    int fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(toChild[0], STDIN_FILENO);
        ::dup2(fromChild[1], STDOUT_FILENO);
        ::close(toChild[1]);
        ::close(fromChild[0]);
        std::vector<char*> argv;
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    if (!input.empty() && ::write(toChild[1], input.data(), input.size()) < 0)
        ::close(toChild[1]);
    ::close(toChild[1]);
    ToolResult result;
    char buffer[4096];
    for (ssize_t count; (count = ::read(fromChild[0], buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, static_cast<std::size_t>(count));
    ::close(fromChild[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace sorvik::testing

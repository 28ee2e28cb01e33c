// Runs a system program for tests that compare Sorvik with the tools of the system (du, mkfs,
// mount) or need them to build a fixture: found on PATH, never through a shell.
#pragma once

#include <string>
#include <vector>

namespace sorvik::externalTool {

struct Result {
    // The exit status; -1 when the program could not be started or ended on a signal.
    int status = -1;
    // What it wrote, standard output and standard error together.
    std::string output;

    bool succeeded() const { return status == 0; }
};

// Runs the program with its arguments, no input, and waits for it.
Result run(const std::vector<std::string>& arguments);

} // namespace sorvik::externalTool

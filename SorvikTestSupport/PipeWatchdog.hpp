// Runs work that must never wait on a named pipe, for a test that stands pipes where the work opens
// files: a regression that waits on one fails the test instead of hanging it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sorvik::pipeWatchdog {

// Runs the work on a thread of its own; true when it ended by itself within a generous while
// (30 s). Past that the pipes are opened at both ends, without waiting, every 100 ms until the work
// ends, which lets go an open of the work that waits for a writer or a reader (a write of the work
// into a pipe so let go then meets no reader). Rethrows what the work throws.
bool endsByItself(const std::vector<std::string>& pipes, const std::function<void()>& work);

} // namespace sorvik::pipeWatchdog

// Runs a check as an unprivileged user, for tests that need a folder the process cannot read: as
// root every folder is readable, so the check runs in a child process that drops to the user
// "nobody" and reports through its exit status.
#pragma once

#include <functional>

namespace sorvik::unprivileged {

// The user and group the child drops to.
inline constexpr unsigned userID = 65534;

// The check's result (0 to 255). Without root the check runs in this process as it is. When the
// child cannot drop its privileges or ends abnormally, the result is `failedToRun`.
inline constexpr int failedToRun = 255;
int run(const std::function<int()>& check);

} // namespace sorvik::unprivileged

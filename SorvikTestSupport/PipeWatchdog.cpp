/*
 * Times work on a thread of its own and, once it is late, keeps opening the pipes it may be stuck
 * on until it ends.
 */
#include "SorvikTestSupport/PipeWatchdog.hpp"

#include "SorvikCore/UniqueFd.hpp"

#include <chrono>
#include <fcntl.h>
#include <future>

namespace sorvik::pipeWatchdog {

using namespace std::chrono_literals;

bool endsByItself(const std::vector<std::string>& pipes, const std::function<void()>& work) {
    auto done = std::async(std::launch::async, work);
    // Fixed before the loop, so work freed by the loop still counts as false; work done in time
    // causes no opens.
    const bool ended = done.wait_for(30s) == std::future_status::ready;
    while (done.wait_for(100ms) != std::future_status::ready)
        for (const auto& pipe : pipes) {
            // The reader first: a writer's open without waiting needs one.
            const UniqueFd reader(::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
            const UniqueFd writer(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        }
    done.get();
    return ended;
}

} // namespace sorvik::pipeWatchdog

/*
 * Drives a worker that runs callables on one thread of its own while the caller waits for the
 * outcome. A job's return value or exception comes back out of run, and the worker stays usable
 * after a throw. The last test has eight threads share one worker and uses unlocked counters
 * inside the jobs, so its checks depend on jobs running one at a time.
 */
#include "SorvikCore/SerialWorker.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace sorvik {
namespace {

// The names of this process's threads.
std::vector<std::string> threadNames() {
    std::vector<std::string> names;
    // Linux shows each thread of a process as a directory here, and its comm file holds the
    // thread's name.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names.push_back(name);
    }
    return names;
}

TEST(SerialWorker, GivesResultsAndExceptionsBackToTheCaller) {
    SerialWorker worker("Sorvik.Test");
    EXPECT_EQ(worker.run([] { return 6 * 7; }), 42);
    EXPECT_THROW(worker.run([] { throw std::runtime_error("failed"); }), std::runtime_error);
    EXPECT_EQ(worker.run([] { return std::string("still running"); }), "still running");
}

TEST(SerialWorker, RunsEveryJobOnItsOneNamedThread) {
    SerialWorker worker("Sorvik.LongerThanFifteen");
    const auto first = worker.run([] { return std::this_thread::get_id(); });
    EXPECT_NE(first, std::this_thread::get_id());
    EXPECT_EQ(worker.run([] { return std::this_thread::get_id(); }), first);
    const auto names = threadNames();
    // Linux keeps at most 15 bytes of a thread name, so the 24 characters given above are cut to
    // these 15.
    EXPECT_NE(std::find(names.begin(), names.end(), "Sorvik.LongerTh"), names.end());
}

TEST(SerialWorker, CallsFromManyThreadsNeverOverlap) {
    SerialWorker worker("Sorvik.Test");
    int inside = 0;
    int overlaps = 0;
    std::vector<int> order;
    std::vector<std::jthread> callers;
    for (int thread = 0; thread < 8; ++thread)
        callers.emplace_back([&, thread] {
            for (int call = 0; call < 200; ++call)
                worker.run([&] {
                    // A job that started while another was still inside would find the counter at
                    // 1 and count an overlap.
                    overlaps += inside++ != 0;
                    // Caller 3's call 17 is stored as 3017; dividing by 1000 gives back the
                    // caller, the remainder the call.
                    order.push_back(thread * 1000 + call);
                    --inside;
                });
        });
    // Destroying a jthread joins it, so every job is finished before the results are read.
    callers.clear();
    EXPECT_EQ(overlaps, 0);
    ASSERT_EQ(order.size(), 1600u);
    // Each caller's own calls arrive in the order it made them.
    std::vector<int> next(8, 0);
    for (const int value : order)
        EXPECT_EQ(value % 1000, next[value / 1000]++);
}

} // namespace
} // namespace sorvik

/*
 * Checks a repository that holds a single settings value, starting with the one given to the
 * constructor and replaced as a whole by each save. The first test follows that value through
 * saves and loads; the second reads and writes it from several threads to show that no reader gets
 * a mixture.
 */
#include "SorvikCore/InMemorySettingsRepository.hpp"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace sorvik {
namespace {

TEST(InMemorySettingsRepository, GivesTheConstructorsValueThenTheLastSaved) {
    UserSettings initial;
    initial.hasCompletedOnboarding = true;
    InMemorySettingsRepository repository(initial);
    EXPECT_EQ(repository.loadSettings(), initial);

    auto first = initial;
    first.sizeMode = SizeMode::logical;
    auto second = first;
    second.exclusions = {"/a"};
    repository.saveSettings(first);
    repository.saveSettings(second);
    EXPECT_EQ(repository.loadSettings(), second);

    // Loading hands out an independent copy, so changing it must not reach the stored settings.
    auto copy = repository.loadSettings();
    copy.exclusions.push_back("/b");
    EXPECT_EQ(repository.loadSettings(), second);
}

TEST(InMemorySettingsRepository, EachReaderSeesAWholeValue) {
    UserSettings a;
    // The two values differ in list length, list content and a flag, so a mixture would equal
    // neither.
    a.exclusions = std::vector<std::string>(50, "/a");
    UserSettings b;
    b.exclusions = std::vector<std::string>(80, "/b");
    b.crossVolumes = true;
    InMemorySettingsRepository repository(a);
    std::atomic<bool> torn = false;
    {
        // Declared in an inner block so that the threads are joined before the flag is read.
        std::vector<std::jthread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < 200; ++i) {
                    // Threads 0 and 2 write, alternating between the values, while 1 and 3 read.
                    if (t % 2 == 0) {
                        repository.saveSettings(i % 2 ? a : b);
                    } else {
                        const auto seen = repository.loadSettings();
                        if (seen != a && seen != b)
                            torn = true;
                    }
                }
            });
    }
    EXPECT_FALSE(torn);
}

} // namespace
} // namespace sorvik

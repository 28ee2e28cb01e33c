/*
 * Tests a writer that passes settings to a repository on another thread, using a repository whose
 * save blocks on a gate. The test waits until a save has entered, queues more behind it and then
 * opens the gate, so the overlap comes from signals and not from sleeps. The list of saves is read
 * without the mutex, so the writer is destroyed or flushed first.
 */
#include "SorvikPersistence/SettingsWriter.hpp"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace sorvik {
namespace {

// Holds each save until the test lets it through, and remembers what was saved.
class GatedRepository final : public SettingsRepository {
public:
    UserSettings loadSettings() override { return {}; }
    void saveSettings(const UserSettings& settings) override {
        std::unique_lock lock(mutex);
        entered = true;
        changed.notify_all();
        // The wait gives up the mutex, so the test thread can still take it to see entered and to
        // open the gate. Nothing closes the gate again, so later saves pass straight through.
        changed.wait(lock, [&] { return open; });
        saves.push_back(settings);
    }

    void waitUntilEntered() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return entered; });
    }
    void letThrough() {
        const std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool open = false;
    std::vector<UserSettings> saves;
};

UserSettings numbered(int number) {
    UserSettings settings;
    settings.exclusions = {"/" + std::to_string(number)};
    return settings;
}

TEST(SettingsWriter, ChangesWaitingBehindASlowWriteAreCoalescedIntoTheLast) {
    const auto repository = std::make_shared<GatedRepository>();
    {
        SettingsWriter writer(repository);
        writer.save(numbered(0));
        repository->waitUntilEntered();
        // The disk is busy with the first: these return at once and only the last is kept.
        for (int number = 1; number <= 50; ++number)
            writer.save(numbered(number));
        // Has to happen inside the block: the writer is destroyed at its end, and the held save
        // could not finish with the gate shut.
        repository->letThrough();
    }
    EXPECT_EQ(repository->saves, (std::vector<UserSettings>{numbered(0), numbered(50)}));
}

TEST(SettingsWriter, FlushWaitsForTheWriteAndNothingIsWrittenTwice) {
    const auto repository = std::make_shared<GatedRepository>();
    repository->letThrough();
    SettingsWriter writer(repository);
    writer.flush();
    EXPECT_TRUE(repository->saves.empty()) << "nothing handed over, nothing written";
    writer.save(numbered(7));
    writer.flush();
    EXPECT_EQ(repository->saves, std::vector<UserSettings>{numbered(7)});
}

} // namespace
} // namespace sorvik

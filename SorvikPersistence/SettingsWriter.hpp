// Saves the user's settings on a thread of its own, so that a change never waits for the disk (a
// settings file is replaced with two syncs). Changes that come faster than the disk takes them are
// coalesced: only the latest one waiting is written. None is lost: the destructor writes the last
// one before the thread ends.
#pragma once

#include "SorvikCore/SettingsRepository.hpp"
#include "SorvikCore/UserSettings.hpp"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace sorvik {

// Safe to call from any thread; one mutex guards the value waiting to be written.
class SettingsWriter {
public:
    static constexpr const char* threadName = "Sorvik.Settings";

    explicit SettingsWriter(std::shared_ptr<SettingsRepository> repository);
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;
    // Writes the value still waiting, then ends the thread.
    ~SettingsWriter() = default;

    // Returns at once; the value replaces any that is still waiting.
    void save(UserSettings settings);
    // Waits until every value handed over so far is written.
    void flush();

private:
    void loop(const std::stop_token& stop);

    std::shared_ptr<SettingsRepository> repository_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable_any written_;
    std::optional<UserSettings> waiting_;
    bool writing_ = false;
    // Last, so that it ends before the value it writes goes.
    std::jthread thread_;
};

} // namespace sorvik

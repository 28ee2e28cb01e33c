/*
 * Writes settings on a background thread, so `save` returns without waiting for the repository.
 * One slot, `waiting_`, carries them across: a newer save replaces one not yet taken, so of quick
 * saves A, B, C perhaps only C is written.
 */
#include "SorvikPersistence/SettingsWriter.hpp"

#include "SorvikCore/SorvikLog.hpp"

#include <exception>
#include <pthread.h>
#include <utility>

namespace sorvik {

// The thread may run `loop` at once, so the members it uses must be constructed before `thread_`.
SettingsWriter::SettingsWriter(std::shared_ptr<SettingsRepository> repository)
    : repository_(std::move(repository)), thread_([this](const std::stop_token& stop) { loop(stop); }) {}

void SettingsWriter::save(UserSettings settings) {
    {
        const std::lock_guard lock(mutex_);
        waiting_ = std::move(settings);
    }
    wake_.notify_one();
}

void SettingsWriter::flush() {
    std::unique_lock lock(mutex_);
    // Also returns after a failed write, which is logged and not retried.
    written_.wait(lock, [&] { return !waiting_ && !writing_; });
}

// A stop request ends the wait, but the thread leaves only with nothing left to write.
void SettingsWriter::loop(const std::stop_token& stop) {
    ::pthread_setname_np(::pthread_self(), threadName);
    for (;;) {
        UserSettings next;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, stop, [&] { return waiting_.has_value(); });
            if (!waiting_)
                return;
            next = *std::exchange(waiting_, std::nullopt);
            // Set under the lock that empties `waiting_`, or `flush` could return between taking
            // and writing.
            writing_ = true;
        }
        try {
            repository_->saveSettings(next);
        } catch (const std::exception& error) {
            SorvikLog::persistence.error(std::string("Settings not saved: ") + error.what());
        }
        {
            const std::lock_guard lock(mutex_);
            writing_ = false;
        }
        written_.notify_all();
    }
}

} // namespace sorvik

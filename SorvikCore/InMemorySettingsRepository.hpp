// The settings held in memory for the life of the object, behind one mutex.
#pragma once

#include "SorvikCore/SettingsRepository.hpp"

#include <mutex>

namespace sorvik {

class InMemorySettingsRepository final : public SettingsRepository {
public:
    explicit InMemorySettingsRepository(UserSettings initial) : state_(std::move(initial)) {}

    UserSettings loadSettings() override;
    void saveSettings(const UserSettings& settings) override;

private:
    std::mutex mutex_;
    UserSettings state_;
};

} // namespace sorvik

/*
 * Copies the whole settings value in or out under one mutex, so no caller sees a half-written one.
 */
#include "SorvikCore/InMemorySettingsRepository.hpp"

namespace sorvik {

UserSettings InMemorySettingsRepository::loadSettings() {
    const std::lock_guard lock(mutex_);
    return state_;
}

void InMemorySettingsRepository::saveSettings(const UserSettings& settings) {
    const std::lock_guard lock(mutex_);
    state_ = settings;
}

} // namespace sorvik

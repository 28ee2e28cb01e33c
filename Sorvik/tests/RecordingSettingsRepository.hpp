// A settings repository that remembers every save, so a test sees exactly what reached it.
#pragma once

#include "SorvikCore/SettingsRepository.hpp"

#include <vector>

namespace sorvik::testing {

class RecordingSettingsRepository final : public SettingsRepository {
public:
    explicit RecordingSettingsRepository(UserSettings stored = {}) : stored(std::move(stored)) {}
    UserSettings loadSettings() override { return stored; }
    // Called on the settings store's writer thread; read the fields after the store's flush.
    void saveSettings(const UserSettings& settings) override {
        stored = settings;
        saves.push_back(settings);
    }

    UserSettings stored;
    std::vector<UserSettings> saves;
};

} // namespace sorvik::testing

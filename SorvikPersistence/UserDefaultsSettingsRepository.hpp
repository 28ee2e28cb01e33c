// The user's settings kept in the user defaults as one JSON document, read anew on every call.
// One mutex makes each call atomic with respect to the others on the same object.
#pragma once

#include "SorvikCore/SettingsRepository.hpp"
#include "SorvikPersistence/StoredDocument.hpp"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

class UserDefaultsSettingsRepository final : public SettingsRepository {
public:
    static constexpr std::string_view storageKey = "Sorvik.UserSettings.v1";
    static constexpr std::size_t sizeLimit = 4 * 1024 * 1024;

    // `folder` is the user-defaults folder (UserDefaults::standardFolder in the application).
    explicit UserDefaultsSettingsRepository(const std::string& folder);

    // The default settings when nothing is stored, or when what is stored cannot be read; such a
    // file stays as it is until the next save moves it aside.
    UserSettings loadSettings() override;
    // Failures are logged, never reported: settings that cannot be encoded (a path that is not
    // UTF-8) or written leave the stored settings as they were.
    void saveSettings(const UserSettings& settings) override;

    // Where an unreadable settings file was moved before a save replaced it.
    std::optional<std::string> movedAsideFile();

private:
    std::optional<UserSettings> readStored();

    std::mutex mutex_;
    StoredDocument document_;
};

} // namespace sorvik

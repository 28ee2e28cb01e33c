/*
 * Loads and saves the settings as a whole, with the encoding done before the file is touched. A
 * load falls back to the defaults without changing the file, while a save reads the old file
 * merely to learn whether it is damaged and then replaces it. Both go through one private read,
 * which expects the caller to hold the lock.
 */
#include "SorvikPersistence/UserDefaultsSettingsRepository.hpp"

#include "SorvikCore/SorvikLog.hpp"
#include "SorvikPersistence/UserDefaults.hpp"

#include <system_error>

namespace sorvik {

UserDefaultsSettingsRepository::UserDefaultsSettingsRepository(const std::string& folder)
    : document_(UserDefaults::filePath(folder, storageKey), sizeLimit) {}

UserSettings UserDefaultsSettingsRepository::loadSettings() {
    const std::lock_guard lock(mutex_);
    return readStored().value_or(UserSettings::defaults());
}

void UserDefaultsSettingsRepository::saveSettings(const UserSettings& settings) {
    const std::lock_guard lock(mutex_);
    std::string bytes;
    try {
        // Text that is not UTF-8 throws here and ends the save early, so a damaged file is not
        // moved aside for settings that cannot be stored.
        bytes = Json(settings).dump();
    } catch (const Json::exception& error) {
        SorvikLog::persistence.error(std::string("Settings not saved: ") + error.what());
        return;
    }
    // Reading first finds a damaged file, which the write then moves aside instead of replacing.
    readStored();
    try {
        document_.write(bytes);
    } catch (const std::system_error& error) {
        SorvikLog::persistence.error("Settings not saved: " + SorvikLog::loggableError(error));
    }
}

std::optional<std::string> UserDefaultsSettingsRepository::movedAsideFile() {
    const std::lock_guard lock(mutex_);
    return document_.movedAside();
}

std::optional<UserSettings> UserDefaultsSettingsRepository::readStored() {
    const auto bytes = document_.read();
    if (!bytes)
        return std::nullopt;
    try {
        return json::parse(*bytes).get<UserSettings>();
    } catch (const DecodingError&) {
    } catch (const Json::exception&) {
    }
    document_.markDamaged();
    return std::nullopt;
}

} // namespace sorvik

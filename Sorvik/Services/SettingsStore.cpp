/*
 * Holds the settings in memory and passes effective changes to the writer and the path-logging
 * switch. A change replaces the value, emits settingsChanged and then calls persistIfChanged()
 * with the value from before.
 */
#include "Sorvik/Services/SettingsStore.hpp"

#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/SorvikLog.hpp"
#include "SorvikCore/Text.hpp"

#include <algorithm>
#include <utility>

namespace sorvik {

// Loading goes through the member repository_, which is declared first and so already set; the
// parameter has been moved from by then.
SettingsStore::SettingsStore(std::shared_ptr<SettingsRepository> repository, QObject* parent)
    : QObject(parent), repository_(std::move(repository)), settings_(repository_->loadSettings()),
      writer_(repository_) {
    SorvikLog::setDiagnosticPathLogging(settings_.diagnosticPathLogging);
}

void SettingsStore::setSettings(const UserSettings& settings) {
    if (settings == settings_)
        return;
    const auto previous = std::exchange(settings_, settings);
    emit settingsChanged();
    // Directly connected slots have run by now. If one changed the settings again, this saves the
    // newest value, because persistIfChanged() reads settings_.
    persistIfChanged(previous);
}

std::optional<std::string> SettingsStore::addExclusion(std::string_view path) {
    if (auto refusal = UserSettings::refusalOfEnteredPath(path))
        return refusal;
    auto normalized = PathUtilities::normalize(path);
    // With /Data/Old listed, entering /data/old adds nothing and emits no signal.
    const auto known = std::ranges::any_of(settings_.exclusions, [&](const std::string& entry) {
        return text::equalsIgnoringCase(entry, normalized);
    });
    if (!known)
        update([&](UserSettings& settings) { settings.exclusions.push_back(std::move(normalized)); });
    return std::nullopt;
}

void SettingsStore::removeExclusion(std::string_view path) {
    update([&](UserSettings& settings) { std::erase(settings.exclusions, path); });
}

void SettingsStore::persistIfChanged(const UserSettings& previous) {
    if (settings_ == previous)
        return;
    writer_.save(settings_);
    SorvikLog::setDiagnosticPathLogging(settings_.diagnosticPathLogging);
}

} // namespace sorvik

// The user's settings as the running application holds them: loaded once, read and changed by every
// screen, and handed on every effective change to a writer thread of its own, so the stored settings
// follow the ones in use without the screen waiting for the disk; the last change is written before
// the store is gone. Keeps the process-wide path-logging switch in step with its setting. Main
// thread only.
#pragma once

#include "SorvikCore/SettingsRepository.hpp"
#include "SorvikCore/UserSettings.hpp"
#include "SorvikPersistence/SettingsWriter.hpp"

#include <QObject>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

class SettingsStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(sorvik::UserSettings settings READ settings WRITE setSettings NOTIFY settingsChanged)

public:
    // Loads the stored settings and applies their path-logging switch; saves nothing.
    explicit SettingsStore(std::shared_ptr<SettingsRepository> repository, QObject* parent = nullptr);

    const UserSettings& settings() const { return settings_; }
    // An equal value is neither announced nor saved.
    void setSettings(const UserSettings& settings);

    // Changes fields in place: observers always hear of it; it is saved only when something changed.
    template <class Change> void update(Change&& change) {
        const auto previous = settings_;
        change(settings_);
        emit settingsChanged();
        persistIfChanged(previous);
    }

    // Appends the normalised path unless an entry already names it, letter case ignored. Gives the
    // reason when the path cannot be kept (settings hold only UTF-8); nothing changes then.
    std::optional<std::string> addExclusion(std::string_view path);
    // Removes every entry exactly equal to the path. Observers hear of it even when none matched.
    void removeExclusion(std::string_view path);

    // Waits until every change so far is stored.
    void flush() { writer_.flush(); }

signals:
    void settingsChanged();

private:
    void persistIfChanged(const UserSettings& previous);

    std::shared_ptr<SettingsRepository> repository_;
    UserSettings settings_;
    SettingsWriter writer_;
};

} // namespace sorvik

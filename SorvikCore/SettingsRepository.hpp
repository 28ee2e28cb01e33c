// Holds the user's one UserSettings value. Callable from any thread; never fails: an
// implementation that cannot read what it holds gives the default settings.
#pragma once

#include "SorvikCore/UserSettings.hpp"

namespace sorvik {

class SettingsRepository {
public:
    virtual ~SettingsRepository() = default;

    // The value last saved, or the implementation's starting value before any save.
    virtual UserSettings loadSettings() = 0;
    virtual void saveSettings(const UserSettings& settings) = 0;
};

} // namespace sorvik

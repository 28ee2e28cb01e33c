#include "SorvikUninstall/UninstallRefusal.hpp"

#include "SorvikCore/L10n.hpp"

namespace sorvik {

std::string UninstallRefusal::message() const {
    switch (which) {
    case Case::applicationIsRunning:
        return L10n::format(
            "uninstall.running",
            "%@ is running. Quit it first: removing an app's data while it is open can lose unsaved "
            "work and make the app write it all back.",
            {payload});
    case Case::protectedLocation:
        return payload;
    case Case::systemApplication:
        return L10n::string(
            "uninstall.system",
            "This app is part of the system or was installed by its package manager. Sorvik never "
            "removes system software \u2014 use your package manager instead.");
    }
    return {};
}

} // namespace sorvik

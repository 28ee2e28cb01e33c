// One application the user can choose to uninstall: on Linux, the desktop entry that starts it.
#pragma once

#include "SorvikCore/HashCombine.hpp"

#include <optional>
#include <string>

namespace sorvik {

struct InstalledApplication {
    std::string bundleIdentifier; // the desktop-file id
    std::string name;
    std::optional<std::string> version;
    std::string url; // the desktop entry's path, normalised

    InstalledApplication(std::string bundleIdentifier, std::string name, std::optional<std::string> version,
                         std::string_view url);

    // The normalised path: one application however it was reached.
    const std::string& id() const { return url; }

    // Part of the operating system rather than the user's choice: a "com.apple." identifier, a
    // bundle below "/System/", or an entry installed in a system location (/usr, /opt, /snap,
    // /var/lib/flatpak), where the system's package manager owns it.
    bool isSystemApplication() const;

    friend bool operator==(const InstalledApplication&, const InstalledApplication&) = default;
};

} // namespace sorvik

template <> struct std::hash<sorvik::InstalledApplication> {
    std::size_t operator()(const sorvik::InstalledApplication& application) const noexcept {
        return sorvik::hashValues(application.bundleIdentifier, application.name, application.version,
                                  application.url);
    }
};

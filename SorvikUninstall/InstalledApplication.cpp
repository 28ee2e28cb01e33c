/*
 * Builds application records with a normalised path and tells from the identifier and that path
 * whether one belongs to the system. The path test compares plain prefixes, so it relies on the
 * constructor's normalising.
 */
#include "SorvikUninstall/InstalledApplication.hpp"

#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/Text.hpp"

#include <array>

namespace sorvik {

namespace {

// Below these, files belong to the system's package manager or an administrator's install.
constexpr std::array<std::string_view, 5> systemLocations{"/System/", "/usr/", "/opt/", "/snap/",
                                                          "/var/lib/flatpak/"};

} // namespace

InstalledApplication::InstalledApplication(std::string bundleIdentifier, std::string name,
                                           std::optional<std::string> version, std::string_view url)
    : bundleIdentifier(std::move(bundleIdentifier)), name(std::move(name)), version(std::move(version)),
      url(PathUtilities::normalize(url)) {}

bool InstalledApplication::isSystemApplication() const {
    if (text::lowercased(bundleIdentifier).starts_with("com.apple."))
        return true;
    // The trailing slash in each location keeps the match to whole folder names:
    // "/opt/tool/a.desktop" is caught, "/optional/a.desktop" is not.
    for (const auto location : systemLocations)
        if (url.starts_with(location))
            return true;
    return false;
}

} // namespace sorvik

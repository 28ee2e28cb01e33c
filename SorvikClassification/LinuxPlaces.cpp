/*
 * Turns the folders named by the XDG variables and the home's user-dirs data into pattern anchors,
 * and appends them to the usual ones. Each value passes through anchorOf, which rejects it or
 * rewrites it, and then through add, which drops repeats. Since add only appends, the built-in
 * folder stays first in its list. The lists that result are expanded into pattern texts by under.
 */
#include "SorvikClassification/LinuxPlaces.hpp"

#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/UserDirectories.hpp"

#include <algorithm>
#include <optional>

namespace sorvik {

namespace {

// The anchor of a folder: "~/<relative>" inside the home, the path itself elsewhere.
std::optional<std::string> anchorOf(std::string_view folder, std::string_view home) {
    // Relative and empty values fail the leading-slash test.
    if (!folder.starts_with('/') || folder.find('*') != std::string_view::npos)
        return std::nullopt;
    const auto path = PathUtilities::normalize(folder);
    if (path == "/" || PathUtilities::isInside(home, path))
        return std::nullopt;
    // With home "/home/u", "/home/u/.c" becomes "~/.c", while "/data/c" stays absolute.
    if (const auto inside = PathUtilities::relativeComponents(path, home); inside && !inside->empty()) {
        std::string anchor = "~";
        for (const auto& component : *inside)
            anchor += "/" + component;
        return anchor;
    }
    return path;
}

void add(std::vector<std::string>& anchors, const std::optional<std::string>& anchor) {
    // A variable that merely restates the default, such as "~/.cache", adds nothing.
    if (anchor && std::find(anchors.begin(), anchors.end(), *anchor) == anchors.end())
        anchors.push_back(*anchor);
}

} // namespace

LinuxPlaces LinuxPlaces::of(std::string_view home, const Environment& environment) {
    const auto normalHome = PathUtilities::normalize(home);
    LinuxPlaces places;
    const std::pair<const char*, std::vector<std::string>*> variables[] = {
        {"XDG_CACHE_HOME", &places.cache},
        {"XDG_DATA_HOME", &places.data},
        {"XDG_CONFIG_HOME", &places.config},
        {"XDG_STATE_HOME", &places.state},
    };
    for (const auto& [name, anchors] : variables)
        if (const char* value = environment(name); value)
            add(*anchors, anchorOf(value, normalHome));
    for (const auto& folder : UserDirectories::read(normalHome))
        if (folder.key == "DOWNLOAD")
            add(places.downloads,
                anchorOf(PathUtilities::appendingComponent(folder.path, normalHome), normalHome));
    return places;
}

std::vector<std::string> LinuxPlaces::under(const std::vector<std::string>& anchors, std::string_view rest) {
    std::vector<std::string> patterns;
    for (const auto& anchor : anchors)
        patterns.push_back(anchor + "/" + std::string(rest));
    return patterns;
}

} // namespace sorvik

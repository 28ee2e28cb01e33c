/*
 * Builds the folder and file paths of the user defaults as plain strings.
 */
#include "SorvikPersistence/UserDefaults.hpp"

#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/SystemPaths.hpp"

#include <cstdlib>

namespace sorvik::UserDefaults {

std::string standardFolder() {
    // A relative or empty value is ignored: "config" leads to the home folder, while "/cfg" leads
    // to "/cfg/Sorvik".
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return PathUtilities::normalize(std::string(config) + "/Sorvik");
    return PathUtilities::appendingComponent(".config/Sorvik", SystemPaths::realHomeURL());
}

std::string filePath(std::string_view folder, std::string_view key) {
    return PathUtilities::appendingComponent(std::string(key) + ".json", folder);
}

} // namespace sorvik::UserDefaults

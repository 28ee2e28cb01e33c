/*
 * Finds the system's version by reading an os-release file, taking its VERSION_ID and bringing
 * that to exactly three numbers. A missing file, field or number gives none.
 */
#include "SorvikKnowledge/SystemVersion.hpp"

#include "SorvikCore/OsRelease.hpp"
#include "SorvikCore/Text.hpp"
#include "SorvikCore/VersionRequirement.hpp"

#include <filesystem>

namespace sorvik::SystemVersion {

std::optional<std::string> fromOsRelease(std::string_view contents) {
    const auto fields = OsRelease::parse(contents);
    const auto value = fields.find("VERSION_ID");
    if (value == fields.end())
        return std::nullopt;
    auto numbers = VersionRequirement::parseComponents(text::trimmed(value->second));
    if (numbers.empty())
        return std::nullopt;
    // Pads and cuts alike: {12} becomes {12, 0, 0} and {3, 19, 1, 2} loses its 2, so the three
    // indexes below exist.
    numbers.resize(3, 0);
    return std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + "." + std::to_string(numbers[2]);
}

std::optional<std::string> read(const std::string& path) {
    const auto contents = OsRelease::readFile(path);
    return contents ? fromOsRelease(*contents) : std::nullopt;
}

const std::optional<std::string>& current() {
    static const std::optional<std::string> version = [] {
        std::error_code error;
        // With the error code a failed check counts as absent instead of throwing.
        if (std::filesystem::exists("/etc/os-release", error))
            return read("/etc/os-release");
        return read("/usr/lib/os-release");
    }();
    return version;
}

} // namespace sorvik::SystemVersion

#include "SorvikKnowledge/SystemVersion.hpp"

#include "SorvikCore/Resources.hpp"
#include "SorvikCore/Text.hpp"
#include "SorvikCore/VersionRequirement.hpp"

#include <filesystem>
#include <system_error>

namespace sorvik::SystemVersion {

namespace {

constexpr std::size_t fileLimit = 64 * 1024;

std::string_view unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::optional<std::string_view> versionID(std::string_view contents) {
    constexpr std::string_view key = "VERSION_ID=";
    std::optional<std::string_view> found;
    while (!contents.empty()) {
        const auto end = contents.find('\n');
        const auto line = contents.substr(0, end);
        // A later assignment overrides an earlier one, as in the shell that may source the file.
        if (line.starts_with(key))
            found = unquoted(line.substr(key.size()));
        if (end == std::string_view::npos)
            break;
        contents.remove_prefix(end + 1);
    }
    return found;
}

} // namespace

std::optional<std::string> fromOsRelease(std::string_view contents) {
    const auto value = versionID(contents);
    if (!value)
        return std::nullopt;
    auto numbers = VersionRequirement::parseComponents(text::trimmed(*value));
    if (numbers.empty())
        return std::nullopt;
    numbers.resize(3, 0);
    return std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + "." + std::to_string(numbers[2]);
}

std::optional<std::string> read(const std::string& path) {
    // /etc/os-release is usually a link to /usr/lib/os-release.
    std::error_code error;
    const auto target = std::filesystem::canonical(path, error);
    if (error)
        return std::nullopt;
    try {
        return fromOsRelease(resources::readRegularFile(target.string(), fileLimit));
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

const std::optional<std::string>& current() {
    static const std::optional<std::string> version = [] {
        std::error_code error;
        if (std::filesystem::exists("/etc/os-release", error))
            return read("/etc/os-release");
        return read("/usr/lib/os-release");
    }();
    return version;
}

} // namespace sorvik::SystemVersion

/*
 * Turns os-release text into a map of fields and fetches such text from disk. The two steps are
 * separate: readFile returns the raw contents, and parse takes text from its caller, passing each
 * value through unquoted.
 */
#include "SorvikCore/OsRelease.hpp"

#include "SorvikCore/Resources.hpp"
#include "SorvikCore/Text.hpp"

#include <filesystem>
#include <system_error>

namespace sorvik::OsRelease {

namespace {

constexpr std::size_t fileLimit = 64 * 1024;

// A value without a matching pair around it comes back whole, so a lone quote character is kept.
std::string unquoted(std::string_view value) {
    if (value.size() < 2 || (value.front() != '"' && value.front() != '\'') || value.back() != value.front())
        return std::string(value);
    const char quote = value.front();
    value = value.substr(1, value.size() - 2);
    if (quote == '\'')
        return std::string(value);
    std::string result;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash before another character stays: inside double quotes \$ becomes $, while \n
        // remains two characters.
        if (value[i] == '\\' && i + 1 < value.size() &&
            std::string_view("\"\\$`").find(value[i + 1]) != std::string_view::npos)
            ++i;
        result += value[i];
    }
    return result;
}

} // namespace

Fields parse(std::string_view contents) {
    Fields values;
    while (!contents.empty()) {
        const auto end = contents.find('\n');
        auto line = contents.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        line = text::trimmedSpaces(line);
        // The first "=" splits the line, so A=b=c gives A the value b=c.
        const auto equals = line.find('=');
        if (!line.starts_with('#') && equals != std::string_view::npos && equals > 0)
            values[std::string(line.substr(0, equals))] = unquoted(line.substr(equals + 1));
        // Without this exit, npos + 1 would wrap to 0, nothing would be removed and the loop would
        // never end.
        if (end == std::string_view::npos)
            break;
        contents.remove_prefix(end + 1);
    }
    return values;
}

std::optional<std::string> readFile(const std::string& path) {
    // /etc/os-release is usually a link to /usr/lib/os-release.
    std::error_code error;
    const auto target = std::filesystem::canonical(path, error);
    if (error)
        return std::nullopt;
    try {
        return resources::readRegularFile(target.string(), fileLimit);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

} // namespace sorvik::OsRelease

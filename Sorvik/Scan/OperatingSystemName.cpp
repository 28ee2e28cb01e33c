#include "Sorvik/Scan/OperatingSystemName.hpp"

#include "SorvikCore/Resources.hpp"
#include "SorvikCore/Text.hpp"

#include <filesystem>
#include <map>
#include <sys/utsname.h>
#include <system_error>

namespace sorvik::OperatingSystemName {

namespace {

constexpr std::size_t fileLimit = 64 * 1024;
// Long enough for any real distribution's name; a stray file cannot flood the summary.
constexpr std::size_t nameLimit = 120;

// A value as a shell would read it: one pair of matching quotes removed, and inside double quotes
// the backslash escapes of `"`, `\`, `$` and `` ` `` undone.
std::string unquoted(std::string_view value) {
    if (value.size() < 2 || (value.front() != '"' && value.front() != '\'') || value.back() != value.front())
        return std::string(value);
    const char quote = value.front();
    value = value.substr(1, value.size() - 2);
    if (quote == '\'')
        return std::string(value);
    std::string result;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() &&
            std::string_view("\"\\$`").find(value[i + 1]) != std::string_view::npos)
            ++i;
        result += value[i];
    }
    return result;
}

// The assignments of the file; a later one replaces an earlier one, as in a shell that sources it.
std::map<std::string, std::string, std::less<>> assignments(std::string_view contents) {
    std::map<std::string, std::string, std::less<>> values;
    while (!contents.empty()) {
        const auto end = contents.find('\n');
        auto line = contents.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        line = text::trimmedSpaces(line);
        const auto equals = line.find('=');
        if (!line.starts_with('#') && equals != std::string_view::npos && equals > 0)
            values[std::string(line.substr(0, equals))] = unquoted(line.substr(equals + 1));
        if (end == std::string_view::npos)
            break;
        contents.remove_prefix(end + 1);
    }
    return values;
}

// One line of valid UTF-8 without control characters, at most `nameLimit` bytes, cut at a
// character boundary.
std::string printable(std::string_view raw) {
    std::string line;
    for (const char c : raw)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
            line += c;
    line = text::displayable(text::trimmed(line));
    if (line.size() > nameLimit) {
        std::size_t cut = nameLimit;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        line = text::trimmed(line.substr(0, cut));
    }
    return line;
}

std::optional<std::string> readFile(const std::string& path) {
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

std::string kernelFallback() {
    utsname names{};
    if (uname(&names) != 0)
        return "Linux";
    const auto release = printable(names.release);
    return release.empty() ? "Linux" : "Linux " + release;
}

} // namespace

std::optional<std::string> fromOsRelease(std::string_view contents) {
    const auto values = assignments(contents);
    const auto field = [&values](std::string_view key) -> std::string {
        const auto found = values.find(key);
        return found == values.end() ? std::string() : printable(found->second);
    };
    if (auto pretty = field("PRETTY_NAME"); !pretty.empty())
        return pretty;
    auto version = field("VERSION");
    if (version.empty())
        version = field("VERSION_ID");
    auto name = field("NAME");
    if (name.empty()) {
        if (version.empty())
            return std::nullopt;
        name = "Linux";
    }
    return printable(version.empty() ? name : name + " " + version);
}

const std::string& current() {
    static const std::string name = [] {
        for (const auto* path : {"/etc/os-release", "/usr/lib/os-release"})
            if (auto found = readFile(path))
                return *std::move(found);
        return kernelFallback();
    }();
    return name;
}

} // namespace sorvik::OperatingSystemName

#include "SorvikScanner/DesktopEntry.hpp"

#include "SorvikCore/Resources.hpp"

#include <climits>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <vector>

namespace sorvik {

namespace {

constexpr std::string_view blanks = " \t\r";

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The escapes of string values: \s \n \t \r \\; any other backslash stays as it is.
std::string unescaped(std::string_view value) {
    std::string text;
    text.reserve(value.size());
    for (std::size_t at = 0; at < value.size(); ++at) {
        if (value[at] != '\\' || at + 1 == value.size()) {
            text += value[at];
            continue;
        }
        switch (value[++at]) {
        case 's':
            text += ' ';
            break;
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        case 'r':
            text += '\r';
            break;
        case '\\':
            text += '\\';
            break;
        default:
            text += '\\';
            text += value[at];
        }
    }
    return text;
}

// What a backslash may escape inside a quoted argument.
constexpr std::string_view escapable = "\"`$\\";
// The field codes of files and URLs, with the deprecated ones: a launch without files drops them.
constexpr std::string_view filesAndURLs = "fFuUdDnNvm";

// A quoted argument at the front of `rest`, its escapes undone, and `rest` moved past it; none when
// it is not closed, a backslash escapes anything but " ` $ and \, or it runs on into more text.
std::optional<std::string> takeQuoted(std::string_view& rest) {
    std::string argument;
    for (std::size_t at = 1; at < rest.size(); ++at) {
        if (rest[at] == '"') {
            if (at + 1 < rest.size() && rest[at + 1] != ' ')
                return std::nullopt;
            rest.remove_prefix(at + 1);
            return argument;
        }
        if (rest[at] == '\\' && (++at == rest.size() || escapable.find(rest[at]) == std::string_view::npos))
            return std::nullopt;
        argument += rest[at];
    }
    return std::nullopt;
}

// An unquoted argument at the front of `rest`, its field codes expanded into `result`, and `rest`
// moved past it; false when it holds a character only quoting allows or an unknown field code.
bool takeUnquoted(const DesktopEntry& entry, std::string_view& rest, std::vector<std::string>& result) {
    const auto word = rest.substr(0, rest.find(' '));
    rest.remove_prefix(word.size());
    if (word.find_first_of("\"\\\t\n") != std::string_view::npos)
        return false;
    // The icon is two arguments of its own, so it cannot stand inside a longer one.
    if (word == "%i") {
        if (entry.icon && !entry.icon->empty())
            result.insert(result.end(), {"--icon", *entry.icon});
        return true;
    }
    std::string argument;
    for (std::size_t at = 0; at < word.size(); ++at) {
        if (word[at] != '%') {
            argument += word[at];
            continue;
        }
        if (++at == word.size())
            return false;
        if (word[at] == '%')
            argument += '%';
        else if (word[at] == 'c')
            argument += entry.name;
        else if (word[at] == 'k')
            argument += entry.path;
        else if (filesAndURLs.find(word[at]) == std::string_view::npos)
            return false;
    }
    // A word of field codes that expand to nothing is no argument at all.
    if (!argument.empty())
        result.push_back(std::move(argument));
    return true;
}

bool isVariableSetting(std::string_view argument) {
    const auto equals = argument.find('=');
    return equals != std::string_view::npos && equals > 0 && argument.find('/') > equals;
}

} // namespace

std::optional<DesktopEntry::Keys> DesktopEntry::keysOfGroup(std::string_view text, std::string_view group) {
    std::optional<Keys> keys;
    bool inGroup = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const auto line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            if (inGroup)
                break;
            inGroup = !keys && line.size() == group.size() + 2 && line.back() == ']' &&
                      line.substr(1, group.size()) == group;
            if (inGroup)
                keys.emplace();
            continue;
        }
        const auto equals = line.find('=');
        if (!inGroup || equals == std::string_view::npos)
            continue;
        keys->emplace(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
    }
    return keys;
}

std::optional<DesktopEntry> DesktopEntry::parse(std::string_view text, std::string id, std::string path) {
    const auto keys = keysOfGroup(text, "Desktop Entry");
    if (!keys)
        return std::nullopt;
    const auto value = [&](std::string_view key) -> std::optional<std::string> {
        const auto found = keys->find(key);
        return found == keys->end() ? std::nullopt : std::optional(unescaped(found->second));
    };
    return DesktopEntry{
        .id = std::move(id),
        .path = std::move(path),
        .type = value("Type").value_or(""),
        .name = value("Name").value_or(""),
        .version = value("X-AppVersion"),
        .exec = value("Exec").value_or(""),
        .icon = value("Icon"),
        .flatpak = value("X-Flatpak"),
        .hidden = value("Hidden") == "true",
        .noDisplay = value("NoDisplay") == "true",
    };
}

std::optional<DesktopEntry> DesktopEntry::read(const std::string& path, std::string id) {
    // Flatpak exports its entries as links into its installation, so the final link is followed
    // here and the file itself is then read without following any.
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (!real)
        return std::nullopt;
    try {
        return parse(resources::readRegularFile(real.get(), sizeLimit), std::move(id), path);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

std::optional<std::vector<std::string>> DesktopEntry::arguments() const {
    std::vector<std::string> result;
    std::string_view rest = exec;
    while (true) {
        rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
        if (rest.empty())
            return result;
        if (rest.front() == '"') {
            auto argument = takeQuoted(rest);
            if (!argument)
                return std::nullopt;
            result.push_back(std::move(*argument));
        } else if (!takeUnquoted(*this, rest, result)) {
            return std::nullopt;
        }
    }
}

std::optional<std::string> DesktopEntry::program() const {
    const auto words = arguments();
    if (!words)
        return std::nullopt;
    auto word = words->begin();
    if (word != words->end() && (*word == "env" || word->ends_with("/env")))
        for (++word; word != words->end() && isVariableSetting(*word);)
            ++word;
    if (word == words->end() || word->empty())
        return std::nullopt;
    return *word;
}

} // namespace sorvik

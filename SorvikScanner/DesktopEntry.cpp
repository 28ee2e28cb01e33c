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

// The arguments of an Exec value: separated by spaces, a double-quoted argument taking \" \` \$
// and \\ as escapes.
std::vector<std::string> arguments(std::string_view exec) {
    std::vector<std::string> result;
    std::size_t at = 0;
    while (true) {
        while (at < exec.size() && (exec[at] == ' ' || exec[at] == '\t'))
            ++at;
        if (at == exec.size())
            return result;
        std::string argument;
        if (exec[at] == '"') {
            for (++at; at < exec.size() && exec[at] != '"'; ++at) {
                if (exec[at] == '\\' && at + 1 < exec.size())
                    ++at;
                argument += exec[at];
            }
            ++at;
        } else {
            for (; at < exec.size() && exec[at] != ' ' && exec[at] != '\t'; ++at)
                argument += exec[at];
        }
        result.push_back(std::move(argument));
    }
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

std::string DesktopEntry::program() const {
    const auto words = arguments(exec);
    auto word = words.begin();
    if (word != words.end() && (*word == "env" || word->ends_with("/env")))
        for (++word; word != words.end() && isVariableSetting(*word);)
            ++word;
    return word == words.end() ? std::string() : *word;
}

} // namespace sorvik

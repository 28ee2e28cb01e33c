/*
 * Reads folder assignments by imitating a small part of the shell's word rules, without running a
 * shell. read() finds and loads the file, and parse() takes it line by line, passing each
 * assignment through keyOf, word and insideHome, which accept or refuse the name, the value and
 * the resulting path. A line with a refused name is skipped, while a refused value leaves its key
 * without a folder. read() afterwards supplies the standard folder for such keys, so parse() on
 * its own may return fewer of them.
 */
#include "SorvikCore/UserDirectories.hpp"

#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/Resources.hpp"
#include "SorvikCore/Text.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

namespace sorvik::UserDirectories {

namespace {

constexpr std::size_t fileLimit = 64 * 1024;

// ASCII only and independent of the locale. It decides both where a variable's name ends and which
// keys are accepted.
bool isNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The length of a "$HOME" or "${HOME}" at the start of the text; 0 for a "$" that expands nothing
// (the shell keeps it); none for one that expands another variable, whose value is not known here.
std::optional<std::size_t> expansionLength(std::string_view text) {
    // "${HOME}" is 7 characters long. Any other form, such as "${HOME:-x}", makes the word
    // unknown.
    if (text.starts_with("${"))
        return text.starts_with("${HOME}") ? std::optional<std::size_t>(7) : std::nullopt;
    // The text must begin with "$", which is skipped. The longest name counts, as in the shell:
    // "$HOME/x" gives 5, but "$HOMEDIR" names another variable and gives none.
    std::size_t end = 1;
    while (end < text.size() && isNameCharacter(text[end]))
        ++end;
    if (end == 1)
        return 0;
    return text.substr(1, end - 1) == "HOME" ? std::optional(end) : std::nullopt;
}

// The shell word at the start of the text, quotes removed and $HOME expanded; what follows it may
// only be blanks and a comment. None for a word the shell would not give as one known value.
std::optional<std::string> word(std::string_view text, std::string_view home) {
    std::string out;
    std::size_t i = 0;
    char quote = 0;
    while (i < text.size()) {
        const char c = text[i];
        // This test has to come first: between single quotes a backslash, "$" and "`" are plain
        // characters.
        if (quote == '\'') {
            if (c == '\'')
                quote = 0;
            else
                out += c;
            ++i;
        } else if (c == '\\' && i + 1 < text.size() &&
                   (quote == 0 || std::string_view("\"\\$`").find(text[i + 1]) != std::string_view::npos)) {
            out += text[i + 1];
            i += 2;
        } else if (c == '$') {
            const auto length = expansionLength(text.substr(i));
            if (!length)
                return std::nullopt;
            if (*length == 0) {
                out += c;
                ++i;
            } else {
                // The home is added as it is and not parsed again, so a space, quote or "$" in its
                // name does no harm.
                out += home;
                i += *length;
            }
        } else if (c == '`') {
            // A backquote starts a command, whose output cannot be known here. Single-quoted and
            // escaped ones were taken by the branches above.
            return std::nullopt;
        } else if (quote == '"') {
            if (c == '"')
                quote = 0;
            else
                out += c;
            ++i;
        } else if (c == '"' || c == '\'') {
            quote = c;
            ++i;
        } else if (c == ' ' || c == '\t') {
            const auto rest = text::trimmedSpaces(text.substr(i));
            if (!rest.empty() && !rest.starts_with('#'))
                return std::nullopt;
            break;
        } else {
            out += c;
            ++i;
        }
    }
    // In the shell an open quote would run on into the next line, so the value is not known from
    // this one.
    if (quote != 0)
        return std::nullopt;
    return out;
}

// The key of "XDG_<KEY>_DIR", or none for any other name.
std::optional<std::string> keyOf(std::string_view name) {
    // "XDG_" and "_DIR" may overlap, as in "XDG_DIR" with 7 characters, or enclose nothing, as in
    // "XDG__DIR" with 8. The length test refuses both and keeps the subtraction below from
    // wrapping round.
    if (!name.starts_with("XDG_") || !name.ends_with("_DIR") || name.size() <= 8 ||
        !std::all_of(name.begin(), name.end(), isNameCharacter))
        return std::nullopt;
    // "XDG_MUSIC_DIR" has 13 characters, so 5 are taken from position 4: "MUSIC".
    return std::string(name.substr(4, name.size() - 8));
}

// The folder relative to the home, or none when it does not lie strictly inside it.
std::optional<std::string> insideHome(std::string_view path, std::string_view home) {
    if (!path.starts_with('/'))
        return std::nullopt;
    const auto normal = PathUtilities::normalize(path);
    const auto base = PathUtilities::normalize(home);
    // The closing "/" keeps "/home/annex" from counting as inside "/home/ann". A home of "/"
    // already ends in one and must not get a second.
    const auto prefix = base == "/" ? std::string("/") : base + "/";
    if (base.empty() || !normal.starts_with(prefix) || normal.size() == prefix.size())
        return std::nullopt;
    return normal.substr(prefix.size());
}

} // namespace

const std::vector<Folder>& defaults() {
    static const std::vector<Folder> folders{
        {"DESKTOP", "Desktop"},    {"DOWNLOAD", "Downloads"},  {"TEMPLATES", "Templates"},
        {"PUBLICSHARE", "Public"}, {"DOCUMENTS", "Documents"}, {"MUSIC", "Music"},
        {"PICTURES", "Pictures"},  {"VIDEOS", "Videos"},
    };
    return folders;
}

std::vector<Folder> parse(std::string_view contents, std::string_view home) {
    // A list, not a map, keeps the order of the file. An entry without a folder records a key
    // whose latest value was refused.
    std::vector<std::pair<std::string, std::optional<std::string>>> assigned;
    while (!contents.empty()) {
        const auto end = contents.find('\n');
        auto line = contents.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        line = text::trimmedSpaces(line);
        if (line.starts_with("export ") || line.starts_with("export\t"))
            line = text::trimmedSpaces(line.substr(7));
        // The name is not trimmed before the "=", so "XDG_MUSIC_DIR =" is no assignment, as in the
        // shell.
        const auto equals = line.find('=');
        const auto key = equals == std::string_view::npos ? std::nullopt : keyOf(line.substr(0, equals));
        if (key) {
            const auto value = word(line.substr(equals + 1), home);
            auto folder = value ? insideHome(*value, home) : std::nullopt;
            // A repeated key keeps its first place but takes the latest result, even a refusal, so
            // an earlier valid folder does not come back.
            const auto same = std::find_if(assigned.begin(), assigned.end(),
                                           [&](const auto& entry) { return entry.first == *key; });
            if (same == assigned.end())
                assigned.emplace_back(*key, std::move(folder));
            else
                same->second = std::move(folder);
        }
        // The last line may lack a line break. Going on would add 1 to npos, giving 0, and the
        // same line would be read for ever.
        if (end == std::string_view::npos)
            break;
        contents.remove_prefix(end + 1);
    }
    std::vector<Folder> folders;
    for (auto& [key, folder] : assigned)
        if (folder)
            folders.push_back({std::move(key), std::move(*folder)});
    return folders;
}

std::vector<Folder> read(std::string_view home) {
    // Dotfile managers often make the file a link.
    std::error_code error;
    const auto file = std::filesystem::canonical(
        PathUtilities::appendingComponent(".config/user-dirs.dirs", PathUtilities::normalize(home)), error);
    // A missing file also ends here, since canonical needs the path to exist.
    if (error)
        return defaults();
    std::vector<Folder> folders;
    try {
        folders = parse(resources::readRegularFile(file.string(), fileLimit), home);
    } catch (const std::system_error&) {
        return defaults();
    }
    // A key whose value was refused is absent from the parsed folders, so it is filled in here
    // like one never mentioned. Additions follow the parsed folders, and keys outside the standard
    // eight stay.
    for (const auto& standard : defaults())
        if (std::none_of(folders.begin(), folders.end(),
                         [&](const Folder& folder) { return folder.key == standard.key; }))
            folders.push_back(standard);
    return folders;
}

} // namespace sorvik::UserDirectories

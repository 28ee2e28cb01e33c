// One freedesktop desktop entry: what the [Desktop Entry] group of one ".desktop" file says about
// the application it starts. The installed-applications inventory, the running-applications
// reading and the uninstall catalogue all read entries through this one type.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik {

struct DesktopEntry {
    // The desktop-file id without ".desktop", e.g. "org.gnome.Nautilus" or "kde-konsole" for
    // "kde/konsole.desktop".
    std::string id;
    // The file it was read from.
    std::string path;
    std::string type;                   // "Application", "Link" or "Directory"
    std::string name;                   // Name, unlocalised
    std::optional<std::string> version; // X-AppVersion
    std::string exec;                   // Exec, string escapes resolved
    std::optional<std::string> icon;    // Icon
    std::optional<std::string> flatpak; // X-Flatpak: the Flatpak application id
    bool hidden = false;                // Hidden=true: the entry counts as deleted
    bool noDisplay = false;             // NoDisplay=true

    static constexpr std::size_t sizeLimit = 1024 * 1024;

    // The [Desktop Entry] group of the text; none when the text has none.
    static std::optional<DesktopEntry> parse(std::string_view text, std::string id, std::string path);
    // Reads the file, following links, as a regular file of at most sizeLimit bytes; none when it
    // cannot be read or has no [Desktop Entry] group.
    static std::optional<DesktopEntry> read(const std::string& path, std::string id);

    // The raw values of one group of a freedesktop key file (the syntax of desktop entries and of
    // Flatpak's ".flatpak-info"): the first value of each key, untouched; none when the text has
    // no such group.
    using Keys = std::map<std::string, std::string, std::less<>>;
    static std::optional<Keys> keysOfGroup(std::string_view text, std::string_view group);

    // Shown to the user as an installed application: an Application entry, neither hidden nor
    // NoDisplay.
    bool isListedApplication() const { return type == "Application" && !hidden && !noDisplay; }

    // The command line of Exec as a launch without files would run it: quoting undone, %c, %k and
    // %i expanded, the codes of files and URLs dropped. None when Exec is malformed: a quote left
    // open or not enclosing a whole argument, a backslash outside the escapes of a quoted argument,
    // an unquoted tab or line break, or a field code that does not exist.
    std::optional<std::vector<std::string>> arguments() const;

    // The program that Exec starts: its first argument, after an "env" and the variable settings
    // that follow it; none when there is none or Exec is malformed.
    std::optional<std::string> program() const;

    friend bool operator==(const DesktopEntry&, const DesktopEntry&) = default;
};

} // namespace sorvik

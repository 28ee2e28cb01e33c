/*
 * Reads the kernel's mount list into entries and finds the label of a mounted file system. The
 * text is cut into lines, each line into fields, and names are unescaped only after the cut, since
 * an escaped space would otherwise split a field. Entries keep the order of the list, on which the
 * lookup by mount point relies. The label search does not use the table: it compares the links in
 * a folder with the device and source of one entry.
 */
#include "SorvikCore/MountTable.hpp"

#include "SorvikCore/HexDigit.hpp"
#include "SorvikCore/Resources.hpp"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace sorvik {

namespace {

constexpr std::size_t mountinfoLimit = 16 * 1024 * 1024;

// Runs of spaces yield no empty fields. The views point into the line, so its text must outlive
// them.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start < line.size()) {
        const auto end = std::min(line.find(' ', start), line.size());
        if (end > start)
            out.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The kernel writes space, tab, newline and backslash in names as "\" and three octal digits.
std::string unescapedOctal(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto isOctal = [&](std::size_t at) {
            return at < text.size() && text[at] >= '0' && text[at] <= '7';
        };
        // For "\040" this gives 0 * 64 + 4 * 8 + 0 = 32, a space. A backslash without three octal
        // digits after it is kept as it stands.
        if (text[i] == '\\' && isOctal(i + 1) && isOctal(i + 2) && isOctal(i + 3)) {
            out.push_back(
                static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0')));
            i += 3;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// udev writes unsafe bytes of a label as "\x" and two hexadecimal digits.
std::string unescapedHex(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // For "\x20" this gives 2 * 16 + 0 = 32, a space; an incomplete escape is copied
        // unchanged.
        if (text.substr(i, 2) == "\\x" && i + 3 < text.size() && hexDigitValue(text[i + 2]) >= 0 &&
            hexDigitValue(text[i + 3]) >= 0) {
            out.push_back(static_cast<char>(hexDigitValue(text[i + 2]) * 16 + hexDigitValue(text[i + 3])));
            i += 3;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::optional<std::uint64_t> deviceNumber(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::string highText(text.substr(0, colon));
    const std::string lowText(text.substr(colon + 1));
    char* end = nullptr;
    const auto high = std::strtoul(highText.c_str(), &end, 10);
    // The parse stops at the first character that is no digit, so it must have reached the
    // terminator. Empty text would pass that test and is refused separately.
    if (highText.empty() || *end != '\0')
        return std::nullopt;
    const auto low = std::strtoul(lowText.c_str(), &end, 10);
    if (lowText.empty() || *end != '\0')
        return std::nullopt;
    // Packed the way stat reports devices, so that label() can compare it with st_rdev.
    return makedev(high, low);
}

std::optional<MountEntry> parseLine(std::string_view line) {
    const auto parts = fields(line);
    // Six fixed fields, optional fields, "-", then type, source and the file system's options.
    if (parts.size() < 10)
        return std::nullopt;
    // The number of optional fields varies, so the "-" is searched for, starting after the six
    // fixed fields.
    const auto separator = std::find(parts.begin() + 6, parts.end(), "-");
    // The "-", type and source must be there; a "-" that was not found leaves a distance of 0 and
    // fails here too.
    if (parts.end() - separator < 3)
        return std::nullopt;
    const auto device = deviceNumber(parts[2]);
    if (!device)
        return std::nullopt;
    // From "36 35 8:1 / /data rw - ext4 /dev/sda1 rw" come device 8:1, root "/", mount point
    // "/data", type "ext4" and source "/dev/sda1".
    return MountEntry{*device, unescapedOctal(parts[3]), unescapedOctal(parts[4]),
                      unescapedOctal(separator[1]), unescapedOctal(separator[2])};
}

struct FolderCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

std::optional<std::string> realPath(const std::string& path) {
    // With a null buffer realpath allocates the result with malloc, hence the release through
    // free.
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved)
        return std::nullopt;
    return std::string(resolved.get());
}

} // namespace

MountTable MountTable::parse(std::string_view mountinfo) {
    MountTable table;
    std::size_t start = 0;
    while (start < mountinfo.size()) {
        const auto end = std::min(mountinfo.find('\n', start), mountinfo.size());
        if (auto entry = parseLine(mountinfo.substr(start, end - start)))
            table.entries_.push_back(std::move(*entry));
        start = end + 1;
    }
    return table;
}

MountTable MountTable::current() {
    try {
        return parse(resources::readRegularFile("/proc/self/mountinfo", mountinfoLimit));
    } catch (const std::exception&) {
        return {};
    }
}

std::optional<MountEntry> MountTable::entryAt(std::string_view mountPoint) const {
    // Searched from the back because a later mount at the same point hides the earlier ones.
    const auto found = std::find_if(entries_.rbegin(), entries_.rend(),
                                    [&](const MountEntry& entry) { return entry.mountPoint == mountPoint; });
    if (found == entries_.rend())
        return std::nullopt;
    return *found;
}

std::optional<std::string> MountTable::label(const MountEntry& mount, const std::string& labelFolder) {
    const std::unique_ptr<DIR, FolderCloser> folder(::opendir(labelFolder.c_str()));
    if (!folder)
        return std::nullopt;
    // A source such as "tmpfs" is no path, so such a mount can match by device number only.
    const auto source = mount.source.starts_with('/') ? realPath(mount.source) : std::nullopt;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string link = labelFolder + "/" + name;
        struct stat target {};
        // stat follows the link to the device node; st_rdev is the device that node stands for,
        // not the one it is stored on.
        const bool sameDevice =
            ::stat(link.c_str(), &target) == 0 && S_ISBLK(target.st_mode) && target.st_rdev == mount.device;
        // The path comparison helps where a file system reports a device number that is not its
        // block device's, as btrfs does. Without the check of source, two failed resolutions would
        // compare equal.
        if (sameDevice || (source && realPath(link) == source))
            names.push_back(name);
    }
    if (names.empty())
        return std::nullopt;
    // Directory order is arbitrary; the same machine should always give the same name.
    return unescapedHex(*std::min_element(names.begin(), names.end()));
}

} // namespace sorvik

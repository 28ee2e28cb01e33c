/*
 * Finds a one-line system name by trying sources in turn and keeps the first answer for the life
 * of the process. Each file is parsed and judged by fromOsRelease, and the kernel is asked only
 * when neither file yields a name. Text from the files and the kernel goes through printable
 * before it is returned.
 */
#include "Sorvik/Scan/OperatingSystemName.hpp"

#include "SorvikCore/OsRelease.hpp"
#include "SorvikCore/Text.hpp"

#include <sys/utsname.h>

namespace sorvik::OperatingSystemName {

namespace {

// Long enough for any real distribution's name; a stray file cannot flood the summary.
constexpr std::size_t nameLimit = 120;

// One line of valid UTF-8 without control characters, at most `nameLimit` bytes, cut at a
// character boundary.
std::string printable(std::string_view raw) {
    std::string line;
    // Bytes of multi-byte UTF-8 characters are 0x80 or above and pass this filter whole.
    for (const char c : raw)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
            line += c;
    line = text::displayable(text::trimmed(line));
    if (line.size() > nameLimit) {
        std::size_t cut = nameLimit;
        // Steps back over continuation bytes. If a two-byte letter occupies bytes 119 and 120, the
        // cut moves from 120 to 119 and the letter is dropped whole.
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        line = text::trimmed(line.substr(0, cut));
    }
    return line;
}

std::optional<std::string> readName(const std::string& path) {
    const auto contents = OsRelease::readFile(path);
    return contents ? fromOsRelease(*contents) : std::nullopt;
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
    const auto values = OsRelease::parse(contents);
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
    // Limited again after joining: a name and a version of 100 bytes each would make 201.
    return printable(version.empty() ? name : name + " " + version);
}

const std::string& current() {
    static const std::string name = [] {
        // The second file is tried also when the first can be read but names no system.
        for (const auto* path : {"/etc/os-release", "/usr/lib/os-release"})
            if (auto found = readName(path))
                return *std::move(found);
        return kernelFallback();
    }();
    return name;
}

} // namespace sorvik::OperatingSystemName

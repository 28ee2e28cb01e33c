// Where the Linux rules look: the usual folders of a home and, beside them, those that the XDG
// variables and user-dirs.dirs name instead. Each list begins with the usual folder, so that a
// home laid out as usual is recognised whatever the environment says.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik {

struct LinuxPlaces {
    // The value of an environment variable, or null.
    using Environment = std::function<const char*(const char*)>;

    // Pattern anchors: "~/…" inside the home, else an absolute path.
    std::vector<std::string> cache{"~/.cache"};
    std::vector<std::string> data{"~/.local/share"};
    std::vector<std::string> config{"~/.config"};
    std::vector<std::string> state{"~/.local/state"};
    std::vector<std::string> downloads{"~/Downloads"};

    // XDG_CACHE_HOME, XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_STATE_HOME when absolute, and the
    // download folder of the home's user-dirs.dirs. A folder that is the home itself, lies above
    // it, or whose path holds a "*" (which a pattern would read as a wildcard) is left out.
    static LinuxPlaces of(std::string_view home, const Environment& environment);

    // Every list, each pattern text followed by "/" and the rest.
    static std::vector<std::string> under(const std::vector<std::string>& anchors, std::string_view rest);

    bool operator==(const LinuxPlaces&) const = default;
};

} // namespace sorvik

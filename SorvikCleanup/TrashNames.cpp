#include "SorvikCleanup/TrashNames.hpp"

#include <algorithm>

namespace sorvik::TrashNames {

std::string numbered(std::string_view name, std::size_t number, std::size_t limit) {
    const auto dot = name.rfind('.');
    // A leading "." begins a hidden name, not an extension; a very long extension is kept as stem.
    const bool hasExtension =
        dot != std::string_view::npos && dot > 0 && dot + 1 < name.size() && name.size() - dot < limit / 2;
    const auto stem = hasExtension ? name.substr(0, dot) : name;
    const auto extension = hasExtension ? name.substr(dot) : std::string_view{};
    const auto suffix = number > 1 ? " " + std::to_string(number) : std::string{};
    const auto room = limit - std::min(limit, suffix.size() + extension.size());
    return std::string(stem.substr(0, std::min(stem.size(), room))) + suffix + std::string(extension);
}

} // namespace sorvik::TrashNames

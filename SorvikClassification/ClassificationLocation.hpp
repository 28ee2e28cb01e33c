// An item's path prepared once for pattern matching: the normalised path, its lower-cased
// components, and how many leading components spell the home folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik {

struct ClassificationLocation {
    std::string path;                    // normalised, letter case unchanged
    std::vector<std::string> components; // lower-cased, without empty pieces; none for "/"
    // Present only when the location is the home folder or lies inside it.
    std::optional<std::int64_t> homeComponentCount;

    ClassificationLocation() = default;
    // `homeComponents` are the home folder's lower-cased components.
    ClassificationLocation(std::string_view path, std::span<const std::string> homeComponents);

    // The location of a child, derived without normalising or splitting this path again: one
    // lower-casing of the name and at most one comparison with the home components.
    ClassificationLocation appending(std::string_view name,
                                     std::span<const std::string> homeComponents) const;

    // Makes this the location `parent.appending(name, homeComponents)` gives, in this value's own
    // storage: a scan that keeps one location for the entries of a folder allocates nothing per
    // entry once its strings have grown to the longest name.
    void assignAppending(const ClassificationLocation& parent, std::string_view name,
                         std::span<const std::string> homeComponents);

    // Makes this, a location that assignAppending or appending made, the location of the sibling
    // with that name: the folder's path and components are kept, so that a scan copies them once
    // per folder rather than once per entry.
    void assignSibling(std::string_view name, std::span<const std::string> homeComponents);

    // The components below the home folder; absent outside it.
    std::optional<std::span<const std::string>> homeRelativeComponents() const;

    bool operator==(const ClassificationLocation&) const = default;

private:
    // Gives a child whose folder lies outside the home the home's count when it is the home folder.
    void settleHomeOfChild(std::span<const std::string> homeComponents);
};

} // namespace sorvik

template <> struct std::hash<sorvik::ClassificationLocation> {
    std::size_t operator()(const sorvik::ClassificationLocation& location) const noexcept;
};

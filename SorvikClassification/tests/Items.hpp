// Classification contexts for tests, with the home folder /Users/user.
#pragma once

#include "SorvikClassification/ClassificationContext.hpp"

#include <string>
#include <vector>

namespace sorvik::testing {

inline const std::vector<std::string> home{"users", "user"};

// One item as a scan would see it; the size is both logical and allocated unless `allocated` is set.
struct Item {
    std::string path;
    NodeKind kind = NodeKind::directory;
    std::int64_t size = 0;
    ProjectMarkers parentMarkers{};
    std::optional<ProjectMarkers> ownMarkers{};
    std::optional<std::int64_t> allocated{};
};

inline ClassificationContext context(const Item& item) {
    ClassificationContext result(ClassificationLocation(item.path, home), std::nullopt, item.kind);
    result.logicalSize = item.size;
    result.allocatedSize = item.allocated.value_or(item.size);
    result.parentMarkers = item.parentMarkers;
    result.ownMarkers = item.ownMarkers;
    return result;
}

// The folder that holds the item.
inline ClassificationLocation parentLocation(const std::string& path) {
    return ClassificationLocation(path.substr(0, path.rfind('/')), home);
}

} // namespace sorvik::testing

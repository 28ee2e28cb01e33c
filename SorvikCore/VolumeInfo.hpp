// Capacity and kind of the volume that holds a scanned folder.
#pragma once

#include "SorvikCore/Json.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace sorvik {

struct VolumeInfo {
    std::string name;
    std::string mountPath;
    std::optional<std::int64_t> totalCapacity;
    std::optional<std::int64_t> availableCapacity;
    std::optional<std::int64_t> availableForImportantUsage;
    std::optional<bool> isInternal;
    std::optional<bool> supportsTrash;
    std::optional<std::string> fileSystemName;

    // Total less the free figure (the important-use one when known), never below 0; none without
    // a total or any free figure.
    std::optional<std::int64_t> usedCapacity() const;

    friend bool operator==(const VolumeInfo&, const VolumeInfo&) = default;
};

void to_json(Json& json, const VolumeInfo& volume);
// "name" and "mountPath" are required; the six others may be missing or null.
void from_json(const Json& json, VolumeInfo& volume);

} // namespace sorvik

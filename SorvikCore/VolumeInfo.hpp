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
    // Bytes not allocated to anything, those reserved for the system included (statvfs's f_bfree);
    // none where the platform reports only what a user may take.
    std::optional<std::int64_t> freeCapacity;

    // Total less the free figure, never below 0, as df counts it: with `freeCapacity`, the space
    // reserved for the system is not counted as used; without it, total less the available figure
    // (the important-use one when known). None without a total or any free figure.
    std::optional<std::int64_t> usedCapacity() const;
    // The free space a user cannot take, held back for the system (the root reserve of ext file
    // systems): free less available, when both are known and it is more than 0.
    std::optional<std::int64_t> reservedCapacity() const;

    friend bool operator==(const VolumeInfo&, const VolumeInfo&) = default;
};

void to_json(Json& json, const VolumeInfo& volume);
// "name" and "mountPath" are required; the seven others may be missing or null.
void from_json(const Json& json, VolumeInfo& volume);

} // namespace sorvik

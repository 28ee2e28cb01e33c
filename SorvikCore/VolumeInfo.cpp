#include "SorvikCore/VolumeInfo.hpp"

#include <limits>

namespace sorvik {

std::optional<std::int64_t> VolumeInfo::usedCapacity() const {
    if (!totalCapacity)
        return std::nullopt;
    const auto free = availableForImportantUsage ? availableForImportantUsage : availableCapacity;
    if (!free)
        return std::nullopt;
    // Stored figures are read back from JSON, so a corrupt pair must not overflow.
    std::int64_t used = 0;
    if (__builtin_sub_overflow(*totalCapacity, *free, &used))
        return *free < 0 ? std::numeric_limits<std::int64_t>::max() : 0;
    return used > 0 ? used : 0;
}

void to_json(Json& json, const VolumeInfo& volume) {
    json = Json{{"name", volume.name}, {"mountPath", volume.mountPath}};
    json::putOptional(json, "totalCapacity", volume.totalCapacity);
    json::putOptional(json, "availableCapacity", volume.availableCapacity);
    json::putOptional(json, "availableForImportantUsage", volume.availableForImportantUsage);
    json::putOptional(json, "isInternal", volume.isInternal);
    json::putOptional(json, "supportsTrash", volume.supportsTrash);
    json::putOptional(json, "fileSystemName", volume.fileSystemName);
}

void from_json(const Json& json, VolumeInfo& volume) {
    json::requireObject(json, "VolumeInfo");
    volume = VolumeInfo{
        .name = json::required<std::string>(json, "name"),
        .mountPath = json::required<std::string>(json, "mountPath"),
        .totalCapacity = json::optional<std::int64_t>(json, "totalCapacity"),
        .availableCapacity = json::optional<std::int64_t>(json, "availableCapacity"),
        .availableForImportantUsage = json::optional<std::int64_t>(json, "availableForImportantUsage"),
        .isInternal = json::optional<bool>(json, "isInternal"),
        .supportsTrash = json::optional<bool>(json, "supportsTrash"),
        .fileSystemName = json::optional<std::string>(json, "fileSystemName"),
    };
}

} // namespace sorvik

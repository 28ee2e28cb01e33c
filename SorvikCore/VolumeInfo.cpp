/*
 * Works out the used and reserved space of a volume from its capacity figures and carries the
 * volume to and from JSON. Both calculations first choose among the optional figures and then
 * subtract through remainder(), which keeps the result between 0 and the largest 64-bit number.
 * Writer and reader name the same nine keys, so a change to one needs the same change in the
 * other.
 */
#include "SorvikCore/VolumeInfo.hpp"

#include <limits>

namespace sorvik {

namespace {

// `whole` less `part`, never below 0. Stored figures are read back from JSON, so a corrupt pair
// must not overflow.
std::int64_t remainder(std::int64_t whole, std::int64_t part) {
    std::int64_t left = 0;
    // The subtraction can overflow upwards only with a negative `part` and downwards only with a
    // positive one, so its sign tells which end was passed: the maximum less -1 stays at the
    // maximum, the minimum less 1 gives 0.
    if (__builtin_sub_overflow(whole, part, &left))
        return part < 0 ? std::numeric_limits<std::int64_t>::max() : 0;
    return left > 0 ? left : 0;
}

} // namespace

std::optional<std::int64_t> VolumeInfo::usedCapacity() const {
    if (!totalCapacity)
        return std::nullopt;
    // This asks whether a figure is known, not whether it is above 0: a known free capacity of 0
    // is used and makes the whole total count as used.
    const auto free = freeCapacity                 ? freeCapacity
                      : availableForImportantUsage ? availableForImportantUsage
                                                   : availableCapacity;
    if (!free)
        return std::nullopt;
    return remainder(*totalCapacity, *free);
}

std::optional<std::int64_t> VolumeInfo::reservedCapacity() const {
    const auto available = availableForImportantUsage ? availableForImportantUsage : availableCapacity;
    if (!freeCapacity || !available)
        return std::nullopt;
    const auto reserved = remainder(*freeCapacity, *available);
    // Free 50 and available 45 give 5; free 45 and available 50 are cut to 0 and give none.
    return reserved > 0 ? std::optional(reserved) : std::nullopt;
}

void to_json(Json& json, const VolumeInfo& volume) {
    json = Json{{"name", volume.name}, {"mountPath", volume.mountPath}};
    json::putOptional(json, "totalCapacity", volume.totalCapacity);
    json::putOptional(json, "availableCapacity", volume.availableCapacity);
    json::putOptional(json, "availableForImportantUsage", volume.availableForImportantUsage);
    json::putOptional(json, "isInternal", volume.isInternal);
    json::putOptional(json, "supportsTrash", volume.supportsTrash);
    json::putOptional(json, "fileSystemName", volume.fileSystemName);
    json::putOptional(json, "freeCapacity", volume.freeCapacity);
}

void from_json(const Json& json, VolumeInfo& volume) {
    json::requireObject(json, "VolumeInfo");
    // The new value is complete before it is assigned, so an exception from a reader leaves
    // `volume` as it was.
    volume = VolumeInfo{
        .name = json::required<std::string>(json, "name"),
        .mountPath = json::required<std::string>(json, "mountPath"),
        .totalCapacity = json::optional<std::int64_t>(json, "totalCapacity"),
        .availableCapacity = json::optional<std::int64_t>(json, "availableCapacity"),
        .availableForImportantUsage = json::optional<std::int64_t>(json, "availableForImportantUsage"),
        .isInternal = json::optional<bool>(json, "isInternal"),
        .supportsTrash = json::optional<bool>(json, "supportsTrash"),
        .fileSystemName = json::optional<std::string>(json, "fileSystemName"),
        .freeCapacity = json::optional<std::int64_t>(json, "freeCapacity"),
    };
}

} // namespace sorvik

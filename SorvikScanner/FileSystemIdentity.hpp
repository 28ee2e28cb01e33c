// One file-system object on one mounted volume: the volume's device number and the object's inode.
#pragma once

#include "SorvikCore/Json.hpp"

#include <cstdint>
#include <functional>

namespace sorvik {

struct FileSystemIdentity {
    std::uint64_t device = 0;
    std::uint64_t fileIdentifier = 0;

    friend bool operator==(const FileSystemIdentity&, const FileSystemIdentity&) = default;
};

// {"device": …, "fileIdentifier": …}; other keys are ignored when reading.
void to_json(Json& json, const FileSystemIdentity& identity);
void from_json(const Json& json, FileSystemIdentity& identity);

} // namespace sorvik

template <> struct std::hash<sorvik::FileSystemIdentity> {
    std::size_t operator()(const sorvik::FileSystemIdentity& identity) const noexcept {
        // Inodes differ in their low bits, devices in their high ones after the shift.
        return std::hash<std::uint64_t>{}(identity.fileIdentifier ^
                                          (identity.device * 0x9E3779B97F4A7C15ull));
    }
};

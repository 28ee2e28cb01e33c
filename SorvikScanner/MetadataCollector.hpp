// Facts a scan does not need for every node but the application shows for single items: the
// capacity and name of the volume that holds a scan root, and the detailed metadata of one item for
// the inspector. Nothing here fails: what cannot be read is left absent. Keeps no state; any thread
// may call it at any time, but calls wait on the file system, so keep them off the main thread.
#pragma once

#include "SorvikCore/DeepMetadata.hpp"
#include "SorvikCore/VolumeInfo.hpp"

#include <optional>
#include <string>

namespace sorvik {

class MetadataCollector {
public:
    // The freedesktop attributes that record where a download came from, in the order they are
    // reported.
    static constexpr const char* originAttribute = "user.xdg.origin.url";
    static constexpr const char* referrerAttribute = "user.xdg.referrer.url";

    // The volume that holds the item (links followed); none when its figures cannot be read.
    std::optional<VolumeInfo> volumeInfo(const std::string& path) const;

    // The item itself, a link not followed. When even its status cannot be read, the record holds
    // only the system's text for the error.
    DeepMetadata deepMetadata(const std::string& path) const;
};

} // namespace sorvik

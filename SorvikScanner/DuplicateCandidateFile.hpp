// One regular file of a scan tree that may have byte-identical copies, as the duplicate detector
// selects it.
#pragma once

#include "SorvikCore/HashCombine.hpp"
#include "SorvikCore/NodeID.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace sorvik {

struct DuplicateCandidateFile {
    std::string path;
    std::optional<NodeID> nodeID;
    std::int64_t logicalSize = 0;
    std::int64_t allocatedSize = 0;
    double modified = 0; // seconds since 2001; 0 when the tree has no date
    double created = 0;  // likewise
    std::uint64_t fileIdentifier = 0;
    // The file or a folder above it is a package, package-managed, or holds applications or system data.
    bool isInSensitiveLocation = false;

    friend bool operator==(const DuplicateCandidateFile&, const DuplicateCandidateFile&) = default;
};

} // namespace sorvik

template <> struct std::hash<sorvik::DuplicateCandidateFile> {
    std::size_t operator()(const sorvik::DuplicateCandidateFile& file) const noexcept {
        return sorvik::hashValues(file.path, file.nodeID, file.logicalSize, file.allocatedSize, file.modified,
                                  file.created, file.fileIdentifier, file.isInSensitiveLocation);
    }
};

// What a status call without following a final link says about one path.
#pragma once

#include "SorvikCore/Date.hpp"

#include <cstdint>
#include <optional>

namespace sorvik {

struct FileSystemFacts {
    bool exists = false;       // something is there, or the call failed for another reason than absence
    bool isAccessible = false; // the call succeeded, or the path is simply missing
    std::optional<std::uint64_t> fileIdentifier; // the inode number, when the call succeeded
    bool isSymbolicLink = false;
    bool isDirectory = false;
    bool isLocked = false; // immutable or append-only
    // When the file system records one. With the inode it tells a file from one made since under
    // the same number.
    std::optional<Date> birthTime;

    friend bool operator==(const FileSystemFacts&, const FileSystemFacts&) = default;
};

} // namespace sorvik

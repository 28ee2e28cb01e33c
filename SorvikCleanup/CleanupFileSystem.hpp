// The cleanup subsystem's only look at the file system while planning: the facts of one path.
#pragma once

#include "SorvikCleanup/FileSystemFacts.hpp"

#include <string>

namespace sorvik {

class CleanupFileSystem {
public:
    virtual ~CleanupFileSystem() = default;
    // Never fails: a failing status call becomes facts that say so.
    virtual FileSystemFacts facts(const std::string& path) const = 0;
};

} // namespace sorvik

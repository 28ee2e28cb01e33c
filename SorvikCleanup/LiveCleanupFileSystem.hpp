// The file system's facts read with statx, never following a final link. Holds no state.
#pragma once

#include "SorvikCleanup/CleanupFileSystem.hpp"

namespace sorvik {

class LiveCleanupFileSystem final : public CleanupFileSystem {
public:
    FileSystemFacts facts(const std::string& path) const override;
};

} // namespace sorvik

// The file system's facts read with statx, never following a final link. Holds no state.
#pragma once

#include "SorvikCleanup/CleanupFileSystem.hpp"
#include "SorvikCore/FolderIdentity.hpp"

#include <optional>

namespace sorvik {

class LiveCleanupFileSystem final : public CleanupFileSystem {
public:
    FileSystemFacts facts(const std::string& path) const override;

    // The facts of `name` in the open folder (or of a path, with AT_FDCWD).
    static FileSystemFacts factsAt(int folder, const char* name);
    // The identity of the open folder; none when the call fails.
    static std::optional<FolderIdentity> identityOf(int folder);
};

} // namespace sorvik

// The freedesktop Trash folder an item goes to: the home Trash for an item on the same mount as the
// data folder, else the Trash at the top of the item's own mount ("$topdir/.Trash/$uid" when that
// is a sticky folder and not a link, else "$topdir/.Trash-$uid"). The top of the mount is found from
// the folder the item really lies in, so a link above it to another disk leads to that disk's
// Trash. Holds its "files" and "info" folders open, so nothing is resolved by path twice.
#pragma once

#include "SorvikCore/UniqueFd.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace sorvik {

class TrashDirectory {
public:
    // Finds, and creates when missing, the Trash for an item on the mount `mountID` that lies in the
    // open folder `folder` (an O_PATH descriptor will do). Throws TrashServiceError:
    // unsupportedVolume when no Trash on the item's own mount can be used.
    static TrashDirectory forItem(int folder, std::uint64_t mountID);

    // The Trash folder itself.
    const std::string& path() const { return path_; }
    std::string filesPath() const { return path_ + "/files"; }
    int files() const { return files_.get(); }
    int info() const { return info_.get(); }

    // The ".trashinfo" Path of an item of the folder: absolute, as written, in the home Trash, and
    // in a mount's own Trash relative to the top of the mount, from where the folder really lies.
    std::string infoPath(const std::string& originalPath) const;

private:
    TrashDirectory(std::string path, std::optional<std::string> folderInTop, UniqueFd trash);

    std::string path_;
    // For a mount's own Trash: the item's folder relative to the top of the mount ("" at the top).
    std::optional<std::string> folderInTop_;
    UniqueFd files_;
    UniqueFd info_;
};

} // namespace sorvik

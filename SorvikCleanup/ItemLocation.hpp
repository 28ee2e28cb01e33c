// An item reached without following a link on the way to it: its folder held open, and its name in
// that folder. Whatever is renamed or swapped afterwards, a move from here takes the item that was
// found here and nothing else.
#pragma once

#include "SorvikCleanup/FileSystemFacts.hpp"
#include "SorvikCore/FolderIdentity.hpp"
#include "SorvikCore/UniqueFd.hpp"

#include <optional>
#include <string>

namespace sorvik {

class ItemLocation {
public:
    // Opens `base` (its own final component not followed) and every folder from there to the
    // item's folder without following any link. `path` lies strictly inside `base`; both are
    // normalised. Throws std::system_error: ELOOP or ENOTDIR when a folder on the way is a link
    // or no folder, ENOENT when one is missing.
    static ItemLocation below(const std::string& base, const std::string& path);

    // As `below`, from the deepest folder above the item that only the administrator can change:
    // links that the system's own layout puts on the way are followed, no other.
    static ItemLocation reached(const std::string& path);

    // The item in the folder its path leads to, every link on the way followed, when that folder
    // is the one identified: none when it is missing or another folder. A link changed since the
    // folder was identified then leads nowhere.
    static std::optional<ItemLocation> identified(const std::string& path, const FolderIdentity& folder);

    // The item's folder, an O_PATH descriptor.
    int folder() const { return folder_.get(); }
    const std::string& name() const { return name_; }
    // The normalised path the item was reached by.
    const std::string& path() const { return path_; }
    // The folder's own path.
    std::string folderPath() const;

    // What the folder holds under the item's name now, never following a link.
    FileSystemFacts facts() const;
    // The identity of the folder held; none when it cannot be read.
    std::optional<FolderIdentity> folderIdentity() const;

private:
    ItemLocation(UniqueFd folder, std::string name, std::string path);
    // `baseFlags` are added to the flags the base is opened with.
    static ItemLocation open(const std::string& base, const std::string& path, int baseFlags);

    UniqueFd folder_;
    std::string name_;
    std::string path_;
};

} // namespace sorvik

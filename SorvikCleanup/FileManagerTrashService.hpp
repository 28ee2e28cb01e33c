// The live Trash: the freedesktop.org Trash that file managers and trash-cli share. The
// ".trashinfo" is written whole under a name of its own and then given its name, never replacing
// one, before the move; a name taken in the Trash is retried with a number, and every move is
// renameat2(RENAME_NOREPLACE) from the item's open folder. A mount point, and a move that would
// leave the item's mount, are refused before anything is made, never turned into a copy and a
// delete. Holds no state; may be called from any thread.
#pragma once

#include "SorvikCleanup/TrashService.hpp"

namespace sorvik {

class FileManagerTrashService final : public TrashService {
public:
    std::optional<std::string> moveToTrash(const ItemLocation& item, const Reserved& reserved = {}) override;
    // Also removes the item's ".trashinfo".
    void restore(const std::string& trashPath, const std::string& originalPath,
                 const std::optional<FolderIdentity>& originalFolder) override;
    // Removes the ".trashinfo" files written for this path whose item is not in "files", those cut
    // off while written, and the partial ones of ours.
    void releaseReservations(const std::string& originalPath) override;
    // The home Trash's "files" folder.
    std::string trashFolderURL() const override;
};

} // namespace sorvik

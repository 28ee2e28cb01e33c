// Moving an item out of a Trash folder to where it came from, never replacing anything: the put
// back that both Trash services share.
#pragma once

#include "SorvikCore/FolderIdentity.hpp"

#include <optional>
#include <string>

namespace sorvik::TrashPutBack {

// Checks that the item is still in the Trash, that the original folder is reached and that nothing
// is in it under the item's name, then moves it with RENAME_NOREPLACE relative to both folders.
// The folder is the one the path leads to through any link when it is `originalFolder`, the folder
// the item left; otherwise it must be reached without a link the user could have put on the way.
// Throws TrashServiceError.
void move(const std::string& trashPath, const std::string& originalPath,
          const std::optional<FolderIdentity>& originalFolder);

} // namespace sorvik::TrashPutBack

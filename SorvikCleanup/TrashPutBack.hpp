// Moving an item out of a Trash folder to where it came from, never replacing anything: the put
// back that both Trash services share.
#pragma once

#include <string>

namespace sorvik::TrashPutBack {

// Checks that the item is still in the Trash, that nothing is at the original path and that the
// original folder is a folder (not a link), then moves it with RENAME_NOREPLACE relative to both
// folders. Throws TrashServiceError.
void move(const std::string& trashPath, const std::string& originalPath);

} // namespace sorvik::TrashPutBack

// Moving an item out of a Trash folder to where it came from, never replacing anything: the put
// back that both Trash services share.
#pragma once

#include <string>

namespace sorvik::TrashPutBack {

// Checks that the item is still in the Trash, that the original folder is reached without a link
// the user could have put on the way and that nothing is in it under the item's name, then moves it
// with RENAME_NOREPLACE relative to both folders. Throws TrashServiceError.
void move(const std::string& trashPath, const std::string& originalPath);

} // namespace sorvik::TrashPutBack

// Small file-system steps the Trash services share.
#pragma once

#include <string>
#include <string_view>

namespace sorvik::TrashFileOperations {

// The normalised path without its last component ("/" for an item at the root).
std::string parentOf(std::string_view path);

// Makes a rename in the folder durable; the folder may be an O_PATH descriptor. Best effort.
void syncFolder(int folder);

} // namespace sorvik::TrashFileOperations

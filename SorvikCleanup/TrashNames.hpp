// The names an item may take in a Trash folder when its own name is taken there.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sorvik::TrashNames {

// The name itself for 1; otherwise the name without its extension, a space, the number, then "."
// and the extension when it has a non-empty one: "report.txt", "report 2.txt", "report 3.txt". The
// stem is cut, by bytes, so that the result fits in `limit` bytes.
std::string numbered(std::string_view name, std::size_t number, std::size_t limit = 255);

} // namespace sorvik::TrashNames

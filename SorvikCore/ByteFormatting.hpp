// Words a byte count in the file-size style: decimal multiples (1 KB is 1000 bytes), zero as "0 bytes"
// as Linux tools write it.
#pragma once

#include <cstdint>
#include <string>

namespace sorvik::ByteFormatting {

std::string format(std::int64_t bytes);

} // namespace sorvik::ByteFormatting

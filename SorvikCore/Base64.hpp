// Standard base64 (RFC 4648 alphabet, "=" padding, no line breaks), read strictly: a text with
// white space, a foreign character, misplaced or missing padding decodes to nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sorvik::Base64 {

std::string encoded(std::string_view bytes);
std::optional<std::string> decoded(std::string_view text);

} // namespace sorvik::Base64

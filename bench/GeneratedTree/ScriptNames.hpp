// Names in the scripts a user's files carry besides ASCII, for the screens that sort and paint them:
// their comparison and their grapheme counts cost more than plain letters'.
#pragma once

#include <cstdint>
#include <string>

namespace sorvik::bench {

enum class NameScript { ascii, cyrillic, cjk };

// The name of the `number`th item, in two spellings (a capital and a word of its own, or a small
// letter and a dash) so that letter case and separators take part in the order.
std::string scriptName(NameScript script, std::uint32_t number);

} // namespace sorvik::bench

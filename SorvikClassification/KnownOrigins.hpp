// Display names of well-known applications and tools, found by bundle identifier or by the folder
// name a tool uses, and the shape test for bundle identifiers.
#pragma once

#include "SorvikClassification/ApplicationInventory.hpp"

#include <string>
#include <string_view>

namespace sorvik::KnownOrigins {

// The name to show as an item's origin: the table's name for the lower-cased identifier; a text
// that is not shaped like a bundle identifier as it came; the inventory's name for it; else the
// identifier's last dotted piece with "-" and "_" turned into spaces. Never empty-handed.
std::string applicationName(std::string_view identifier, const ApplicationInventory* inventory = nullptr);

// No space, and at least three non-empty pieces between dots ("a..b.c" is one, "a..b" is not).
bool looksLikeBundleIdentifier(std::string_view text);

} // namespace sorvik::KnownOrigins

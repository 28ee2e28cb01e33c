// The one rule every outgoing link passes before the browser is asked to open it.
#pragma once

#include <string_view>

namespace sorvik::ExternalLinkPolicy {

// Only https links with a host and without user or password, whatever their origin. The text must
// be the link itself: surrounding white space is no part of a URL. Placeholder hosts are allowed.
bool isAllowed(std::string_view url);

} // namespace sorvik::ExternalLinkPolicy

// The texts of the optional support-development link.
#pragma once

#include <string>

namespace sorvik::SupportCopy {

std::string title();
std::string message();
std::string shortMessage();
std::string footnote();
std::string notConfigured();

} // namespace sorvik::SupportCopy

// The screens' texts: English sentences that serve as their own localisation keys.
#pragma once

#include "SorvikCore/L10n.hpp"

#include <QString>
#include <string_view>
#include <vector>

namespace sorvik {

inline QString localized(std::string_view english, const std::vector<FormatArgument>& arguments = {}) {
    return QString::fromStdString(arguments.empty() ? L10n::string(english, english)
                                                    : L10n::format(english, english, arguments));
}

// A text whose English was reworded for this system while its key stays the earlier English, so
// that string tables keyed by that text still find it.
inline QString localizedKeyed(std::string_view key, std::string_view english,
                              const std::vector<FormatArgument>& arguments = {}) {
    return QString::fromStdString(arguments.empty() ? L10n::string(key, english)
                                                    : L10n::format(key, english, arguments));
}

} // namespace sorvik

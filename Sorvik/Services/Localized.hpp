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

} // namespace sorvik

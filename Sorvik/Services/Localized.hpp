// The screens' texts: English sentences that serve as their own localisation keys; a text that counts
// is looked up by its English plural.
#pragma once

#include "SorvikCore/L10n.hpp"

#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sorvik {

inline QString localized(std::string_view english, const std::vector<FormatArgument>& arguments = {}) {
    return QString::fromStdString(arguments.empty() ? L10n::string(english, english)
                                                    : L10n::format(english, english, arguments));
}

// The text's form for `count`: `one` is its English for a count of 1, `other` for any other count.
inline QString localizedPlural(std::int64_t count, std::string_view one, std::string_view other,
                               const std::vector<FormatArgument>& arguments) {
    return QString::fromStdString(L10n::plural(other, count, one, other, arguments));
}

} // namespace sorvik

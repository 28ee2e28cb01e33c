// The symbol and tint that mark a journal entry's status or an operation's state on the result and
// history screens, so that one outcome looks the same wherever it is shown.
#pragma once

#include "Sorvik/Components/ThemeColor.hpp"
#include "SorvikCore/CleanupEntryStatus.hpp"
#include "SorvikCore/CleanupOperationState.hpp"

#include <string>

namespace sorvik {

struct CleanupMark {
    enum class Tint { green, orange, red, secondary };

    std::string symbol;
    Tint tint = Tint::secondary;

    static CleanupMark of(CleanupEntryStatus status);
    static CleanupMark of(CleanupOperationState state);

    ThemeColor color() const { return colorOf(tint); }
    static ThemeColor colorOf(Tint tint);

    friend bool operator==(const CleanupMark&, const CleanupMark&) = default;
};

} // namespace sorvik

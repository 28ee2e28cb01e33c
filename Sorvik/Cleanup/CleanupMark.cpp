/*
 * Maps each status of an entry and each state of an operation to a symbol and a tint, and a tint
 * to a theme colour. The mark stores the tint and not the colour, so marks compare by meaning and
 * the colour is looked up when asked for.
 */
#include "Sorvik/Cleanup/CleanupMark.hpp"

#include "Sorvik/Components/Theme.hpp"

namespace sorvik {

// Statuses whose outcome is not settled share one mark. The switch has no default, so a compiler
// can warn when a status is added; the return after it covers values outside the enumeration.
CleanupMark CleanupMark::of(CleanupEntryStatus status) {
    switch (status) {
    case CleanupEntryStatus::pending:
    case CleanupEntryStatus::needsVerification:
    case CleanupEntryStatus::restoring:
        return {"questionmark.circle", Tint::orange};
    case CleanupEntryStatus::movedToTrash:
        return {"trash", Tint::green};
    case CleanupEntryStatus::skipped:
        return {"hand.raised", Tint::orange};
    case CleanupEntryStatus::failed:
        return {"xmark.octagon", Tint::red};
    case CleanupEntryStatus::restored:
        return {"arrow.uturn.backward.circle", Tint::green};
    case CleanupEntryStatus::simulated:
        return {"eye", Tint::secondary};
    }
    return {"questionmark.circle", Tint::orange};
}

// Cancelled and interrupted share a symbol and differ in tint alone, so a screen that drops the
// tint cannot tell them apart.
CleanupMark CleanupMark::of(CleanupOperationState state) {
    switch (state) {
    case CleanupOperationState::running:
        return {"clock.fill", Tint::secondary};
    case CleanupOperationState::completed:
        return {"checkmark.circle.fill", Tint::green};
    case CleanupOperationState::completedWithIssues:
        return {"exclamationmark.circle.fill", Tint::orange};
    case CleanupOperationState::cancelled:
        return {"xmark.circle.fill", Tint::red};
    case CleanupOperationState::interrupted:
        return {"xmark.circle.fill", Tint::orange};
    case CleanupOperationState::dryRun:
        return {"eye.circle.fill", Tint::secondary};
    }
    return {"clock.fill", Tint::secondary};
}

// Secondary is also the answer for a value outside the enumeration.
ThemeColor CleanupMark::colorOf(Tint tint) {
    switch (tint) {
    case Tint::green:
        return Theme::success();
    case Tint::orange:
        return Theme::warning();
    case Tint::red:
        // The system red of either appearance; failures only.
        return {QColor(255, 59, 48), QColor(255, 69, 58)};
    case Tint::secondary:
        return Theme::secondaryLabel();
    }
    return Theme::secondaryLabel();
}

} // namespace sorvik

/*
 * Decides whether an item is ticked from the start and turns it into a candidate for the general
 * cleanup. Both depend on the safety level of its classification.
 */
#include "SorvikUninstall/UninstallItem.hpp"

namespace sorvik {

namespace {

// Uses the same mapping as UninstallAssessor::classify, so the candidate has the node kind under
// which the item was judged.
NodeKind kindOf(const LeftoverItem& leftover) {
    if (!leftover.isDirectory)
        return NodeKind::file;
    return leftover.kind == LeftoverKind::applicationBundle ? NodeKind::package : NodeKind::directory;
}

} // namespace

// All three conditions must hold: a cache folder matched by the application's name alone stays
// unticked even when rated safe, and so do settings matched by identifier.
bool UninstallItem::isDefaultSelected() const {
    const auto kind = leftover.kind;
    const bool rebuilt = kind == LeftoverKind::caches || kind == LeftoverKind::savedState ||
                         kind == LeftoverKind::webData || kind == LeftoverKind::logs ||
                         kind == LeftoverKind::autosave;
    const auto safety = safetyLevel();
    return isReliable(leftover.match) && rebuilt &&
           (safety == SafetyLevel::safe || safety == SafetyLevel::lowRisk);
}

CleanupCandidate UninstallItem::cleanupCandidate() const {
    // Relies on the order of SafetyLevel: reviewRequired and every level above it go to the review
    // group.
    const bool review = safetyLevel() >= SafetyLevel::reviewRequired;
    return CleanupCandidate(
        {.nodeID = std::nullopt,
         .url = leftover.url,
         .name = leftover.name(),
         .kind = kindOf(leftover),
         .allocatedBytes = leftover.allocatedBytes,
         .logicalBytes = leftover.logicalBytes,
         .classification = classification,
         .group = review ? SuggestionGroup::reviewRecommended : SuggestionGroup::safeCleanup,
         .modifiedAt = leftover.modifiedAt,
         .accessedAt = std::nullopt,
         .appearsActivelyUsed = classification.appearsActivelyUsed(),
         .duplicateGroupID = std::nullopt});
}

} // namespace sorvik

/*
 * Charges a hard-linked file's sizes to whichever link first enters the shared set of identities.
 */
#include "SorvikScanner/SizeCalculator.hpp"

namespace sorvik {

SizeCalculator::Contribution SizeCalculator::contribution(const RawEntry& entry) {
    if (entry.type != RawEntryType::file || entry.linkCount < 2)
        return {entry.logicalSize, entry.allocatedSize, false, false};
    bool isNew = false;
    {
        const std::lock_guard guard(lock_);
        // Lookup and insertion are one step under the lock, so two threads cannot both find the
        // identity new.
        isNew = seenLinkedFiles_.insert(entry.identity()).second;
    }
    if (isNew)
        return {entry.logicalSize, entry.allocatedSize, true, false};
    return {0, 0, true, true};
}

} // namespace sorvik
